#include "LookTestHelpers.h"

#include "IconArtwork.h"
#include "QV_PathDatas.h"

using looktest::rectNear;

//==============================================================================
TEST (DaysOneFont, IsTheEmbeddedDaysOneRegular)
{
    auto& font = QV::getFontDaysOne (14.0f);
    auto typeface = font.getTypefacePtr();

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Days One");
    EXPECT_EQ (typeface->getStyle(), "Regular");
    EXPECT_EQ (font.getTypefaceName(), "Days One");
}

TEST (DaysOneFont, EveryCallHandsOutTheSameFontWithTheNewHeight)
{
    auto& first = QV::getFontDaysOne (12.0f);
    const juce::Font copy = first;
    auto& second = QV::getFontDaysOne (20.0f);

    EXPECT_EQ (&first, &second);
    EXPECT_FLOAT_EQ (first.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (copy.getHeight(), 12.0f);
}

TEST (DaysOneFont, TypefaceIsParsedOnce)
{
    const auto typeface = QV::getFontDaysOne (10.0f).getTypefacePtr();

    for (int i = 0; i < 1000; ++i)
        QV::getFontDaysOne ((float) (i % 50 + 1));

    EXPECT_EQ (QV::getFontDaysOne (10.0f).getTypefacePtr(), typeface);
}

TEST (DaysOneFont, EveryCallTurnsOffHorizontalSqueezing)
{
    for (float height : { 8.0f, 30.0f })
    {
        juce::Font::setDefaultMinimumHorizontalScaleFactor (0.7f);
        QV::getFontDaysOne (height);
        EXPECT_FLOAT_EQ (juce::Font::getDefaultMinimumHorizontalScaleFactor(), 1.0f);
    }
}

TEST (DaysOneFont, HasItsOwnGlyphForEveryLatinAndCyrillicLetter)
{
    // The font merges the published Latin and Cyrillic subsets: printable ASCII, Latin-1 and the Russian,
    // Ukrainian, Belarusian, Serbian and Macedonian alphabets. A character missing from it would be drawn
    // as the placeholder box.
    const auto font = QV::getFontDaysOne (20.0f);
    juce::String text;

    for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
        text << juce::String::charToString (c);

    for (juce::juce_wchar c = 0xc0; c <= 0xff; ++c)
        text << juce::String::charToString (c);

    for (juce::juce_wchar c = 0x401; c <= 0x45f; ++c)
        if (c != 0x40d && c != 0x450 && c != 0x45d)   // Ѝ, ѐ, ѝ: accented forms the font leaves out
            text << juce::String::charToString (c);

    text << juce::String (juce::CharPointer_UTF8 ("\xd2\x90\xd2\x91\xe2\x84\x96"));   // Ґ ґ №

    EXPECT_EQ (looktest::charactersWithoutGlyphs (font, text), juce::String());

    // Outside them it has no glyphs: those texts are drawn in a system font instead (QV::fontFor).
    EXPECT_EQ (looktest::charactersWithoutGlyphs (font, juce::String (juce::CharPointer_UTF8 ("\xce\xa9\xc5\x81"))).length(), 2);   // Ω Ł
}

TEST (FontFor, EveryNameIsDrawnWithRealGlyphsAtTheAskedHeight)
{
    const auto daysOne = QV::getFontDaysOne (18.0f);
    const auto defaultSans = juce::Font (juce::Font::getDefaultSansSerifFontName(), 18.0f, juce::Font::plain).getTypefacePtr();
    ASSERT_NE (defaultSans, nullptr);
    juce::StringArray uncovered;

    for (const auto& entry : looktest::namesInScripts())
    {
        SCOPED_TRACE (entry.script);

        if (! looktest::someFontDraws (entry, uncovered))
            continue;

        const auto font = QV::fontFor (entry.name, daysOne);
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);

        EXPECT_EQ (looktest::charactersWithoutGlyphs (font, entry.name), juce::String()) << typeface->getName();
        EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);

        switch (entry.drawer)
        {
            case looktest::ScriptName::daysOne:       EXPECT_EQ (font, daysOne); break;
            case looktest::ScriptName::defaultSans:   EXPECT_EQ (typeface->getName(), defaultSans->getName()); break;
            case looktest::ScriptName::installedFont: EXPECT_NE (typeface->getName(), "Days One"); break;
        }
    }

    if (! uncovered.isEmpty())
        GTEST_SKIP() << looktest::noFontFor (uncovered);
}

