#include "BandSplitter.h"

#include <cfloat>
#include <limits>

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double sqrt2 = juce::MathConstants<double>::sqrt2;

    // Keeps the steep allpass's tangent finite for crossovers above about a third of the rate.
    constexpr double maxAllpassTangentArgument = 0.95 * juce::MathConstants<double>::halfPi;

    bool isUsableRate (float rate) noexcept
    {
        return rate > 0.0f && rate <= 1.0e7f;
    }
}

BandSplitter::BandSplitter() = default;
BandSplitter::~BandSplitter() = default;

//==============================================================================
int BandSplitter::firLengthFor (float rate) noexcept
{
    const auto wanted = (int) (rate / 44100.0f * 1024.0f);
    int length = 1024;

    while (length < wanted && length < (1 << 16))
        length <<= 1;

    return length;
}

void BandSplitter::reset (float newSampleRate, float newBaseSampleRate, int newNumChannels)
{
    sampleRate = isUsableRate (newSampleRate) ? newSampleRate : 44100.0f;
    baseSampleRate = isUsableRate (newBaseSampleRate) ? newBaseSampleRate : sampleRate;
    numChannels = juce::jmax (0, newNumChannels);
    needsUpdate = true;

    lowLowpass = midLowpass = highLowpass = {};
    lowHighpass = midHighpass = highHighpass = {};
    lowAllpass = midAllpass = {};
    channelStates.assign ((size_t) numChannels, ChannelState {});

    // The FIR length follows the host rate and grows with the oversampling factor, so that the band delay
    // of 1.5 N processing samples is exactly the latency reported at the host rate.
    const auto hostLength = firLengthFor (baseSampleRate);
    const auto factor = juce::jlimit (1, 16, juce::nextPowerOfTwo (juce::roundToInt (sampleRate / baseSampleRate)));

    linearPhaseLatency = hostLength + hostLength / 2;
    firLength = hostLength * factor;
    convolverSize = 2 * firLength;
    delayLength = firLength + firLength / 2 - 1;

    fft = std::make_unique<QV::RealFft> (firLength);

    // The convolvers of all bands and channels transform in turn rather than in the same sample: each gets
    // its own block phase, spread evenly over the block, the ones that come into use first furthest apart.
    const auto numConvolvers = numFirBands * juce::jmax (1, numChannels);

    for (int band = 0; band < numFirBands; ++band)
    {
        firResponses[(size_t) band] = std::make_unique<QV::ConvolverResponse> (convolverSize);

        auto& bandConvolvers = convolvers[(size_t) band];
        bandConvolvers.clear();
        bandConvolvers.reserve ((size_t) numChannels);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto slot = numFirBands * channel + band;
            const auto phase = (int) ((juce::int64) firLength * slot / numConvolvers);
            bandConvolvers.emplace_back (*firResponses[(size_t) band], phase);
        }
    }

    delayLines.resize ((size_t) numChannels);

    for (auto& line : delayLines)
        line.setSize (delayLength + 1);
}

double BandSplitter::getDesignedCutoff (int crossover) const noexcept
{
    return crossover == 0 ? lowCutoff : (crossover == 1 ? midCutoff : highCutoff);
}

//==============================================================================
double BandSplitter::limitFrequency (float hz) const noexcept
{
    if (! (hz >= 20.0f))
        return 20.0;

    return std::min ((double) hz, (double) sampleRate / 2.01);
}

void BandSplitter::makeLpHpPair (Coefficients& lp, Coefficients& hp, double frequency) const noexcept
{
    const auto k = std::tan (pi * frequency / sampleRate);

    if (steep != 0)
    {
        const auto a = 1.0 / k;
        const auto h = 1.0 / (a * a + sqrt2 * a + 1.0);
        lp = { h, 2.0 * h, h, 2.0 * h * (1.0 - a * a), h * (a * a - sqrt2 * a + 1.0) };

        const auto g = 1.0 / (sqrt2 * k + 1.0 + k * k);
        hp = { g, -2.0 * g, g, 2.0 * g * (k * k - 1.0), g * (k * k - sqrt2 * k + 1.0) };
    }
    else
    {
        const auto c = pi * frequency;
        const auto d = c / k;
        const auto denominator = 2.0 * c * d + (c * c + d * d);
        const auto a1 = (2.0 * c * c - 2.0 * d * d) / denominator;
        const auto a2 = (c - d) * (c - d) / denominator;
        const auto low = c * c / denominator;
        const auto high = d * d / denominator;

        lp = { low, 2.0 * low, low, a1, a2 };
        hp = { high, -2.0 * high, high, a1, a2 };
    }
}

