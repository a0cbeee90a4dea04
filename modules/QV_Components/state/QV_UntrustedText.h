#pragma once

namespace QV
{
/** Decodes UTF-8 bytes that may be damaged, up to numBytes or the first null character, replacing every
    byte that does not start a well-formed sequence with U+FFFD.

    JUCE's own decoding trusts its input: its character pointer steps over the bytes a lead byte
    announces without looking at them, a null terminator included, so code that walks a string made
    from broken UTF-8 can run past the end of it. A string from this function is safe to walk.
*/
juce::String decodeUtf8Leniently (const char* bytes, size_t numBytes);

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
    and "/>" closes an empty element.
*/
bool isXmlSafeToParse (const juce::String& text, int maxDepth) noexcept;
} // namespace QV
