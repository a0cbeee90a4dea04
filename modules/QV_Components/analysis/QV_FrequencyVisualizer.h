#pragma once

namespace QV
{
/** A live spectrum curve: pulls mono samples from a source, keeps the latest 8192 of them and, on every
    updateSpectrum(), turns a Hann-windowed FFT of them into display levels between 0 and 1 (tilted by
    +3.5 dB per octave about 1 kHz, falling slowly after a peak). paint() draws the levels from 20 Hz to
    20 kHz on a logarithmic axis as one smooth stroked curve.

    Message thread only. The sample source is expected to be the consumer side of a lock-free queue that the
    audio thread fills; a tick takes no lock and, once constructed, allocates nothing.
*/
class FrequencyVisualizer : public juce::Component
{
public:
    /** Called until it returns false; each call that returns true delivers the next waiting sample. */
    using SampleSource = std::function<bool (float&)>;

    /** An amount applied once per frame, defined at a reference frame rate, so that the amount per second
        stays the same whatever the refresh rate. */
    struct FrameRateValue
    {
        float base = 0.0f;
        float current = 0.0f;
        float referenceRate = 60.0f;

        /** Rates of 0 or below are ignored: there is no amount per frame without frames. */
        void setRate (int framesPerSecond) noexcept;
    };

    class Analyzer
    {
    public:
        Analyzer();

        /** Places the 20 Hz to 20 kHz bin range for a sample rate. Leaves the samples, the levels and the
            curve state alone; call the visualiser's resized() afterwards, since the edge slopes depend on
            both. A rate that is not a finite number of at least 1 Hz is ignored (the last good one stays),
            so that no bin position becomes infinite or leaves the range of an int. */
        void reset (float sampleRate);

        /** Appends one sample to the sliding window, dropping the oldest. */
        void pushSample (float sample) noexcept;

        /** Windows and transforms the latest fftSize samples and moves the levels towards them, letting a
            level that is not exceeded fall by fallPerTick. */
        void updateLevels (float fallPerTick) noexcept;

        /** The level that bin position b stands for: trunc (b) limited to the levels' indices. */
        int clampIndex (float bin) const noexcept;

        float getSampleRate() const noexcept        { return sampleRate; }
        int getLastUpdatedBin() const noexcept      { return lastUpdatedBin; }

        static constexpr int fftOrder = 13;
        static constexpr int fftSize = 1 << fftOrder;

        CircularBuffer<float> recentSamples;    // the latest fftSize samples; the oldest is at writePosition
        std::vector<float> levels;              // displayed level of each bin, 0 (bottom) to 1 (top)
        std::vector<float> fftData;             // magnitude of each bin of the latest transform
        RealFft fft { fftSize };
        juce::dsp::WindowingFunction<float> window { (size_t) fftSize, juce::dsp::WindowingFunction<float>::hann, true };
        juce::NormalisableRange<float> binRange { 0.0f, 1.0f };
        float hzPerBin = 0.0f;
        float minDecibels = -100.0f;
        float maxDecibels = -10.0f;
        float firstBin = 0.0f;      // bin position of 20 Hz
        float lastBin = 0.0f;       // bin position of 20 kHz
        float firstBinStep = 0.0f;  // normalised position of firstBin + 1
        float lastBinStep = 0.0f;   // normalised position of lastBin - 1
        float lowEdgeSlope = 0.0f;  // pixels per bin below firstBin
        float highEdgeSlope = 0.0f; // pixels per bin above lastBin

        // The curve segment being drawn: control points p0..p3, the position between p1 and p2, and the
        // bin position that p3 stands for.
        std::array<juce::Point<float>, 4> splinePoints {};
        float splinePosition = 0.0f;
        bool startNewCurve = true;
        float lastBinUsed = 0.0f;

    private:
        float sampleRate = 0.0f;
        int lastUpdatedBin = 0;            // the level update covers bins 0 to this one
        std::vector<float> binTilts;       // the +3.5 dB per octave tilt of each bin, for the sample rate

        JUCE_DECLARE_NON_COPYABLE (Analyzer)
    };

    /** Starts at 44100 Hz and a refresh rate of 60 Hz; passes mouse clicks through to what lies below. */
    explicit FrequencyVisualizer (SampleSource sourceToUse);
    ~FrequencyVisualizer() override;

    /** The refresh rate at which updateSpectrum() is called; the fall after a peak keeps its speed. */
    void setRefreshRate (int rate);

    /** One analysis step: drains the source, analyses and repaints. */
    void updateSpectrum();

    /** The x coordinate of a bin position: logarithmic inside 20 Hz..20 kHz, continued linearly outside. */
    float fftIndexToXPos (float bin) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

    SampleSource sampleSource;
    juce::Colour curveColour { 0xff000000 };
    juce::Rectangle<float> drawArea;
    float xStep = 0.0f;
    FrameRateValue peakFall { 0.01f, 0.01f, 60.0f };
    float minSegmentDivisor = 50.0f;
    float minSegmentWidth = 0.0f;
    float strokeDivisor = 30.0f;
    juce::PathStrokeType strokeType { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    Analyzer analyzer;

    /** How many points the curve is sampled at across the drawing area, both ends included. */
    static constexpr int curveSteps = 500;

private:
    float yOfLevel (float level) const noexcept;
    float levelY (int bin) const noexcept;
    void advanceControlPoints (int bin);

    juce::Path curve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyVisualizer)
};
} // namespace QV
