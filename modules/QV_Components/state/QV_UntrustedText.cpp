/*
 * Turns bytes from outside into text and XML that JUCE can handle without harm. parsePlainXml
 * chains the steps in a fixed order: strip a byte-order mark, repair damaged UTF-8, screen the
 * result with a strict reader of a plain XML subset, and only then hand it to juce::parseXML. The
 * screen works on the UTF-8 bytes of the repaired string, so it relies on the repair having run
 * first. readFiniteNumber is a separate helper for numeric attributes of the parsed element.
 */
#include <cstring>
#include <set>
#include <string_view>

namespace QV
{
juce::String decodeUtf8Leniently (const char* bytes, size_t numBytes)
{
    std::string text;
    text.reserve (numBytes);

    const auto* data = reinterpret_cast<const juce::uint8*> (bytes);
    // Decoding stops at the first null byte within numBytes, so "ab\0cd" with numBytes 5 yields
    // "ab".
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

        // The whole sequence must fit before end. For example, take the bytes E0 80 80: lead 0xe0
        // needs a second byte of at least 0xa0, so 0x80 fails and one replacement is written. Each
        // following 0x80 is not a valid lead (length stays 0), so it is replaced too, giving three
        // U+FFFD.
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
            // Moving on by one byte, not by the length the lead byte announced, keeps any valid
            // sequence that begins inside the broken one.
            ++i;
        }
    }

    // Every byte appended is either part of a checked sequence or the replacement, so the buffer
    // is valid UTF-8 and is read with its explicit length.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

namespace
{
/** A strict reader of the XML subset that isPlainXml accepts. Every rule refuses rather than guesses, so
    whatever it accepts, JUCE's parser reads the same way. */
class PlainXmlReader
{
public:
    PlainXmlReader (const char* text, size_t numBytes, int maxDepthToAllow) noexcept
        : p (text), end (text + numBytes), maxDepth (maxDepthToAllow)
    {
    }

