#include "BandPanelTestRig.h"

#include <gtest/gtest.h>

using bandpaneltest::PanelFixture;

namespace
{
/** The curve's points turned back into levels: input and output, each -1..1 across the curve area. */
struct Level
{
    float in, out;
};

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);

    return points;
}

std::vector<Level> levelsOf (const juce::Path& path, juce::Rectangle<float> area)
{
    std::vector<Level> levels;

    for (const auto& p : pointsOf (path))
        levels.push_back ({ (p.x - area.getX()) * 2.0f / area.getWidth() - 1.0f,
                            (area.getBottom() - p.y) * 2.0f / area.getHeight() - 1.0f });

    return levels;
}

struct CurveFixture : PanelFixture
{
    std::vector<Level> curve()
    {
        juce::Path path;
        panel->buildTransferCurve (path);
        return levelsOf (path, probe->curveArea());
    }

    /** Every point's output is slope times its input. */
    void expectLine (float slope, float tolerance = 2e-4f)
    {
        const auto levels = curve();
        ASSERT_GT (levels.size(), 200u);

        for (const auto& l : levels)
            ASSERT_NEAR (l.out, slope * l.in, tolerance) << "input " << l.in;
    }

    void setBand (float distIndex, float drive, float mix)
    {
        set ("distIndexBand1", distIndex);
        set ("driveBand1", drive);
        set ("mixBand1", mix);
    }
};

bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

//==============================================================================
TEST_F (CurveFixture, TheCurveSpansTheAreaAtAboutTwoPointsPerPixel)
{
    open();
    juce::Path path;
    panel->buildTransferCurve (path);
    const auto points = pointsOf (path);

    ASSERT_EQ (points.size(), 266u);
    EXPECT_EQ (points.front(), juce::Point<float> (21.75f, 130.75f));
    EXPECT_NEAR (points.back().x, 154.25f, 0.01f);
    EXPECT_LT (points.back().x, 154.25f);
    EXPECT_NEAR (points.back().y, 31.75f, 0.01f);
}

TEST_F (CurveFixture, LinearIsTheDiagonalAtEveryDriveAndMix)
{
    open();

    for (const auto drive : { 0.0f, 0.3f, 1.0f })
        for (const auto mix : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (juce::String (drive) + " / " + juce::String (mix));
            setBand (1, drive, mix);
            expectLine (1.0f);
        }
}

TEST_F (CurveFixture, InvertFallsIsFlatOrRisesWithTheMix)
{
    open();

    for (const auto drive : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (drive);
        setBand (2, drive, 1.0f);
        expectLine (-1.0f);
        setBand (2, drive, 0.5f);
        expectLine (0.0f);
        setBand (2, drive, 0.0f);
        expectLine (1.0f);
    }
}

