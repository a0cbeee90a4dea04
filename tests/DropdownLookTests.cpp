#include "LookTestHelpers.h"

using namespace looktest;

namespace
{

const juce::Colour boxBackground { 0xfff1f1f1 }, boxForeground { 0xff0d0c0d };

struct DropdownFixture : public ::testing::Test
{
    explicit DropdownFixture (QV::SimpleDropdownLook::Style style = QV::SimpleDropdownLook::outlined, bool arrow = true)
        : look (style, juce::Justification::left, arrow)
    {
        look.labelFont = QV::getFontDaysOne (18.0f);
        look.menuFont = QV::getFontDaysOne (16.0f);
        box.addItem ("First", 1);
        box.addItem ("Second", 2);
        box.setSize (140, 28);
        box.setLookAndFeel (&look);
    }

    ~DropdownFixture() override { box.setLookAndFeel (nullptr); }

    juce::Label& label()
    {
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                return *l;

        throw std::runtime_error ("combo box without label");
    }

    QV::SimpleDropdownLook look;
    juce::ComboBox box;
};

// A page colour no look uses, so the unpainted inside of an outlined box shows.
const juce::Colour page { 0xff405060 };

} // namespace

TEST_F (DropdownFixture, OutlinedBoxWithArrow)
{
    const auto image = render (box, page);

    EXPECT_EQ (look.lastBoxWidth, 140);
    EXPECT_FLOAT_EQ (look.outlineThickness, 3.5f);

    // Outline 3.5 wide round the edge, inside left unpainted (nothing is selected, so no text).
    EXPECT_TRUE (pixelIs (image, 1, 14, boxForeground));
    EXPECT_TRUE (pixelIs (image, 70, 1, boxForeground));
    EXPECT_TRUE (pixelIs (image, 70, 26, boxForeground));
    EXPECT_TRUE (pixelIs (image, 10, 14, page));
    EXPECT_TRUE (pixelIs (image, 0, 0, page)); // the rounded corner

    // The arrow box is (128, 6.43, 4, 15.14); the arrows keep their proportions, so they are 4 wide
    // and about 4.2 high, centred in it.
    const auto arrow = inkBounds (image, { 100, 5, 36, 18 }, page);
    ASSERT_TRUE (arrow.has_value());
    EXPECT_GE (arrow->getX(), 127);
    EXPECT_LE (arrow->getRight(), 133);
    EXPECT_NEAR (arrow->getCentreY(), 14, 1);
    EXPECT_LE (arrow->getHeight(), 6);

    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), boxForeground);
}

TEST_F (DropdownFixture, FilledBoxAndNoArrow)
{
    look.style = QV::SimpleDropdownLook::filled;
    look.drawArrow = false;
    const auto image = render (box, page);

    EXPECT_TRUE (pixelIs (image, 1, 14, boxBackground));
    EXPECT_TRUE (pixelIs (image, 10, 14, boxBackground));
    EXPECT_TRUE (pixelIs (image, 130, 14, boxBackground));
    EXPECT_TRUE (pixelIs (image, 0, 0, page));
    EXPECT_EQ (countPixels (image, boxForeground, 40), 0);
}

TEST_F (DropdownFixture, StylesOtherThanFilledDrawOutlined)
{
    const auto reference = render (box, page);
    look.style = (QV::SimpleDropdownLook::Style) 7;
    EXPECT_TRUE (sameImage (render (box, page), reference));
}

TEST_F (DropdownFixture, LabelIsPlacedWithProportionalInsets)
{
    box.resized();
    auto& l = label();

    EXPECT_EQ (look.menuTextInset, 14);
    EXPECT_EQ (l.getBounds(), juce::Rectangle<int> (14, 0, 112, 28));
    EXPECT_EQ (l.getJustificationType(), juce::Justification (juce::Justification::left));
    EXPECT_EQ (l.getFont(), look.labelFont);
    EXPECT_EQ (l.getBorderSize(), juce::BorderSize<int> (0));

    // The label's width never goes below zero.
    look.labelInsetDivisor = 1.0f;
    box.resized();
    EXPECT_EQ (l.getWidth(), 0);
}

