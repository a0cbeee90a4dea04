#pragma once

namespace QV
{
/** Screens untrusted XML text for what JUCE's XmlDocument cannot parse safely. Call it before parsing
    text that comes from outside, such as a state a host hands back.

    Refuses:
    - elements nested more than maxDepth levels deep: the parser, XmlElement and ValueTree all recurse
      once per level, so a document of a few hundred kilobytes could overflow the stack of whichever
      thread parses it (and costs quadratic time well before that);
    - a processing instruction ("<?...?>") inside an element: when text follows it, JUCE 7's parser
      skips it, steps back before it and skips it again, forever.

    The scan follows the parser's rules closely enough to never count fewer levels than it would build:
    comments, CDATA sections and declarations are skipped, quoted attribute values may hold '>' and '/',
    and "/>" closes an empty element. Text ends at numBytes or at a null character.
*/
bool isXmlSafeToParse (const char* utf8, size_t numBytes, int maxDepth) noexcept;
} // namespace QV
