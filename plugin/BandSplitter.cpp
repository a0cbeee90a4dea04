/*
 * Splits each channel into one to four bands, either through a tree of biquad crossovers with
 * allpasses that keep the bands in phase, or in linear-phase mode through FIR convolvers whose
 * responses are designed from those same IIR magnitudes, band 1 then being the delayed input minus
 * the others. reset() sizes the state for a rate and channel count, and updateParameters() designs
 * coefficients and FIRs. processSample(), processFrame() or processBlock() then produce the bands.
 * The IIR path packs laneCount channels into the SIMD lanes of one GroupState, and both the scalar
 * and the block paths read and write that same per-lane history.
 */
#include "BandSplitter.h"

#include <cfloat>
#include <limits>

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double sqrt2 = juce::MathConstants<double>::sqrt2;

    // Keeps the steep allpass's tangent finite for crossovers above about a third of the rate.
    constexpr double maxAllpassTangentArgument = 0.95 * juce::MathConstants<double>::halfPi;

    // The upper bound keeps firLengthFor's int conversion and the coefficient arithmetic within
    // range.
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
    // Doubling from 1024 until the rate-scaled length is reached. At 96000 Hz, wanted is 2229 and
    // length goes 1024, 2048, 4096. Any rate up to 44100 Hz keeps 1024, and the length never
    // exceeds 65536.
    const auto wanted = (int) (rate / 44100.0f * 1024.0f);
    int length = 1024;

    while (length < wanted && length < (1 << 16))
        length <<= 1;

    return length;
}

void BandSplitter::reset (float newSampleRate, float newBaseSampleRate, int newNumChannels)
{
    // The base rate falls back to the processing rate, so an unusable base rate means no
    // oversampling (factor 1).
    sampleRate = isUsableRate (newSampleRate) ? newSampleRate : 44100.0f;
    baseSampleRate = isUsableRate (newBaseSampleRate) ? newBaseSampleRate : sampleRate;
    numChannels = juce::jmax (0, newNumChannels);
    needsUpdate = true;

    lowLowpass = midLowpass = highLowpass = {};
    lowHighpass = midHighpass = highHighpass = {};
    lowAllpass = midAllpass = {};
    // Rounds up: 3 channels in lanes of 2 make 2 groups, the last with one lane unused.
    groupStates.assign ((size_t) ((numChannels + laneCount - 1) / laneCount), GroupState {});

    // The FIR length follows the host rate and grows with the oversampling factor, so that the band delay
    // of 1.5 N processing samples is exactly the latency reported at the host rate.
    const auto hostLength = firLengthFor (baseSampleRate);
    // A non-power-of-two ratio is rounded up to the next power of two. Example: host 44100 Hz,
    // processing 176400 Hz gives factor 4, firLength 4096 and a delay of 6144 processing samples,
    // which is 1536 host samples, the reported latency.
    const auto factor = juce::jlimit (1, 16, juce::nextPowerOfTwo (juce::roundToInt (sampleRate / baseSampleRate)));

    linearPhaseLatency = hostLength + hostLength / 2;
    firLength = hostLength * factor;
    convolverSize = 2 * firLength;
    // The delay line gets delayLength + 1 slots below, so that processLinearPhase can read
    // delayLength + 1 samples back.
    delayLength = firLength + firLength / 2 - 1;

    fft = std::make_unique<QV::RealFft> (firLength);
    binPhasors.resize ((size_t) fft->getNumBins());

    for (size_t k = 0; k < binPhasors.size(); ++k)
    {
        // cos and sin of w and 2w are the real and imaginary parts of z^-1 and z^-2 at bin k, used
        // by calculateFIR to evaluate each biquad on the unit circle.
        const auto w = 2.0 * pi * (double) k / firLength;
        binPhasors[k] = { std::cos (w), std::sin (w), std::cos (2.0 * w), std::sin (2.0 * w) };
    }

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
            // The product is taken in 64 bits because firLength can reach 2^20 and slot grows with
            // the channel count. Example: with 3 FIR bands and 2 channels, channel 1's band 0 has
            // slot 3 of 6 and starts half a block in.
            const auto phase = (int) ((juce::int64) firLength * slot / numConvolvers);
            bandConvolvers.emplace_back (*firResponses[(size_t) band], phase);
        }
    }

    // One delay line per channel, used only in linear-phase mode to line up band 1 with the
    // convolved bands.
    delayLines.resize ((size_t) numChannels);

    for (auto& line : delayLines)
        line.setSize (delayLength + 1);
}

