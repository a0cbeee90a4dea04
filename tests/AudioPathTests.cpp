#include "AudioPathTestRig.h"

#include <array>
#include <map>
#include <sstream>

using namespace AudioPathTest;

namespace
{
double decibelsToGain (double decibels)
{
    return std::pow (10.0, decibels / 20.0);
}

/** The crossover latency for a host rate: one and a half FIR lengths, the FIR being 1024 samples at
    44.1 kHz and the next power of two up for higher rates. */
int crossoverLatencyFor (double rate)
{
    return rate <= 44100.0 ? 1536 : (rate <= 88200.0 ? 3072 : 6144);
}

std::vector<float> sine (int length, float amplitude, double frequency, double rate)
{
    std::vector<float> samples ((size_t) length);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / rate);

    return samples;
}
}

//==============================================================================
TEST (AudioPathLatency, ReportedAtOnceForEveryFactorPhaseBandCountAndRate)
{
    std::array<int, 4> firstRateOversamplingLatency {};

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        Rig rig (rate, 256);

        // The oversamplers' own latencies, with no crossover latency (one band, minimum phase).
        std::array<int, 4> oversamplingLatency {};
        rig.apply ({ { "numBands", 1.0f }, { "linearPhase", 0.0f } });

        for (int factor = 0; factor < 4; ++factor)
        {
            rig.set ("oversampleRate", (float) factor);
            oversamplingLatency[(size_t) factor] = rig.latency();
        }

        EXPECT_EQ (oversamplingLatency[0], 0);
        EXPECT_GT (oversamplingLatency[1], 0);
        EXPECT_GT (oversamplingLatency[2], oversamplingLatency[1]);
        EXPECT_GT (oversamplingLatency[3], oversamplingLatency[2]);

        // The half-band filters are designed on normalised frequencies: the same latency at every host rate.
        if (rate == 44100.0)
            firstRateOversamplingLatency = oversamplingLatency;
        else
            EXPECT_EQ (oversamplingLatency, firstRateOversamplingLatency);

        // Every combination, reached from the previous one by changing the three choices in a rotating
        // order, so that each listener sees the others both before and after its own change. No block runs
        // in between: the host must hear of the new latency before the next block.
        int step = 0;

        for (int factor = 0; factor < 4; ++factor)
            for (const auto linearPhase : { false, true })
                for (const auto bands : { 1, 2, 4 })
                {
                    Settings changes { { "oversampleRate", (float) factor },
                                       { "linearPhase", linearPhase ? 1.0f : 0.0f },
                                       { "numBands", (float) bands } };
                    std::rotate (changes.begin(), changes.begin() + step++ % 3, changes.end());
                    rig.apply (changes);

                    const auto expected = oversamplingLatency[(size_t) factor]
                                        + (linearPhase && bands != 1 ? crossoverLatencyFor (rate) : 0);

                    EXPECT_EQ (rig.latency(), expected) << "factor " << factor << ", linear phase " << linearPhase
                                                        << ", " << bands << " bands";

                    // Other parameters leave it alone, and so does a block.
                    rig.set ("masterMix", 0.5f);
                    auto block = noise (2, 64, 0.1f, 1);
                    rig.processBlock (block, 0, 64);
                    EXPECT_EQ (rig.latency(), expected);
                }

        // Preparing again computes the same figure from the parameters.
        rig.prepare (rate, 512);
        EXPECT_EQ (rig.latency(), oversamplingLatency[3] + crossoverLatencyFor (rate));

        // So does an instance whose parameters were set before its first preparation.
        Rig restored (rate, 128, 2, { { "oversampleRate", 2.0f }, { "linearPhase", 1.0f }, { "numBands", 3.0f } });
        EXPECT_EQ (restored.latency(), oversamplingLatency[2] + crossoverLatencyFor (rate));
    }
}

