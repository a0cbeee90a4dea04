/*
 * Counts element nesting in untrusted XML without building anything, and stops as soon as the
 * count passes the limit. It never refuses malformed text on its own account. Unterminated
 * comments, sections and tags run to the end, and stray close tags are absorbed, so only depth
 * decides the result.
 */
namespace QV
{
bool xmlNestsDeeperThan (const char* utf8, size_t numBytes, int maxDepth) noexcept
{
    const auto* p = utf8;
    const auto* end = utf8 + numBytes;

    if (const auto* nul = static_cast<const char*> (std::memchr (utf8, 0, numBytes)))
        end = nul;

    auto startsWith = [&] (const char* s)
    {
        const auto n = std::strlen (s);
        return (size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
    };

    // Moves p just past the next occurrence of s, or to the end.
    auto skipPast = [&] (const char* s)
    {
        const auto n = std::strlen (s);

        for (; p < end; ++p)
        {
            if ((size_t) (end - p) >= n && std::memcmp (p, s, n) == 0)
            {
                p += n;
                return;
            }
        }
    };

    int depth = 0;

    while (p < end)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith ("<!--"))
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
            p += 2;
            skipPast ("?>");
        }
        else if (startsWith ("<!"))
        {
            // A declaration such as a DOCTYPE, whose brackets may nest.
            int open = 0;

            // Brackets are counted so that nested declarations end at the right place. "<!DOCTYPE
            // r [<!ENTITY e 'x'>]>" opens twice and closes twice, so the scan stops at the final
            // '>' rather than the first.
            for (; p < end; ++p)
            {
                if (*p == '<')
                    ++open;
                else if (*p == '>' && --open == 0)
                    break;
            }

            ++p;
        }
        else if (startsWith ("</"))
        {
            // Clamping at zero stops stray close tags from building up negative depth that would
            // let later nesting go uncounted.
            depth = juce::jmax (0, depth - 1);
            skipPast (">");
        }
        else
        {
            // A start tag: find its end outside quoted values.
            char quote = 0;
            bool empty = false;

            for (++p; p < end; ++p)
            {
                // Inside quotes only the matching quote counts, so in <a b="x>y"> the first '>'
                // does not end the tag.
                if (quote != 0)
                {
                    if (*p == quote)
                        quote = 0;
                }
                else if (*p == '"' || *p == '\'')
                {
                    quote = *p;
                }
                else if (*p == '>')
                {
                    // p has already moved past '<', so p[-1] always lies within the text.
                    empty = p[-1] == '/';
                    break;
                }
            }

            // Returns at the first level past the limit, without scanning the rest.
            if (! empty && ++depth > maxDepth)
                return true;

            ++p;
        }
    }

    return false;
}
} // namespace QV