double BandSplitter::getDesignedCutoff (int crossover) const noexcept
{
    // 0 is the low crossover, 1 the mid one, and any other value the high one.
    return crossover == 0 ? lowCutoff : (crossover == 1 ? midCutoff : highCutoff);
}

//==============================================================================
double BandSplitter::limitFrequency (float hz) const noexcept
{
    // The negated test also maps NaN to 20 Hz.
    if (! (hz >= 20.0f))
        return 20.0;

    // Dividing by 2.01 keeps the cutoff just under half the rate, so tan(pi f / rate) in the
    // designs stays finite.
    return std::min ((double) hz, (double) sampleRate / 2.01);
}

void BandSplitter::makeLpHpPair (Coefficients& lp, Coefficients& hp, double frequency) const noexcept
{
    // k is the bilinear transform's prewarped tangent of the cutoff.
    const auto k = std::tan (pi * frequency / sampleRate);

    if (steep != 0)
    {
        // Steep slope: second-order Butterworth sections (damping sqrt 2), written once in terms
        // of 1/k for the lowpass and once in k for the highpass. The two sections of each filter
        // run in series.
        const auto a = 1.0 / k;
        const auto h = 1.0 / (a * a + sqrt2 * a + 1.0);
        lp = { h, 2.0 * h, h, 2.0 * h * (1.0 - a * a), h * (a * a - sqrt2 * a + 1.0) };

        const auto g = 1.0 / (sqrt2 * k + 1.0 + k * k);
        hp = { g, -2.0 * g, g, 2.0 * g * (k * k - 1.0), g * (k * k - sqrt2 * k + 1.0) };
    }
    else
    {
        // Soft slope: the denominator is (c + d)^2, so both poles coincide. The lowpass is the
        // square of a one-pole bilinear lowpass and the highpass the square of the matching
        // highpass, sharing a1 and a2.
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
    // Soft slope: a first-order allpass (h + z^-1) / (1 + h z^-1) at the cutoff.
    if (steep == 0)
    {
        const auto m = std::tan (pi * frequency / sampleRate);
        const auto h = (m - 1.0) / (m + 1.0);
        return { h, 1.0, 0.0, h, 0.0 };
    }

    const auto w = 2.0 * pi * frequency / sampleRate;
    // The clamp bounds the tangent argument for high crossovers, so t stays finite.
    const auto t = std::tan (std::min (maxAllpassTangentArgument, (frequency / 0.707) * pi / sampleRate));
    const auto u = (t - 1.0) / (t + 1.0);
    const auto v = std::cos (w);
    // A second-order allpass: the numerator is the denominator reversed (b0 = a2, b1 = a1, b2 =
    // 1), so the magnitude is 1 at every frequency and only the phase turns, centred on w.
    return { -u, -v * (1.0 - u), 1.0, -v * (1.0 - u), -u };
}

//==============================================================================
void BandSplitter::updateParameters (float lowHz, float midHz, float highHz, int newNumBands, bool newSteep,
                                     bool newLinearPhase) noexcept
{
    // Out-of-range band counts are clamped rather than rejected.
    newNumBands = juce::jlimit (1, maxBands, newNumBands);
    const auto newSteepValue = newSteep ? 1 : 0;

    // Convolvers and delay lines that were not fed still hold audio from their last use.
    if (newLinearPhase && ! linearPhase)
    {
        // Entering linear-phase mode clears every convolver and delay line, so no stale audio from
        // an earlier linear-phase run is heard.
        clearConvolvers (0, numFirBands);

        for (auto& line : delayLines)
            line.clear();
    }
    else if (newLinearPhase && newNumBands > numBands)
    {
        // Only the FIR bands newly brought into use are cleared; the ones already running keep
        // their state.
        clearConvolvers (numFirBandsInUse (numBands), numFirBandsInUse (newNumBands));
    }

    if (newNumBands != numBands || newSteepValue != steep || newLinearPhase != linearPhase)
    {
        numBands = newNumBands;
        steep = newSteepValue;
        linearPhase = newLinearPhase;
        // needsUpdate makes every updateCrossover below redesign regardless of the cutoff, which
        // in turn redesigns every FIR in use. reset() and clearState() also set it, so the first
        // call after them designs everything.
        needsUpdate = true;
    }

    // The high crossover gets no allpass: no band in the tree runs through one at its frequency.
    const auto lowChanged = updateCrossover (lowHz, lowCutoff, lowLowpass, lowHighpass, &lowAllpass);
    const auto midChanged = updateCrossover (midHz, midCutoff, midLowpass, midHighpass, &midAllpass);
    const auto highChanged = updateCrossover (highHz, highCutoff, highLowpass, highHighpass, nullptr);

    // Only the FIRs of bands in use are designed; adding a band marks everything for redesign anyway.
    if (linearPhase)
    {
        if (numBands >= 2 && lowChanged)
            calculateFIR (firBand0);

        // Band 2's FIR depends on the mid highpass and, with four bands, on the high lowpass in
        // front of it, so either change redesigns it.
        if (numBands >= 3 && (midChanged || (numBands == 4 && highChanged)))
            calculateFIR (firBand2);

        // Band 1 has no FIR of its own: processLinearPhase derives it by subtraction.
        if (numBands == 4 && highChanged)
            calculateFIR (firBand3);
    }

    // Clearing the flag here means later calls redesign only crossovers whose limited frequency
    // actually changed.
    needsUpdate = false;
}

bool BandSplitter::updateCrossover (float hz, double& cutoff, Coefficients& lp, Coefficients& hp,
                                    Coefficients* allpass) noexcept
{
    const auto frequency = limitFrequency (hz);

    // The comparison is on the limited frequency, so two requests above half the rate that both
    // clamp to the same value count as unchanged.
    if (! needsUpdate && frequency == cutoff)
        return false;

    makeLpHpPair (lp, hp, frequency);

    if (allpass != nullptr)
        *allpass = makeAllpass (frequency);

    cutoff = frequency;
    return true;
}

void BandSplitter::clearState() noexcept
{
    for (auto& group : groupStates)
        group = GroupState {};

    clearConvolvers (0, numFirBands);

    for (auto& line : delayLines)
        line.clear();

    // The next updateParameters() then redesigns every crossover and FIR.
    needsUpdate = true;
}

void BandSplitter::clearConvolvers (int firstFirBand, int endFirBand) noexcept
{
    // endFirBand is exclusive; an empty range does nothing.
    for (auto band = firstFirBand; band < endFirBand; ++band)
        for (auto& convolver : convolvers[(size_t) band])
            convolver.clear();
}

//==============================================================================
namespace
{
    using Lanes = BandSplitter::Lanes;

    constexpr double smallestNormalFloat = FLT_MIN;
    constexpr double largestFloat = FLT_MAX;
    constexpr double largestDouble = std::numeric_limits<double>::max();

    /** A band sample as float: 0 for what a float cannot hold (non-finite, beyond the float range, or below
        its smallest normal number), so that the bands never carry subnormals and silence ends in exact zeros. */
    float toBandSample (double y) noexcept
    {
        const auto magnitude = std::abs (y);
        // NaN fails both comparisons and becomes 0.
        return magnitude >= smallestNormalFloat && magnitude <= largestFloat ? (float) y : 0.0f;
    }

    Lanes toBandSamples (Lanes y) noexcept
    {
        // Clearing the sign bit of each double gives its magnitude. The comparison masks are all
        // ones where the magnitude is in range, so the AND keeps those lanes and zeroes the rest,
        // NaN included.
        const auto magnitude = y & Lanes::vMaskType::expand (0x7fffffffffffffffull);
        return y & (Lanes::greaterThanOrEqual (magnitude, Lanes::expand (smallestNormalFloat))
                     & Lanes::lessThanOrEqual (magnitude, Lanes::expand (largestFloat)));
    }

    /** One section of one channel, direct form I. A non-finite output clears the section (and is passed on,
        so that the sections after it clear too): one bad sample cannot stall it for good. */
    template <typename State>
    double runSection (const BandSplitter::Coefficients& c, State& s, int lane, double x) noexcept
    {
        // The newest output enters last, so the recursion waits for one multiply and one subtraction only.
        const auto y = (c.b0 * x + c.b1 * s.x1[lane] + c.b2 * s.x2[lane] - c.a2 * s.y2[lane]) - c.a1 * s.y1[lane];

        // Infinity and NaN both fail this test, so either one resets the section.
        if (std::abs (y) <= largestDouble)
        {
            s.x2[lane] = s.x1[lane];
            s.x1[lane] = x;
            s.y2[lane] = s.y1[lane];
            s.y1[lane] = y;
        }
        else
        {
            s.x1[lane] = s.x2[lane] = s.y1[lane] = s.y2[lane] = 0.0;
        }

        return y;
    }

    double negate (double x) noexcept   { return -x; }
    // Lanes are negated by subtracting from zero.
    Lanes negate (Lanes x) noexcept     { return Lanes::expand (0.0) - x; }

    /** The last two values of one signal, for every lane. */
    struct History
    {
        Lanes v1, v2;

        void push (Lanes v) noexcept    { v2 = v1; v1 = v; }
    };

    Lanes::vMaskType isFinite (Lanes v) noexcept
    {
        // The same sign-bit trick as toBandSamples; a NaN lane fails the comparison and gets a
        // zero mask.
        return Lanes::lessThanOrEqual (v & Lanes::vMaskType::expand (0x7fffffffffffffffull), Lanes::expand (largestDouble));
    }

    Lanes runLanes (const BandSplitter::Coefficients& c, Lanes x, const History& x12, const History& y12) noexcept
    {
        const auto& k = c.lanes;
        // The same operation order as runSection, so the scalar and lane paths give the same
        // recursion.
        return (x * k.b0 + x12.v1 * k.b1 + x12.v2 * k.b2 - y12.v2 * k.a2) - y12.v1 * k.a1;
    }
}

template <int firstLength, int secondLength, bool sharedInput, bool negateSecond>
void BandSplitter::runChains (GroupState& state, const Chain& first, const Chain& second, int numSamples) noexcept
{
    // Everything the loop touches lives in local variables, so that the compiler can keep it in registers:
    // the state of a section in memory would be reloaded after every store to an output.
    const auto loadInput = [&state] (const Chain& chain)
    {
        // A chain's input history lives in its first section; each later section's input history
        // is the output history of the section before it.
        const auto& entry = state[(size_t) chain.sections[0]];
        return History { Lanes::fromRawArray (entry.x1), Lanes::fromRawArray (entry.x2) };
    };

    const auto loadOutputs = [&state] (const Chain& chain, History* outs, int length)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto& entry = state[(size_t) chain.sections[j]];
            outs[j] = { Lanes::fromRawArray (entry.y1), Lanes::fromRawArray (entry.y2) };
        }
    };

    // At most two sections per chain: firstOut and secondOut hold one History per section.
    History firstIn {}, secondIn {}, firstOut[2] {}, secondOut[2] {};

    if constexpr (firstLength > 0)
        firstIn = loadInput (first);

    // With a shared input, the second chain starts from the first one's input history, so both
    // sections hold the same x1 and x2.
    if constexpr (secondLength > 0)
        secondIn = sharedInput ? firstIn : loadInput (second);

    // Chains of length 0 load and store nothing, so an empty Chain {} is never dereferenced.
    loadOutputs (first, firstOut, firstLength);
    loadOutputs (second, secondOut, secondLength);

    const auto* firstInput = first.input;
    const auto* secondInput = second.input;
    auto* firstOutput = first.output;
    auto* secondOutput = second.output;

    for (int i = 0; i < numSamples; ++i)
    {
        Lanes a[2], b[2], x {}, y {};

        if constexpr (firstLength > 0)
        {
            x = firstInput[i];

            // Section 0 takes the chain input and its history; section j takes section j - 1's
            // output and that section's output history.
            for (int j = 0; j < firstLength; ++j)
                a[j] = runLanes (*first.coefficients[j], j == 0 ? x : a[j - 1], j == 0 ? firstIn : firstOut[j - 1], firstOut[j]);
        }

        if constexpr (secondLength > 0)
        {
            y = sharedInput ? x : secondInput[i];

            for (int j = 0; j < secondLength; ++j)
                b[j] = runLanes (*second.coefficients[j], j == 0 ? y : b[j - 1], j == 0 ? secondIn : secondOut[j - 1], secondOut[j]);
        }

        // Histories advance only after both chains have run, because each section's step reads the
        // previous values.
        firstIn.push (x);
        secondIn.push (y);

        for (int j = 0; j < firstLength; ++j)
            firstOut[j].push (a[j]);

        for (int j = 0; j < secondLength; ++j)
            secondOut[j].push (b[j]);

        if constexpr (firstLength > 0)
            firstOutput[i] = a[firstLength - 1];

        // Only the stored output is negated; the section histories keep the un-negated values the
        // recursion needs.
        if constexpr (secondLength > 0)
            secondOutput[i] = negateSecond ? negate (b[secondLength - 1]) : b[secondLength - 1];
    }

    const auto store = [&state] (const Chain& chain, const History& input, const History* outs, int length)
    {
        for (int j = 0; j < length; ++j)
        {
            const auto& x12 = j == 0 ? input : outs[j - 1];
            const auto& y12 = outs[j];
            // If any of a section's four history values is non-finite in a lane, that lane's whole
            // section history is zeroed, just as runSection does. Other lanes keep theirs.
            const auto finite = isFinite (x12.v1) & isFinite (x12.v2) & isFinite (y12.v1) & isFinite (y12.v2);
            auto& entry = state[(size_t) chain.sections[j]];

            (x12.v1 & finite).copyToRawArray (entry.x1);
            (x12.v2 & finite).copyToRawArray (entry.x2);
            (y12.v1 & finite).copyToRawArray (entry.y1);
            (y12.v2 & finite).copyToRawArray (entry.y2);
        }
    };

    store (first, firstIn, firstOut, firstLength);
    store (second, secondIn, secondOut, secondLength);
}

