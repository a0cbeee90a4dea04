/*
 * Renders buttons into images and checks pixel colours, ink bounds and where each look leaves its
 * icon path, for three look-and-feel classes. The SimplePathButtonLook tests share one look
 * between a toggle and a plain text button. That look refits its own iconPath while drawing, so
 * the tests read look.iconPath's bounds after each render to learn where the icon landed. The
 * SimpleButtonLook tests check fill, edge and text colours for each style and state. The
 * LetterButtonsLook tests take their colours from a real processor's theme table through
 * themeIndex. Each fixture detaches the look from its buttons in its destructor.
 */
#include "LookTestHelpers.h"

#include "LetterButtonsLook.h"

using namespace looktest;

//==============================================================================
// SimplePathButtonLook
namespace
{

// Every colour differs from the others and from the page, so a probed pixel shows which part of
// the button painted it.
const juce::Colour iconOff { 0xff3070c0 }, iconOn { 0xffd04040 }, outline { 0xff40c040 };
const juce::Colour backOff { 0xffbebebe }, backOn { 0xfff24f4f };

// A single rectangle, whose bounds after fitting are easy to work out by hand.
juce::Path square (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}

// Both buttons are 40 by 20, so height limits the icon: the 10 by 10 square grows to 20 by 20 and
// is centred at x (40 - 20) / 2 = 10.
struct PathButtonFixture : public ::testing::Test
{
    PathButtonFixture()
    {
        look.iconPath = square (3.0f, 7.0f, 10.0f, 10.0f);
        look.iconColourOff = iconOff;
        look.iconColourOn = iconOn;
        look.outlineColour = outline;
        toggle.setSize (40, 20);
        toggle.setLookAndFeel (&look);
        plain.setSize (40, 20);
        plain.setLookAndFeel (&look);
    }

    ~PathButtonFixture() override
    {
        toggle.setLookAndFeel (nullptr);
        plain.setLookAndFeel (nullptr);
    }

    QV::SimplePathButtonLook look;
    juce::ToggleButton toggle;
    juce::TextButton plain;
};

} // namespace

TEST_F (PathButtonFixture, DrawsEachModeInBothStates)
{
    // A pixel to sample and the colour it should have with the toggle off and on.
    struct Probe
    {
        int x, y;
        juce::Colour offColour, onColour;
    };

    struct Case
    {
        int mode;
        juce::Rectangle<float> icon;
        std::vector<Probe> probes;
    };

    // In iconOnly the probes at x 5 and 35 lie outside the 20-wide icon that spans x 10 to 30, so
    // they stay page colour in both states.
    const Case cases[] = {
        // The icon alone, scaled to the height and centred.
        { QV::SimplePathButtonLook::iconOnly, { 10.0f, 0.0f, 20.0f, 20.0f },
          { { 20, 10, iconOff, iconOn }, { 5, 10, pageColour, pageColour }, { 35, 10, pageColour, pageColour } } },
        // t = 2.5, c = 4: background inset by 1.25, outline 2.5 wide; icon 17.5 square at (11.25, 1.25).
        { QV::SimplePathButtonLook::withBackground, { 11.25f, 1.25f, 17.5f, 17.5f },
          { { 20, 10, iconOff, iconOn }, { 6, 10, backOff, backOn }, { 1, 10, outline, outline } } },
        // s = 4: icon area (2, 2, 36, 16), icon 16 square at (12, 2), stroked 4 wide around its edge.
        { QV::SimplePathButtonLook::outlinedIcon, { 12.0f, 2.0f, 16.0f, 16.0f },
          { { 20, 10, iconOff, iconOn }, { 12, 10, outline, outline }, { 7, 10, pageColour, pageColour } } },
    };

    for (const auto& c : cases)
    {
        look.mode = c.mode;

        for (bool on : { false, true })
        {
            SCOPED_TRACE ("mode " + std::to_string (c.mode) + (on ? " on" : " off"));
            toggle.setToggleState (on, juce::dontSendNotification);
            const auto image = render (toggle);

            // Checked on the look's own path, because drawing moves and scales that member in
            // place.
            EXPECT_TRUE (rectNear (look.iconPath.getBounds(), c.icon, 1.0e-3f));

            for (const auto& p : c.probes)
                EXPECT_TRUE (pixelIs (image, p.x, p.y, on ? p.onColour : p.offColour));
        }
    }
}