TEST (FontFor, TextNoFontHasFallsBackToTheDefaultSansSerif)
{
    // A noncharacter is in no font: the default sans-serif font stands in, never the embedded one.
    const auto font = QV::fontFor (juce::String::charToString ((juce::juce_wchar) 0x10ffff) + "A", QV::getFontDaysOne (12.0f));
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
}

//==============================================================================
namespace
{

juce::Path load (const unsigned char* data, size_t size)
{
    juce::Path p;
    p.loadPathFromData (data, size);
    return p;
}

#define LOAD_PATH(name) load (QV::PathDatas::name, sizeof (QV::PathDatas::name))

struct SubPaths
{
    int started = 0, closed = 0;
};

SubPaths countSubPaths (const juce::Path& p)
{
    SubPaths n;

    for (juce::Path::Iterator it (p); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++n.started;
        else if (it.elementType == juce::Path::Iterator::closePath)
            ++n.closed;
    }

    return n;
}

/** The path's sub-paths, each as a path of its own. */
std::vector<juce::Path> splitSubPaths (const juce::Path& p)
{
    std::vector<juce::Path> parts;

    for (juce::Path::Iterator it (p); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                parts.emplace_back();
                parts.back().startNewSubPath (it.x1, it.y1);
                break;
            case juce::Path::Iterator::lineTo:          parts.back().lineTo (it.x1, it.y1); break;
            case juce::Path::Iterator::quadraticTo:     parts.back().quadraticTo (it.x1, it.y1, it.x2, it.y2); break;
            case juce::Path::Iterator::cubicTo:         parts.back().cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3); break;
            case juce::Path::Iterator::closePath:       parts.back().closeSubPath(); break;
            default: break;
        }
    }

    return parts;
}

} // namespace

TEST (PathData, IconsLoadWithTheirNominalBoxes)
{
    struct Case
    {
        const char* name;
        juce::Path path;
        size_t bytes;
        juce::Rectangle<float> bounds;
        int subPaths;
    };

    const Case cases[] = {
        // Arrows: bounds include the curves' control points, which reach 0.3 past the corners.
        { "dropdownArrows", LOAD_PATH (dropdownArrows), sizeof (QV::PathDatas::dropdownArrows), { -0.3f, 0.0f, 11.8f, 12.5f }, 2 },
        { "rightArrow", LOAD_PATH (rightArrow), sizeof (QV::PathDatas::rightArrow), { 0.0f, -0.2f, 5.2f, 8.7f }, 1 },
        { "lockLink", LOAD_PATH (lockLink), 0, { 0.0f, 0.0f, IconArtwork::lockWidth, IconArtwork::lockHeight }, 3 },
        { "logoFull", LOAD_PATH (logoFull), 0, { 0.0f, 0.0f, IconArtwork::logoWidth, IconArtwork::logoHeight }, 3 },
        { "logoWave", LOAD_PATH (logoWave), 0, { 0.0f, 0.0f, IconArtwork::logoWidth, IconArtwork::logoHeight }, 1 },
        { "processAttack", LOAD_PATH (processAttack), 0, { 0.0f, 0.0f, IconArtwork::dynamicsArrowWidth, IconArtwork::dynamicsArrowHeight }, 2 },
        { "processRelease", LOAD_PATH (processRelease), 0, { 0.0f, 0.0f, IconArtwork::dynamicsArrowWidth, IconArtwork::dynamicsArrowHeight }, 2 },
        { "bandLayout1", LOAD_PATH (bandLayout1), 0, { 0.0f, 0.0f, IconArtwork::bandLayoutWidth, IconArtwork::bandLayoutHeight }, 1 },
        { "bandLayout2", LOAD_PATH (bandLayout2), 0, { 0.0f, 0.0f, IconArtwork::bandLayoutWidth, IconArtwork::bandLayoutHeight }, 2 },
        { "bandLayout3", LOAD_PATH (bandLayout3), 0, { 0.0f, 0.0f, IconArtwork::bandLayoutWidth, IconArtwork::bandLayoutHeight }, 3 },
        { "bandLayout4", LOAD_PATH (bandLayout4), 0, { 0.0f, 0.0f, IconArtwork::bandLayoutWidth, IconArtwork::bandLayoutHeight }, 4 },
        { "randomize", LOAD_PATH (randomize), 0, { 0.0f, 0.0f, IconArtwork::randomizeWidth, IconArtwork::randomizeHeight }, 2 },
        { "settingsButton", LOAD_PATH (settingsButton), 0, { 0.0f, 0.0f, IconArtwork::gearWidth, IconArtwork::gearHeight }, 2 },
    };

    EXPECT_EQ (sizeof (QV::PathDatas::dropdownArrows), 228u);
    EXPECT_EQ (sizeof (QV::PathDatas::rightArrow), 116u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (rectNear (c.path.getBounds(), c.bounds, 1.0e-3f));
        EXPECT_TRUE (c.path.isUsingNonZeroWinding());

        const auto n = countSubPaths (c.path);
        EXPECT_EQ (n.started, c.subPaths);
        EXPECT_EQ (n.closed, c.subPaths);
    }
}