template <typename RunSection>
double BandSplitter::lowpass (const Coefficients& c, int firstSection, double x, RunSection& run) const noexcept
{
    // Two sections in series with the steep slope, one with the soft slope.
    x = run (c, firstSection, x);
    // firstSection + 1 is the second section's own state slot, so the two series sections never
    // share history.
    return steep != 0 ? run (c, firstSection + 1, x) : x;
}

template <typename RunSection>
double BandSplitter::highpass (const Coefficients& c, int firstSection, double x, RunSection& run) const noexcept
{
    // The soft slope's highpass output is negated, so that the bands sum to an allpass.
    x = run (c, firstSection, x);
    // The steep slope's two highpass sections need no negation.
    return steep != 0 ? run (c, firstSection + 1, x) : negate (x);
}

template <typename RunSection>
void BandSplitter::runTree (double x, double* bands, RunSection&& run) const noexcept
{
    // Each tree is cut from the top down: the highest crossover first, its lower output split
    // again. Every band above the lowest crossover runs through the allpasses of the crossovers
    // below it, each band with its own allpass state.
    switch (numBands)
    {
        case 2:
            bands[0] = lowpass (lowLowpass, lowLowpass1, x, run);
            bands[1] = highpass (lowHighpass, lowHighpass1, x, run);
            break;

        case 3:
        {
            const auto a = lowpass (midLowpass, midLowpass1, x, run);
            const auto t = highpass (midHighpass, midHighpass1, x, run);
            bands[0] = lowpass (lowLowpass, lowLowpass1, a, run);
            bands[1] = highpass (lowHighpass, lowHighpass1, a, run);
            // Band 2 takes the low crossover's allpass, matching the low crossover that bands 0
            // and 1 pass through.
            bands[2] = run (lowAllpass, band2LowAllpass, t);
            break;
        }

        case 4:
        {
            const auto a = lowpass (highLowpass, highLowpass1, x, run);
            const auto t3 = highpass (highHighpass, highHighpass1, x, run);
            const auto b = lowpass (midLowpass, midLowpass1, a, run);
            const auto t2 = highpass (midHighpass, midHighpass1, a, run);
            bands[0] = lowpass (lowLowpass, lowLowpass1, b, run);
            bands[1] = highpass (lowHighpass, lowHighpass1, b, run);
            bands[2] = run (lowAllpass, band2LowAllpass, t2);
            // Band 3 passes through both the mid and the low allpass, matching the two crossovers
            // below it; band2LowAllpass and band3LowAllpass share coefficients but not state.
            bands[3] = run (lowAllpass, band3LowAllpass, run (midAllpass, band3MidAllpass, t3));
            break;
        }

        // One band (or any other count) passes the input through unchanged.
        default:
            bands[0] = x;
            break;
    }
}

