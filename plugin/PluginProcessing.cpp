/*
 * Runs the plugin's audio path. prepareToPlay sizes every buffer and sets up one band splitter per
 * oversampling factor (1x to 8x), plus the 2x, 4x and 8x oversamplers. Each block, processBlock
 * replaces non-finite samples, reads all parameters once, and cuts the buffer into chunks no
 * longer than the prepared size. Each chunk is recorded into the bypass delay lines, then
 * oversampled, split into four bands, shaped per band in vector lanes, and summed back. Latency
 * from oversampling and linear-phase crossovers is reported to the host, and the same sum delays
 * the dry signal whenever bypass is on. Nothing runs until prepareToPlay has set prepared.
 */
#include "PluginProcessor.h"
#include "BandShaping.h"

namespace
{
using BandShaping::blend;
using BandShaping::gainFromDecibels;
using BandShaping::read;

// Switches are stored as floats, so any non-zero value counts as on.
inline bool isOn (const std::atomic<float>* value) noexcept
{
    return read (value) != 0.0f;
}

// numFactors also sets the number of entries in bandSplitters, indexed by the exponent 0 to 3.
constexpr int numBands = 4;
constexpr int numFactors = 4;   // 1x, 2x, 4x, 8x

/** The oversampling factor's exponent for an "oversampleRate" value: anything but 1 to 3 is 1x. */
int factorExponentFor (int oversampleIndex) noexcept
{
    // For example, 2 gives 2 (4x), while 5 or -1 give 0 (1x).
    return oversampleIndex >= 1 && oversampleIndex <= 3 ? oversampleIndex : 0;
}
}

//==============================================================================
ZontrelAudioProcessor::ParameterValues::ParameterValues (juce::AudioProcessorValueTreeState& state,
                                                         const std::vector<juce::String>& suffixes)
{
    // Debug builds stop here on a misspelt ID; release builds keep the null pointer.
    auto find = [&state] (const juce::String& id)
    {
        auto* value = state.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    };

    lowBandCutoff = find ("lowBandCutoff");
    midBandCutoff = find ("midBandCutoff");
    highBandCutoff = find ("highBandCutoff");
    numBands = find ("numBands");
    softerMultibandSlope = find ("softerMultibandSlope");
    linearPhase = find ("linearPhase");
    oversampleRate = find ("oversampleRate");
    masterMix = find ("masterMix");
    masterInput = find ("masterInput");
    masterInputAutoComp = find ("masterInputAutoComp");
    masterOutput = find ("masterOutput");
    bypassAll = find ("bypassAll");

    // suffixes must have at least one entry per band, because it is indexed without a check.
    for (int b = 0; b < (int) bands.size(); ++b)
    {
        const auto& suffix = suffixes[(size_t) b];
        auto& band = bands[(size_t) b];
        band.mix = find ("mix" + suffix);
        band.drive = find ("drive" + suffix);
        band.input = find ("input" + suffix);
        band.inputAutoComp = find ("inputAutoComp" + suffix);
        band.output = find ("output" + suffix);
        band.dynamicsSensitivity = find ("dynamicsSensitivity" + suffix);
        band.distIndex = find ("distIndex" + suffix);
        band.solo = find ("solo" + suffix);
        band.bypass = find ("bypass" + suffix);
        band.processAttack = find ("processAttack" + suffix);
        band.processRelease = find ("processRelease" + suffix);
    }
}