//==============================================================================
TEST (AudioPathOversampling, ImpulseResponseHasUnitDcGainAndIsCentredOnTheReportedLatency)
{
    constexpr int onset = 100;

    for (const auto rate : { 44100.0, 96000.0 })
        for (int factor = 0; factor <= 3; ++factor)
            for (const auto linearPhase : { false, true })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, factor " + juce::String (1 << factor)
                              + (linearPhase ? ", linear phase, 4 bands" : ", 1 band"));

                // With one band, or with the linear-phase crossover whose bands sum to the delayed input, the
                // default mix of 0 leaves only the oversampling filters (and the crossover's pure delay).
                Rig rig (rate, 512, 2, { { "oversampleRate", (float) factor },
                                         { "numBands", linearPhase ? 4.0f : 1.0f },
                                         { "linearPhase", linearPhase ? 1.0f : 0.0f } });
                const auto latency = rig.latency();
                const auto length = juce::nextPowerOfTwo (latency + onset + 1024);

                auto input = silence (2, length);
                input[0][onset] = 0.5f;
                input[1][onset + 7] = -0.25f;
                const auto output = rig.process (input, 512);

                std::vector<double> response ((size_t) length);
                double sum = 0.0, moment = 0.0, energy = 0.0, leadingEnergy = 0.0;

                for (int i = 0; i < length; ++i)
                {
                    const auto h = (double) output[0][(size_t) i] / 0.5;
                    response[(size_t) i] = h;
                    sum += h;
                    moment += (double) i * h;
                    energy += h * h;

                    if (i < onset)
                        leadingEnergy += h * h;
                }

                EXPECT_EQ (leadingEnergy, 0.0) << "output before the impulse";
                EXPECT_NEAR (sum, 1.0, 2.0e-3) << "DC gain";

                // Linear-phase filters: the centre of the response is the delay, of which the host is told
                // the whole samples.
                const auto delay = moment / sum - onset;
                EXPECT_GE (delay, (double) latency - 1.0e-6);
                EXPECT_LT (delay, (double) latency + 1.0);

                // The response is short around its centre: no stale or misplaced copies elsewhere.
                double farEnergy = 0.0;

                for (int i = 0; i < length; ++i)
                    if (std::abs ((double) i - onset - delay) > 64.0)
                        farEnergy += response[(size_t) i] * response[(size_t) i];

                EXPECT_LT (farEnergy, 1.0e-6 * energy);

                // Flat through the audio band.
                for (const auto frequency : { 100.0, 1000.0, 10000.0 })
                    EXPECT_NEAR (DspTestHelpers::magnitudeAtDb (response, frequency, rate), 0.0, 0.02) << frequency << " Hz";

                // The channels are independent: the right one is the same response, scaled and shifted.
                float channelDifference = 0.0f;

                for (int i = 0; i + 7 < length; ++i)
                    channelDifference = std::max (channelDifference, std::abs (output[1][(size_t) i + 7] + 0.5f * output[0][(size_t) i]));

                EXPECT_LT (channelDifference, 1.0e-7f);
            }
}

TEST (AudioPathOversampling, HardClipHoldsAtZeroDbfsAfterDownsampling)
{
    // A band hard-clipped at exactly full scale: the downsampling filters ring above it, so only a clip
    // after them keeps the output within 0 dBFS.
    const auto outputGainDb = 20.0 * std::log10 (1.0 / (double) utility_hardClip.gainAtMaxDrive);

    for (int factor = 1; factor <= 3; ++factor)
        for (const auto clip : { false, true })
        {
            SCOPED_TRACE ("factor " + juce::String (1 << factor) + (clip ? ", clip on" : ", clip off"));

            Rig rig (48000.0, 256, 2, { { "oversampleRate", (float) factor }, { "numBands", 1.0f },
                                        { "distIndexBand1", curveIndex ("Hard Clip") }, { "driveBand1", 1.0f },
                                        { "mixBand1", 1.0f }, { "outputBand1", (float) (outputGainDb / 24.0) } });
            rig.processor.hardClipOut = clip;

            const auto wave = sine (4096, 0.8f, 997.0, 48000.0);
            const auto output = rig.process ({ wave, wave }, 256);

            float peak = 0.0f;

            for (const auto& channel : output)
                for (const auto s : channel)
                    peak = std::max (peak, std::abs (s));

            if (clip)
                EXPECT_EQ (peak, 1.0f);
            else
                EXPECT_GT (peak, 1.0f);
        }
}

//==============================================================================
struct BypassCase
{
    const char* name;
    double rate;
    int preparedBlockSize;
    int hostBlockSize;
    int numChannels;
    Settings settings;
};

