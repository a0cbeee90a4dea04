/*
 * Tests QV::FrequencyVisualizer in two groups: analysis, which reads the analyzer's levels and
 * magnitudes, and drawing, which checks layout geometry and rendered pixels. FedVisualizer lets
 * each analysis test choose exactly which samples one updateSpectrum call can pull: tickWith
 * replaces the pending vector and rewinds the cursor before the tick, and the pull callback
 * returns false once the vector is spent. The drawing tests first apply the display's settings and
 * size, then render through the looktest helpers and look at where ink lands. One test feeds the
 * visualizer from a LockFreeBlockQueue to count heap allocations on a warmed-up tick.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "../AllocationCounter.h"
#include "../LookTestHelpers.h"
#include "LockFreeBlockQueue.h"

#include <cmath>
#include <limits>

namespace
{
// The analyzer's FFT length, 8192, so one bin at 44.1 kHz spans about 5.383 Hz.
constexpr int fftSize = QV::FrequencyVisualizer::Analyzer::fftSize;

/** A visualiser fed from a list of samples that the test fills before each tick. */
struct FedVisualizer
{
    std::vector<float> pending;
    size_t next = 0;

    // Returning false tells updateSpectrum that no sample is left, so an empty tickWith leaves the
    // analysis window unchanged.
    QV::FrequencyVisualizer visualizer { [this] (float& sample)
    {
        if (next >= pending.size())
            return false;

        sample = pending[next++];
        return true;
    } };

    void tickWith (std::vector<float> samples)
    {
        // Replacing the vector and resetting next together keeps one tick from seeing leftovers of
        // the last.
        pending = std::move (samples);
        next = 0;
        visualizer.updateSpectrum();
    }

    float level (int bin) const { return visualizer.analyzer.levels[(size_t) bin]; }

    /** The settings and size the spectrum display gives its visualiser at the default editor size. */
    void layOutAsTheDisplay()
    {
        // At height 120, a divisor of 40 gives a stroke 3 thick, and the minimum segment is the
        // 725-wide area over 150, about 4.833, as the geometry test checks.
        visualizer.strokeDivisor = 40.0f;
        visualizer.minSegmentDivisor = 150.0f;
        visualizer.curveColour = looktest::accentColour;
        visualizer.setSize (728, 120);
    }
};

std::vector<float> sine (float amplitude, float frequency, float sampleRate, int length = fftSize)
{
    std::vector<float> samples ((size_t) length);

    for (int n = 0; n < length; ++n)
        samples[(size_t) n] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * n / sampleRate);

    return samples;
}

// Uniform in [-amplitude, amplitude), with a fixed seed so every run feeds the same values.
std::vector<float> noise (int length, float amplitude, juce::int64 seed = 7)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) length);

    for (auto& s : samples)
        s = amplitude * (2.0f * random.nextFloat() - 1.0f);

    return samples;
}

constexpr float binHz44k = 44100.0f / (float) fftSize;
} // namespace

TEST (FrequencyVisualizerAnalysis, SineCentredOnABinReachesItsLevel)
{
    struct Case { float amplitude; float expectedLevel; float tolerance; };

    // A full-scale sine measures about -6 dB against the FFT size, above the top of the display; 40 dB lower
    // it stands at (-46.02 + 100) / 90 of the height (plus a hair of tilt, bin 186 lying just above 1 kHz).
    for (const auto& c : { Case { 1.0f, 1.0f, 0.0f }, Case { 0.01f, 0.600f, 0.001f } })
    {
        SCOPED_TRACE (c.amplitude);
        FedVisualizer fed;
        fed.tickWith (sine (c.amplitude, 186.0f * binHz44k, 44100.0f));

        // A full-scale sine is clamped to exactly 1, so its case allows no tolerance.
        EXPECT_NEAR (fed.level (186), c.expectedLevel, c.tolerance);
        EXPECT_LT (fed.level (150), 0.1f) << "a Hann window keeps the sine's energy near its own bin";
        EXPECT_LT (fed.level (240), 0.1f);

        // With the window unchanged the level alternates between its value and one fall step below it.
        const auto peak = fed.level (186);
        fed.tickWith ({});
        EXPECT_FLOAT_EQ (fed.level (186), peak - 0.01f);
        fed.tickWith ({});
        EXPECT_FLOAT_EQ (fed.level (186), peak);
    }
}

TEST (FrequencyVisualizerAnalysis, SilenceLeavesEveryLevelAtTheBottom)
{
    FedVisualizer fed;
    fed.tickWith (std::vector<float> ((size_t) fftSize, 0.0f));
    fed.tickWith ({});

    for (int k = 0; k < fftSize; ++k)
        ASSERT_EQ (fed.level (k), 0.0f) << "bin " << k;
}

