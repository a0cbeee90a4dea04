#pragma once

namespace QV
{

/** The embedded Days One typeface (Regular), set to the given height.

    Every call returns the same shared font object after changing its height, so copy the result at
    once or hand it straight to Graphics::setFont; never keep the reference. Each call also sets
    JUCE's default minimum horizontal text scale to 1, so fitted text is never squeezed sideways.
    Message thread only.
*/
juce::Font& getFontDaysOne (float height);

/** The font to draw text in: preferred when its typeface has a glyph for every character of text,
    otherwise the system's default sans-serif font at preferred's height, or, when that lacks one of
    them too, the first installed family that has them all (the default sans-serif when none has).

    JUCE 7 on Linux has no fallback of its own: it draws a character the typeface lacks as the
    typeface's placeholder box. Use this for text the user names (presets, categories), which may be
    in any script. Message thread only.
*/
juce::Font fontFor (const juce::String& text, const juce::Font& preferred);

} // namespace QV
