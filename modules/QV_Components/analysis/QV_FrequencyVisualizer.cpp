namespace QV
{
namespace
{
    // Magnitudes, and the FFT size they are measured against, are floored here before the logarithm, so
    // that silence gives a finite level (far below the bottom of the display).
    constexpr float magnitudeFloor = 1.58e-05f;

    constexpr float tiltDecibelsPerOctave = 3.5f;
    constexpr float tiltPivotHz = 1000.0f;
    constexpr float lowestHz = 20.0f;
    constexpr float highestHz = 20000.0f;

    // What is left of a level after its last fall step is float rounding, not signal: a level that falls
    // from the top in steps of 1/100 reaches the bottom after exactly 100 steps, not after 101.
    constexpr float fallRemainderTolerance = 1.0e-3f;
}

void FrequencyVisualizer::FrameRateValue::setRate (int framesPerSecond) noexcept
{
    if (framesPerSecond > 0)
        current = base * referenceRate / (float) framesPerSecond;
}

//==============================================================================
FrequencyVisualizer::Analyzer::Analyzer()
{
    recentSamples.setSize (fftSize);
    levels.assign ((size_t) fftSize, 0.0f);
    fftData.assign ((size_t) fftSize, 0.0f);
    binTilts.assign ((size_t) fftSize, 0.0f);
    reset (44100.0f);
}

void FrequencyVisualizer::Analyzer::reset (float newSampleRate)
{
    if (! std::isfinite (newSampleRate) || newSampleRate < 1.0f)
        return;

    sampleRate = newSampleRate;
    const auto size = (float) fftSize;

    binRange = LogNormRange (size * lowestHz / sampleRate, size * highestHz / sampleRate);
    hzPerBin = sampleRate / size;
    firstBin = binRange.convertFrom0to1 (0.0f);
    lastBin = binRange.convertFrom0to1 (1.0f);
    firstBinStep = juce::jlimit (0.0f, 1.0f, binRange.convertTo0to1 (firstBin + 1.0f));
    lastBinStep = juce::jlimit (0.0f, 1.0f, binRange.convertTo0to1 (lastBin - 1.0f));

    lastUpdatedBin = (int) juce::jmin (lastBin + 1.0f, (float) (fftSize - 1));

    // The tilt is measured from the bin position of 20 Hz upwards, one bin width per bin, so that bin 0
    // gets a finite tilt too.
    auto frequency = firstBin;

    for (auto& tilt : binTilts)
    {
        tilt = tiltDecibelsPerOctave * std::log2 (frequency / tiltPivotHz);
        frequency += hzPerBin;
    }
}

void FrequencyVisualizer::Analyzer::pushSample (float sample) noexcept
{
    // One bad sample would otherwise spoil the whole window until it slides out.
    recentSamples.write (std::isfinite (sample) ? sample : 0.0f);
}

void FrequencyVisualizer::Analyzer::updateLevels (float fallPerTick) noexcept
{
    auto* timeData = fft.getTimeData();
    const auto& samples = recentSamples.samples;
    const auto oldest = (size_t) recentSamples.writePosition;

    std::copy (samples.begin() + (std::ptrdiff_t) oldest, samples.end(), timeData);
    std::copy (samples.begin(), samples.begin() + (std::ptrdiff_t) oldest, timeData + (fftSize - oldest));

    window.multiplyWithWindowingTable (timeData, (size_t) fftSize);
    fft.forward();

    // The full spectrum of a real signal: bins above the middle mirror those below it.
    const auto* spectrum = fft.getSpectrum();
    const auto half = fftSize / 2;

    for (int k = 0; k <= half; ++k)
        fftData[(size_t) k] = std::sqrt (spectrum[k].real() * spectrum[k].real() + spectrum[k].imag() * spectrum[k].imag());

    for (int k = half + 1; k < fftSize; ++k)
        fftData[(size_t) k] = fftData[(size_t) (fftSize - k)];

    const auto sizeDecibels = 20.0f * std::log10 (juce::jmax (magnitudeFloor, (float) fftSize));
    const auto decibelRange = maxDecibels - minDecibels;

    for (int k = 0; k <= lastUpdatedBin; ++k)
    {
        const auto decibels = 20.0f * std::log10 (juce::jmax (magnitudeFloor, fftData[(size_t) k]))
                              - sizeDecibels + binTilts[(size_t) k];
        const auto value = (juce::jlimit (minDecibels, maxDecibels, decibels) - minDecibels) / decibelRange;
        auto& level = levels[(size_t) k];

        if (value > level)
        {
            level = juce::jmin (value, 1.0f);
        }
        else if (level > 0.0f)
        {
            const auto fallen = juce::jlimit (0.0f, 1.0f, level - fallPerTick);
            level = fallen < fallPerTick * fallRemainderTolerance ? 0.0f : fallen;
        }
    }
}

int FrequencyVisualizer::Analyzer::clampIndex (float bin) const noexcept
{
    if (! (bin >= 1.0f))
        return 0;

    if (bin >= (float) (fftSize - 1))
        return fftSize - 1;

    return (int) bin;
}

//==============================================================================
FrequencyVisualizer::FrequencyVisualizer (SampleSource sourceToUse)
    : sampleSource (std::move (sourceToUse))
{
    resized();
    setRefreshRate (60);
    setInterceptsMouseClicks (false, false);
    curve.preallocateSpace (3 * (curveSteps + 2));
}

FrequencyVisualizer::~FrequencyVisualizer() = default;

void FrequencyVisualizer::setRefreshRate (int rate)
{
    peakFall.setRate (rate);
}

void FrequencyVisualizer::updateSpectrum()
{
    if (sampleSource != nullptr)
    {
        float sample = 0.0f;

        while (sampleSource (sample))
            analyzer.pushSample (sample);
    }

    analyzer.updateLevels (peakFall.current);
    repaint();
}

float FrequencyVisualizer::fftIndexToXPos (float bin) const noexcept
{
    const auto x0 = drawArea.getX();
    const auto w = drawArea.getWidth();

    if (bin < analyzer.firstBin)
        return x0 - (analyzer.firstBin - bin) * analyzer.lowEdgeSlope;

    if (bin > analyzer.lastBin)
        return x0 + w + (bin - analyzer.lastBin) * analyzer.highEdgeSlope;

    return x0 + w * juce::jlimit (0.0f, 1.0f, analyzer.binRange.convertTo0to1 (bin));
}

void FrequencyVisualizer::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto thickness = height / strokeDivisor;

    drawArea = { thickness / 2.0f, thickness / 2.0f,
                 juce::jmax (width - thickness, 0.0f), juce::jmax (height - thickness, 0.0f) };
    strokeType.setStrokeThickness (thickness);

    const auto w = drawArea.getWidth();
    xStep = w / (float) curveSteps;
    minSegmentWidth = w / minSegmentDivisor;
    analyzer.lowEdgeSlope = analyzer.firstBinStep * w;
    analyzer.highEdgeSlope = w - analyzer.lastBinStep * w;
}

