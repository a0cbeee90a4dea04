#pragma once

namespace QV
{
/** True when XML text nests elements more than maxDepth levels deep.

    JUCE's XML parser, XmlElement and ValueTree all recurse once per level, so a crafted document only a
    few hundred kilobytes long can overflow the stack of whichever thread parses it (and costs quadratic
    time well before that). Call this on untrusted text before parsing it.

    The scan follows the parser's rules closely enough to never count fewer levels than it would build:
    comments, CDATA sections, processing instructions and declarations are skipped, quoted attribute
    values may hold '>' and '/', and "/>" closes an empty element. Text ends at its length or at a null
    character, as UTF-8 bytes.
*/
bool xmlNestsDeeperThan (const char* utf8, size_t numBytes, int maxDepth) noexcept;
} // namespace QV