//==============================================================================
void ZontrelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Some hosts announce a rate or a block size of 0 before they know better; carry on with usual values.
    const auto rate = std::isfinite (sampleRate) && sampleRate >= 1000.0 ? (float) sampleRate : 44100.0f;
    // For example, a host that announces 0 samples per block gets buffers for 512.
    const auto preparedSize = samplesPerBlock > 0 ? samplesPerBlock : 512;
    const auto numChannels = getTotalNumOutputChannels();

    // forEachChunk uses this size to cut longer host blocks.
    preparedBlockSize = preparedSize;

    // Fresh followers for every band and channel, created before checkAndUpdateOversampler below
    // so that its setUp reaches these new objects.
    transients.assign ((size_t) numBands, std::vector<Transient> ((size_t) numChannels));

    baseSampleRate = rate;
    uiSampleRate = rate;

    // Each splitter is prepared for its own processing rate. At 48000 Hz, exponent 2 gets 192000
    // Hz, along with the base rate.
    for (int exponent = 0; exponent < numFactors; ++exponent)
        bandSplitters[(size_t) exponent].reset (rate * (float) (1 << exponent), rate, numChannels);

    // Forced, so that it selects the splitter and oversampler and sets up the dynamics
    // coefficients even when the rate is unchanged. It skips the state clearing, because
    // everything here was just reset.
    checkAndUpdateOversampler ((int) read (parameterValues.oversampleRate), true);

    // Only the 1x splitter is asked. crossoverLatencyFor reports this value whatever the
    // oversampling factor.
    linearPhaseLatency = bandSplitters[0].getLinearPhaseLatency();

    // The band samples of a whole oversampled piece of a block, sample after sample, channel after channel.
    constexpr int maxFactor = 1 << (numFactors - 1);
    // Sized for the largest factor, so switching the factor never reallocates. For example, 512
    // samples at 8x in stereo is 8192 frames.
    bandSamples.assign ((size_t) (preparedSize * maxFactor * numChannels), BandFrame {});
    splitInputs.assign ((size_t) numChannels, nullptr);

    // Oversampler i gets i + 1 half-band stages, giving 2x, 4x and 8x, which matches
    // oversamplers[exponent - 1]. The first stage has half the transition width, 0.05 and 0.06 at
    // -90 and -75 dB. The later stages get 0.10 and 0.12, with stopbands 10 dB higher per stage.
    for (size_t i = 0; i < oversamplers.size(); ++i)
    {
        auto& oversampler = *oversamplers[i];
        // At least one channel. processChunk only uses an oversampler whose channel count matches
        // the chunk.
        oversampler.numChannels = (size_t) juce::jmax (1, numChannels);
        oversampler.clearOversamplingStages();

        for (size_t n = 0; n <= i; ++n)
        {
            const auto scale = n == 0 ? 0.5f : 1.0f;
            oversampler.addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                              0.10f * scale, -90.0f + 10.0f * (float) n,
                                              0.12f * scale, -75.0f + 10.0f * (float) n);
        }

        // The oversampler is prepared for this many samples per call, which is why forEachChunk
        // never hands it more.
        oversampler.initProcessing ((size_t) preparedSize);
    }

    // Read only after the stages are built. These atomics are read again by parameterChanged
    // through oversamplingLatencyFor.
    latency2x = (int) oversampler2x.getLatencyInSamples();
    latency4x = (int) oversampler4x.getLatencyInSamples();
    latency8x = (int) oversampler8x.getLatencyInSamples();

    // Computed here from the current values, because parameterChanged only runs when a value
    // changes.
    crossoverLatency = crossoverLatencyFor (isOn (parameterValues.linearPhase), (int) read (parameterValues.numBands, 4.0f));
    oversamplingLatency = oversamplingLatencyFor ((int) read (parameterValues.oversampleRate));
    updateReportedLatency();

    // One ring per output channel, about a second plus a block long. For example, 44100 + 512
    // samples. prepareHostBuffer caps the channel count at this number of rings.
    bypassDelayLines.resize ((size_t) numChannels);
    for (auto& line : bypassDelayLines)
        line.setSize ((int) baseSampleRate + preparedSize);

    // processBlock and processBlockBypassed do nothing until this is set.
    prepared = true;
    ready = true;
}

// Buffers stay allocated until the next prepareToPlay or destruction.
void ZontrelAudioProcessor::releaseResources() {}

void ZontrelAudioProcessor::checkAndUpdateOversampler (int oversampleIndex, bool force)
{
    const auto exponent = factorExponentFor (oversampleIndex);
    // Set on every call, even when the early return below follows.
    currentOversampler = exponent == 0 ? nullptr : oversamplers[(size_t) exponent - 1];

    // For example, a base rate of 48000 with index 2 gives 192000.
    const auto rate = (float) (1 << exponent) * baseSampleRate;

    // Unforced calls return when the rate is the same, so an unchanged factor costs nothing per
    // block.
    if (rate == processingSampleRate && ! force)
        return;

    processingSampleRate = rate;
    bandSplitter = &bandSplitters[(size_t) exponent];

    // Only on a real switch while playing: the newly chosen splitter and oversampler may still
    // hold audio from when they were last in use.
    if (! force)
    {
        // Whatever these held from their last use would otherwise come out again.
        bandSplitter->clearState();

        if (currentOversampler != nullptr)
            currentOversampler->reset();
    }

    // The followers run at the oversampled rate, so their coefficients follow the processing rate
    // rather than the base rate.
    dynamicsCoefficients = DynamicsCoefficients::forRate (processingSampleRate);

    for (auto& band : transients)
        for (auto& transient : band)
            transient.setUp (dynamicsCoefficients);

    for (auto* followers : { &positiveMeterFollowers, &negativeMeterFollowers })
        for (auto& follower : *followers)
            follower.setUp (dynamicsCoefficients.meterAttack, dynamicsCoefficients.meterRelease,
                            dynamicsCoefficients.sampleRate);
}

void ZontrelAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // A non-finite value is treated as 0, which turns the latency contribution off.
    const auto value = std::isfinite (newValue) ? newValue : 0.0f;

    // Only these three parameters change latency. Any other ID returns before the host is told
    // anything.
    if (parameterID == "numBands")
        crossoverLatency = crossoverLatencyFor (isOn (parameterValues.linearPhase), (int) value);
    else if (parameterID == "linearPhase")
        crossoverLatency = crossoverLatencyFor (value != 0.0f, (int) read (parameterValues.numBands, 4.0f));
    else if (parameterID == "oversampleRate")
        oversamplingLatency = oversamplingLatencyFor ((int) value);
    else
        return;

    updateReportedLatency();
}

