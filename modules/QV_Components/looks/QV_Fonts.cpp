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

namespace
{
/** A character's outline in the typeface, as text. FreeType hands JUCE the placeholder glyph (.notdef) for
    a character the font lacks, and JUCE keeps it as that character's glyph, so the only sign of a missing
    character is its outline: the one a noncharacter (U+10FFFF), which no font maps, also gets. */
juce::String outlineOf (juce::Typeface& typeface, juce::juce_wchar c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

    juce::Path outline;

    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), outline);

    return outline.toString();
}

/** What one typeface is known to draw, learnt a character at a time. */
struct Coverage
{
    juce::String placeholder;
    std::unordered_map<juce::juce_wchar, bool> drawn;
};

/** A font's coverage, kept by family and style for the process: JUCE's typeface cache holds only a few
    typefaces, and the fallback search would otherwise open font files again and again. */
Coverage& coverageOf (const juce::Font& font)
{
    static std::map<juce::String, Coverage> known;
    return known[font.getTypefaceName() + "/" + font.getTypefaceStyle()];
}

/** Whether the font, whose coverage is given, draws every character of text with a glyph of its own
    (white space always counts). The typeface is fetched only for a character not met before. */
bool drawsAll (const juce::Font& font, Coverage& coverage, const juce::String& text)
{
    juce::Typeface::Ptr typeface;

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();

        if (juce::CharacterFunctions::isWhitespace (c))
            continue;

        auto entry = coverage.drawn.find (c);

        if (entry == coverage.drawn.end())
        {
            if (typeface == nullptr && (typeface = font.getTypefacePtr()) == nullptr)
                return false;

            if (coverage.placeholder.isEmpty())
                coverage.placeholder = outlineOf (*typeface, 0x10ffff);

            entry = coverage.drawn.emplace (c, outlineOf (*typeface, c) != coverage.placeholder).first;
        }

        if (! entry->second)
            return false;
    }

    return true;
}

bool drawsAll (const juce::Font& font, const juce::String& text)
{
    return drawsAll (font, coverageOf (font), text);
}

/** The installed families in name order, each with its coverage. Listed once: JUCE scans the font folders
    once, and listing them builds a set of every installed face, too much for each text a menu draws. */
const std::vector<std::pair<juce::String, Coverage*>>& installedFamilies()
{
    static const auto families = []
    {
        std::vector<std::pair<juce::String, Coverage*>> list;

        for (const auto& family : juce::Font::findAllTypefaceNames())
            list.emplace_back (family, &coverageOf (juce::Font (family, 12.0f, juce::Font::plain)));

        return list;
    }();

    return families;
}
} // namespace

juce::Font fontFor (const juce::String& text, const juce::Font& preferred)
{
    if (drawsAll (preferred, text))
        return preferred;

    const auto height = preferred.getHeight();
    const juce::Font sans (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);

    if (drawsAll (sans, text))
        return sans;

    // The default sans-serif font rarely covers East Asian scripts; a font for them may be installed.
    for (const auto& [family, coverage] : installedFamilies())
        if (const juce::Font candidate (family, height, juce::Font::plain); drawsAll (candidate, *coverage, text))
            return candidate;

    return sans;
}

} // namespace QV