    // Walks the text once. It checks references in text, skips comments, refuses CDATA outside any
    // element, lowers the depth on each close tag and raises it on each non-empty start tag
    // against maxDepth. Any other byte is passed over one at a time.
    bool read()
    {
        skipSpace();

        // The declaration is only recognised at the very start, after white space. A later "<?",
        // or a "<!DOCTYPE", reaches readStartTag, where '?' and '!' are not name starts, so it is
        // refused.
        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;

        while (p < end)
        {
            if (*p == '&')
            {
                if (! readReference())
                    return false;
            }
            else if (*p != '<')
            {
                ++p;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (depth == 0 || ! skipPast ("]]>"))
                    return false;
            }
            else if (startsWith ("</"))
            {
                p += 2;

                if (! readName())
                    return false;

                skipSpace();

                // A close tag at depth zero would drive the depth negative, and it is refused.
                if (p == end || *p != '>' || --depth < 0)
                    return false;

                ++p;
            }
            else
            {
                ++p;
                bool empty = false;

                // An empty element written as "/>" adds no level.
                if (! readStartTag (empty) || (! empty && ++depth > maxDepth))
                    return false;
            }
        }

        return true;
    }

private:
    static bool isNameStart (char c) noexcept
    {
        // Only ASCII letters, '_' and ':' may start a name, so any byte of a multi-byte character
        // fails here.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    static bool isNameChar (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isDigit (char c, bool hex) noexcept
    {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    }

    bool startsWith (const char* s) const noexcept
    {
        const auto n = std::strlen (s);
        // The length check comes first so that memcmp never reads past end.
        return (size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
    }

    // Moves just past the next occurrence of s; false when there is none.
    bool skipPast (const char* s) noexcept
    {
        const auto n = std::strlen (s);

        for (; (size_t) (end - p) >= n; ++p)
        {
            if (std::memcmp (p, s, n) == 0)
            {
                p += n;
                return true;
            }
        }

        return false;
    }

    bool skipSpace() noexcept
    {
        const auto* start = p;

        while (p < end && isSpace (*p))
            ++p;

        return p != start;
    }

    bool readName() noexcept
    {
        if (p == end || ! isNameStart (*p))
            return false;

        while (p < end && isNameChar (*p))
            ++p;

        return true;
    }

    // At '&': one of the five predefined entities, or a decimal or hexadecimal character reference.
    bool readReference() noexcept
    {
        for (auto* entity : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        {
            if (startsWith (entity))
            {
                p += std::strlen (entity);
                return true;
            }
        }

        if (! startsWith ("&#"))
            return false;

        p += 2;
        const bool hex = p < end && *p == 'x';
        p += hex ? 1 : 0;

        // A code point outside 1 to U+10FFFF would leave JUCE writing a broken UTF-8 sequence.
        juce::uint32 codePoint = 0;
        int digits = 0;

        // Incrementing digits inside the condition caps the reading at eight digits. A ninth digit
        // makes digits 9, stops the loop and fails the check below, so codePoint cannot overflow
        // 32 bits. getHexDigitValue also serves decimal digits, which have the same values. For
        // example, "&#x41;" reads two digits, giving 0x41, and passes.
        for (; p < end && isDigit (*p, hex) && ++digits <= 8; ++p)
            codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p);

        if (digits == 0 || digits > 8 || codePoint == 0 || codePoint > 0x10ffff || p == end || *p != ';')
            return false;

        ++p;
        return true;
    }

    // After '<': a name, then attributes each after white space, then '>' or "/>". An attribute may
    // appear once: JUCE would keep both copies and read one while writing back another.
    bool readStartTag (bool& empty)
    {
        if (! readName())
            return false;

        std::set<std::string_view> attributeNames;

        for (;;)
        {
            // An attribute must follow white space: in <a b="1"c="2">, spaced is false before c,
            // so the tag is refused.
            const bool spaced = skipSpace();

            if (startsWith ("/>"))
            {
                p += 2;
                empty = true;
                return true;
            }

            if (p < end && *p == '>')
            {
                ++p;
                empty = false;
                return true;
            }

            const auto* nameStart = p;

            // The string_view points into the text being read, which outlives this call. insert
            // reporting no insertion marks a repeated attribute.
            if (! spaced || ! readName() || ! attributeNames.insert ({ nameStart, (size_t) (p - nameStart) }).second)
                return false;

            skipSpace();

            if (p == end || *p != '=')
                return false;

            ++p;
            skipSpace();

            if (! readQuotedValue())
                return false;
        }
    }

    bool readQuotedValue() noexcept
    {
        if (p == end || (*p != '"' && *p != '\''))
            return false;

        const auto quote = *p++;

        while (p < end && *p != quote)
        {
            // A raw '<' inside a value is refused, which keeps values to what JUCE itself writes.
            if (*p == '<')
                return false;

            if (*p == '&')
            {
                if (! readReference())
                    return false;
            }
            else
            {
                ++p;
            }
        }

        if (p == end)
            return false;

        ++p;
        return true;
    }

    const char* p;
    const char* const end;
    const int maxDepth;
    int depth = 0;
};
} // namespace

bool isPlainXml (const juce::String& text, int maxDepth)
{
    // The reader scans the string's own UTF-8 buffer by its byte length.
    return PlainXmlReader (text.toRawUTF8(), text.getNumBytesAsUTF8(), maxDepth).read();
}

std::unique_ptr<juce::XmlElement> parsePlainXml (const char* bytes, size_t numBytes, int maxDepth)
{
    // JUCE skips the mark only when it reads a file or stream itself; in a string it is text before the
    // root, which its parser refuses.
    if (numBytes >= 3 && std::memcmp (bytes, "\xef\xbb\xbf", 3) == 0)
    {
        bytes += 3;
        numBytes -= 3;
    }

    const auto text = decodeUtf8Leniently (bytes, numBytes);

    if (! isPlainXml (text, maxDepth))
        return {};

    return juce::parseXML (text);
}

std::optional<float> readFiniteNumber (const juce::XmlElement& element, juce::StringRef attribute)
{
    if (! element.hasAttribute (attribute))
        return std::nullopt;

    // The value is narrowed to float first, so a double beyond a float's range becomes infinite
    // here and is refused by the check below.
    const auto value = (float) element.getDoubleAttribute (attribute);

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}
} // namespace QV