TEST_F (DropdownFixture, ChosenTextIsDrawnInTheLabelFontAndForeground)
{
    look.drawArrow = false;
    box.setSelectedId (2, juce::dontSendNotification);
    render (box, page); // the first paint hands the foreground to the label
    const auto image = render (box, page);

    const auto ink = inkBounds (image, { 5, 5, 130, 18 }, page);
    ASSERT_TRUE (ink.has_value());
    EXPECT_GE (ink->getX(), 14);
    EXPECT_LE (ink->getX(), 17);
    EXPECT_GT (countPixels (image.getClippedImage (*ink), boxForeground), 5);
}

TEST_F (DropdownFixture, EmptySelectionTextBecomesTheLabelText)
{
    box.setTextWhenNothingSelected ("Choose");
    render (box, page);
    EXPECT_EQ (label().getText(), "Choose");
}

TEST_F (DropdownFixture, PopupOptionsFollowTheBox)
{
    box.setSelectedId (2, juce::dontSendNotification);
    const auto options = look.getOptionsForComboBoxPopupMenu (box, label());

    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getMinimumWidth(), 140);
    EXPECT_EQ (options.getStandardItemHeight(), 31); // 28 / 0.9 = 31.1
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);

    render (box, page);
    int width = 77, height = 0;
    look.getIdealPopupMenuItemSizeWithOptions ("Anything", false, 31, width, height, options);
    EXPECT_EQ (width, 77);
    EXPECT_EQ (height, 31);

    look.getIdealPopupMenuItemSizeWithOptions ({}, true, 31, width, height, juce::PopupMenu::Options());
    EXPECT_EQ (width, 140);
    EXPECT_EQ (height, 31);
}

TEST_F (DropdownFixture, PopupBackgroundTakesTheBorderOfTheLastBox)
{
    auto background = [&] { return renderWith (140, 62, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 140, 62); }, page); };

    // Before any box was drawn the border is 10 wide.
    auto image = background();
    EXPECT_TRUE (pixelIs (image, 8, 30, boxForeground));
    EXPECT_TRUE (pixelIs (image, 12, 30, boxBackground));

    render (box, page);
    image = background();
    EXPECT_TRUE (pixelIs (image, 1, 30, boxForeground));
    EXPECT_TRUE (pixelIs (image, 5, 30, boxBackground));
    EXPECT_TRUE (pixelIs (image, 70, 60, boxForeground));
}

TEST_F (DropdownFixture, PopupItemTextAndSubMenuArrow)
{
    box.resized(); // sets the text inset to 14
    const juce::Rectangle<int> area (0, 0, 140, 31);

    auto item = [&] (const juce::String& text, bool highlighted, bool subMenu, bool ticked = false, bool active = true)
    {
        return renderWith (140, 31, [&] (juce::Graphics& g)
        {
            look.drawPopupMenuItem (g, area, false, active, highlighted, ticked, subMenu, text, "Ctrl+X", nullptr, nullptr);
        }, page);
    };

    // Text from x = 14 on the baseline y = 21 (capitals stand on it).
    const auto plain = item ("HELLO", false, false);
    const auto text = inkBounds (plain, plain.getBounds(), page);
    ASSERT_TRUE (text.has_value());
    EXPECT_NEAR (text->getX(), 14, 2);
    EXPECT_NEAR (text->getBottom(), 21, 1);
    EXPECT_GT (countPixels (plain, boxForeground), 5);

    // Highlighted: the same text 10 % larger, no highlight fill.
    const auto bigImage = item ("HELLO", true, false);
    const auto big = inkBounds (bigImage, bigImage.getBounds(), page);
    ASSERT_TRUE (big.has_value());
    EXPECT_NEAR ((float) big->getHeight() / (float) text->getHeight(), 1.1f, 0.12f);
    EXPECT_TRUE (pixelIs (bigImage, 2, 2, page));

    // Sub-menu triangle fitted into (120, 8.45, 20, 14.09): 8.4 wide, centred; smaller when highlighted.
    const auto arrowImage = item ({}, false, true);
    const auto arrow = inkBounds (arrowImage, arrowImage.getBounds(), page);
    ASSERT_TRUE (arrow.has_value());
    EXPECT_NEAR (arrow->getX(), 126, 1);
    EXPECT_NEAR (arrow->getRight(), 134, 1);
    EXPECT_NEAR (arrow->getY(), 8, 1);
    EXPECT_NEAR (arrow->getBottom(), 23, 1);

    const auto smallArrowImage = item ({}, true, true);
    const auto smallArrow = inkBounds (smallArrowImage, smallArrowImage.getBounds(), page);
    ASSERT_TRUE (smallArrow.has_value());
    EXPECT_NEAR (smallArrow->getY(), 9, 1);
    EXPECT_NEAR (smallArrow->getBottom(), 22, 1);

    // Ticked and inactive items look like any other; a separator (no text) draws nothing.
    EXPECT_TRUE (sameImage (item ("HELLO", false, false, true), plain));
    EXPECT_TRUE (sameImage (item ("HELLO", false, false, false, false), plain));
    const auto separator = item ({}, false, false);
    EXPECT_FALSE (inkBounds (separator, separator.getBounds(), page).has_value());
}