TEST (FrequencyVisualizerAnalysis, FallFromTheTopTakesTheSameTimeAtEveryRefreshRate)
{
    struct Case { int rate; int ticks; };

    // Ticks grow with the rate: 50/30, 100/60 and 240/144 each come to about 1.67 s. At 60 Hz a
    // step of 0.01 takes 100 ticks from 1 down to 0.
    for (const auto& c : { Case { 30, 50 }, Case { 60, 100 }, Case { 144, 240 } })
    {
        SCOPED_TRACE (c.rate);
        FedVisualizer fed;
        fed.visualizer.setRefreshRate (c.rate);
        fed.tickWith (sine (1.0f, 186.0f * binHz44k, 44100.0f));
        ASSERT_EQ (fed.level (186), 1.0f);

        fed.tickWith (std::vector<float> ((size_t) fftSize, 0.0f));
        // The silent tick above counts as the first tick of the fall.
        int ticks = 1;

        // The limit of 1000 ends the loop if the level never reaches 0.
        while (fed.level (186) > 0.0f && ticks < 1000)
        {
            fed.tickWith ({});
            ++ticks;
        }

        EXPECT_EQ (ticks, c.ticks);
    }
}

TEST (FrequencyVisualizerAnalysis, RefreshRatesOfZeroOrBelowKeepTheLastFall)
{
    QV::FrequencyVisualizer visualizer ({});
    // A rate of 30 gives a fall step of 0.02 per tick. Rates of 0 and below must leave that step
    // as it is.
    visualizer.setRefreshRate (30);

    for (int rate : { 0, -60 })
    {
        visualizer.setRefreshRate (rate);
        EXPECT_FLOAT_EQ (visualizer.peakFall.current, 0.02f) << rate;
    }
}

TEST (FrequencyVisualizerAnalysis, LevelsUpdatedUpToTheBinOf20kHz)
{
    struct Case { float sampleRate; int lastBin; };

    // At 20 kHz or less the bin of 20 kHz lies at or beyond the FFT size: the update stops at its last bin.
    for (const auto& c : { Case { 44100.0f, 3716 }, Case { 48000.0f, 3414 }, Case { 20000.0f, fftSize - 1 },
                           Case { 16000.0f, fftSize - 1 } })
    {
        SCOPED_TRACE (c.sampleRate);
        FedVisualizer fed;
        fed.visualizer.analyzer.reset (c.sampleRate);
        // Calling resized() after reset() lays the component out again for the new sample rate
        // before the tick.
        fed.visualizer.resized();
        fed.tickWith (noise (fftSize, 0.5f));

        EXPECT_EQ (fed.visualizer.analyzer.getLastUpdatedBin(), c.lastBin);
        EXPECT_GT (fed.level (c.lastBin), 0.0f);

        if (c.lastBin + 1 < fftSize)
        {
            // A bin beyond the range keeps its initial zero even under noise.
            EXPECT_EQ (fed.level (c.lastBin + 1), 0.0f);
        }
    }
}

TEST (FrequencyVisualizerAnalysis, BinRangeAt44100Hz)
{
    const QV::FrequencyVisualizer visualizer ({});
    const auto& a = visualizer.analyzer;

    // The default rate of 44.1 kHz: 20 / 5.383 is about 3.715 and 20000 / 5.383 is about 3715.19.
    EXPECT_NEAR (a.firstBin, 3.715f, 0.001f);
    EXPECT_NEAR (a.lastBin, 3715.19f, 0.01f);
    EXPECT_NEAR (a.hzPerBin, 5.383f, 0.001f);
}

TEST (FrequencyVisualizerAnalysis, SampleRatesThatAreNotUsableAreIgnored)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    // Besides zero, negative and non-finite rates, the tiny rates 1e-20 and 0.5 must also be
    // rejected.
    for (float rate : { 0.0f, -0.0f, -48000.0f, nan, infinity, -infinity, 1.0e-20f, 0.5f })
    {
        SCOPED_TRACE (rate);
        FedVisualizer fed;
        fed.visualizer.setSize (728, 120);
        auto& a = fed.visualizer.analyzer;
        a.reset (48000.0f);
        const auto first = a.firstBin, last = a.lastBin, hzPerBin = a.hzPerBin;

        a.reset (rate);
        fed.visualizer.resized();

        // Each rejected rate must leave everything derived from the earlier 48 kHz untouched: the
        // rate, the bin range and both edge slopes.
        EXPECT_EQ (a.getSampleRate(), 48000.0f);
        EXPECT_EQ (a.firstBin, first);
        EXPECT_EQ (a.lastBin, last);
        EXPECT_EQ (a.hzPerBin, hzPerBin);
        EXPECT_TRUE (std::isfinite (a.lowEdgeSlope) && std::isfinite (a.highEdgeSlope));

        fed.tickWith (noise (fftSize, 0.5f));
        looktest::render (fed.visualizer);

        // Rendering and ticking after a rejected rate must still keep every level within 0..1.
        for (float level : a.levels)
            ASSERT_TRUE (level >= 0.0f && level <= 1.0f);
    }
}

