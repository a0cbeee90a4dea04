/*
 * Renders BasicLinearSlider and QVLogo over the page colour and checks chosen pixels, ink bounds
 * and layout rectangles; it also checks how WebLinks builds addresses and decides which ones are
 * on the site. Slider tests set the look's colours, size the component, set a value without
 * notification, render it, then probe where the thumb, bar, track and shadow should be. Logo tests
 * cover the order and targets of the three link children, the fallback for an update address that
 * is off the site, layout derived from size and divisors, and painting that reads the colour
 * fields at each paint.
 */
#include "LookTestHelpers.h"

#include "PluginProcessor.h"

using namespace looktest;

//==============================================================================
// BasicLinearSlider
namespace
{

// The same values as textColour and accentColour in the helpers.
const juce::Colour track { 0xfff1f1f1 }, value { 0xffe3a74d };
// The colour expected where the slider's shadow lies: the track colour at alpha 0x33, laid over
// the page.
const juce::Colour shadow = pageColour.overlaidWith (track.withAlpha ((juce::uint8) 0x33));

struct Probe
{
    int x, y;
    juce::Colour colour;
};

// Maps a proportion of 0..1 onto the slider's range. dontSendNotification keeps listeners from
// reacting to the change.
juce::Image renderSlider (QV::BasicLinearSlider& s, double proportion)
{
    s.slider.setValue (s.slider.getMinimum() + proportion * (s.slider.getMaximum() - s.slider.getMinimum()),
                       juce::dontSendNotification);
    return render (s);
}

std::unique_ptr<QV::BasicLinearSlider> makeSlider (QV::BasicLinearSlider::Style style, int w, int h, bool lineThumb)
{
    // The second constructor argument becomes look.trackDivisor, as the first slider test checks.
    auto s = std::make_unique<QV::BasicLinearSlider> (style, 3.3f);
    s->look.trackColour = track;
    s->look.valueColour = value;
    s->look.lineThumb = lineThumb;
    s->setSize (w, h);
    // With a 0..1 range, the proportion and the value are the same number.
    s->slider.setRange (0.0, 1.0);
    return s;
}

} // namespace

TEST (BasicLinearSlider, BuildsAnUnlabelledSliderWithItsOwnLook)
{
    // Style 5 is neither named style; any style other than horizontal gives a vertical slider.
    for (auto style : { QV::BasicLinearSlider::horizontal, QV::BasicLinearSlider::vertical, (QV::BasicLinearSlider::Style) 5 })
    {
        QV::BasicLinearSlider s (style, 4.5f);
        s.setBounds (3, 4, 50, 60);

        EXPECT_EQ (s.slider.getSliderStyle(), style == QV::BasicLinearSlider::horizontal ? juce::Slider::LinearHorizontal
                                                                                        : juce::Slider::LinearVertical);
        EXPECT_EQ (s.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&s.slider.getLookAndFeel(), &s.look);
        EXPECT_FLOAT_EQ (s.look.trackDivisor, 4.5f);
        // The inner slider fills the component from its own origin, whatever the component's
        // position in its parent.
        EXPECT_EQ (s.slider.getBounds(), juce::Rectangle<int> (0, 0, 50, 60));
        EXPECT_TRUE (s.slider.isVisible());
        EXPECT_EQ (s.slider.getParentComponent(), &s);
        EXPECT_EQ (s.attachment, nullptr);
    }
}