BandSplitter::Coefficients BandSplitter::makeAllpass (double frequency) const noexcept
{
    if (steep == 0)
    {
        const auto m = std::tan (pi * frequency / sampleRate);
        const auto h = (m - 1.0) / (m + 1.0);
        return { h, 1.0, 0.0, h, 0.0 };
    }

    const auto w = 2.0 * pi * frequency / sampleRate;
    const auto t = std::tan (std::min (maxAllpassTangentArgument, (frequency / 0.707) * pi / sampleRate));
    const auto u = (t - 1.0) / (t + 1.0);
    const auto v = std::cos (w);
    return { -u, -v * (1.0 - u), 1.0, -v * (1.0 - u), -u };
}

//==============================================================================
void BandSplitter::updateParameters (float lowHz, float midHz, float highHz, int newNumBands, bool newSteep,
                                     bool newLinearPhase) noexcept
{
    newNumBands = juce::jlimit (1, maxBands, newNumBands);
    const auto newSteepValue = newSteep ? 1 : 0;

    // Convolvers and delay lines that were not fed still hold audio from their last use.
    if (newLinearPhase && ! linearPhase)
    {
        clearConvolvers (0, numFirBands);

        for (auto& line : delayLines)
            line.clear();
    }
    else if (newLinearPhase && newNumBands > numBands)
    {
        clearConvolvers (numFirBandsInUse (numBands), numFirBandsInUse (newNumBands));
    }

    if (newNumBands != numBands || newSteepValue != steep || newLinearPhase != linearPhase)
    {
        numBands = newNumBands;
        steep = newSteepValue;
        linearPhase = newLinearPhase;
        needsUpdate = true;
    }

    const auto low = limitFrequency (lowHz);
    const auto lowChanged = needsUpdate || low != lowCutoff;

    if (lowChanged)
    {
        makeLpHpPair (lowLowpass, lowHighpass, low);
        lowAllpass = makeAllpass (low);
        lowCutoff = low;
    }

    const auto mid = limitFrequency (midHz);
    const auto midChanged = needsUpdate || mid != midCutoff;

    if (midChanged)
    {
        makeLpHpPair (midLowpass, midHighpass, mid);
        midAllpass = makeAllpass (mid);
        midCutoff = mid;
    }

    const auto high = limitFrequency (highHz);
    const auto highChanged = needsUpdate || high != highCutoff;

    if (highChanged)
    {
        makeLpHpPair (highLowpass, highHighpass, high);
        highCutoff = high;
    }

    // Only the FIRs of bands in use are designed; adding a band marks everything for redesign anyway.
    if (linearPhase)
    {
        if (numBands >= 2 && lowChanged)
            calculateFIR (firBand0);

        if (numBands >= 3 && (midChanged || (numBands == 4 && highChanged)))
            calculateFIR (firBand2);

        if (numBands == 4 && highChanged)
            calculateFIR (firBand3);
    }

    needsUpdate = false;
}

void BandSplitter::clearConvolvers (int firstFirBand, int endFirBand) noexcept
{
    for (auto band = firstFirBand; band < endFirBand; ++band)
        for (auto& convolver : convolvers[(size_t) band])
            convolver.clear();
}