TEST_F (CurveFixture, AnIndexOutsideTheCurveListDrawsLinear)
{
    open();
    setBand (2, 0.5f, 1.0f);
    expectLine (-1.0f);

    // A host or an old state may leave anything in the raw value; the table is never read past its end.
    for (const auto bad : { 0.0f, -3.0f, 49.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        processor.apvts.getRawParameterValue ("distIndexBand1")->store (bad);
        expectLine (1.0f);
    }
}

TEST_F (CurveFixture, OutputAndCompensationScaleTheShapedPart)
{
    open();
    setBand (1, 0.0f, 1.0f);

    set ("outputBand1", 1.0f);   // +24 dB: most of the curve leaves the display
    expectLine (15.848932f, 2e-3f);

    set ("outputBand1", 0.0f);
    set ("inputBand1", 1.0f);    // the input gain alone does not reach the curve ...
    expectLine (1.0f);

    set ("inputAutoCompBand1", 1.0f); // ... only its compensation does
    expectLine (0.063095734f, 1e-5f);

    set ("mixBand1", 0.5f);      // the clean part keeps its level
    expectLine (0.5f + 0.5f * 0.063095734f, 1e-5f);
}

TEST_F (CurveFixture, AnimationBlendsByTheBandsDynamicsAmount)
{
    open();
    setBand (2, 0.5f, 1.0f);
    set ("processAttackBand1", 1.0f);
    processor.bandDistortions[0].dynamicsAmount = 0.0f;

    animate = true;
    expectLine (1.0f);       // nothing of the shaped signal while the amount is 0, whatever the mix

    processor.bandDistortions[0].dynamicsAmount = 0.5f;
    expectLine (0.0f);

    animate = false;          // without animation the mix alone counts
    expectLine (-1.0f);
}

TEST_F (CurveFixture, TheMeterBandSpansTheBandsPeaks)
{
    open();
    struct Case
    {
        float negative, positive, left, right;
    };

    // curveArea (21.75, 31.75, 132.5, 99); values beyond their halves are held at the centre or the edge.
    for (const auto& c : { Case { -0.5f, 0.25f, 54.875f, 104.5625f }, Case { 0.0f, 0.0f, 88.0f, 88.0f },
                           Case { -1.0f, 1.0f, 21.75f, 154.25f }, Case { -3.0f, 2.0f, 21.75f, 154.25f },
                           Case { 0.4f, -0.4f, 88.0f, 88.0f } })
    {
        SCOPED_TRACE (juce::String (c.negative) + " .. " + juce::String (c.positive));
        processor.negativePeaks[0]->store (c.negative);
        processor.positivePeaks[0]->store (c.positive);
        const auto band = panel->getMeterBand();
        EXPECT_FLOAT_EQ (band.getX(), c.left);
        EXPECT_FLOAT_EQ (band.getRight(), c.right);
        EXPECT_FLOAT_EQ (band.getY(), 31.75f);
        EXPECT_FLOAT_EQ (band.getBottom(), 130.75f);
    }

    // Each panel reads its own band's meters.
    processor.negativePeaks[2]->store (-0.5f);
    processor.positivePeaks[2]->store (0.25f);
    open (176, 198, "Band3", 2);
    EXPECT_FLOAT_EQ (panel->getMeterBand().getX(), 54.875f);
}

TEST_F (CurveFixture, TheMeterBandIsDrawnOnlyWithAnimation)
{
    open();
    setBand (2, 0.0f, 0.0f); // the rising diagonal, far from the probed pixel
    processor.negativePeaks[0]->store (-0.5f);
    processor.positivePeaks[0]->store (0.25f);
    const juce::Point<int> inBand (80, 45);

    animate = false;
    EXPECT_EQ (snapshot().getPixelAt (inBand.x, inBand.y).getAlpha(), 0);

    animate = true;
    EXPECT_TRUE (sameColour (snapshot().getPixelAt (inBand.x, inBand.y), processor.getCurrentTheme().text));
}

//==============================================================================
TEST_F (CurveFixture, EveryPaintUsesTheCurrentTheme)
{
    open();
    setBand (1, 0.5f, 0.5f);
    set ("processAttackBand1", 1.0f);

    // Pixels that lie inside the frame's line, the marker, the curve and the attack icon.
    const auto frame = juce::Point<int> (21, 80);
    const auto marker = probe->markerPosition().roundToInt();
    const auto curvePixel = juce::Point<int> (40, 117); // input about -0.72: on the diagonal, clear of the marker
    const auto icon = probe->attackButton().getBounds().getCentre();

    std::vector<juce::Image> images;

    for (const auto index : { 0, 1, 4 })
    {
        SCOPED_TRACE (index);
        processor.themeIndex = index;
        const auto& theme = processor.getCurrentTheme();
        images.push_back (snapshot());
        const auto& image = images.back();

        EXPECT_TRUE (sameColour (image.getPixelAt (frame.x, frame.y), theme.text));
        EXPECT_TRUE (sameColour (image.getPixelAt (marker.x, marker.y), theme.accent));
        EXPECT_TRUE (sameColour (image.getPixelAt (curvePixel.x, curvePixel.y), theme.dimmed, 40));
        EXPECT_TRUE (sameColour (image.getPixelAt (icon.x, icon.y), theme.text, 40));
    }

    // A change of theme shows at the next paint, everywhere in the panel.
    for (size_t i = 1; i < images.size(); ++i)
    {
        int differing = 0;

        for (int y = 0; y < images[0].getHeight(); ++y)
            for (int x = 0; x < images[0].getWidth(); ++x)
                differing += images[0].getPixelAt (x, y) != images[i].getPixelAt (x, y) ? 1 : 0;

        EXPECT_GT (differing, 2000) << i;
    }
}