void BandSplitter::processSample (int channel, float input, float* bands) noexcept
{
    // A non-finite input is treated as silence before it can reach any filter state.
    if (! std::isfinite (input))
        input = 0.0f;

    auto written = numBands;

    // The unsigned cast also sends negative channel numbers to this branch.
    if ((unsigned) channel >= (unsigned) numChannels)
    {
        jassertfalse;   // reset() was given fewer channels than the caller processes
        bands[0] = input;
        written = 1;
    }
    else if (linearPhase)
    {
        processLinearPhase (channel, input, bands);
    }
    else if (numBands == 1)
    {
        bands[0] = input;
    }
    else
    {
        // The same GroupState and lane that splitGroup uses, so processSample and the block paths
        // continue one another's filter history.
        auto& group = groupStates[(size_t) (channel / laneCount)];
        const auto lane = channel % laneCount;
        double out[maxBands] {};

        // The lambda binds this channel's lane of the group state to each section, so runTree
        // stays shared with any other way of running sections.
        runTree ((double) input, out, [&] (const Coefficients& c, int section, double v)
        {
            return runSection (c, group[(size_t) section], lane, v);
        });

        for (int band = 0; band < numBands; ++band)
            bands[band] = toBandSample (out[band]);
    }

    // Slots past the bands written are always zeroed, so every call fills all maxBands values.
    std::fill (bands + written, bands + maxBands, 0.0f);
}