// With pressedScale 0.8 the held icon is 20 * 0.8 = 16 square, centred at (12, 2). Pixel x 11 is
// therefore page colour while held and icon colour at full size.
TEST_F (PathButtonFixture, PlainButtonShrinksWhileHeldDownButAToggleNever)
{
    look.pressedScale = 0.8f;

    plain.setState (juce::Button::buttonDown);
    auto image = render (plain);
    EXPECT_TRUE (rectNear (look.iconPath.getBounds(), { 12.0f, 2.0f, 16.0f, 16.0f }, 1.0e-3f));
    // A held plain button draws its icon in the on colour although it has no toggle state.
    EXPECT_TRUE (pixelIs (image, 20, 10, iconOn));
    EXPECT_TRUE (pixelIs (image, 11, 10, pageColour));

    plain.setState (juce::Button::buttonNormal);
    image = render (plain);
    EXPECT_TRUE (rectNear (look.iconPath.getBounds(), { 10.0f, 0.0f, 20.0f, 20.0f }, 1.0e-3f));
    EXPECT_TRUE (pixelIs (image, 11, 10, iconOff));

    // A toggle held down or hovered but not on stays full size in the off colour.
    for (auto state : { juce::Button::buttonDown, juce::Button::buttonOver })
    {
        toggle.setState (state);
        image = render (toggle);
        EXPECT_TRUE (rectNear (look.iconPath.getBounds(), { 10.0f, 0.0f, 20.0f, 20.0f }, 1.0e-3f));
        EXPECT_TRUE (pixelIs (image, 20, 10, iconOff));
    }
}

// A 20 by 10 path in a 20 by 20 button fits the width and is centred vertically at y (20 - 10) / 2
// = 5. Drawing a second time must give the same bounds and the same image, so refitting an already
// fitted path moves nothing.
TEST_F (PathButtonFixture, KeepsProportionsAndIsStableWhenDrawnAgain)
{
    toggle.setSize (20, 20);
    look.iconPath = square (0.0f, 0.0f, 20.0f, 10.0f);

    const auto first = render (toggle);
    EXPECT_TRUE (rectNear (look.iconPath.getBounds(), { 0.0f, 5.0f, 20.0f, 10.0f }, 1.0e-3f));

    const auto second = render (toggle);
    EXPECT_TRUE (rectNear (look.iconPath.getBounds(), { 0.0f, 5.0f, 20.0f, 10.0f }, 1.0e-3f));
    EXPECT_TRUE (sameImage (first, second));
}

// Modes outside 0 to 2, here 3 and -1, must draw exactly as iconOnly does.
TEST_F (PathButtonFixture, UnknownModesDrawAsIconOnly)
{
    look.mode = QV::SimplePathButtonLook::iconOnly;
    const auto reference = render (toggle);

    for (int mode : { 3, -1 })
    {
        look.mode = mode;
        EXPECT_TRUE (sameImage (render (toggle), reference)) << "mode " << mode;
    }
}

// A horizontal line has zero height and cannot be scaled to fit, so its bounds stay as given. The
// 4-wide outline stroke still shows at y 5, and no icon fill colour appears anywhere.
TEST_F (PathButtonFixture, FlatIconIsNotRefittedButItsOutlineShows)
{
    juce::Path line;
    line.startNewSubPath (4.0f, 5.0f);
    line.lineTo (30.0f, 5.0f);
    look.iconPath = line;
    look.mode = QV::SimplePathButtonLook::outlinedIcon;

    const auto image = render (toggle);

    EXPECT_EQ (look.iconPath.getBounds(), line.getBounds());
    EXPECT_TRUE (pixelIs (image, 15, 5, outline));
    EXPECT_EQ (countPixels (image, iconOff), 0);
}

// drawButton is called directly with a zero-width and then a zero-height area, once off and once
// on. In every mode the path must stay untouched and the image blank.
TEST_F (PathButtonFixture, ButtonWithoutAreaDrawsNothing)
{
    for (int mode : { 0, 1, 2 })
    {
        look.mode = mode;
        const auto before = look.iconPath.getBounds();
        const auto image = renderWith (40, 20, [&] (juce::Graphics& g)
        {
            look.drawButton (g, { 5.0f, 5.0f, 0.0f, 20.0f }, false, 1.0f);
            look.drawButton (g, { 5.0f, 5.0f, 30.0f, 0.0f }, true, 1.0f);
        });

        EXPECT_EQ (look.iconPath.getBounds(), before) << "mode " << mode;
        EXPECT_FALSE (inkBounds (image).has_value()) << "mode " << mode;
    }
}

// An empty path draws nothing even in the outlined mode with the toggle on, so no background or
// outline appears either.
TEST_F (PathButtonFixture, EmptyIconDrawsNothing)
{
    look.iconPath = {};
    look.mode = QV::SimplePathButtonLook::outlinedIcon;
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (inkBounds (render (toggle)).has_value());
}

//==============================================================================
// SimpleButtonLook
namespace
{

// A 100 by 30 text button whose component ID "OK" supplies its text, drawn in the Days One font at
// 14.
struct TextButtonFixture : public ::testing::Test
{
    TextButtonFixture()
    {
        look.backgroundColour = juce::Colour (0xfff1f1f1);
        look.foregroundColour = juce::Colour (0xff0f0b0c);
        look.onColour = juce::Colour (0xffbd3b3b);
        look.font = QV::getFontDaysOne (14.0f);
        button.setComponentID ("OK");
        button.setSize (100, 30);
        button.setLookAndFeel (&look);
    }