TEST (PathData, ArrowsHoldTheirPointsExactly)
{
    // First sub-path of the dropdown arrows and the right arrow, command by command.
    const auto arrows = LOAD_PATH (dropdownArrows);
    juce::Path::Iterator it (arrows);

    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_EQ (it.x1, 10.8f);
    EXPECT_EQ (it.y1, 8.9f);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::lineTo);
    EXPECT_EQ (it.x1, 6.1f);
    EXPECT_EQ (it.y1, 12.3f);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::cubicTo);
    EXPECT_EQ (it.x1, 5.8f);
    EXPECT_EQ (it.y3, 12.3f);

    // Up arrow above, down arrow below, a gap between them at y = 6.25.
    EXPECT_TRUE (arrows.contains (5.6f, 3.0f));
    EXPECT_TRUE (arrows.contains (5.6f, 9.5f));
    EXPECT_FALSE (arrows.contains (5.6f, 6.25f));

    const auto right = LOAD_PATH (rightArrow);
    EXPECT_TRUE (right.contains (2.0f, 4.1f));
    EXPECT_FALSE (right.contains (5.19f, 1.0f));
}

TEST (PathData, LockIsAChainLink)
{
    const auto lock = LOAD_PATH (lockLink);

    // Walls 4 thick, a half-circle back on each loop, open ends towards the middle, a bar across.
    EXPECT_TRUE (lock.contains (2.0f, 8.45f));   // left loop's back wall
    EXPECT_FALSE (lock.contains (8.0f, 8.45f));  // left loop's hollow
    EXPECT_TRUE (lock.contains (12.0f, 2.0f));   // upper arm
    EXPECT_TRUE (lock.contains (12.0f, 14.9f));  // lower arm
    EXPECT_TRUE (lock.contains (24.8f, 8.4f));   // the bar in the gap
    EXPECT_FALSE (lock.contains (24.8f, 2.0f));  // above the bar, between the loops
    EXPECT_FALSE (lock.contains (20.0f, 5.2f));  // open side of the left loop, between arm and bar
    EXPECT_TRUE (lock.contains (47.6f, 8.45f));  // right loop's back wall
    EXPECT_FALSE (lock.contains (41.6f, 8.45f)); // right loop's hollow
}

TEST (PathData, LogoWaveIsTheMarkWithoutItsDots)
{
    const auto full = LOAD_PATH (logoFull);
    const auto wave = LOAD_PATH (logoWave);

    EXPECT_EQ (full.getBounds(), wave.getBounds());

    // The dots sit under the first crest and over the last trough, point-symmetric about the centre.
    for (auto dot : { juce::Point<float> (18.3f, 24.5f), juce::Point<float> (125.6f - 18.3f, 34.5f - 24.5f) })
    {
        EXPECT_TRUE (full.contains (dot));
        EXPECT_FALSE (wave.contains (dot));
    }

    // Everything the wave covers, the full mark covers too.
    for (float x = 1.0f; x < 125.0f; x += 0.5f)
    {
        for (float y = 0.5f; y < 34.5f; y += 0.5f)
        {
            if (wave.contains (x, y))
            {
                ASSERT_TRUE (full.contains (x, y)) << x << ", " << y;
            }
        }
    }
}