template <bool steepSlope>
void BandSplitter::splitChunk (GroupState& state, const Lanes* x, Lanes* const* bands, int numSamples) const noexcept
{
    // Stage by stage: first the crossovers from the top down, each one's lowpass and highpass together, then
    // the allpasses that keep the upper bands in phase with the ones below. The soft slope's highpass output
    // is negated.
    constexpr auto perFilter = steepSlope ? 2 : 1;

    // runChains<perFilter, perFilter, true, ...> runs the lowpass and highpass from the same input
    // in one pass. The soft slope negates the highpass output here, as the scalar highpass() does.
    const auto crossover = [&state, numSamples] (const Coefficients& lp, int lpSection, const Coefficients& hp,
                                                 int hpSection, const Lanes* input, Lanes* low, Lanes* high)
    {
        runChains<perFilter, perFilter, true, ! steepSlope> (state,
                                                             { { lpSection, lpSection + 1 }, { &lp, &lp }, input, low },
                                                             { { hpSection, hpSection + 1 }, { &hp, &hp }, input, high },
                                                             numSamples);
    };

    switch (numBands)
    {
        case 2:
            crossover (lowLowpass, lowLowpass1, lowHighpass, lowHighpass1, x, bands[0], bands[1]);
            break;

        case 3:
        {
            Lanes a[chunkLength], t[chunkLength];
            crossover (midLowpass, midLowpass1, midHighpass, midHighpass1, x, a, t);
            crossover (lowLowpass, lowLowpass1, lowHighpass, lowHighpass1, a, bands[0], bands[1]);
            // A single-section chain with no second chain: band 2 through the low allpass.
            runChains<1, 0, false, false> (state, { { band2LowAllpass }, { &lowAllpass }, t, bands[2] }, {}, numSamples);
            break;
        }

        case 4:
        {
            Lanes a[chunkLength], t3[chunkLength], b[chunkLength], t2[chunkLength];
            crossover (highLowpass, highLowpass1, highHighpass, highHighpass1, x, a, t3);
            crossover (midLowpass, midLowpass1, midHighpass, midHighpass1, a, b, t2);
            crossover (lowLowpass, lowLowpass1, lowHighpass, lowHighpass1, b, bands[0], bands[1]);
            // Band 3 runs through the mid and then the low allpass (two sections), and band 2
            // through the low allpass, in one pass.
            runChains<2, 1, false, false> (state,
                                           { { band3MidAllpass, band3LowAllpass }, { &midAllpass, &lowAllpass }, t3, bands[3] },
                                           { { band2LowAllpass }, { &lowAllpass }, t2, bands[2] },
                                           numSamples);
            break;
        }

        default:
            break;
    }
}