TEST (AudioPathBypass, GlobalAndHostBypassGiveTheInputDelayedByTheLatencyUnclipped)
{
    const Settings loud { { "driveBand1", 1.0f }, { "mixBand1", 1.0f }, { "distIndexBand1", curveIndex ("Fat") },
                          { "driveBand3", 0.5f }, { "mixBand3", 1.0f }, { "processAttackBand3", 1.0f } };

    const std::vector<BypassCase> cases {
        { "1x, no latency", 44100.0, 256, 256, 2, {} },
        { "2x", 48000.0, 256, 256, 2, { { "oversampleRate", 1.0f } } },
        { "8x, linear phase, latency above the block size", 48000.0, 128, 128, 2,
          { { "oversampleRate", 3.0f }, { "linearPhase", 1.0f } } },
        { "4x, linear phase, host blocks larger than prepared", 44100.0, 64, 1000, 2,
          { { "oversampleRate", 2.0f }, { "linearPhase", 1.0f } } },
        { "mono, 1x, linear phase", 96000.0, 512, 480, 1, { { "linearPhase", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        Rig rig (c.rate, c.preparedBlockSize, c.numChannels, loud);
        rig.apply (c.settings);
        rig.processor.hardClipOut = true;

        const auto latency = rig.latency();
        EXPECT_EQ (latency > 0, ! c.settings.empty());

        // Five segments of host blocks: host bypass, global bypass, processing, host bypass, global bypass.
        // The delay lines take the input in every one of them, so each bypassed segment continues the
        // delayed input seamlessly, also right after processing.
        const auto blocksPerSegment = std::max (2, (latency + c.hostBlockSize) / c.hostBlockSize);
        const auto segmentLength = blocksPerSegment * c.hostBlockSize;
        const auto input = noise (c.numChannels, 5 * segmentLength, 2.0f, 7);
        auto output = input;

        for (int segment = 0; segment < 5; ++segment)
        {
            const auto hostBypass = segment == 0 || segment == 3;
            rig.set ("bypassAll", segment == 1 || segment == 4 ? 1.0f : 0.0f);

            for (int block = 0; block < blocksPerSegment; ++block)
                rig.processBlock (output, (segment * blocksPerSegment + block) * c.hostBlockSize, c.hostBlockSize,
                                  hostBypass ? Rig::Call::hostBypass : Rig::Call::process);
        }

        const auto expected = delayed (input, latency);
        bool unclipped = false;

        for (int segment = 0; segment < 5; ++segment)
        {
            if (segment == 2)
                continue;

            int differences = 0;

            for (int channel = 0; channel < c.numChannels; ++channel)
                for (int i = segment * segmentLength; i < (segment + 1) * segmentLength; ++i)
                {
                    const auto out = output[(size_t) channel][(size_t) i];
                    differences += std::memcmp (&out, &expected[(size_t) channel][(size_t) i], sizeof (float)) != 0;
                    unclipped = unclipped || std::abs (out) > 1.0f;
                }

            EXPECT_EQ (differences, 0) << "segment " << segment;
        }

        EXPECT_TRUE (unclipped);

        // The processed segment is not the bypass, and it is clipped.
        EXPECT_GT (largestDifference (output, expected), 0.1f);

        for (int channel = 0; channel < c.numChannels; ++channel)
            for (int i = 2 * segmentLength; i < 3 * segmentLength; ++i)
                ASSERT_LE (std::abs (output[(size_t) channel][(size_t) i]), 1.0f);
    }
}

//==============================================================================
struct GainCase
{
    const char* name;
    Settings settings;
    std::function<double (double)> expected;
    bool bitExact = false;
};

TEST (AudioPathOneBand, TransparencyAndGainIdentities)
{
    // With one band the crossover passes the input untouched, and at 1x nothing else filters it: every
    // output sample is a function of its input sample alone.
    const auto inputDb = [] (float value) { return 24.0 * (double) value; };
    const auto linear = curveIndex ("Linear");
    const auto hardClip = curveIndex ("Hard Clip");

    // The makeup of the "Hard Clip" curve for a drive: its two gains, weighted by where 5 / driveFactor
    // lies between 5 (no drive) and 1 (full drive).
    const auto hardClipMakeup = [] (double driveFactor)
    {
        const auto towardsFullDrive = 1.0 - (5.0 / driveFactor - 1.0) * 0.25;
        return (1.0 - towardsFullDrive) * utility_hardClip.gainAtMinDrive + towardsFullDrive * utility_hardClip.gainAtMaxDrive;
    };

    std::vector<GainCase> cases;

    for (const auto drive : { 0.0f, 0.3f, 0.6f, 1.0f })
        cases.push_back ({ "Linear at mix 1, any drive", { { "distIndexBand1", linear }, { "mixBand1", 1.0f }, { "driveBand1", drive } },
                           [] (double x) { return x; } });

    for (const auto input : { -1.0f, -0.5f, 0.25f })
    {
        cases.push_back ({ "band input gain", { { "distIndexBand1", linear }, { "mixBand1", 1.0f }, { "driveBand1", 0.2f },
                                                { "inputBand1", input } },
                           [=] (double x) { return x * decibelsToGain (inputDb (input)); } });
        cases.push_back ({ "band input gain, compensated", { { "distIndexBand1", linear }, { "mixBand1", 1.0f }, { "inputBand1", input },
                                                             { "inputAutoCompBand1", 1.0f } },
                           [] (double x) { return x; } });
    }

    cases.push_back ({ "band output gain", { { "distIndexBand1", linear }, { "mixBand1", 1.0f }, { "outputBand1", -0.5f } },
                       [] (double x) { return x * decibelsToGain (-12.0); } });
    cases.push_back ({ "band mix blends toward the shaped band", { { "distIndexBand1", curveIndex ("Invert") }, { "mixBand1", 0.25f } },
                       [] (double x) { return 0.5 * x; } });

    // The master stage around bands left at mix 0: wet and dry both carry the input at master input level.
    struct Master { float mix, input, output; bool autoComp; double gain; };
    const std::vector<Master> masters {
        { 1.0f, 0.5f, 0.0f, false, decibelsToGain (12.0) },
        { 1.0f, 0.5f, 0.0f, true, 1.0 },
        { 1.0f, -0.25f, 0.25f, false, decibelsToGain (-6.0 + 6.0) },
        { 1.0f, 0.5f, -0.5f, true, decibelsToGain (-12.0) },
        // Below a master mix of 1 the input range shrinks with the mix (here to 12 dB) and the dry part
        // undoes the input gain.
        { 0.5f, 0.5f, 0.0f, false, 0.5 * decibelsToGain (6.0) + 0.5 },
        { 0.5f, -1.0f, 0.25f, true, 0.5 * decibelsToGain (6.0) + 0.5 },
        // At a master mix of 0 master input and output are not heard at all.
        { 0.0f, 1.0f, 1.0f, false, 1.0 },
    };

    for (const auto& m : masters)
        cases.push_back ({ "master stage", { { "masterMix", m.mix }, { "masterInput", m.input }, { "masterOutput", m.output },
                                             { "masterInputAutoComp", m.autoComp ? 1.0f : 0.0f } },
                           [gain = m.gain] (double x) { return x * gain; } });

    for (const auto drive : { 0.0f, 0.5f, 1.0f })
    {
        const auto driveFactor = 4.0 * drive + 1.0;
        cases.push_back ({ "Hard Clip", { { "distIndexBand1", hardClip }, { "mixBand1", 1.0f }, { "driveBand1", drive } },
                           [=] (double x) { return juce::jlimit (-1.0, 1.0, driveFactor * x) * hardClipMakeup (driveFactor); } });
    }

    // The band input gain comes before the curve, its compensation after it.
    cases.push_back ({ "Hard Clip after a compensated input gain",
                       { { "distIndexBand1", hardClip }, { "mixBand1", 1.0f }, { "driveBand1", 0.5f }, { "inputBand1", 0.25f },
                         { "inputAutoCompBand1", 1.0f } },
                       [=] (double x)
                       {
                           const auto gain = decibelsToGain (6.0);
                           return juce::jlimit (-1.0, 1.0, 3.0 * gain * x) * hardClipMakeup (3.0) / gain;
                       } });

    // A bypassed band passes its sample as it is, whatever its own settings say.
    cases.push_back ({ "bypassed band", { { "bypassBand1", 1.0f }, { "distIndexBand1", curveIndex ("Fat") }, { "mixBand1", 1.0f },
                                          { "driveBand1", 1.0f }, { "inputBand1", 1.0f }, { "outputBand1", -1.0f },
                                          { "inputAutoCompBand1", 1.0f }, { "processAttackBand1", 1.0f } },
                       [] (double x) { return x; }, true });

    // Quiet enough that no case drives the Linear curve past the end of its table (5 times full scale).
    const auto input = noise (2, 1024, 0.3f, 3);

    for (const auto& c : cases)
    {
        std::ostringstream description;
        description << c.name << ":";

        for (const auto& [id, value] : c.settings)
            description << " " << id << "=" << value;

        SCOPED_TRACE (description.str());

        Rig rig (44100.0, 256, 2, { { "numBands", 1.0f } });
        rig.apply (c.settings);
        rig.processor.hardClipOut = false;

        const auto output = rig.process (input, 256);
        double worst = 0.0;

        for (size_t channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < input[channel].size(); ++i)
                worst = std::max (worst, std::abs ((double) output[channel][i] - c.expected ((double) input[channel][i])));

        // The tables hold decimal values rounded to float; a gain after the curve scales that rounding.
        EXPECT_LT (worst, 1.0e-5);

        if (c.bitExact)
        {
            EXPECT_EQ (countDifferences (output, input), 0);
        }
    }
}

//==============================================================================
namespace
{
/** The transient amount of a DC step of height a, k samples after it (k >= 1), at a rate, for a
    detector sensitivity: both envelopes rise from 0 toward a^2 with their attack times. */
double transientAmountAfterStep (double a, int k, double rate, double sensitivity)
{
    const auto coefficient = [rate] (double milliseconds) { return std::exp (-0.99967235 / (milliseconds * rate * 0.001)); };
    const auto fast = a * std::sqrt (1.0 - std::pow (coefficient (0.65), k));
    const auto slow = a * std::sqrt (1.0 - std::pow (coefficient (12.6), k));
    return juce::jlimit (0.0, 1.0, sensitivity * (fast - slow));
}

double sensitivityFor (double parameter)
{
    const auto skew = std::log (0.5) / std::log (24.0 / 199.0);
    return 1.0 + 199.0 * std::pow ((parameter + 1.0) * 0.5, 1.0 / skew);
}
}

TEST (AudioPathDynamics, DcStepFollowsItsTimelineInAttackAndReleaseMode)
{
    // The "Invert" curve at mix 1 turns the band sample s into s (1 - 2 A), so the output shows the
    // dynamics amount A of every sample.
    constexpr int stepAt = 64;
    constexpr double height = 0.5;

    struct Case { double rate; bool attack, release; float sensitivity; };
    const std::vector<Case> cases {
        { 44100.0, true, false, 0.0f },
        { 44100.0, false, true, 0.0f },
        { 48000.0, true, false, -0.5f },
        { 48000.0, false, true, 0.5f },
        // Both modes on: attack wins.
        { 44100.0, true, true, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, attack " << c.attack << ", release " << c.release
                                           << ", sensitivity " << c.sensitivity);

        Rig rig (c.rate, 128, 2, { { "numBands", 1.0f }, { "distIndexBand1", curveIndex ("Invert") }, { "mixBand1", 1.0f },
                                   { "processAttackBand1", c.attack ? 1.0f : 0.0f }, { "processReleaseBand1", c.release ? 1.0f : 0.0f },
                                   { "dynamicsSensitivityBand1", c.sensitivity } });

        const auto length = (int) (0.15 * c.rate);
        auto input = silence (2, length);

        for (auto& channel : input)
            std::fill (channel.begin() + stepAt, channel.end(), (float) height);

        const auto output = rig.process (input, 128);
        const auto sensitivity = sensitivityFor (c.sensitivity);
        double worst = 0.0;
        double expected = 0.0;

        for (int i = stepAt; i < length; ++i)
        {
            const auto transient = transientAmountAfterStep (height, i - stepAt + 1, c.rate, sensitivity);
            expected = c.attack ? transient : 1.0 - transient;

            for (const auto& channel : output)
                worst = std::max (worst, std::abs ((height - (double) channel[(size_t) i]) / (2.0 * height) - expected));
        }

        EXPECT_LT (worst, 2.0e-3);

        // By now the level is steady: no transient left.
        EXPECT_NEAR (expected, c.attack ? 0.0 : 1.0, 0.02);
        EXPECT_NEAR ((double) rig.processor.bandDistortions[0].dynamicsAmount.load(), expected, 2.0e-3);
    }
}

TEST (AudioPathDynamics, OversampledDetectorKeepsTheTimelineInHostTime)
{
    // Followers that kept the host rate's coefficients at 2x or 8x would run two or eight times too fast.
    constexpr int stepAt = 256;
    constexpr float height = 0.5f;
    const auto rate = 44100.0;

    std::vector<double> fallTimes;

    for (int factor : { 0, 1, 3 })
    {
        Rig rig (rate, 256, 1, { { "numBands", 1.0f }, { "distIndexBand1", curveIndex ("Invert") }, { "mixBand1", 1.0f },
                                 { "processAttackBand1", 1.0f }, { "oversampleRate", (float) factor } });
        const auto latency = rig.latency();

        Signal input { std::vector<float> ((size_t) (0.1 * rate), 0.0f) };
        std::fill (input[0].begin() + stepAt, input[0].end(), height);
        const auto output = rig.process (input, 256);

        // The first sample, well past the filters' ringing, at which A has fallen below one half.
        int fall = -1;

        for (int i = stepAt + latency + 64; i < (int) output[0].size() && fall < 0; ++i)
            if ((height - output[0][(size_t) i]) / (2.0f * height) < 0.5f)
                fall = i - stepAt - latency;

        ASSERT_GT (fall, 0) << "factor " << (1 << factor);
        fallTimes.push_back (1000.0 * fall / rate);
    }

    // About 32 ms for a step of half full scale at the default sensitivity.
    EXPECT_NEAR (fallTimes[0], 32.0, 2.0);
    EXPECT_NEAR (fallTimes[1], fallTimes[0], 0.5);
    EXPECT_NEAR (fallTimes[2], fallTimes[0], 0.5);
}

TEST (AudioPathDynamics, DetectorsRestWhileTheirBandIsNotDetecting)
{
    // A steady level, a pause of 100 ms of silence, the same level again. A detector that ran through
    // the pause saw both envelopes sink and sees the return as a new attack; one that rested (no mode,
    // band bypassed, band muted) still holds the steady level and sees nothing new.
    const auto rate = 44100.0;
    const auto settle = (int) (0.3 * rate), pause = (int) (0.1 * rate), resume = (int) (0.005 * rate);
    constexpr float height = 0.5f;

    struct Case { const char* name; Settings duringPause; bool rests; };
    const std::vector<Case> cases {
        { "detecting throughout", {}, false },
        { "mode off", { { "processAttackBand1", 0.0f } }, true },
        { "band bypassed", { { "bypassBand1", 1.0f } }, true },
        { "band muted", { { "soloBand2", 1.0f } }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (rate, 64, 1, { { "numBands", 1.0f }, { "distIndexBand1", curveIndex ("Invert") }, { "mixBand1", 1.0f },
                                { "processAttackBand1", 1.0f } });

        rig.process ({ std::vector<float> ((size_t) settle, height) }, 64);
        rig.apply (c.duringPause);
        rig.process (silence (1, pause), 64);
        rig.apply ({ { "processAttackBand1", 1.0f }, { "bypassBand1", 0.0f }, { "soloBand2", 0.0f } });
        const auto output = rig.process ({ std::vector<float> ((size_t) resume, height) }, 64);

        float largestAmount = 0.0f;

        for (const auto out : output[0])
            largestAmount = std::max (largestAmount, (height - out) / (2.0f * height));

        if (c.rests)
        {
            EXPECT_LT (largestAmount, 0.01f);
        }
        else
        {
            EXPECT_GT (largestAmount, 0.9f);
        }
    }
}

TEST (AudioPathDynamics, MetersFollowTheLastNonSilentChannelAndHoldForSkippedBands)
{
    // One band with +6 dB of input gain: the meters see twice the band sample.
    const auto rate = 44100.0;
    Rig rig (rate, 64, 2, { { "numBands", 1.0f }, { "inputBand1", 0.25f }, { "processAttackBand1", 1.0f },
                            { "mixBand1", 1.0f } });
    const auto gain = (float) decibelsToGain (6.0);
    auto& positive = *rig.processor.positivePeaks[0];
    auto& negative = *rig.processor.negativePeaks[0];

    const auto dc = [] (float left, float right, int length)
    {
        return Signal { std::vector<float> ((size_t) length, left), std::vector<float> ((size_t) length, right) };
    };

    // Right channel only: the meters follow it, and a 0 ms attack jumps to the level at once.
    rig.process (dc (0.0f, 0.3f, 64), 64);
    EXPECT_NEAR (positive.load(), 0.3f * gain, 1.0e-3f);
    EXPECT_EQ (negative.load(), 0.0f);

    // Left channel only: it is the meter channel now.
    rig.process (dc (0.45f, 0.0f, 64), 64);
    EXPECT_NEAR (positive.load(), 0.45f * gain, 1.0e-3f);

    // Both channels: the last one counts; the negative meter jumps, the positive one releases.
    rig.process (dc (0.4f, -0.2f, 64), 64);
    EXPECT_NEAR (negative.load(), -0.2f * gain, 1.0e-3f);
    EXPECT_LT (positive.load(), 0.45f * gain);
    EXPECT_GT (positive.load(), 0.4f * gain);

    // Over 150 ms of silence a meter falls to 0.607 of its value (its square to 0.368).
    const auto before = negative.load();
    rig.process (dc (0.0f, 0.0f, (int) (0.15 * rate)), 64);
    EXPECT_NEAR (negative.load() / before, 0.607f, 0.01f);

    // Above full scale the meters stop at 1.
    rig.process (dc (0.9f, -0.9f, 64), 64);
    EXPECT_EQ (negative.load(), -1.0f);

    // A bypassed band, and a muted one (a solo above the band count mutes it), keep their meters and their
    // dynamics amount.
    const auto heldPositive = positive.load();
    const auto heldNegative = negative.load();
    const auto heldAmount = rig.processor.bandDistortions[0].dynamicsAmount.load();

    for (const auto& settings : { Settings { { "bypassBand1", 1.0f } }, Settings { { "bypassBand1", 0.0f }, { "soloBand2", 1.0f } } })
    {
        rig.apply (settings);
        rig.process (noise (2, 256, 0.3f, 11), 64);
        EXPECT_EQ (positive.load(), heldPositive);
        EXPECT_EQ (negative.load(), heldNegative);
        EXPECT_EQ (rig.processor.bandDistortions[0].dynamicsAmount.load(), heldAmount);
    }

    // Playing again, it moves on.
    rig.set ("soloBand2", 0.0f);
    rig.process (dc (0.05f, 0.05f, 64), 64);
    EXPECT_NE (negative.load(), heldNegative);
}

//==============================================================================
struct SoloCase
{
    int numBands;
    std::array<bool, 4> solo, bypass;
    std::array<float, 4> weights;   // of each band signal in the output
};

TEST (AudioPathBands, SoloBypassAndMuteCombinations)
{
    // Every band on "Invert" at mix 1: a band that plays adds -s, a bypassed one s, a muted one nothing.
    const std::vector<SoloCase> cases {
        { 4, {}, {}, { -1, -1, -1, -1 } },
        { 4, {}, { false, true }, { -1, 1, -1, -1 } },
        { 4, { false, false, true }, {}, { 0, 0, -1, 0 } },
        { 4, { false, true, false, true }, { false, false, false, true }, { 0, -1, 0, 1 } },
        { 4, { true }, { true, false, true }, { 1, 0, 0, 0 } },
        { 4, {}, { true, true, true, true }, { 1, 1, 1, 1 } },
        // A band above the band count is not heard, but its solo still mutes the others.
        { 3, { false, false, false, true }, {}, { 0, 0, 0, 0 } },
        { 3, { true, false, false, true }, { true }, { 1, 0, 0, 0 } },
        { 3, {}, { false, false, false, true }, { -1, -1, -1, 0 } },
        { 2, { false, true }, { false, true }, { 0, 1, 0, 0 } },
    };

    const auto input = noise (2, 2048, 0.5f, 5);

    const auto run = [&input] (int numBands, const std::array<bool, 4>& solo, const std::array<bool, 4>& bypass)
    {
        Settings settings { { "numBands", (float) numBands } };

        for (int b = 0; b < 4; ++b)
        {
            const auto suffix = "Band" + juce::String (b + 1);
            settings.push_back ({ "distIndex" + suffix, curveIndex ("Invert") });
            settings.push_back ({ "mix" + suffix, 1.0f });
            settings.push_back ({ "solo" + suffix, solo[(size_t) b] ? 1.0f : 0.0f });
            settings.push_back ({ "bypass" + suffix, bypass[(size_t) b] ? 1.0f : 0.0f });
        }

        Rig rig (44100.0, 256, 2, settings);
        rig.processor.hardClipOut = false;
        return rig.process (input, 256);
    };

    // Each band signal on its own: the band soloed and bypassed.
    std::map<int, std::vector<Signal>> bandSignals;

    for (const auto& c : cases)
        if (bandSignals.count (c.numBands) == 0)
            for (int b = 0; b < c.numBands; ++b)
            {
                std::array<bool, 4> only {};
                only[(size_t) b] = true;
                bandSignals[c.numBands].push_back (run (c.numBands, only, only));
            }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.numBands << " bands, solo " << c.solo[0] << c.solo[1] << c.solo[2] << c.solo[3]
                                           << ", bypass " << c.bypass[0] << c.bypass[1] << c.bypass[2] << c.bypass[3]);

        const auto output = run (c.numBands, c.solo, c.bypass);
        auto expected = silence (2, (int) input[0].size());

        for (int b = 0; b < c.numBands; ++b)
            for (size_t channel = 0; channel < 2; ++channel)
                for (size_t i = 0; i < expected[channel].size(); ++i)
                    expected[channel][i] += c.weights[(size_t) b] * bandSignals[c.numBands][(size_t) b][channel][i];

        EXPECT_LT (largestDifference (output, expected), 4.0e-6f);

        if (c.weights == std::array<float, 4> {})
        {
            EXPECT_EQ (countDifferences (output, expected), 0) << "a fully muted output is silent";
        }
    }
}

//==============================================================================
TEST (AudioPathSpectrumFeed, QueueSeesTheClippedOutputAlsoWhileBypassed)
{
    const Settings settings { { "driveBand2", 1.0f }, { "mixBand2", 1.0f }, { "distIndexBand2", curveIndex ("Hard Clip") },
                              { "outputBand2", 1.0f }, { "oversampleRate", 1.0f } };
    const auto input = noise (2, 2048, 1.5f, 9);

    Rig processed (44100.0, 256, 2, settings);
    Rig bypassed (44100.0, 256, 2, settings);
    bypassed.set ("bypassAll", 1.0f);

    const auto processedOutput = processed.process (input, 256);
    const auto bypassedOutput = bypassed.process (input, 256);
    const auto processedQueue = processed.drainSpectrumQueue();
    const auto bypassedQueue = bypassed.drainSpectrumQueue();

    ASSERT_EQ (processedQueue.size(), input[0].size());
    EXPECT_EQ (processedQueue, bypassedQueue);

    int mismatches = 0;
    float largest = 0.0f;

    for (size_t i = 0; i < processedQueue.size(); ++i)
    {
        mismatches += processedQueue[i] != (processedOutput[0][i] + processedOutput[1][i]) * 0.5f;
        largest = std::max (largest, std::abs (processedQueue[i]));
    }

    EXPECT_EQ (mismatches, 0) << "stereo pushes the average of the channels";
    EXPECT_LE (largest, 1.0f);
    EXPECT_GT (largest, 0.5f);

    // The bypassed instance itself put out the unclipped input.
    EXPECT_EQ (countDifferences (bypassedOutput, delayed (input, bypassed.latency())), 0);

    // Mono pushes its one channel.
    Rig mono (48000.0, 128, 1, settings);
    const auto monoOutput = mono.process ({ input[0] }, 100);
    EXPECT_EQ (mono.drainSpectrumQueue(), monoOutput[0]);
}