TEST_F (DropdownFixture, PopupItemTextIsCutToEightyFivePercent)
{
    box.resized();
    const auto image = renderWith (400, 31, [&] (juce::Graphics& g)
    {
        look.drawPopupMenuItem (g, { 0, 0, 140, 31 }, false, true, false, false, false,
                                "A curve name much too long for the menu", {}, nullptr, nullptr);
    }, page);

    const auto ink = inkBounds (image, image.getBounds(), page);
    ASSERT_TRUE (ink.has_value());
    EXPECT_LE (ink->getRight(), 14 + 119);
}

//==============================================================================
TEST (FitTextToWidth, TableOfCases)
{
    const auto font = QV::getFontDaysOne (20.0f);
    auto width = [&] (const juce::String& s) { return (int) std::ceil (font.getStringWidthFloat (s)); };

    const juce::String word ("Linear Fold");   // 11 characters
    const juce::String accented (juce::CharPointer_UTF8 ("\xc3\x9c" "n" "\xc3\xaf" "c" "\xc3\xb6" "d" "\xc3\xa9" " Drive")); // "Ünïcödé Drive"

    // Cutting starts at n - 3 characters: a limit that n - 2 characters plus "..." would meet still
    // gets n - 3.
    ASSERT_GT (width (word), width ("Linear Fo..."));

    struct Case
    {
        const char* what;
        juce::String text;
        int maxWidth;
        juce::String expected;
    };

    const Case cases[] = {
        { "fits with room", word, width (word) + 5, word },
        { "fits exactly", word, width (word), word },
        { "first cut is n - 3", word, width ("Linear Fo..."), "Linear F..." },
        { "keeps the space before the cut", word, width ("Linear ..."), "Linear ..." },
        { "one character left", word, width ("L..."), "L..." },
        { "nothing fits but the dots", word, width ("..."), "..." },
        { "narrower than the dots", word, 1, "..." },
        { "three characters go straight to dots", "Mix", width ("Mix") - 1, "..." },
        { "empty stays empty", {}, 0, {} },
        { "cuts whole characters, not bytes", accented, width (accented.substring (0, 7) + "..."), accented.substring (0, 7) + "..." },
    };

    for (const auto& c : cases)
    {
        auto text = c.text;
        QV::SimpleDropdownLook::fitTextToWidth (c.maxWidth, font, text);
        EXPECT_EQ (text, c.expected) << c.what;
        EXPECT_TRUE (text == c.expected && (width (text) <= c.maxWidth || text == "...")) << c.what;
    }
}