int ZontrelAudioProcessor::oversamplingLatencyFor (int oversampleIndex) const noexcept
{
    switch (oversampleIndex)
    {
        case 1:  return latency2x.load();
        case 2:  return latency4x.load();
        case 3:  return latency8x.load();
        default: return 0;
    }
}

// A single band passes through no crossover filter, so it adds no delay even in linear phase.
int ZontrelAudioProcessor::crossoverLatencyFor (bool linearPhase, int numBandsInUse) const noexcept
{
    return linearPhase && numBandsInUse != 1 ? linearPhaseLatency.load() : 0;
}

// The same sum is used by readBypassDelayLines, so the reported delay matches the delay given to
// the dry signal.
void ZontrelAudioProcessor::updateReportedLatency()
{
    setLatencySamples (getBypassLatency());
}

int ZontrelAudioProcessor::getBypassLatency() const noexcept
{
    return oversamplingLatency.load() + crossoverLatency.load();
}

//==============================================================================
void ZontrelAudioProcessor::readBandParameters()
{
    // Cleared first and then ORed over all bands. One soloed band mutes every band without solo in
    // processSamples.
    anySolo = false;

    for (int b = 0; b < numBands; ++b)
    {
        const auto& values = parameterValues.bands[(size_t) b];
        auto& flags = *bandFlagPointers[(size_t) b];
        auto& params = *bandParamPointers[(size_t) b];
        auto& distortion = *distortionPointers[(size_t) b];

        flags.solo = isOn (values.solo);
        flags.bypass = isOn (values.bypass);
        flags.processAttack = isOn (values.processAttack);
        flags.processRelease = isOn (values.processRelease);
        anySolo = anySolo || flags.solo;

        params.mix = read (values.mix);
        params.drive = read (values.drive);
        params.input = read (values.input);
        params.output = read (values.output);
        params.dynamicsSensitivity = read (values.dynamicsSensitivity);

        bandSensitivities[(size_t) b] = BandDynamics::sensitivityFor (sensitivityRange, params.dynamicsSensitivity);
        // The parameter is -1 to 1, scaled to plus or minus 24 dB. For example, 0.5 gives +12 dB.
        bandInputGains[(size_t) b] = gainFromDecibels (24.0f * params.input);

        distortion.curve = &getDistortionFunction (read (values.distIndex, 1.0f));
        // Keeps the lookup table used by lookUpCurves in step with the band's chosen curve.
        curvePairs[(size_t) b].setCurve (*distortion.curve);

        const auto gains = BandShaping::gainsFor (*distortion.curve, params.drive, params.input,
                                                  isOn (values.inputAutoComp), params.output);
        distortion.driveFactor = gains.driveFactor;
        // The input gain is applied before the drive, so the curve sees both. postGain comes from
        // gainsFor alone.
        distortion.preGain = bandInputGains[(size_t) b] * distortion.driveFactor;
        distortion.postGain = gains.postGain;
    }
}

void ZontrelAudioProcessor::readGlobalParameters()
{
    masterMixValue = read (parameterValues.masterMix, 1.0f);
    bypassAllValue = isOn (parameterValues.bypassAll);

    // Must run before updateParameters below, because a change of factor switches bandSplitter to
    // another object.
    checkAndUpdateOversampler ((int) read (parameterValues.oversampleRate), false);

    const auto masterInput = read (parameterValues.masterInput);
    const auto masterOutput = read (parameterValues.masterOutput);
    // The master input range grows with the master mix. At a mix of 0.5 the range is 12 dB, so
    // masterInput = 1 gives +12 dB in and -12 dB on the dry path.
    const auto inputRange = blend (0.0f, 24.0f, masterMixValue);

    masterInputGain = gainFromDecibels (inputRange * masterInput);
    masterInputInverseGain = gainFromDecibels (-inputRange * masterInput);
    // With auto compensation the wet path also gets the inverse gain, which cancels the input
    // boost at the output.
    masterAutoCompGain = isOn (parameterValues.masterInputAutoComp) ? masterInputInverseGain : 1.0f;
    masterOutputGain = gainFromDecibels (24.0f * masterOutput);

    const auto lowHz = frequencyRange.convertFrom0to1 (read (parameterValues.lowBandCutoff, 0.25f));
    const auto midHz = frequencyRange.convertFrom0to1 (read (parameterValues.midBandCutoff, 0.5f));
    const auto highHz = frequencyRange.convertFrom0to1 (read (parameterValues.highBandCutoff, 0.75f));

    // The steep slope is used while the softer slope is off.
    const auto steep = read (parameterValues.softerMultibandSlope) == 0.0f;
    // Clamped to 1 to 4, so a stray value can never ask for more bands than the lanes hold.
    numBandsValue = juce::jlimit (1, numBands, (int) read (parameterValues.numBands, 4.0f));
    const auto linearPhase = isOn (parameterValues.linearPhase);

    bandSplitter->updateParameters (lowHz, midHz, highHz, numBandsValue, steep, linearPhase);
}