TEST (BasicLinearSlider, VerticalAtBottomMiddleAndTop)
{
    // 70 x 350: shadow offset 10, track length 340, track 21.2 thick, thumb 70 x 35 with a 9.46 outline.
    auto s = makeSlider (QV::BasicLinearSlider::vertical, 70, 350, false);

    struct Case
    {
        double p;
        std::vector<Probe> probes;
    };

    const Case cases[] = {
        // Thumb top 305, shadow from 315 to the bottom edge; the bar runs from the middle (170) down.
        { 0.0, { { 35, 322, value }, { 5, 322, track }, { 12, 346, shadow }, { 35, 200, value }, { 35, 100, track }, { 10, 100, pageColour } } },
        // Thumb centred on the middle: the bar has no length, the track shows above and below.
        { 0.5, { { 35, 170, value }, { 35, 100, track }, { 35, 250, track }, { 12, 192, shadow } } },
        // Thumb top 0, shadow at 10; the bar runs from the middle up.
        { 1.0, { { 35, 17, value }, { 5, 17, track }, { 12, 42, shadow }, { 35, 100, value }, { 35, 250, track } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("p = " + std::to_string (c.p));
        // Each case renders the same slider again after setting the new value.
        const auto image = renderSlider (*s, c.p);

        for (const auto& probe : c.probes)
            EXPECT_TRUE (pixelIs (image, probe.x, probe.y, probe.colour, 8));
    }
}

TEST (BasicLinearSlider, HorizontalWithAndWithoutLineThumb)
{
    // 210 x 35: shadow offset 5, used height 30, track 9.09 thick, thumb 15 x 30.
    struct Case
    {
        bool lineThumb;
        double p;
        std::vector<Probe> probes;
    };

    // The thumb travels 210 - 15 = 195 pixels, so at p = 0.25 its left edge is at 48.75. With a
    // line thumb the bar runs from the middle (105) to the thumb; without one, the value colour
    // fills from the left edge instead.
    const Case cases[] = {
        // p = 0.25: thumb from 48.75, the bar ends at its centre (56.25).
        { true, 0.25, { { 56, 12, value }, { 49, 12, track }, { 56, 33, shadow }, { 80, 15, value }, { 30, 15, track }, { 150, 15, track }, { 150, 2, pageColour } } },
        { false, 0.25, { { 56, 12, value }, { 80, 15, track }, { 30, 15, value }, { 3, 15, value } } },
        { true, 0.0, { { 7, 12, value }, { 60, 15, value }, { 150, 15, track } } },
        { true, 1.0, { { 202, 12, value }, { 150, 15, value }, { 60, 15, track } } },
        { false, 1.0, { { 202, 12, value }, { 60, 15, value } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.lineThumb ? "line" : "path") + " p = " + std::to_string (c.p));
        auto s = makeSlider (QV::BasicLinearSlider::horizontal, 210, 35, c.lineThumb);
        const auto image = renderSlider (*s, c.p);

        for (const auto& probe : c.probes)
            EXPECT_TRUE (pixelIs (image, probe.x, probe.y, probe.colour, 8));
    }
}

// The thumb position is linear in the value and ignores the range's skew: 50 of 0..100 with skew
// 0.3 draws the same image as the unskewed slider.
TEST (BasicLinearSlider, PositionIsLinearInTheValueWhateverTheSkew)
{
    auto linear = makeSlider (QV::BasicLinearSlider::vertical, 70, 350, true);
    auto skewed = makeSlider (QV::BasicLinearSlider::vertical, 70, 350, true);
    linear->slider.setRange (0.0, 100.0);
    skewed->slider.setNormalisableRange ({ 0.0, 100.0, 0.0, 0.3 });

    linear->slider.setValue (50.0, juce::dontSendNotification);
    skewed->slider.setValue (50.0, juce::dontSendNotification);

    const auto image = render (*skewed);
    EXPECT_TRUE (sameImage (image, render (*linear)));
    EXPECT_TRUE (pixelIs (image, 35, 170, value)); // the thumb on the middle
}

// A zero-sized draw call, in either style, must leave the 20 x 20 page untouched.
TEST (BasicLinearSlider, TinySizesDrawNothingVisible)
{
    auto s = makeSlider (QV::BasicLinearSlider::vertical, 0, 0, false);
    s->slider.setValue (0.3, juce::dontSendNotification);

    for (auto style : { juce::Slider::LinearVertical, juce::Slider::LinearHorizontal })
    {
        const auto image = renderWith (20, 20, [&] (juce::Graphics& g)
        {
            s->look.drawLinearSlider (g, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, style, s->slider);
        });
        EXPECT_FALSE (inkBounds (image).has_value());
    }
}

TEST (BasicLinearSlider, AttachmentTiesTheSliderToAParameterAndGoesFirst)
{
    ZontrelAudioProcessor processor;
    auto s = makeSlider (QV::BasicLinearSlider::vertical, 20, 100, true);

    s->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, "inputBand1", s->slider);
    auto* parameter = processor.apvts.getParameter ("inputBand1");
    // Setting the parameter to 0.75 has to reach the slider through the attachment; the slider's
    // value is compared in plain units.
    parameter->setValueNotifyingHost (0.75f);

    EXPECT_NEAR (s->slider.getValue(), parameter->convertFrom0to1 (0.75f), 1.0e-4);
    s.reset(); // the attachment is released before the slider; nothing dangles
    parameter->setValueNotifyingHost (0.25f);
}

//==============================================================================
// QVLogo and its web links
TEST (WebLinks, AllAddressesStartFromTheMakersSite)
{
    // Every address below is built on the plugin's manufacturer website setting.
    EXPECT_EQ (QV::WebLinks::site(), juce::String (JucePlugin_ManufacturerWebsite));
    EXPECT_EQ (QV::WebLinks::site(), "https://quorvane.com");
    EXPECT_EQ (QV::WebLinks::home(), "https://quorvane.com");
    EXPECT_EQ (QV::WebLinks::bugReport(), "https://quorvane.com/bug-report");
    EXPECT_EQ (QV::WebLinks::versionCheck ("Zontrel", "2.1.0"),
               "https://quorvane.com/plugin-version-check/?product-tag=Plugin-Zontrel&product-version=2.1.0");

    // Query values are escaped, so a name cannot add parameters of its own.
    EXPECT_FALSE (QV::WebLinks::versionCheck ("A&b=c", "1 0").contains ("&b=c"));
}

// Only https addresses on the site's exact host count. A host that merely begins with the site's
// name, a different scheme, a file address or an empty string is rejected.
TEST (WebLinks, OnlyAddressesOnTheSiteCount)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://quorvane.com", true },
        { "https://quorvane.com/bug-report", true },
        { "https://quorvane.com/plugin-version-check/?product-tag=Plugin-Zontrel", true },
        { "https://quorvane.com.example.org/", false },
        { "https://quorvane.community/", false },
        { "http://quorvane.com/", false },
        { "file:///etc/passwd", false },
        { "", false },
    };

    for (const auto& [address, onSite] : cases)
        EXPECT_EQ (QV::WebLinks::isOnSite (address), onSite) << address;
}

