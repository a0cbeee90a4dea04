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

} // namespace QV