//==============================================================================
int ZontrelAudioProcessor::prepareHostBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // Output channels without a matching input would otherwise carry leftover data from the host.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // The prepared state has one entry per output channel; a buffer never has more in the supported layouts.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) bypassDelayLines.size());
    auto* const* channels = buffer.getArrayOfWritePointers();

    // A single NaN or infinity would otherwise ring through the filters and followers for good.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (channels[channel][i]))
                channels[channel][i] = 0.0f;

    return numChannels;
}

// For example, 1200 samples with a prepared size of 512 run as pieces of 512, 512 and 176.
template <typename ChunkFunction>
void ZontrelAudioProcessor::forEachChunk (juce::AudioBuffer<float>& buffer, int numChannels, ChunkFunction&& process)
{
    // Blocks larger than announced are processed in pieces of the prepared size: every stage streams, so
    // the output is the same, and no buffer sized in prepareToPlay is overrun.
    const auto numSamples = buffer.getNumSamples();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const auto length = juce::jmin (preparedBlockSize, numSamples - start);
        juce::dsp::AudioBlock<float> chunk (channels, (size_t) numChannels, (size_t) start, (size_t) length);
        process (chunk);
    }
}

void ZontrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (! prepared)
        return;

    juce::ScopedNoDenormals noDenormals;

    const auto numChannels = prepareHostBuffer (buffer);
    const auto numSamples = buffer.getNumSamples();

    // Picks the last channel that is not silent. When all channels are silent, the previous choice
    // stays.
    for (int channel = 0; channel < numChannels; ++channel)
        if (! buffer.hasBeenCleared() && buffer.getMagnitude (channel, 0, numSamples) > 0.0f)
            meterChannel = channel;

    // Both parameter reads happen once per block, before any chunk, so every chunk of a block uses
    // the same values.
    readBandParameters();
    readGlobalParameters();

    forEachChunk (buffer, numChannels, [this] (juce::dsp::AudioBlock<float>& chunk) { processChunk (chunk); });

    publishEditorValues();
}

void ZontrelAudioProcessor::processChunk (juce::dsp::AudioBlock<float>& chunk)
{
    const auto numChannels = (int) chunk.getNumChannels();
    const auto numSamples = (int) chunk.getNumSamples();

    // Must come before processing, which overwrites the chunk in place: the rings keep the dry
    // input.
    writeBypassDelayLines (chunk);

    const auto useOversampler = currentOversampler != nullptr && numChannels >= 1
                             && currentOversampler->numChannels == (size_t) numChannels;

    if (useOversampler)
    {
        // The upsampled block is longer by the factor and is processed in place.
        // processSamplesDown then writes the result back into chunk.
        processingBlock = currentOversampler->processSamplesUp (chunk);
        processSamples (processingBlock);
        currentOversampler->processSamplesDown (chunk);
    }
    else
    {
        processingBlock = chunk;
        processSamples (processingBlock);
    }

    if (hardClipOut.load())
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clip (chunk.getChannelPointer ((size_t) channel),
                                               chunk.getChannelPointer ((size_t) channel), -1.0f, 1.0f, numSamples);

    // The spectrum gets a mono mix of the first two channels, for example (0.5 + 0.3) * 0.5 = 0.4.
    // tryEnqueue drops samples when the queue is full.
    if (numChannels > 0)
    {
        const auto* left = chunk.getChannelPointer (0);
        const auto* right = numChannels > 1 ? chunk.getChannelPointer (1) : nullptr;

        for (int i = 0; i < numSamples; ++i)
            spectrumQueue.tryEnqueue (right != nullptr ? (left[i] + right[i]) * 0.5f : left[i]);
    }

    // Processing still ran, so filters and followers stay warm. Only the output is replaced with
    // the delayed dry input.
    if (bypassAllValue)
        readBypassDelayLines (chunk);
}

namespace
{
/** The four bands of one channel side by side: band k in lane k of a vector register. */
using Lanes = juce::dsp::SIMDRegister<float>;
using LaneMask = Lanes::vMaskType;
static_assert (Lanes::SIMDNumElements >= numBands, "one lane per band");

inline Lanes select (LaneMask mask, Lanes whenSet, Lanes otherwise) noexcept
{
    // Relies on masks being all ones or all zeros per lane. The masked-out term is then zero, and
    // the sum is simply the chosen lane.
    return (whenSet & mask) + (otherwise & ~mask);
}

inline Lanes squareRoot (Lanes x) noexcept
{
   #if defined (__AVX2__)
    return Lanes::fromNative (_mm256_sqrt_ps (x.value));
   #elif defined (__SSE2__)
    return Lanes::fromNative (_mm_sqrt_ps (x.value));
   #elif defined (__aarch64__)
    return Lanes::fromNative (vsqrtq_f32 (x.value));
   #else
    for (size_t k = 0; k < Lanes::size(); ++k)
        x.set (k, std::sqrt (x.get (k)));
    return x;
   #endif
}

/** A follower's attack and release coefficients, in every lane. */
struct EnvelopeRates
{
    Lanes attack, release;