TEST (QVLogo, LinksOpenTheSitesPages)
{
    const auto update = QV::WebLinks::versionCheck ("Zontrel", "2.1.0");
    QV::QVLogo logo (update);

    // The children come in this order: update, bug report, then home. The home link has no text
    // and covers the mark itself.
    ASSERT_EQ (logo.getNumChildComponents(), 3);
    EXPECT_EQ (logo.getChildComponent (0), &logo.updateLink);
    EXPECT_EQ (logo.getChildComponent (1), &logo.bugReportLink);
    EXPECT_EQ (logo.getChildComponent (2), &logo.homeLink);

    for (auto* link : { &logo.updateLink, &logo.bugReportLink, &logo.homeLink })
        EXPECT_TRUE (link->isVisible());

    EXPECT_EQ (logo.updateLink.getButtonText(), "Update");
    EXPECT_EQ (logo.bugReportLink.getButtonText(), "Bug Report");
    EXPECT_EQ (logo.homeLink.getButtonText(), "");

    EXPECT_EQ (logo.updateLink.getURL().toString (true), update);
    EXPECT_EQ (logo.bugReportLink.getURL().toString (true), QV::WebLinks::bugReport());
    EXPECT_EQ (logo.homeLink.getURL().toString (true), QV::WebLinks::home());
}

TEST (QVLogo, UpdateAddressOffTheSiteFallsBackToTheHomePage)
{
    // An update address that is off the site, empty, or uses a script scheme opens the home page
    // instead.
    for (auto address : { "https://elsewhere.example/update", "", "javascript:alert(1)" })
    {
        QV::QVLogo logo (address);
        EXPECT_EQ (logo.updateLink.getURL().toString (true), QV::WebLinks::home()) << address;
    }
}

TEST (QVLogo, LayoutOf400By210)
{
    QV::QVLogo logo (QV::WebLinks::home());
    logo.setSize (400, 210);

    // The link row takes the bottom 50 pixels. The mark area is the top area reduced by 400 / 18 =
    // 22.22 on each side and 160 / 4.5 = 35.56 at top and bottom, giving 355.56 x 88.89; the home
    // link gets that area rounded to whole pixels.
    EXPECT_EQ (logo.area, juce::Rectangle<int> (0, 0, 400, 160));
    EXPECT_EQ (logo.updateLinkArea, juce::Rectangle<int> (0, 160, 156, 50));
    EXPECT_EQ (logo.dividerArea, juce::Rectangle<float> (156.0f, 166.0f, 6.0f, 38.0f));
    EXPECT_EQ (logo.bugReportLinkArea, juce::Rectangle<int> (162, 160, 238, 50));
    EXPECT_TRUE (rectNear (logo.logoArea, { 22.22f, 35.56f, 355.56f, 88.89f }, 0.01f));
    EXPECT_EQ (logo.homeLink.getBounds(), juce::Rectangle<int> (22, 36, 356, 89));
    EXPECT_EQ (logo.updateLink.getBounds(), logo.updateLinkArea);
    EXPECT_EQ (logo.bugReportLink.getBounds(), logo.bugReportLinkArea);
    EXPECT_EQ (logo.updateLink.getJustificationType(), juce::Justification (juce::Justification::centred));

    // The panels' names for two of the divisors reach the same settings.
    logo.updateLinkWidthDivisor = 2.45f;
    logo.separatorInsetDivisor = 6.0f;
    // Changing a divisor does not lay the logo out again, so resized is called here. 400 / 2.45 =
    // 163.3 gives a width of 163.
    logo.resized();
    EXPECT_EQ (logo.updateLinkArea.getWidth(), 163);
    EXPECT_EQ (logo.dividerArea.getY(), 168.0f);
}