float FrequencyVisualizer::yOfLevel (float level) const noexcept
{
    return drawArea.getY() + drawArea.getHeight() - level * drawArea.getHeight();
}

float FrequencyVisualizer::levelY (int bin) const noexcept
{
    return yOfLevel (analyzer.levels[(size_t) analyzer.clampIndex ((float) bin)]);
}

void FrequencyVisualizer::advanceControlPoints (int bin)
{
    auto& points = analyzer.splinePoints;
    points[0] = points[1];
    points[1] = points[2];
    points[2] = points[3];

    const auto nextX = fftIndexToXPos ((float) (bin + 2));

    if (nextX - points[3].x >= minSegmentWidth)
    {
        points[3] = { nextX, levelY (bin + 2) };
        analyzer.lastBinUsed = (float) (bin + 2);
        return;
    }

    // Bins lie closer together on screen than a segment may be narrow: the next control point stands a
    // minimum segment further on and shows the loudest of the bins it covers.
    const auto x0 = drawArea.getX();
    const auto w = drawArea.getWidth();

    points[3].x += minSegmentWidth;
    const auto endBin = analyzer.binRange.convertFrom0to1 ((juce::jlimit (x0, x0 + w, points[3].x) - x0) / w);
    auto loudest = 0.0f;

    for (auto c = analyzer.lastBinUsed + 1.0f; c <= endBin;)
    {
        c += 1.0f;
        loudest = juce::jmax (loudest, analyzer.levels[(size_t) analyzer.clampIndex (c)]);

        // Every bin from here on reads the last level again.
        if (c >= (float) (Analyzer::fftSize - 1))
            break;
    }

    analyzer.lastBinUsed = endBin;
    points[3].y = yOfLevel (loudest);
}

void FrequencyVisualizer::paint (juce::Graphics& g)
{
    const auto x0 = drawArea.getX();
    const auto w = drawArea.getWidth();
    const auto h = drawArea.getHeight();

    if (! (w > 0.0f))
        return;

    auto& points = analyzer.splinePoints;
    curve.clear();

    // Counted steps rather than a running sum, so that the loop ends whatever the rounding of x0 + xStep.
    for (int step = 0; step <= curveSteps; ++step)
    {
        const auto x = x0 + xStep * (float) step;

        if (x > x0 + w)
            break;

        const auto bin = (int) analyzer.binRange.convertFrom0to1 ((x - x0) / w);

        if (analyzer.startNewCurve)
        {
            analyzer.startNewCurve = false;

            for (int i = 0; i < 4; ++i)
                points[(size_t) i] = { fftIndexToXPos ((float) (bin + i - 1)), levelY (bin + i - 1) };

            analyzer.lastBinUsed = (float) (bin + 2);
        }
        else if (x > points[2].x)
        {
            advanceControlPoints (bin);
        }

        const auto segmentWidth = points[2].x - points[1].x;
        const auto s = segmentWidth > 0.0f ? (x - points[1].x) / segmentWidth : 0.0f;
        analyzer.splinePosition = s;

        const auto s2 = s * s;
        const auto s3 = s2 * s;
        auto y = 0.5f * ((2.0f * s2 - s3 - s) * points[0].y
                         + (3.0f * s3 - 5.0f * s2 + 2.0f) * points[1].y
                         + (-3.0f * s3 + 4.0f * s2 + s) * points[2].y
                         + (s3 - s2) * points[3].y);
        y = std::isnan (y) ? h : juce::jlimit (0.0f, h, y);

        if (x > x0)
            curve.lineTo (x, y);
        else
            curve.startNewSubPath (x0, y);
    }

    analyzer.startNewCurve = true;

    g.setColour (curveColour);
    g.strokePath (curve, strokeType);
}
} // namespace QV