    EnvelopeRates (float attackCoefficient, float releaseCoefficient) noexcept
        : attack (Lanes::expand (attackCoefficient)), release (Lanes::expand (releaseCoefficient))
    {
    }
};

/** EnvelopeFollower::nextEnvelope in every lane at once. */
inline Lanes nextEnvelopes (Lanes envelope, Lanes in, const EnvelopeRates& rates) noexcept
{
    // The attack coefficient applies while the input is above the envelope. For example, envelope
    // 0, input 1 and rate 0.9 give 0.1.
    const auto rate = select (Lanes::greaterThan (in, envelope), rates.attack, rates.release);
    const auto next = (envelope - in) * rate + in;
    const auto magnitude = Lanes::abs (next);
    // Comparisons with NaN are false, so NaN, infinities and denormals all fall outside the range
    // and become 0.
    const auto isNormal = Lanes::greaterThanOrEqual (magnitude, Lanes::expand (std::numeric_limits<float>::min()))
                        & Lanes::lessThanOrEqual (magnitude, Lanes::expand (std::numeric_limits<float>::max()));
    return next & isNormal;
}

/** BandTransient::amountFor in every lane at once. */
inline Lanes transientAmounts (Lanes fastLevel, Lanes slowLevel, Lanes sensitivity) noexcept
{
    // For example, sensitivity 2 with levels 0.5 and 0.2 gives 0.6. A negative difference or NaN
    // gives 0, and the result never exceeds 1.
    const auto amount = sensitivity * (fastLevel - slowLevel);
    return Lanes::min (amount, Lanes::expand (1.0f)) & Lanes::greaterThan (amount, Lanes::expand (0.0f));
}

/** blend() in every lane at once. */
inline Lanes blendLanes (Lanes a, Lanes b, Lanes k) noexcept
{
    // Only capped above. For example, k = 0.25 gives 0.75a + 0.25b.
    const auto weight = Lanes::min (k, Lanes::expand (1.0f));
    return a * (Lanes::expand (1.0f) - weight) + b * weight;
}

/** The lanes of wet and of dry summed in lane order, ((0 + 1) + 2) + 3, as a plain loop over the bands adds them. */
inline std::pair<float, float> sumInLaneOrder (Lanes wet, Lanes dry) noexcept
{
   #if defined (__SSE2__) && ! defined (__AVX2__)
    // Both sums side by side: [wet, dry] pairs of lanes 0 and 1, then of lanes 2 and 3.
    const auto first = _mm_unpacklo_ps (wet.value, dry.value);
    // Trace: first is [w0, d0, w1, d1] and second is [w2, d2, w3, d3]. The adds build (w0+w1),
    // then +w2, then +w3, with the dry sums in lane 1. The rounding therefore matches the plain
    // loop below exactly.
    const auto second = _mm_unpackhi_ps (wet.value, dry.value);
    auto sums = _mm_add_ps (first, _mm_movehl_ps (first, first));
    sums = _mm_add_ps (sums, second);
    sums = _mm_add_ps (sums, _mm_movehl_ps (second, second));
    return { _mm_cvtss_f32 (sums), _mm_cvtss_f32 (_mm_shuffle_ps (sums, sums, 1)) };
   #else
    // Only the first four lanes are summed, so lanes above the bands never reach the output.
    alignas (Lanes::SIMDRegisterSize) float w[Lanes::SIMDNumElements], d[Lanes::SIMDNumElements];
    wet.copyToRawArray (w);
    dry.copyToRawArray (d);
    return { ((w[0] + w[1]) + w[2]) + w[3], ((d[0] + d[1]) + d[2]) + d[3] };
   #endif
}

/** DistortionFunction::processSample of lane k's curve in lane k, with the same arithmetic, reading the
    curve's CurvePairTable. The band samples reaching it are always finite, so NaN needs no care here. */
inline Lanes lookUpCurves (const float* const (&pairTables)[Lanes::SIMDNumElements], Lanes x) noexcept
{
    constexpr auto limit = DistortionFunction::inputLimit;
    constexpr auto last = DistortionFunction::tableSize - 1;

    const auto clamped = Lanes::min (Lanes::max (x, Lanes::expand (-limit)), Lanes::expand (limit));
    // The clamped input is mapped onto the table grid. An input of -limit gives position 0, and
    // +limit gives the far end, where the index clamp below stops at last.
    const auto position = (clamped + Lanes::expand (limit)) * DistortionFunction::gridStepsPerUnit;
    const auto whole = Lanes::truncate (position);
    const auto fraction = position - whole;
    Lanes below, above;

   #if defined (__SSE2__) && ! defined (__AVX2__)
    // Both ends of every lane's step in four loads, sorted into the two vectors by two shuffles: single lanes
    // stored to memory and read back as a whole would stall the vector unit.
    alignas (16) int32_t indices[4];
    // The indices are clamped in float before truncation, so no lane can read outside its table.
    _mm_store_si128 (reinterpret_cast<__m128i*> (indices),
                     _mm_cvttps_epi32 (_mm_min_ps (_mm_max_ps (whole.value, _mm_setzero_ps()), _mm_set1_ps ((float) last))));

    const auto pairAt = [&] (int k)
    {
        // Each pair holds both ends of a step at 2 * index, so one 8-byte load fetches below and
        // above together.
        return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pairTables[k] + 2 * indices[k])));
    };

    const auto first = _mm_movelh_ps (pairAt (0), pairAt (1));    // lane 0's pair, lane 1's pair
    const auto second = _mm_movelh_ps (pairAt (2), pairAt (3));
    // first is [p0.lo, p0.hi, p1.lo, p1.hi]. Taking elements 0 and 2 of each vector gives the four
    // lower ends, and elements 1 and 3 give the upper ends.
    below = Lanes::fromNative (_mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));
    above = Lanes::fromNative (_mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
   #else
    alignas (Lanes::SIMDRegisterSize) float wholes[Lanes::SIMDNumElements], lows[Lanes::SIMDNumElements],
                                            highs[Lanes::SIMDNumElements];
    whole.copyToRawArray (wholes);

    for (size_t k = 0; k < Lanes::size(); ++k)
    {
        const auto index = juce::jlimit (0, last, (int) wholes[k]);
        lows[k] = pairTables[k][2 * index];
        highs[k] = pairTables[k][2 * index + 1];
    }

    below = Lanes::fromRawArray (lows);
    above = Lanes::fromRawArray (highs);
   #endif

    // Linear interpolation. For example, fraction 0.25 gives 0.75 * below + 0.25 * above.
    return (Lanes::expand (1.0f) - fraction) * below + fraction * above;
}