TEST (QVLogo, TooLowForALinkRow)
{
    QV::QVLogo logo (QV::WebLinks::home());
    logo.setSize (100, 4);

    EXPECT_EQ (logo.updateLinkArea.getHeight(), 0);
    EXPECT_EQ (logo.bugReportLinkArea.getHeight(), 0);
    EXPECT_EQ (logo.dividerArea.getHeight(), 0.0f);
    // At 4 pixels high the link row has no height, so the mark area is the whole logo reduced by
    // width / 18 and height / 4.5.
    EXPECT_TRUE (rectNear (logo.logoArea, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 4.0f).reduced (100.0f / 18.0f, 4.0f / 4.5f), 1.0e-4f));
}

TEST (QVLogo, PaintsTheMarkInItsColoursAndRecoloursTheLinks)
{
    QV::QVLogo logo (QV::WebLinks::home());
    logo.textColour = textColour;
    logo.accentColour = accentColour;
    logo.setSize (400, 210);

    const auto image = render (logo);

    // The mark keeps its 125.6 : 34.5 proportions: 88.9 high, 323.6 wide, from x 38.2 to 361.8.
    const auto mark = inkBounds (image, { 0, 0, 400, 150 });
    ASSERT_TRUE (mark.has_value());
    EXPECT_NEAR (mark->getX(), 38.2, 1.5);
    EXPECT_NEAR (mark->getRight(), 361.8, 1.5);
    EXPECT_NEAR (mark->getY(), 35.6, 1.5);
    EXPECT_NEAR (mark->getBottom(), 124.5, 1.5);

    // Scale 88.9 / 34.5 = 2.577: the first dot at mark (18.3, 24.5), the first crest above it.
    EXPECT_TRUE (pixelIs (image, 85, 99, accentColour));
    EXPECT_TRUE (pixelIs (image, 85, 45, textColour));
    EXPECT_TRUE (pixelIs (image, 162, 115, textColour)); // the trough between the crests
    EXPECT_TRUE (pixelIs (image, 159, 185, textColour)); // the divider

    // Painting pushes the logo's text colour into both links.
    EXPECT_EQ (logo.updateLink.findColour (juce::HyperlinkButton::textColourId), textColour);
    EXPECT_EQ (logo.bugReportLink.findColour (juce::HyperlinkButton::textColourId), textColour);

    const auto links = inkBounds (image, { 0, 160, 400, 50 });
    ASSERT_TRUE (links.has_value());
    EXPECT_GT (countPixels (image.getClippedImage ({ 0, 160, 400, 50 }), textColour), 200);

    // A new theme shows at the next paint.
    logo.textColour = juce::Colour (0xff363732);
    logo.accentColour = juce::Colour (0xffed9b40);
    const auto repainted = render (logo);
    EXPECT_TRUE (pixelIs (repainted, 85, 99, logo.accentColour));
    EXPECT_TRUE (pixelIs (repainted, 85, 45, logo.textColour));
}

TEST (QVLogo, BeforeLayoutTheMarkSitsAtItsOwnSize)
{
    QV::QVLogo logo (QV::WebLinks::home());
    // paint is called without setSize, so the logo still has zero bounds.
    const auto image = renderWith (200, 60, [&] (juce::Graphics& g) { logo.paint (g); });
    const auto mark = inkBounds (image);

    ASSERT_TRUE (mark.has_value());
    // With no layout, the mark is drawn at its own 125.6 x 34.5 size from the origin.
    EXPECT_NEAR (mark->getRight(), 126, 1.5);
    EXPECT_NEAR (mark->getBottom(), 35, 1.5);
}
