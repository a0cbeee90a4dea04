#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Shared by the look tests: render a component (or a look's drawing) into an image and read it back.
namespace looktest
{

// The first built-in theme's colours, as the panels push them into the looks.
inline const juce::Colour pageColour { 0xff292929 };
inline const juce::Colour textColour { 0xfff1f1f1 };
inline const juce::Colour dimmedColour { 0xff5f5b57 };
inline const juce::Colour accentColour { 0xffe3a74d };

/** The component painted with its children over an opaque page colour, at its own size. */
inline juce::Image render (juce::Component& c, juce::Colour page = pageColour)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (page);
    c.paintEntireComponent (g, false);
    return image;
}

/** An image of the given size filled with the page colour, drawn into by the callback. */
template <typename Draw>
juce::Image renderWith (int width, int height, Draw&& draw, juce::Colour page = pageColour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (page);
    draw (g);
    return image;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

/** The pixel at (x, y) is the expected colour within a few steps per channel. */
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 6)
{
    const auto actual = image.getPixelAt (x, y);

    if (channelDistance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

/** The smallest rectangle holding every pixel of the region that differs from the page colour. */
inline std::optional<juce::Rectangle<int>> inkBounds (const juce::Image& image, juce::Rectangle<int> region,
                                                      juce::Colour page = pageColour, int tolerance = 24)
{
    std::optional<juce::Rectangle<int>> ink;
    region = region.getIntersection (image.getBounds());

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (channelDistance (image.getPixelAt (x, y), page) > tolerance)
                ink = ink ? ink->getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);

    return ink;
}

inline std::optional<juce::Rectangle<int>> inkBounds (const juce::Image& image)
{
    return inkBounds (image, image.getBounds());
}

/** How many pixels of the image are the given colour (within the tolerance). */
inline int countPixels (const juce::Image& image, juce::Colour colour, int tolerance = 6)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (channelDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;

    return n;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

inline ::testing::AssertionResult rectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
{
    if (std::abs (actual.getX() - expected.getX()) <= tolerance && std::abs (actual.getY() - expected.getY()) <= tolerance
        && std::abs (actual.getWidth() - expected.getWidth()) <= tolerance
        && std::abs (actual.getHeight() - expected.getHeight()) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "rectangle " << actual.toString() << ", expected " << expected.toString();
}

/** The characters of text (white space aside) that the font draws as its placeholder glyph, the box FreeType
    hands JUCE for a character the font lacks: each character is drawn alone and compared, pixel by pixel,
    with a noncharacter (U+10FFFF), which no font maps. Empty when every character has a glyph of its own. */
inline juce::String charactersWithoutGlyphs (const juce::Font& font, const juce::String& text)
{
    auto drawn = [&] (juce::juce_wchar c)
    {
        return renderWith (64, 64, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (font.withHeight (32.0f));
            g.drawSingleLineText (juce::String::charToString (c), 8, 44);
        }, juce::Colours::black);
    };

    const auto placeholder = drawn ((juce::juce_wchar) 0x10ffff);
    juce::String missing;

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (const auto c = t.getAndAdvance(); ! juce::CharacterFunctions::isWhitespace (c) && sameImage (drawn (c), placeholder))
            missing << juce::String::charToString (c);

    return missing;
}

/** Preset and category names in several scripts, with what draws them: the embedded Days One covers Latin-1
    and Cyrillic, the default sans-serif font (DejaVu Sans on Debian) Polish and Greek, and only a CJK font
    (fonts-ipafont-gothic) Japanese. */
struct ScriptName
{
    enum Drawer { daysOne, defaultSans, installedFont };

    const char* script;
    juce::String name;
    Drawer drawer;
};

inline const std::vector<ScriptName>& namesInScripts()
{
    static const std::vector<ScriptName> names {
        { "Latin", "Crunchy Lead", ScriptName::daysOne },
        { "Cyrillic", juce::CharPointer_UTF8 ("Тёплый бас"), ScriptName::daysOne },
        { "Polish", juce::CharPointer_UTF8 ("Łagodny żwir"), ScriptName::defaultSans },
        { "Greek", juce::CharPointer_UTF8 ("Ζεστό μπάσο"), ScriptName::defaultSans },
        { "Greek in a Latin name", juce::CharPointer_UTF8 ("Bass Ω"), ScriptName::defaultSans },
        { "Japanese", juce::CharPointer_UTF8 ("暖かいベース"), ScriptName::installedFont },
    };

    return names;
}

/** Whether some installed font family has a glyph for every character of text. */
inline bool anInstalledFontHas (const juce::String& text)
{
    for (const auto& family : juce::Font::findAllTypefaceNames())
        if (charactersWithoutGlyphs (juce::Font (family, 12.0f, juce::Font::plain), text).isEmpty())
            return true;

    return false;
}

/** Whether a test can check the name: false, with its script added to uncovered, when only an installed font
    would draw it and none does (the test goes on with the other names and skips at the end, see noFontFor). */
inline bool someFontDraws (const ScriptName& entry, juce::StringArray& uncovered)
{
    if (entry.drawer != ScriptName::installedFont || anInstalledFontHas (entry.name))
        return true;

    uncovered.add (entry.script);
    return false;
}

/** What a test that skips names no installed font can draw says (setup.sh installs the fonts). */
inline std::string noFontFor (const juce::StringArray& scripts)
{
    return ("no installed font has glyphs for the " + scripts.joinIntoString (", ") + " name: install a font for it "
            "with .ttf or .otf files (JUCE reads no other), e.g. fonts-ipafont-gothic as scripts/setup.sh does").toStdString();
}

} // namespace looktest