void BandSplitter::splitGroup (GroupState& state, const float* const* inputs, float* const* outputs, int count,
                               int outputStride, int numSamples) noexcept
{
   #if defined (__SSE2__) && ! defined (__AVX2__)   // (with AVX2 a register holds four channels)
    // pairs is true only when a register holds exactly two channels; only then do the SSE2
    // conversions and shuffles below apply.
    constexpr auto pairs = laneCount == 2;   // two channels to a register: convert and transpose directly
   #endif

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        // Samples are split chunkLength at a time so the intermediate arrays stay on the stack;
        // the last chunk may be shorter.
        const auto length = std::min (chunkLength, numSamples - start);
        Lanes x[chunkLength], bandLanes[maxBands][chunkLength];
        Lanes* const bandPointers[maxBands] { bandLanes[0], bandLanes[1], bandLanes[2], bandLanes[3] };

        for (int i = 0; i < length; ++i)
        {
            Lanes v;

           #if defined (__SSE2__) && ! defined (__AVX2__)
            if (pairs && count == 2)
            {
                // Two floats are widened to two doubles in one register. The unused upper floats
                // are zero and are not converted.
                v = Lanes::fromNative (_mm_cvtps_pd (_mm_setr_ps (inputs[0][start + i], inputs[1][start + i], 0.0f, 0.0f)));
            }
            else
           #endif
            {
                // Zero-initialised so that lanes beyond count carry silence through the filters.
                alignas (Lanes::SIMDRegisterSize) double values[laneCount] {};

                for (int lane = 0; lane < count; ++lane)
                    values[lane] = inputs[lane][start + i];

                v = Lanes::fromRawArray (values);
            }

            // Non-finite inputs become 0 per lane, as processSample does for one channel.
            x[i] = v & isFinite (v);
        }

        if (steep != 0)
            splitChunk<true> (state, x, bandPointers, length);
        else
            splitChunk<false> (state, x, bandPointers, length);

        // splitChunk writes only numBands bands, so the rest are zeroed here and each frame always
        // holds all maxBands values.
        for (int band = numBands; band < maxBands; ++band)
            std::fill (bandLanes[band], bandLanes[band] + length, Lanes::expand (0.0));

        for (int i = 0; i < length; ++i)
        {
            // With stride 0 (processFrame) every lane writes at its own pointer. With
            // processBlock's stride of channels x maxBands, sample i of a lane lands i frames
            // further on.
            const auto offset = (size_t) ((start + i) * outputStride);
            Lanes out[maxBands];

            for (int band = 0; band < maxBands; ++band)
                out[band] = toBandSamples (bandLanes[band][i]);

           #if defined (__SSE2__) && ! defined (__AVX2__)
            if constexpr (pairs)
            {
                // [band 0, band 1, band 2, band 3] of the first lane, then of the second.
                const auto low = _mm_unpacklo_ps (_mm_cvtpd_ps (out[0].value), _mm_cvtpd_ps (out[1].value));
                const auto high = _mm_unpacklo_ps (_mm_cvtpd_ps (out[2].value), _mm_cvtpd_ps (out[3].value));
                _mm_storeu_ps (outputs[0] + offset, _mm_movelh_ps (low, high));

                // movehl takes the upper halves of both: [b0, b1, b2, b3] of the second lane. It
                // is stored only when that lane holds a channel.
                if (count == 2)
                    _mm_storeu_ps (outputs[1] + offset, _mm_movehl_ps (high, low));

                continue;
            }
           #endif

            for (int band = 0; band < maxBands; ++band)
            {
                alignas (Lanes::SIMDRegisterSize) double values[laneCount];
                out[band].copyToRawArray (values);

                // The float cast is exact in range, because toBandSamples has already zeroed
                // anything a float cannot hold.
                for (int lane = 0; lane < count; ++lane)
                    outputs[lane][offset + (size_t) band] = (float) values[lane];
            }
        }
    }
}

