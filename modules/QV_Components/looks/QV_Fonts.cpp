#include "BinaryData.h"

namespace QV
{

juce::Font& getFontDaysOne (float height)
{
    // Parsed once; the typeface lives as long as this font, which lives until the library unloads.
    static juce::Font font { juce::Typeface::createSystemTypefaceFor (BinaryData::DaysOneRegular_ttf,
                                                                      (size_t) BinaryData::DaysOneRegular_ttfSize) };
    font.setHeight (height);
    juce::Font::setDefaultMinimumHorizontalScaleFactor (1.0f);
    return font;
}

} // namespace QV