TEST (FrequencyVisualizerAnalysis, SamplesThatAreNotNumbersCountAsSilence)
{
    FedVisualizer fed;
    auto samples = sine (0.01f, 186.0f * binHz44k, 44100.0f);
    samples[100] = std::numeric_limits<float>::quiet_NaN();
    samples[200] = std::numeric_limits<float>::infinity();
    fed.tickWith (samples);

    // The tolerance is 0.002 rather than 0.001, since two of the sine's samples count as silence.
    EXPECT_NEAR (fed.level (186), 0.600f, 0.002f);
    EXPECT_LT (fed.level (1000), 0.1f);
}

TEST (FrequencyVisualizerAnalysis, MagnitudesEqualThoseOfJucesFrequencyOnlyTransform)
{
    FedVisualizer fed;
    const auto samples = noise (fftSize, 0.8f, 3);
    fed.tickWith (samples);

    // The same window through JUCE's transform, the whole spectrum, negative frequencies included.
    std::vector<float> reference (2 * (size_t) fftSize, 0.0f);
    std::copy (samples.begin(), samples.end(), reference.begin());
    juce::dsp::WindowingFunction<float> (fftSize, juce::dsp::WindowingFunction<float>::hann, true)
        .multiplyWithWindowingTable (reference.data(), (size_t) fftSize);
    // The order 13 gives 2^13 = 8192 points, the analyzer's FFT size.
    juce::dsp::FFT (13).performFrequencyOnlyForwardTransform (reference.data(), false);

    const auto largest = *std::max_element (reference.begin(), reference.end());

    // Only the first fftSize magnitudes are compared, each within a tolerance taken relative to
    // the largest value.
    for (int k = 0; k < fftSize; ++k)
        ASSERT_NEAR (fed.visualizer.analyzer.fftData[(size_t) k], reference[(size_t) k], largest * 1.0e-5f) << "bin " << k;
}

TEST (FrequencyVisualizerAnalysis, WindowHoldsTheLatestSamplesOldestFirst)
{
    // Three ticks of 5000 samples against one tick of the last 8192 of them: the same window, in the same
    // order, gives the same magnitudes.
    const auto all = noise (15000, 0.5f, 11);
    FedVisualizer inPieces, atOnce;

    // After 15000 samples, the window of 8192 samples spans all of the third piece and part of the
    // second.
    for (int start = 0; start < 15000; start += 5000)
        inPieces.tickWith ({ all.begin() + start, all.begin() + start + 5000 });

    atOnce.tickWith ({ all.end() - fftSize, all.end() });

    EXPECT_EQ (inPieces.visualizer.analyzer.fftData, atOnce.visualizer.analyzer.fftData);
}

TEST (FrequencyVisualizerAnalysis, WarmedUpTickAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted in this build";

    LockFreeBlockQueue<float> queue;
    QV::FrequencyVisualizer visualizer ([&queue] (float& s) { return queue.tryDequeue (s); });
    visualizer.setSize (728, 120);
    // At 44.1 kHz and 60 ticks per second, each tick brings 735 samples.
    const auto block = noise (735, 0.5f);

    auto tick = [&]
    {
        for (float s : block)
            queue.tryEnqueue (s);

        visualizer.updateSpectrum();
    };

    // Thirty warm-up ticks let any buffers reach their full size before counting starts.
    for (int i = 0; i < 30; ++i)
        tick();

    ScopedAllocationCounter counter;
    tick();
    tick();
    EXPECT_EQ (counter.getCount(), 0);
}