void BandSplitter::processFrame (const float* inputs, float* const* bands) noexcept
{
    // Linear phase and a single band have no lane version and run channel by channel.
    if (linearPhase || numBands == 1)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            processSample (channel, inputs[channel], bands[channel]);

        return;
    }

    for (size_t group = 0; group < groupStates.size(); ++group)
    {
        const auto first = (int) group * laneCount;
        // There are ceil(numChannels / laneCount) groups, so count is at least 1 here and lanes
        // beyond it stay null and unread.
        const auto count = std::min (laneCount, numChannels - first);
        const float* groupInputs[laneCount] {};
        float* groupOutputs[laneCount] {};

        for (int lane = 0; lane < count; ++lane)
        {
            groupInputs[lane] = inputs + first + lane;
            groupOutputs[lane] = bands[first + lane];
        }

        // One sample with stride 0: each channel's bands go straight to its own bands[channel]
        // pointer.
        splitGroup (groupStates[group], groupInputs, groupOutputs, count, 0, 1);
    }
}

void BandSplitter::processBlock (const float* const* inputs, int numChannelsToSplit, int numSamples, float* frames) noexcept
{
    // Only channels that reset() prepared are split; extra channels are ignored.
    const auto channels = juce::jlimit (0, numChannels, numChannelsToSplit);
    // frames is laid out sample by sample, then channel, then band: sample i, channel c, band b is
    // at i x stride + c x maxBands + b.
    const auto stride = channels * maxBands;

    if (linearPhase || numBands == 1)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            for (int channel = 0; channel < channels; ++channel)
                processSample (channel, inputs[channel][i], frames + (size_t) (i * stride + channel * maxBands));
        }

        return;
    }

    for (size_t group = 0; group < groupStates.size(); ++group)
    {
        const auto first = (int) group * laneCount;
        const auto count = std::min (laneCount, channels - first);
        float* groupOutputs[laneCount] {};

        // Once a group starts past the channels to split, every later one does too.
        if (count <= 0)
            break;

        for (int lane = 0; lane < count; ++lane)
            groupOutputs[lane] = frames + (size_t) ((first + lane) * maxBands);

        // inputs + first hands the group its channels' sample pointers directly, one per lane.
        splitGroup (groupStates[group], inputs + first, groupOutputs, count, stride, numSamples);
    }
}