    ~TextButtonFixture() override { button.setLookAndFeel (nullptr); }

    // Pixels of the text: those in the middle of the button that are not the fill colour.
    std::optional<juce::Rectangle<int>> textInk (const juce::Image& image, juce::Colour fill) const
    {
        // The search box (8, 8, 84, 14) sits inside the outline and its corners, so any pixel in
        // it that differs from the fill belongs to the text.
        return inkBounds (image, { 8, 8, 84, 14 }, fill);
    }

    QV::SimpleButtonLook look;
    juce::TextButton button;
};

} // namespace

TEST_F (TextButtonFixture, ColoursForEachStyleAndState)
{
    const auto bg = look.backgroundColour, fg = look.foregroundColour, on = look.onColour;

    // One style and press state with the expected fill pixel, edge pixel and text colour.
    struct Case
    {
        int style;
        bool down;
        juce::Colour fill, edge, text;
    };

    // t = 3.75: the outline covers x 0 to 3.75; the fill starts at 1.875.
    const Case cases[] = {
        { QV::SimpleButtonLook::outlined, false, bg, fg, fg },
        { QV::SimpleButtonLook::outlined, true, on, fg, bg },
        { QV::SimpleButtonLook::solid, false, fg, pageColour, bg },
        { QV::SimpleButtonLook::solid, true, on, pageColour, bg },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("style " + std::to_string (c.style) + (c.down ? " down" : " up"));
        look.style = c.style;
        button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        const auto image = render (button);
        // x 8 lies inside the fill, while x 0 lies on the outline where there is one.
        EXPECT_TRUE (pixelIs (image, 8, 15, c.fill));
        EXPECT_TRUE (pixelIs (image, 0, 15, c.edge));

        // One line of text, centred, in the text colour.
        const auto ink = textInk (image, c.fill);
        ASSERT_TRUE (ink.has_value());
        EXPECT_NEAR (ink->getCentreX(), 50, 2);
        EXPECT_NEAR (ink->getCentreY(), 15, 2);
        EXPECT_GT (countPixels (image.getClippedImage (*ink), c.text, 40), 0);
    }
}

// A toggle takes its fill from its toggle state: held down but off it keeps the background, and
// once on it takes the on colour.
TEST_F (TextButtonFixture, ToggleButtonShowsItsStateNotThePress)
{
    juce::ToggleButton toggle;
    toggle.setComponentID ("OK");
    toggle.setSize (100, 30);
    toggle.setLookAndFeel (&look);

    toggle.setState (juce::Button::buttonDown);
    EXPECT_TRUE (pixelIs (render (toggle), 8, 15, look.backgroundColour));

    toggle.setState (juce::Button::buttonNormal);
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (render (toggle), 8, 15, look.onColour));

    toggle.setLookAndFeel (nullptr);
}

// With useComponentIdAsText set, an empty ID draws no text even though the text field holds
// "Field". Clearing the flag draws the field's text.
TEST_F (TextButtonFixture, TextComesFromTheComponentIdOrTheField)
{
    look.text = "Field";
    button.setButtonText ({});

    look.useComponentIdAsText = true;
    button.setComponentID ({});
    EXPECT_FALSE (textInk (render (button), look.backgroundColour).has_value());

    look.useComponentIdAsText = false;
    EXPECT_TRUE (textInk (render (button), look.backgroundColour).has_value());
}

// A long ID must stay inside x 2 to 98 and below 16 pixels high, so it is neither wrapped nor
// allowed to overflow.
TEST_F (TextButtonFixture, LongTextStaysOnOneLineInsideTheButton)
{
    button.setComponentID ("A preset name far too long for this button");
    const auto image = render (button);
    const auto ink = inkBounds (image, { 8, 4, 84, 22 }, look.backgroundColour); // clear of the outline's corners

    ASSERT_TRUE (ink.has_value());
    EXPECT_GE (ink->getX(), 2);
    EXPECT_LE (ink->getRight(), 98);
    EXPECT_LT (ink->getHeight(), 16); // a single line of 14-pixel text
}

// A button 3 pixels wide is narrower than the 3.75-wide outline, and nothing at all is drawn.
TEST_F (TextButtonFixture, ButtonThinnerThanItsOutlineShowsNoBox)
{
    button.setComponentID ({});
    button.setSize (3, 30);
    EXPECT_FALSE (inkBounds (render (button)).has_value());
}