TEST (PathData, OverlappingPartsOfTheEditorIconsStayFilled)
{
    // These icons are built of solid parts that overlap (arrow head and shaft, crossing bands). Under
    // the non-zero rule a part wound the other way would punch a hole where it overlaps: the whole
    // icon must cover exactly what its parts cover between them.
    struct Case
    {
        const char* name;
        juce::Path path;
        bool partsOverlap;
    };

    const Case cases[] = {
        { "processAttack", LOAD_PATH (processAttack), true }, { "processRelease", LOAD_PATH (processRelease), true },
        { "bandLayout1", LOAD_PATH (bandLayout1), false },    { "bandLayout2", LOAD_PATH (bandLayout2), true },
        { "bandLayout3", LOAD_PATH (bandLayout3), true },     { "bandLayout4", LOAD_PATH (bandLayout4), true },
        { "randomize", LOAD_PATH (randomize), false },
    };

    for (const auto& [name, path, partsOverlap] : cases)
    {
        SCOPED_TRACE (name);
        const auto parts = splitSubPaths (path);
        const auto box = path.getBounds();
        int overlapping = 0;

        for (float y = box.getY() + 0.1f; y < box.getBottom(); y += 0.25f)
        {
            for (float x = box.getX() + 0.1f; x < box.getRight(); x += 0.25f)
            {
                int covering = 0;

                for (const auto& part : parts)
                    covering += part.contains (x, y) ? 1 : 0;

                overlapping += covering > 1 ? 1 : 0;
                ASSERT_EQ (path.contains (x, y), covering > 0) << x << ", " << y;
            }
        }

        // Where the parts are meant to overlap (head and shaft, neighbouring bands), they really do.
        EXPECT_EQ (overlapping > 0, partsOverlap);
    }
}