void BandSplitter::processLinearPhase (int channel, float input, float* bands) noexcept
{
    // The convolvers delay by N and the FIRs are centred on N/2: band 1 takes the input 1.5 N samples ago.
    auto& line = delayLines[(size_t) channel];
    // The read comes before the write, so the current sample is never part of the delayed value.
    const auto delayed = line.read (delayLength + 1);
    line.write (input);

    if (numBands == 1)
    {
        bands[0] = input;
        return;
    }

    auto rest = delayed;
    // Each convolver takes the undelayed input; its output already carries the 1.5 N delay, which
    // lines it up with delayed.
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

    // Band 1 is what remains of the delayed input after the FIR bands, so the bands always sum to
    // the delayed input exactly, whatever the FIR designs.
    bands[1] = rest;
}

//==============================================================================
void BandSplitter::calculateFIR (FirBand band) noexcept
{
    // The magnitude of the band's IIR chain at the N bins, with the phase of a delay of N/2 (the sign
    // alternates from bin to bin), so that the taps are symmetric about N/2. The spectrum is real and even,
    // so its inverse is real.
    const auto filterMagnitude = [this] (const Coefficients& c, const BinPhasor& z)
    {
        // |b0 + b1 z^-1 + b2 z^-2|^2 / |1 + a1 z^-1 + a2 z^-2|^2 on the unit circle, written out in real
        // arithmetic (std::complex's products check every result for infinities).
        const auto numeratorRe = c.b0 + c.b1 * z.cos1 + c.b2 * z.cos2;
        const auto numeratorIm = c.b1 * z.sin1 + c.b2 * z.sin2;
        const auto denominatorRe = 1.0 + c.a1 * z.cos1 + c.a2 * z.cos2;
        const auto denominatorIm = c.a1 * z.sin1 + c.a2 * z.sin2;
        const auto power = (numeratorRe * numeratorRe + numeratorIm * numeratorIm)
                         / (denominatorRe * denominatorRe + denominatorIm * denominatorIm);

        // Two identical sections with the steep slope: the square of one section's magnitude.
        return steep != 0 ? power : std::sqrt (power);
    };

    auto* bins = fft->getSpectrum();
    // The 1/N factor is applied to the bins here, before the inverse transform.
    const auto scale = 1.0 / firLength;

    for (int k = 0; k < fft->getNumBins(); ++k)
    {
        const auto& z = binPhasors[(size_t) k];
        double magnitude = 0.0;

        switch (band)
        {
            case firBand0:
                magnitude = filterMagnitude (lowLowpass, z);
                break;

            case firBand2:
                // Band 2 lies under the high lowpass and the mid highpass in the tree. Its low
                // allpass has magnitude 1, so the two filter magnitudes multiplied give the band's
                // magnitude.
                magnitude = filterMagnitude (midHighpass, z);

                if (numBands == 4)
                    magnitude *= filterMagnitude (highLowpass, z);

                break;

            case firBand3:
            case numFirBands:
            default:
                // Band 3 sits above the high crossover; its allpasses have magnitude 1 and drop
                // out.
                magnitude = filterMagnitude (highHighpass, z);
                break;
        }

        // (-1)^k is e^(-i pi k), the phase of a delay of N/2 samples at bin k.
        magnitude *= (k & 1) != 0 ? -scale : scale;
        bins[k] = { (float) magnitude, 0.0f };
    }

    // The spectrum is real and even, so the inverse gives real taps symmetric about N/2.
    fft->inverse();

    // The new taps replace the band's shared response, which every channel's convolver of that
    // band uses.
    firResponses[(size_t) band]->loadImpulseResponse (fft->getTimeData(), firLength);
}
