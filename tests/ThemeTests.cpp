#include "PluginProcessor.h"

#include <gtest/gtest.h>

TEST (Themes, NewProcessorHoldsTheElevenThemesAndPaintsWithTheFirst)
{
    ZontrelAudioProcessor processor;
    ASSERT_EQ (processor.activeThemes, &processor.themes);

    juce::StringArray names;

    for (const auto& theme : *processor.activeThemes)
        names.add (theme.name);

    EXPECT_EQ (names.joinIntoString (","), "Quorvane,Desert,Cherry,Futuristic,Neptune,Ninja,Crimson,Calm,Shadow,Acid,Custom");

    EXPECT_EQ ((int) processor.themeIndex, 0);
    const auto& current = (*processor.activeThemes)[(size_t) (int) processor.themeIndex];
    EXPECT_EQ (current.background.getARGB(), 0xff292929u);
    EXPECT_EQ (current.text.getARGB(), 0xfff1f1f1u);
    EXPECT_EQ (current.dimmed.getARGB(), 0xff5f5b57u);
    EXPECT_EQ (current.accent.getARGB(), 0xffe3a74du);

    // The custom entry starts from the editor's default custom colours.
    const auto& custom = processor.themes.back();
    EXPECT_EQ (custom.background.getARGB(), 0xff000000u);
    EXPECT_EQ (custom.text.getARGB(), 0xffffffffu);
    EXPECT_EQ (custom.dimmed.getARGB(), 0xff474747u);
    EXPECT_EQ (custom.accent.getARGB(), 0xff999999u);

    // Every colour is opaque: the themes paint backgrounds without blending.
    for (const auto& theme : processor.themes)
        for (auto colour : { theme.background, theme.text, theme.dimmed, theme.accent })
            EXPECT_TRUE (colour.isOpaque()) << theme.name;
}

TEST (Themes, IndexNeverLeavesTheTable)
{
    // What the settings panel may store: its box id minus 1, where the id comes from the preferences
    // file (or is 0 when the stored number matched no item).
    const std::pair<int, int> cases[] = {
        { 0, 0 }, { 5, 5 }, { 10, 10 },
        { -1, 0 }, { 11, 0 }, { 12, 0 }, { 1000, 0 },
        { std::numeric_limits<int>::min(), 0 }, { std::numeric_limits<int>::max(), 0 },
    };

    ZontrelAudioProcessor processor;

    for (const auto& [stored, expected] : cases)
    {
        processor.themeIndex = 7;
        processor.themeIndex = stored;
        EXPECT_EQ ((int) processor.themeIndex, expected) << stored;
        EXPECT_LT ((size_t) (int) processor.themeIndex, processor.activeThemes->size());
    }
}