//==============================================================================
TEST_F (DropdownFixture, NamesInAnyScriptAreDrawnWithRealGlyphs)
{
    // The preset box and its menu show names the user gave: the box's label, the menu's items and its
    // category titles (items with a sub-menu) must draw each character, not the embedded font's placeholder box.
    look.drawArrow = false;
    box.setSize (300, 28);   // label (30, 0, 240, 28): every name fits
    box.resized();
    const auto daysOneMenu = look.menuFont;
    juce::StringArray uncovered;

    for (const auto& entry : namesInScripts())
    {
        SCOPED_TRACE (entry.script);

        if (! someFontDraws (entry, uncovered))
            continue;

        box.clear (juce::dontSendNotification);
        box.addItem (entry.name, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        render (box, page); // the first paint hands the foreground to the label
        const auto image = render (box, page);

        // The label draws its text in the font the look hands it, which has every glyph ...
        ASSERT_EQ (label().getText(), entry.name);
        const auto labelFont = look.getLabelFont (label());
        EXPECT_EQ (charactersWithoutGlyphs (labelFont, entry.name), juce::String()) << labelFont.getTypefaceName();
        EXPECT_EQ (labelFont.getHeight(), look.labelFont.getHeight());

        // ... and there is ink where the text is.
        const auto ink = inkBounds (image, { 5, 4, 290, 20 }, page);   // inside the outline

        if (! ink.has_value())
        {
            ADD_FAILURE() << "the box is blank";
            continue;
        }

        EXPECT_NEAR (ink->getX(), 31, 2);
        EXPECT_LE (ink->getRight(), 270);
        EXPECT_GT (countPixels (image, boxForeground), 40);

        // Menu items and category titles: names the embedded font has look as before; the others are drawn
        // in another font, not as its placeholder boxes.
        for (bool title : { false, true })
        {
            auto item = [&] (const juce::Font& font)
            {
                look.menuFont = font;
                return renderWith (300, 31, [&] (juce::Graphics& g)
                {
                    look.drawPopupMenuItem (g, { 0, 0, 300, 31 }, false, true, false, false, title, entry.name, {}, nullptr, nullptr);
                }, page);
            };

            const auto drawn = item (daysOneMenu);
            const auto inDaysOneAlone = renderWith (300, 31, [&] (juce::Graphics& g)
            {
                g.setColour (boxForeground);
                g.setFont (daysOneMenu);
                g.drawSingleLineText (entry.name, look.menuTextInset, 21);
                if (title)
                    look.drawPopupMenuItem (g, { 0, 0, 300, 31 }, false, true, false, false, true, {}, {}, nullptr, nullptr);
            }, page);

            EXPECT_EQ (sameImage (drawn, inDaysOneAlone), entry.drawer == ScriptName::daysOne) << (title ? "title" : "item");
            EXPECT_TRUE (inkBounds (drawn, { 0, 0, 250, 31 }, page).has_value()) << (title ? "title" : "item");
        }

        look.menuFont = daysOneMenu;
    }

    if (! uncovered.isEmpty())
        GTEST_SKIP() << noFontFor (uncovered);
}

TEST (FitTextToWidth, MeasuresInTheFontTheTextIsDrawnWith)
{
    // A Japanese name is drawn in a CJK font, whose glyphs are wider than the embedded font's placeholders.
    const auto font = QV::getFontDaysOne (20.0f);
    const juce::String name (juce::CharPointer_UTF8 ("暖かいベースの長い名前です"));

    if (! anInstalledFontHas (name))
        GTEST_SKIP() << noFontFor ({ "Japanese" });

    for (int maxWidth : { 60, 120, 200 })
    {
        auto text = name;
        QV::SimpleDropdownLook::fitTextToWidth (maxWidth, font, text);
        EXPECT_TRUE (text.endsWith ("...")) << maxWidth;
        EXPECT_LE ((int) std::ceil (QV::fontFor (text, font).getStringWidthFloat (text)), maxWidth) << maxWidth;
        EXPECT_GT (text.length(), 3) << maxWidth;
    }
}
