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

/** True when XML text keeps to the plain subset that JUCE itself writes, nesting at most maxDepth levels.
    Call it before JUCE's XmlDocument parses text that comes from outside, such as a state a host hands
    back: that parser trusts its input in ways that crafted text can exploit.

    Accepted: an optional "<?xml ...?>" declaration at the start; elements with ASCII names whose
    attributes are quoted; comments; CDATA sections inside elements; the five predefined entities and
    numeric character references.

    Refused, besides anything malformed:
    - nesting deeper than maxDepth: the parser, XmlElement and ValueTree all recurse once per level, so
      a document of a few hundred kilobytes could overflow the stack of the thread that parses it;
    - any other processing instruction: inside an element and followed by text, JUCE 7's parser skips
      it, steps back before it and skips it again, forever;
    - DOCTYPE declarations and other entities: JUCE parses an unknown entity's name as XML when it
      starts with '<', so its elements would escape the depth count;
    - an attribute given twice in one element: JUCE keeps both and reads one while writing back both.

    The text is read as bytes, so it must be valid UTF-8 (see decodeUtf8Leniently).
*/
bool isPlainXml (const juce::String& text, int maxDepth);

/** XML from outside (a host's state, a preset file, the preferences) as an element: a leading UTF-8
    byte-order mark skipped (text editors write one, and it is valid XML), the bytes decoded leniently
    (damaged UTF-8 is repaired rather than refused, so one bad byte does not cost the whole document),
    screened with isPlainXml and only then parsed. Nothing when the text is not plain XML or does not
    parse. The root's tag is the caller's to check. */
std::unique_ptr<juce::XmlElement> parsePlainXml (const char* bytes, size_t numBytes, int maxDepth);

/** The number an attribute of such XML holds, or nothing when it is absent or not a finite float ("nan",
    "inf" and numbers beyond a float's range parse as numbers). */
std::optional<float> readFiniteNumber (const juce::XmlElement& element, juce::StringRef attribute);
} // namespace QV