//==============================================================================
// LetterButtonsLook, reading the theme table of a real processor (its first theme's text and dimmed
// colours are the helpers' textColour and dimmedColour).
namespace
{

// Two 24 by 22 toggles share one look built over a processor, whose themes and themeIndex supply
// the letter colours.
struct LetterFixture : public ::testing::Test
{
    LetterFixture()
    {
        for (auto* b : { &a, &s })
        {
            b->setSize (24, 22);
            b->setLookAndFeel (&look);
        }

        a.setComponentID ("A");
        s.setComponentID ("S");
    }

    ~LetterFixture() override
    {
        a.setLookAndFeel (nullptr);
        s.setLookAndFeel (nullptr);
    }

    ZontrelAudioProcessor processor;
    LetterButtonsLook look { processor };
    juce::ToggleButton a, s;
};

} // namespace

// The letter is the button's component ID. On uses the theme's text colour and off uses its dimmed
// colour, and the other colour must never appear.
TEST_F (LetterFixture, DrawsTheIdCentredInTheThemeColourOfItsState)
{
    for (bool on : { true, false })
    {
        a.setToggleState (on, juce::dontSendNotification);
        const auto image = render (a);
        const auto ink = inkBounds (image);
        const auto colour = on ? textColour : dimmedColour;

        ASSERT_TRUE (ink.has_value());
        EXPECT_NEAR (ink->getCentreX(), 12, 1.5);
        EXPECT_NEAR (ink->getCentreY(), 11, 2.5);
        EXPECT_GT (countPixels (image, colour), 10);
        EXPECT_EQ (countPixels (image, on ? dimmedColour : textColour), 0);
    }
}

// The font height is the button height over 1.1, that is 22 / 1.1 = 20. The render must match a
// direct drawText with that font pixel for pixel.
TEST_F (LetterFixture, UsesDaysOneAtTheButtonHeightOverOnePointOne)
{
    a.setToggleState (true, juce::dontSendNotification);
    const auto drawn = render (a);

    const auto expected = renderWith (24, 22, [] (juce::Graphics& g)
    {
        g.setColour (textColour);
        g.setFont (QV::getFontDaysOne (20.0f));
        g.drawText ("A", juce::Rectangle<float> (24.0f, 22.0f), juce::Justification::centred, true);
    });

    EXPECT_TRUE (sameImage (drawn, expected));
}

// Switching themeIndex to 1 must switch the colour to themes[1].text. Hovering or pressing an off
// button must not change its dimmed colour.
TEST_F (LetterFixture, FollowsTheThemeAndIgnoresMouseState)
{
    a.setToggleState (true, juce::dontSendNotification);
    processor.themeIndex = 1;
    EXPECT_GT (countPixels (render (a), processor.themes[1].text), 10);

    processor.themeIndex = 0;
    a.setToggleState (false, juce::dontSendNotification);

    for (auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        a.setState (state);
        const auto image = render (a);
        EXPECT_GT (countPixels (image, dimmedColour), 10);
        EXPECT_EQ (countPixels (image, textColour), 0);
    }
}

// A single shared look must read the ID and toggle state from whichever button it draws.
TEST_F (LetterFixture, SharedLookDrawsEachButtonsOwnIdAndState)
{
    EXPECT_FALSE (sameImage (render (a), render (s))); // both off: only the letters differ

    a.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (countPixels (render (a), textColour), 10);
    EXPECT_EQ (countPixels (render (s), textColour), 0);
}

TEST_F (LetterFixture, EmptyIdDrawsNothingAndLongIdsAreCutOnOneLine)
{
    a.setComponentID ({});
    EXPECT_FALSE (inkBounds (render (a)).has_value());

    // Drawn into a wider image, so text running past the button would show.
    juce::ToggleButton narrow;
    // A 20 by 22 button is drawn into an 80 by 44 image, and its ink must end within 20 by 22, so
    // the long ID is cut rather than spilled.
    narrow.setComponentID ("A-A-A-A-");
    narrow.setSize (20, 22);
    narrow.setToggleState (true, juce::dontSendNotification);

    const auto image = renderWith (80, 44, [&] (juce::Graphics& g) { look.drawToggleButton (g, narrow, false, false); });
    const auto ink = inkBounds (image);

    ASSERT_TRUE (ink.has_value());
    EXPECT_LE (ink->getRight(), 20);
    EXPECT_LE (ink->getBottom(), 22);
}

// An index past the table's end must fall back to a theme that exists, here shown by the first
// theme's text colour. With no themes at all nothing is drawn.
TEST_F (LetterFixture, OutOfRangeThemeIndexFallsBackToAnExistingTheme)
{
    a.setToggleState (true, juce::dontSendNotification);
    processor.themeIndex = 57;
    EXPECT_GT (countPixels (render (a), textColour), 10);

    processor.themes.clear();
    EXPECT_FALSE (inkBounds (render (a)).has_value());
}