//==============================================================================
TEST (FrequencyVisualizerDrawing, GeometryAtTheDisplaysSize)
{
    FedVisualizer fed;
    fed.layOutAsTheDisplay();
    const auto& visualizer = fed.visualizer;

    // The area is inset by half the stroke on each side: 728 - 3 = 725 and 120 - 3 = 117.
    EXPECT_EQ (visualizer.drawArea, juce::Rectangle<float> (1.5f, 1.5f, 725.0f, 117.0f));
    EXPECT_FLOAT_EQ (visualizer.strokeType.getStrokeThickness(), 3.0f);
    EXPECT_FLOAT_EQ (visualizer.xStep, 1.45f);
    EXPECT_NEAR (visualizer.minSegmentWidth, 4.833f, 0.001f);

    const auto& a = visualizer.analyzer;
    // The 20 Hz bin maps to the left edge, and the 20 kHz bin to 1.5 + 725 = 726.5.
    EXPECT_FLOAT_EQ (visualizer.fftIndexToXPos (a.firstBin), 1.5f);
    EXPECT_FLOAT_EQ (visualizer.fftIndexToXPos (a.lastBin), 726.5f);

    // Outside 20 Hz..20 kHz the axis goes on linearly with the spacing of the outermost bin step.
    EXPECT_FLOAT_EQ (visualizer.fftIndexToXPos (a.firstBin - 2.0f), 1.5f - 2.0f * a.lowEdgeSlope);
    EXPECT_FLOAT_EQ (visualizer.fftIndexToXPos (a.lastBin + 3.0f), 726.5f + 3.0f * a.highEdgeSlope);
    // One bin inside the low edge advances by about the edge slope, so the axis is continuous
    // across 20 Hz.
    EXPECT_NEAR (visualizer.fftIndexToXPos (a.firstBin + 1.0f) - 1.5f, a.lowEdgeSlope, 1.0e-3f);
}

TEST (FrequencyVisualizerDrawing, SilenceIsAFlatLineOnTheBottom)
{
    FedVisualizer fed;
    fed.layOutAsTheDisplay();
    auto& v = fed.visualizer;
    fed.tickWith ({});

    const auto image = looktest::render (v);
    const auto ink = looktest::inkBounds (image);

    // Level 0 lies at y = 117 after the clamp, stroked 3 thick with round caps.
    ASSERT_TRUE (ink.has_value());
    // A 3-thick stroke centred on y = 117 inks rows 115 to 118, and getBottom() is exclusive.
    EXPECT_EQ (ink->getY(), 115);
    EXPECT_EQ (ink->getBottom(), 119);
    EXPECT_LE (ink->getX(), 1);
    EXPECT_GE (ink->getRight(), 727);

    // Sampling every seventh column checks that the line runs along the whole width, not only at
    // the ends.
    for (int x = 2; x < 726; x += 7)
        EXPECT_TRUE (looktest::pixelIs (image, x, 117, looktest::accentColour));
}

TEST (FrequencyVisualizerDrawing, PeakStandsAtItsFrequency)
{
    FedVisualizer fed;
    fed.layOutAsTheDisplay();
    auto& v = fed.visualizer;
    fed.tickWith (sine (1.0f, 186.0f * binHz44k, 44100.0f));

    const auto image = looktest::render (v);
    const auto peakX = v.fftIndexToXPos (186.0f);
    // A full-scale peak is clamped to the top of the drawing area, so its ink lies within the top
    // 8 rows.
    const auto top = looktest::inkBounds (image, { 0, 0, 728, 8 });

    ASSERT_TRUE (top.has_value());
    EXPECT_NEAR (top->getCentreX(), peakX, 6.0f);
    // The region up to 40 px left of the peak and 60 rows down must hold no ink.
    EXPECT_FALSE (looktest::inkBounds (image, { 0, 0, (int) peakX - 40, 60 }).has_value()) << "nothing high left of the peak";
    EXPECT_TRUE (v.analyzer.startNewCurve) << "every paint starts its curve afresh";
}

TEST (FrequencyVisualizerDrawing, NoWidthDrawsNothing)
{
    // Width 0, and a stroke thicker than the component is wide: both leave a drawing area 0 wide.
    for (const auto size : { juce::Point<int> (0, 120), juce::Point<int> (2, 120) })
    {
        FedVisualizer fed;
        auto& v = fed.visualizer;
        v.strokeDivisor = 40.0f;
        // A width of 2 with a stroke 3 thick must also leave a drawing area 0 wide.
        v.setSize (size.x, size.y);
        fed.tickWith (sine (1.0f, 1000.0f, 44100.0f));
        EXPECT_EQ (v.drawArea.getWidth(), 0.0f);

        juce::Image image (juce::Image::ARGB, 8, 120, true);
        juce::Graphics g (image);
        v.paint (g);
        // The image is compared against transparent black with zero tolerance, so even faint ink
        // fails.
        EXPECT_FALSE (looktest::inkBounds (image, image.getBounds(), juce::Colours::transparentBlack, 0).has_value());
    }
}