// Produces the all-ones or all-zeros lanes that select() and the & operators need.
LaneMask laneMask (const bool (&flags)[Lanes::SIMDNumElements]) noexcept
{
    alignas (Lanes::SIMDRegisterSize) uint32_t bits[Lanes::SIMDNumElements];

    for (size_t k = 0; k < Lanes::size(); ++k)
        bits[k] = flags[k] ? 0xffffffffu : 0u;

    return LaneMask::fromRawArray (bits);
}

Lanes laneValues (const float (&values)[Lanes::SIMDNumElements]) noexcept
{
    // Copied into aligned storage because fromRawArray loads a whole register at once.
    alignas (Lanes::SIMDRegisterSize) float aligned[Lanes::SIMDNumElements];
    std::copy (std::begin (values), std::end (values), aligned);
    return Lanes::fromRawArray (aligned);
}

/** A band frame in the lanes of its bands; in a register wider than a frame the lanes above stay 0. */
inline Lanes frameLanes (const float* frame) noexcept
{
    if constexpr (Lanes::SIMDNumElements == numBands)
    {
        return Lanes::fromRawArray (frame);
    }
    else
    {
        alignas (Lanes::SIMDRegisterSize) float lanes[Lanes::SIMDNumElements] {};
        std::copy (frame, frame + numBands, lanes);
        return Lanes::fromRawArray (lanes);
    }
}
}