TEST (PathData, EditorIconShapes)
{
    const auto attack = LOAD_PATH (processAttack);
    const auto release = LOAD_PATH (processRelease);

    // Up arrow: shaft below the head, empty beside the shaft, round arm ends low at the sides.
    EXPECT_TRUE (attack.contains (16.5f, 1.0f));    // just under the tip
    EXPECT_TRUE (attack.contains (16.5f, 38.5f));   // the shaft's round end
    EXPECT_FALSE (attack.contains (13.0f, 39.7f));  // ... is round, not square
    EXPECT_FALSE (attack.contains (6.0f, 30.0f));   // beside the shaft
    EXPECT_TRUE (attack.contains (1.0f, 17.0f));    // left arm's end
    EXPECT_TRUE (attack.contains (32.0f, 17.0f));   // right arm's end
    EXPECT_FALSE (attack.contains (4.0f, 8.0f));    // above the left arm

    // The release arrow is the attack arrow upside down.
    for (auto pt : { juce::Point<float> (16.5f, 1.0f), juce::Point<float> (13.0f, 39.7f), juce::Point<float> (1.0f, 17.0f),
                     juce::Point<float> (4.0f, 8.0f) })
        EXPECT_EQ (release.contains (pt.x, 39.9f - pt.y), attack.contains (pt));

    // Gear: a round hole in the middle, a solid ring around it, teeth with gaps between them.
    const auto gearIcon = LOAD_PATH (settingsButton);
    const auto c = gearIcon.getBounds().getCentre();
    EXPECT_FALSE (gearIcon.contains (c));
    EXPECT_FALSE (gearIcon.contains (c.translated (3.5f, 0.0f)));
    EXPECT_TRUE (gearIcon.contains (c.translated (6.5f, 0.0f)));
    EXPECT_TRUE (gearIcon.contains (c.translated (11.5f, 0.0f)));                   // a tooth on the right
    EXPECT_FALSE (gearIcon.contains (c + juce::Point<float> (11.0f, 0.0f).rotatedAboutOrigin (0.3927f))); // gap

    int teeth = 0;
    bool previous = gearIcon.contains (c + juce::Point<float> (11.0f, 0.0f));

    for (int i = 1; i <= 360; ++i)
    {
        const bool inside = gearIcon.contains (c + juce::Point<float> (11.0f, 0.0f).rotatedAboutOrigin ((float) i * 0.0174533f));
        teeth += inside && ! previous ? 1 : 0;
        previous = inside;
    }

    EXPECT_EQ (teeth, 8);

    // Randomize: an empty middle inside a ring of two arrows.
    const auto arrows = LOAD_PATH (randomize);
    EXPECT_FALSE (arrows.contains (16.0f, 18.15f));
    EXPECT_TRUE (arrows.contains (1.0f, 18.15f));
    EXPECT_TRUE (arrows.contains (31.0f, 18.15f));

    // Band layouts: one flat top per band along the top edge, separated where neighbours cross.
    const std::pair<int, juce::Path> layouts[] = {
        { 1, LOAD_PATH (bandLayout1) }, { 2, LOAD_PATH (bandLayout2) }, { 3, LOAD_PATH (bandLayout3) }, { 4, LOAD_PATH (bandLayout4) },
    };

    for (const auto& [bands, path] : layouts)
    {
        SCOPED_TRACE (bands);
        int tops = 0;
        bool previousTop = false;

        for (float x = 0.0f; x <= 97.0f; x += 0.25f)
        {
            const bool top = path.contains (x, 1.0f);
            tops += top && ! previousTop ? 1 : 0;
            previousTop = top;
        }

        EXPECT_EQ (tops, bands);
        EXPECT_EQ (path.contains (48.5f, 14.0f), bands % 2 == 0);    // an even count crosses in the middle
        EXPECT_TRUE (path.contains (1.0f, 27.0f));                   // the first band's foot
        EXPECT_TRUE (path.contains (96.0f, 27.0f));                  // the last band's foot
    }
}

TEST (PathData, CommittedFilesAreWhatTheGeneratorWrites)
{
    const auto icons = IconArtwork::buildAll();
    const juce::File data (ZONTREL_SOURCE_DIR "/data");

    EXPECT_EQ (data.getChildFile ("QV_PathDatas.h").loadFileAsString(), IconArtwork::generateHeader (icons));
    EXPECT_EQ (data.getChildFile ("QV_PathDatas.cpp").loadFileAsString(), IconArtwork::generateSource (icons));

    // And the compiled blocks are those bytes.
    const std::pair<const unsigned char*, size_t> compiled[] = {
        { QV::PathDatas::dropdownArrows, sizeof (QV::PathDatas::dropdownArrows) },
        { QV::PathDatas::rightArrow, sizeof (QV::PathDatas::rightArrow) },
        { QV::PathDatas::lockLink, sizeof (QV::PathDatas::lockLink) },
        { QV::PathDatas::logoFull, sizeof (QV::PathDatas::logoFull) },
        { QV::PathDatas::logoWave, sizeof (QV::PathDatas::logoWave) },
        { QV::PathDatas::processAttack, sizeof (QV::PathDatas::processAttack) },
        { QV::PathDatas::processRelease, sizeof (QV::PathDatas::processRelease) },
        { QV::PathDatas::bandLayout1, sizeof (QV::PathDatas::bandLayout1) },
        { QV::PathDatas::bandLayout2, sizeof (QV::PathDatas::bandLayout2) },
        { QV::PathDatas::bandLayout3, sizeof (QV::PathDatas::bandLayout3) },
        { QV::PathDatas::bandLayout4, sizeof (QV::PathDatas::bandLayout4) },
        { QV::PathDatas::randomize, sizeof (QV::PathDatas::randomize) },
        { QV::PathDatas::settingsButton, sizeof (QV::PathDatas::settingsButton) },
    };

    ASSERT_EQ (icons.size(), std::size (compiled));

    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ (IconArtwork::toPathData (icons[i].path), juce::MemoryBlock (compiled[i].first, compiled[i].second))
            << icons[i].name;
}
