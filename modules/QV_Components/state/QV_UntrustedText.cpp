namespace QV
{
juce::String decodeUtf8Leniently (const char* bytes, size_t numBytes)
{
    std::string text;
    text.reserve (numBytes);

    const auto* data = reinterpret_cast<const juce::uint8*> (bytes);
    const auto end = ::strnlen (bytes, numBytes);
    static constexpr char replacement[] = "\xef\xbf\xbd";

    for (size_t i = 0; i < end;)
    {
        const auto lead = data[i];

        // Length of the sequence the lead byte starts and the range its second byte must lie in, which
        // rules out overlong forms, surrogates and code points above U+10FFFF.
        size_t length = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        if (lead < 0x80)                     length = 1;
        else if (lead >= 0xc2 && lead <= 0xdf) length = 2;
        else if (lead == 0xe0)                 { length = 3; low = 0xa0; }
        else if (lead >= 0xe1 && lead <= 0xec) length = 3;
        else if (lead == 0xed)                 { length = 3; high = 0x9f; }
        else if (lead >= 0xee && lead <= 0xef) length = 3;
        else if (lead == 0xf0)                 { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3) length = 4;
        else if (lead == 0xf4)                 { length = 4; high = 0x8f; }

        bool valid = length > 0 && i + length <= end;

        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto b = data[i + k];
            valid = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xbf);
        }

        if (valid)
        {
            text.append (bytes + i, length);
            i += length;
        }
        else
        {
            text.append (replacement);
            ++i;
        }
    }

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool isXmlSafeToParse (const juce::String& text, int maxDepth) noexcept
{
    // Walks the text exactly as JUCE's parser does, through a UTF-8 character pointer that ends at the
    // first null character; the raw bytes could read differently where they are not valid UTF-8.
    auto p = text.getCharPointer();

    auto startsWith = [&p] (const char* s)
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (s), (int) std::strlen (s)) == 0;
    };

    // Moves p just past the next occurrence of s, or to the end.
    auto skipPast = [&p] (const char* s)
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (s));
        p = index < 0 ? p.findTerminatingNull() : p + (index + (int) std::strlen (s));
    };

    int depth = 0;

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
        }
        else if (startsWith ("<!--"))
        {
            p += 4;
            skipPast ("-->");
        }
        else if (startsWith ("<![CDATA["))
        {
            p += 9;
            skipPast ("]]>");
        }
        else if (startsWith ("<?"))
        {
            if (depth > 0)
                return false;

            p += 2;
            skipPast ("?>");
        }
        else if (startsWith ("<!"))
        {
            // A declaration such as a DOCTYPE, whose angle brackets may nest.
            for (int open = 0; ! p.isEmpty(); ++p)
            {
                if (*p == '<')
                {
                    ++open;
                }
                else if (*p == '>' && --open == 0)
                {
                    ++p;
                    break;
                }
            }
        }
        else if (startsWith ("</"))
        {
            depth = juce::jmax (0, depth - 1);
            skipPast (">");
        }
        else
        {
            // A start tag: find its end outside quoted values; "/>" closes an empty element.
            juce::juce_wchar quote = 0, previous = 0;
            bool empty = false;

            for (++p; ! p.isEmpty(); ++p)
            {
                const auto c = *p;

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    empty = previous == '/';
                    ++p;
                    break;
                }

                previous = c;
            }

            if (! empty && ++depth > maxDepth)
                return false;
        }
    }

    return true;
}
} // namespace QV