void ZontrelAudioProcessor::processSamples (juce::dsp::AudioBlock<float>& block)
{
    // The bands of a channel run side by side in vector lanes, with the per-band choices turned into
    // masks and weights, so that no branch depends on the signal. Lanes of bands that are not in use, muted
    // or bypassed still compute, but their weights keep them out of the sums and their followers keep their
    // state, exactly as if they had not run.
    constexpr auto numLanes = Lanes::SIMDNumElements;
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), (int) splitInputs.size());
    const auto numSamples = (int) block.getNumSamples();
    const auto bandCount = numBandsValue;

    // Zero-initialised, so lanes beyond the four bands get zero weights and gains and add nothing
    // to the sums.
    float preGain[numLanes] {}, postGain[numLanes] {}, mix[numLanes] {}, inputGain[numLanes] {}, sensitivity[numLanes] {};
    float dryWeight[numLanes] {}, shapedWeight[numLanes] {}, bypassWeight[numLanes] {};
    float attackWeight[numLanes] {}, releaseWeight[numLanes] {}, steadyWeight[numLanes] {};
    bool detects[numLanes] {}, shapes[numLanes] {};
    const float* tables[numLanes] {};

    for (size_t b = 0; b < numLanes; ++b)
    {
        tables[b] = curvePairs[b].data();

        if (b >= (size_t) numBands)
            continue;

        const auto& flags = bandFlags[b];
        const auto& distortion = bandDistortions[b];
        const auto inUse = (int) b < bandCount;
        // When any band is soloed, only soloed bands are audible. For example, with bandCount 2,
        // the band at index 2 is not in use at all.
        const auto audible = inUse && ! (anySolo && ! flags.solo);
        const auto shaped = audible && ! flags.bypass;
        const auto attack = flags.processAttack;
        // If both Process Attack and Process Release are on, attack wins.
        const auto release = ! attack && flags.processRelease;

        preGain[b] = distortion.preGain;
        postGain[b] = distortion.postGain;
        mix[b] = bandParams[b].mix;
        inputGain[b] = bandInputGains[b];
        sensitivity[b] = bandSensitivities[b];

        // The dry sum counts every band in use, whatever solo or bypass say, so the dry path
        // carries the whole split signal.
        dryWeight[b] = inUse ? 1.0f : 0.0f;
        shapedWeight[b] = shaped ? 1.0f : 0.0f;
        bypassWeight[b] = audible && flags.bypass ? 1.0f : 0.0f;
        attackWeight[b] = attack ? 1.0f : 0.0f;
        releaseWeight[b] = release ? 1.0f : 0.0f;
        steadyWeight[b] = attack || release ? 0.0f : 1.0f;
        // Only shaped bands with a dynamics mode need the followers. The others keep their
        // envelopes unchanged.
        detects[b] = shaped && (attack || release);
        shapes[b] = shaped;
    }

    const auto preGains = laneValues (preGain), postGains = laneValues (postGain), mixes = laneValues (mix);
    const auto inputGains = laneValues (inputGain), sensitivities = laneValues (sensitivity);
    const auto dryWeights = laneValues (dryWeight), shapedWeights = laneValues (shapedWeight);
    const auto bypassWeights = laneValues (bypassWeight), attackWeights = laneValues (attackWeight);
    const auto releaseWeights = laneValues (releaseWeight), steadyWeights = laneValues (steadyWeight);
    const auto detecting = laneMask (detects), metering = laneMask (shapes);
    // When no band detects, the follower work is skipped for the whole piece and amounts stays at
    // one.
    const auto anyDetecting = std::any_of (std::begin (detects), std::end (detects), [] (bool d) { return d; });

    // Copied into registers: read through the processor, they would be reloaded after every output store.
    const EnvelopeRates fastRates { dynamicsCoefficients.fastAttack, dynamicsCoefficients.detectorRelease };
    const EnvelopeRates slowRates { dynamicsCoefficients.slowAttack, dynamicsCoefficients.detectorRelease };
    const EnvelopeRates meterRates { dynamicsCoefficients.meterAttack, dynamicsCoefficients.meterRelease };
    const auto inputLevel = masterInputGain;
    const auto dryGain = masterInputInverseGain;
    const auto wetGain = masterOutputGain * masterAutoCompGain;
    const auto masterMix = masterMixValue;
    const auto zero = Lanes::expand (0.0f), one = Lanes::expand (1.0f);

    // First the crossover for the whole piece, then the bands channel by channel: each loop stays small, and
    // the work of neighbouring samples overlaps in the processor instead of waiting on one long chain. The
    // master input level is applied in place: the block is overwritten with the output anyway.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getChannelPointer ((size_t) channel);
        // The input level is applied in place before splitting, which is why the dry path later
        // gets dryGain to undo it.
        juce::FloatVectorOperations::multiply (samples, inputLevel, numSamples);
        splitInputs[(size_t) channel] = samples;
    }

    // The splitter writes interleaved frames: sample i of a channel sits at i * numChannels +
    // channel, and each frame holds its four band samples.
    bandSplitter->processBlock (splitInputs.data(), numChannels, numSamples, bandSamples.data()->samples);

    constexpr int maxChannels = 2;
    const auto laneChannels = juce::jmin (numChannels, maxChannels);
    // Starts at one, so without detection blendLanes weighs by mix alone. After the loops it holds
    // the last computed amounts, which are published below.
    Lanes amounts = one;

    // The meter envelopes live in lanes for the whole piece and are stored back into the followers
    // after the channels are done.
    Lanes positiveMeter {}, negativeMeter {};

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        positiveMeter.set (b, positiveMeterFollowers[b].envelope);
        negativeMeter.set (b, negativeMeterFollowers[b].envelope);
    }

    // withMeters is a type, so the meter code is removed at compile time from channels that do not
    // feed the meters.
    const auto runChannel = [&] (int channel, auto withMeters)
    {
        Lanes fastEnvelope {}, slowEnvelope {};

        for (size_t b = 0; b < (size_t) numBands; ++b)
        {
            fastEnvelope.set (b, transients[b][(size_t) channel].fast.envelope);
            slowEnvelope.set (b, transients[b][(size_t) channel].slow.envelope);
        }

        auto* const out = block.getChannelPointer ((size_t) channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = frameLanes (bandSamples[(size_t) (i * numChannels + channel)].samples);

            if (anyDetecting)
            {
                // The followers track the squared sample. The square roots below turn both
                // envelopes back into amplitudes before they are compared.
                const auto level = s * s;
                // Lanes outside the mask keep their envelope, as if their follower had not run.
                fastEnvelope = select (detecting, nextEnvelopes (fastEnvelope, level, fastRates), fastEnvelope);
                slowEnvelope = select (detecting, nextEnvelopes (slowEnvelope, level, slowRates), slowEnvelope);

                const auto amount = transientAmounts (squareRoot (fastEnvelope), squareRoot (slowEnvelope), sensitivities);
                // Attack lanes take the amount and release lanes take one minus it, while steady
                // lanes stay at 1. For example, an amount of 0.6 gives 0.6 or 0.4.
                amounts = attackWeights * amount + releaseWeights * (one - amount) + steadyWeights;
            }

            if constexpr (decltype (withMeters)::value)
            {
                const auto g = inputGains * s;
                // The gained band sample is split into its negative part, clamped to -1 to 0, and
                // its positive part, clamped to 0 to 1. Each part's square drives its own meter
                // follower.
                const auto below = Lanes::min (Lanes::max (g, Lanes::expand (-1.0f)), zero);
                const auto above = Lanes::min (Lanes::max (g, zero), one);
                negativeMeter = select (metering, nextEnvelopes (negativeMeter, below * below, meterRates), negativeMeter);
                positiveMeter = select (metering, nextEnvelopes (positiveMeter, above * above, meterRates), positiveMeter);
            }

            const auto shaped = lookUpCurves (tables, preGains * s) * postGains;
            // For example, a shaped band with mix 0.5, amount 1, s 0.2 and shaped 0.4 gives 0.3. A
            // bypassed but audible band passes s unchanged.
            const auto [wetSum, drySum] = sumInLaneOrder (shapedWeights * blendLanes (s, shaped, amounts * mixes) + bypassWeights * s,
                                                          dryWeights * s);
            // A master mix of 1 gives the wet sum only, and 0 gives the dry sum only.
            out[i] = blend (drySum * dryGain, wetSum * wetGain, masterMix);
        }

        for (size_t b = 0; b < (size_t) numBands; ++b)
        {
            transients[b][(size_t) channel].fast.envelope = fastEnvelope.get (b);
            transients[b][(size_t) channel].slow.envelope = slowEnvelope.get (b);
        }
    };

    for (int channel = 0; channel < laneChannels; ++channel)
    {
        // Only one channel drives the meters. If meterChannel is not among the channels run here,
        // the meters keep their state.
        if (channel == meterChannel)
            runChannel (channel, std::true_type {});
        else
            runChannel (channel, std::false_type {});
    }

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        positiveMeterFollowers[b].envelope = positiveMeter.get (b);
        negativeMeterFollowers[b].envelope = negativeMeter.get (b);

        // Records only bands that were shaped and actually ran. publishEditorValues uses the flag
        // to skip bands that did not.
        if (numSamples > 0 && laneChannels > 0 && shapes[b])
        {
            latestDynamicsAmounts[b] = amounts.get (b);
            bandShapedInBlock[b] = true;
        }
    }
}

