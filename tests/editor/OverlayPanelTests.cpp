#include "SettingsTestSupport.h"
#include "LookTestHelpers.h"

using Rect = juce::Rectangle<int>;

namespace
{
/** An overlay over a component that counts the presses reaching it, both filling one parent. */
struct OverlayOverContent
{
    OverlayOverContent (int width, int height)
    {
        root.setSize (width, height);
        root.setVisible (true);
        below.setBounds (root.getLocalBounds());
        overlay.setBounds (root.getLocalBounds());
        root.addAndMakeVisible (below);
        root.addAndMakeVisible (overlay);
        overlay.setInterceptsMouseClicks (true, true); // as its owner shows it
    }

    juce::Component root;
    settingstest::PressCounter below;
    QV::OverlayPanel overlay { 3.2f, 14.0f };
};
} // namespace

TEST (OverlayPanel, CentresThePanelInsideProportionalMargins)
{
    for (const auto& [width, height, panel] : { std::tuple { 800, 400, Rect (250, 28, 300, 344) },
                                                { 1500, 750, Rect (468, 53, 564, 644) },
                                                // Too small for the margins' rounding to leave much: never negative.
                                                { 3, 13, Rect (0, 0, 3, 13) } })
    {
        QV::OverlayPanel overlay (3.2f, 14.0f);
        overlay.setSize (width, height);
        EXPECT_EQ (overlay.panelArea, panel) << width;
        EXPECT_EQ (overlay.contentArea, panel) << width;
    }
}

TEST (OverlayPanel, APressOutsideThePanelHidesItAndLetsLaterClicksThrough)
{
    // The panel is (250, 28, 300, 344): its left and top edges are inside, its right and bottom edges not.
    const struct { float x, y; bool hides; } cases[] {
        { 250.0f, 200.0f, false }, { 249.9f, 200.0f, true },
        { 549.9f, 200.0f, false }, { 550.0f, 200.0f, true },
        { 400.0f, 28.0f, false },  { 400.0f, 27.9f, true },
        { 400.0f, 371.9f, false }, { 400.0f, 372.0f, true },
        { 5.0f, 5.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        OverlayOverContent t (800, 400);
        const juce::Point<float> p (c.x, c.y);

        EXPECT_EQ (settingstest::pressAt (t.root, p), &t.overlay);
        EXPECT_EQ (t.overlay.isVisible(), ! c.hides);

        bool self = true, children = true;
        t.overlay.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, ! c.hides);
        EXPECT_EQ (children, ! c.hides);

        // The next press at the same place reaches the content below only once the overlay is gone.
        EXPECT_EQ (settingstest::pressAt (t.root, p), c.hides ? static_cast<juce::Component*> (&t.below) : &t.overlay);
        EXPECT_EQ (t.below.presses, c.hides ? 1 : 0);
    }
}

TEST (OverlayPanel, BeforeTheFirstLayoutEveryPressHides)
{
    QV::OverlayPanel overlay (3.2f, 14.0f);
    ASSERT_TRUE (overlay.panelArea.isEmpty());

    // Placed over its parent with its panel not laid out yet.
    juce::Component root;
    root.setSize (800, 400);
    root.setVisible (true);
    root.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, 800, 400);
    overlay.panelArea = {};

    EXPECT_EQ (settingstest::pressAt (root, { 400.0f, 200.0f }), &overlay);
    EXPECT_FALSE (overlay.isVisible());
}

TEST (OverlayPanel, VeilsEverythingAndDrawsThePanelOverIt)
{
    QV::OverlayPanel overlay (3.2f, 14.0f);
    overlay.setSize (800, 400);
    overlay.fillColour = juce::Colour (0xff3366cc);
    overlay.outlineColour = juce::Colour (0xffff0000);

    // Square corners and no outline until a subclass sets them.
    const auto plain = looktest::render (overlay, juce::Colours::white);
    const auto veiled = juce::Colours::white.overlaidWith (juce::Colour (QV::OverlayPanel::veilColour));
    EXPECT_TRUE (looktest::pixelIs (plain, 100, 100, veiled));
    EXPECT_TRUE (looktest::pixelIs (plain, 250, 28, overlay.fillColour));
    EXPECT_TRUE (looktest::pixelIs (plain, 549, 371, overlay.fillColour));
    EXPECT_TRUE (looktest::pixelIs (plain, 550, 372, veiled));
    EXPECT_EQ (looktest::countPixels (plain, overlay.outlineColour, 40), 0);

    overlay.cornerSize = 10.0f;
    const auto rounded = looktest::render (overlay, juce::Colours::white);
    EXPECT_TRUE (looktest::pixelIs (rounded, 250, 28, veiled));
    EXPECT_TRUE (looktest::pixelIs (rounded, 260, 28, overlay.fillColour));

    overlay.outlineThickness = 6.0f;
    const auto framed = looktest::render (overlay, juce::Colours::white);
    EXPECT_TRUE (looktest::pixelIs (framed, 400, 26, overlay.outlineColour));
    EXPECT_TRUE (looktest::pixelIs (framed, 400, 30, overlay.outlineColour));
    EXPECT_TRUE (looktest::pixelIs (framed, 400, 200, overlay.fillColour));
}