//==============================================================================
double BandSplitter::processSection (const Coefficients& c, SectionState& s, double x) noexcept
{
    auto y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    const auto magnitude = std::abs (y);

    if (magnitude < (double) FLT_MIN)
    {
        y = 0.0;
    }
    else if (! (magnitude <= std::numeric_limits<double>::max()))
    {
        s = {};
        return 0.0;
    }

    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

double BandSplitter::lowpass (const Coefficients& c, SectionState& s1, SectionState& s2, double x) const noexcept
{
    const auto y = processSection (c, s1, x);
    return steep != 0 ? processSection (c, s2, y) : y;
}

double BandSplitter::highpass (const Coefficients& c, SectionState& s1, SectionState& s2, double x) const noexcept
{
    const auto y = processSection (c, s1, x);
    return steep != 0 ? processSection (c, s2, y) : -y;
}

void BandSplitter::processSample (int channel, float input, float* bands) noexcept
{
    if (! std::isfinite (input))
        input = 0.0f;

    if ((unsigned) channel >= (unsigned) numChannels)
    {
        jassertfalse;   // reset() was given fewer channels than the caller processes

        bands[0] = input;

        for (int band = 1; band < numBands; ++band)
            bands[band] = 0.0f;

        return;
    }

    if (linearPhase)
        processLinearPhase (channel, input, bands);
    else
        processMinimumPhase (channelStates[(size_t) channel], input, bands);
}

void BandSplitter::processMinimumPhase (ChannelState& s, float input, float* bands) const noexcept
{
    const double x = input;

    switch (numBands)
    {
        case 2:
            bands[0] = (float) lowpass (lowLowpass, s.lowLowpass1, s.lowLowpass2, x);
            bands[1] = (float) highpass (lowHighpass, s.lowHighpass1, s.lowHighpass2, x);
            break;

        case 3:
        {
            const auto a = lowpass (midLowpass, s.midLowpass1, s.midLowpass2, x);
            const auto t = highpass (midHighpass, s.midHighpass1, s.midHighpass2, x);
            bands[0] = (float) lowpass (lowLowpass, s.lowLowpass1, s.lowLowpass2, a);
            bands[1] = (float) highpass (lowHighpass, s.lowHighpass1, s.lowHighpass2, a);
            bands[2] = (float) processSection (lowAllpass, s.band2LowAllpass, t);
            break;
        }

        case 4:
        {
            const auto a = lowpass (highLowpass, s.highLowpass1, s.highLowpass2, x);
            const auto t3 = highpass (highHighpass, s.highHighpass1, s.highHighpass2, x);
            const auto b = lowpass (midLowpass, s.midLowpass1, s.midLowpass2, a);
            const auto t2 = highpass (midHighpass, s.midHighpass1, s.midHighpass2, a);
            bands[0] = (float) lowpass (lowLowpass, s.lowLowpass1, s.lowLowpass2, b);
            bands[1] = (float) highpass (lowHighpass, s.lowHighpass1, s.lowHighpass2, b);
            bands[2] = (float) processSection (lowAllpass, s.band2LowAllpass, t2);
            bands[3] = (float) processSection (lowAllpass, s.band3LowAllpass,
                                               processSection (midAllpass, s.band3MidAllpass, t3));
            break;
        }

        default:
            bands[0] = input;
            break;
    }
}

void BandSplitter::processLinearPhase (int channel, float input, float* bands) noexcept
{
    // The convolvers delay by N and the FIRs are centred on N/2: band 1 takes the input 1.5 N samples ago.
    auto& line = delayLines[(size_t) channel];
    const auto delayed = line.read (delayLength + 1);
    line.write (input);

    if (numBands == 1)
    {
        bands[0] = input;
        return;
    }

    auto rest = delayed;
    bands[0] = convolvers[firBand0][(size_t) channel].process (input);
    rest -= bands[0];

    if (numBands >= 3)
    {
        bands[2] = convolvers[firBand2][(size_t) channel].process (input);
        rest -= bands[2];
    }

    if (numBands == 4)
    {
        bands[3] = convolvers[firBand3][(size_t) channel].process (input);
        rest -= bands[3];
    }

    bands[1] = rest;
}

//==============================================================================
void BandSplitter::calculateFIR (FirBand band) noexcept
{
    // The impulse response of the band's IIR chain, truncated to N samples...
    SectionState s1, s2, s3, s4;
    auto* time = fft->getTimeData();

    for (int n = 0; n < firLength; ++n)
    {
        const auto x = n == 0 ? 1.0 : 0.0;
        double y = 0.0;

        switch (band)
        {
            case firBand0:
                y = lowpass (lowLowpass, s1, s2, x);
                break;

            case firBand2:
                y = highpass (midHighpass, s1, s2, x);

                if (numBands == 4)
                    y = lowpass (highLowpass, s3, s4, y);

                break;

            case firBand3:
            case numFirBands:
            default:
                y = highpass (highHighpass, s1, s2, x);
                break;
        }

        time[n] = (float) y;
    }

    // ...keeps its magnitude and takes the phase of a delay of N/2 (the sign alternates from bin to bin), so
    // the taps are symmetric about N/2. The spectrum is real and even, so its inverse is real.
    fft->forward();

    auto* bins = fft->getSpectrum();
    const auto scale = 1.0f / (float) firLength;

    for (int k = 0; k < fft->getNumBins(); ++k)
    {
        const auto magnitude = std::abs (bins[k]) * scale;
        bins[k] = (k & 1) != 0 ? -magnitude : magnitude;
    }

    fft->inverse();

    firResponses[(size_t) band]->loadImpulseResponse (time, firLength);
}