//==============================================================================
void ZontrelAudioProcessor::writeBypassDelayLines (const juce::dsp::AudioBlock<float>& chunk) noexcept
{
    // Relies on the chunk having no more channels than there are rings, which prepareHostBuffer
    // ensures.
    for (size_t channel = 0; channel < chunk.getNumChannels(); ++channel)
    {
        auto& line = bypassDelayLines[channel];
        const auto* samples = chunk.getChannelPointer (channel);

        for (size_t i = 0; i < chunk.getNumSamples(); ++i)
            line.write (samples[i]);
    }
}

void ZontrelAudioProcessor::readBypassDelayLines (juce::dsp::AudioBlock<float>& chunk) noexcept
{
    const auto numSamples = (int) chunk.getNumSamples();

    for (size_t channel = 0; channel < chunk.getNumChannels(); ++channel)
    {
        const auto& line = bypassDelayLines[channel];
        // The rings hold a second more than a block, far beyond any latency; the limit only guards the maths.
        const auto latency = juce::jlimit (0, line.length - numSamples, getBypassLatency());
        auto* out = chunk.getChannelPointer (channel);

        for (int j = 0; j < numSamples; ++j)
            out[j] = line.samples[(size_t) ((line.writePosition - numSamples - latency + j) & line.mask)];
    }
}

void ZontrelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's own bypass: the dry input, delayed like the processed signal, so that switching it
    // neither shifts the audio in time nor clicks from the jump.
    if (! prepared)
        return;

    // No parameters are read here. The chunks only pass through the delay rings, so the delay is
    // the last reported latency.
    forEachChunk (buffer, prepareHostBuffer (buffer), [this] (juce::dsp::AudioBlock<float>& chunk)
    {
        writeBypassDelayLines (chunk);
        readBypassDelayLines (chunk);
    });
}

void ZontrelAudioProcessor::publishEditorValues() noexcept
{
    // A band that was muted or bypassed for the whole block keeps showing what it showed before.
    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        if (! bandShapedInBlock[b])
            continue;

        // Cleared once consumed, so a band must be shaped again in a later block before its
        // display changes.
        bandShapedInBlock[b] = false;
        bandDistortions[b].dynamicsAmount = latestDynamicsAmounts[b];
        *positivePeaks[b] = positiveMeterFollowers[b].level();
        *negativePeaks[b] = -negativeMeterFollowers[b].level();
    }
}
