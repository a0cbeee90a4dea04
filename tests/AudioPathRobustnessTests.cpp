#include "AllocationCounter.h"
#include "AudioPathTestRig.h"

#include <cfloat>
#include <limits>

using namespace AudioPathTest;

namespace
{
/** Every band driven hard on its own curve, with gains, dynamics and a hot master input; then the extra
    settings. */
Settings busySettings (const Settings& extra = {})
{
    Settings settings { { "driveBand1", 0.8f }, { "mixBand1", 1.0f }, { "distIndexBand1", curveIndex ("Fat") }, { "inputBand1", 0.5f },
             { "driveBand2", 1.0f }, { "mixBand2", 0.7f }, { "distIndexBand2", curveIndex ("Gate") }, { "processAttackBand2", 1.0f },
             { "driveBand3", 0.4f }, { "mixBand3", 1.0f }, { "distIndexBand3", curveIndex ("Lifted") }, { "processReleaseBand3", 1.0f },
             { "dynamicsSensitivityBand3", 0.7f }, { "outputBand3", 0.3f },
             { "driveBand4", 0.9f }, { "mixBand4", 0.5f }, { "distIndexBand4", curveIndex ("Brickwall") }, { "inputAutoCompBand4", 1.0f },
             { "inputBand4", -0.4f }, { "masterInput", 0.3f }, { "masterMix", 0.8f } };

    settings.insert (settings.end(), extra.begin(), extra.end());
    return settings;
}

struct Mode
{
    const char* name;
    Settings settings;
};

const std::vector<Mode>& crossoverModes()
{
    static const std::vector<Mode> modes {
        { "steep", { { "softerMultibandSlope", 0.0f }, { "linearPhase", 0.0f } } },
        { "soft", { { "softerMultibandSlope", 1.0f }, { "linearPhase", 0.0f } } },
        { "linear phase", { { "softerMultibandSlope", 0.0f }, { "linearPhase", 1.0f } } },
    };

    return modes;
}

Signal concatenate (std::initializer_list<Signal> parts)
{
    Signal result (parts.begin()->size());

    for (const auto& part : parts)
        for (size_t channel = 0; channel < result.size(); ++channel)
            result[channel].insert (result[channel].end(), part[channel].begin(), part[channel].end());

    return result;
}

/** Host block sizes that divide every group of groupSize samples at random points, so that every group
    boundary is also a block boundary. */
std::vector<int> randomSplitsOfGroups (int total, int groupSize, unsigned seed)
{
    std::vector<int> sizes;

    for (int group = 0; group < total / groupSize; ++group)
    {
        const auto split = randomBlockSizes (groupSize, groupSize / 2, seed + (unsigned) group);
        sizes.insert (sizes.end(), split.begin(), split.end());
    }

    return sizes;
}
}

//==============================================================================
TEST (AudioPathRobustness, SilenceGivesExactZerosForEveryCurveAndFactor)
{
    for (int factor = 0; factor < 4; ++factor)
        for (const auto linearPhase : { false, true })
        {
            const auto settings = busySettings ({ { "oversampleRate", (float) factor },
                                                  { "linearPhase", linearPhase ? 1.0f : 0.0f },
                                                  { "masterOutput", 0.5f } });
            Rig rig (44100.0, 128, 2, settings);

            for (int curve = 1; curve <= totalNumDistortionFunctions; ++curve)
            {
                for (int band = 1; band <= 4; ++band)
                    rig.set ("distIndexBand" + juce::String (band), (float) curve);

                const auto zeros = silence (2, 128);
                EXPECT_EQ (countDifferences (rig.process (zeros, 128), zeros), 0)
                    << "factor " << (1 << factor) << (linearPhase ? ", linear phase" : "") << ", curve " << curve;
            }
        }
}

TEST (AudioPathRobustness, NoiseGivesFiniteNormalOutputAtEveryRateBlockSizeFactorAndMode)
{
    // Loud noise, then noise so quiet that filter states would sink below the normal floats, then
    // silence for them to decay in.
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto blockSize : { 61, 512 })
        {
            Rig rig (rate, blockSize, 2, busySettings());

            for (int factor = 0; factor < 4; ++factor)
                for (const auto& mode : crossoverModes())
                {
                    SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize) + ", factor "
                                  + juce::String (1 << factor) + ", " + mode.name);
                    rig.apply (mode.settings);
                    rig.set ("oversampleRate", (float) factor);

                    const auto input = concatenate ({ noise (2, 1536, 3.0f, 21), noise (2, 1536, 1.0e-35f, 22), silence (2, 1024) });
                    const auto output = rig.process (input, blockSize);

                    int bad = 0;

                    for (const auto& channel : output)
                        for (const auto s : channel)
                            bad += ! std::isfinite (s) || std::fpclassify (s) == FP_SUBNORMAL || std::abs (s) > 1.0f;

                    EXPECT_EQ (bad, 0);
                }
        }
}

//==============================================================================
struct BlockSizeCase
{
    const char* name;
    Settings settings;
};

TEST (AudioPathRobustness, OutputDoesNotDependOnTheBlockSize)
{
    const std::vector<BlockSizeCase> cases {
        { "1x, steep", {} },
        { "2x, linear phase", { { "oversampleRate", 1.0f }, { "linearPhase", 1.0f } } },
        { "8x, soft, three bands", { { "oversampleRate", 3.0f }, { "softerMultibandSlope", 1.0f }, { "numBands", 3.0f } } },
    };

    constexpr int length = 2048;
    const auto input = noise (2, length, 0.8f, 31);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto settings = busySettings (c.settings);

        const auto reference = Rig (44100.0, 256, 2, settings).process (input, 256);

        const std::vector<std::pair<const char*, std::vector<int>>> schedules {
            { "whole", { length } },
            { "single samples", { 1 } },
            { "odd", { 37 } },
            { "random", randomBlockSizes (length, 256, 32) },
        };

        for (const auto& [name, sizes] : schedules)
        {
            // The whole signal at once is larger than the prepared size: it is taken in pieces.
            Rig rig (44100.0, 256, 2, settings);
            EXPECT_EQ (countDifferences (rig.process (input, sizes), reference), 0) << name;
        }

        // Prepared for small blocks, the host sends larger ones.
        Rig small (44100.0, 64, 2, settings);
        EXPECT_EQ (countDifferences (small.process (input, 1000), reference), 0) << "host blocks above the prepared size";
    }
}

TEST (AudioPathRobustness, ParameterChangesAtBlockBoundariesDoNotDependOnFinerSplits)
{
    // Parameters change before every 32-sample group: drive, mix, cutoffs, then the band count, the
    // slope, linear phase, the oversampling factor and the global bypass. Splitting the groups into
    // smaller blocks must not change anything.
    constexpr int group = 32;
    constexpr int length = 96 * group;
    const auto input = noise (2, length, 0.7f, 41);

    const auto changeFor = [] (Rig& rig, int start)
    {
        if (start % group != 0)
            return;

        const auto k = start / group;
        rig.set ("driveBand2", (float) (k % 11) / 10.0f);
        rig.set ("mixBand1", (float) (k % 7) / 6.0f);
        rig.set ("lowBandCutoff", 0.1f + 0.01f * (float) (k % 13));
        rig.set ("inputBand3", -0.5f + 0.05f * (float) (k % 20));
        rig.set ("masterMix", k % 9 == 0 ? 0.5f : 1.0f);
        rig.set ("numBands", (float) (2 + k % 3));
        rig.set ("softerMultibandSlope", k % 17 < 8 ? 1.0f : 0.0f);
        rig.set ("linearPhase", k >= 30 && k < 60 ? 1.0f : 0.0f);
        rig.set ("oversampleRate", (float) ((k / 12) % 4));
        rig.set ("bypassAll", k % 23 == 22 ? 1.0f : 0.0f);
    };

    Rig referenceRig (48000.0, group, 2, busySettings());
    const auto reference = referenceRig.process (input, { group }, Rig::Call::process,
                                                 [&] (int start) { changeFor (referenceRig, start); });

    for (unsigned seed : { 1u, 2u })
    {
        Rig rig (48000.0, group, 2, busySettings());
        const auto output = rig.process (input, randomSplitsOfGroups (length, group, seed * 100), Rig::Call::process,
                                         [&] (int start) { changeFor (rig, start); });
        EXPECT_EQ (countDifferences (output, reference), 0) << "seed " << seed;
    }

    Rig singleSamples (48000.0, group, 2, busySettings());
    const auto output = singleSamples.process (input, { 1 }, Rig::Call::process, [&] (int start) { changeFor (singleSamples, start); });
    EXPECT_EQ (countDifferences (output, reference), 0) << "single samples";
}

TEST (AudioPathRobustness, MonoEqualsTheLeftChannelOfStereo)
{
    const auto input = noise (2, 3000, 0.9f, 51);

    // The minimum-phase crossover runs the channels side by side in vector lanes, and the oversamplers and
    // detectors keep a state per channel: the left channel comes out exactly as it would alone. The
    // linear-phase convolvers of each channel transform at their own point in the block, spread by the
    // channel count, so there the result may differ by rounding.
    struct Case { const char* name; Settings settings; float tolerance; };
    const std::vector<Case> cases {
        { "1x", {}, 0.0f },
        { "2x", { { "oversampleRate", 1.0f } }, 0.0f },
        { "4x, linear phase", { { "linearPhase", 1.0f }, { "oversampleRate", 2.0f } }, 1.0e-4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto settings = busySettings (c.settings);

        Rig stereo (44100.0, 256, 2, settings);
        Rig mono (44100.0, 256, 1, settings);

        const auto left = Signal { stereo.process (input, 256)[0] };
        const auto monoOutput = mono.process ({ input[0] }, 256);

        if (c.tolerance == 0.0f)
        {
            EXPECT_EQ (countDifferences (monoOutput, left), 0);
        }
        else
        {
            EXPECT_LE (largestDifference (monoOutput, left), c.tolerance);
        }
    }
}

//==============================================================================
TEST (AudioPathRobustness, ABufferWithFewerChannelsThanPreparedIsProcessedAsFarAsItGoes)
{
    // A host that hands a stereo instance a one-channel buffer: that channel is processed as a mono
    // instance would process it, and nothing is read from a second channel that is not there.
    const auto input = noise (1, 3000, 0.7f, 21);
    const auto settings = busySettings ({});

    Rig stereo (44100.0, 256, 2, settings);
    Rig mono (44100.0, 256, 1, settings);
    EXPECT_EQ (countDifferences (stereo.process (input, { 256, 100, 7 }), mono.process (input, { 256, 100, 7 })), 0);

    for (auto factor : { 1.0f, 3.0f })
    {
        Rig linear (48000.0, 512, 2, busySettings ({ { "linearPhase", 1.0f }, { "oversampleRate", factor } }));
        const auto output = linear.process (input, 512);
        EXPECT_TRUE (std::all_of (output[0].begin(), output[0].end(), [] (float x) { return std::isfinite (x); }));
    }
}

TEST (AudioPathRobustness, NonFiniteInputActsAsSilenceAndABurstLeavesNoTrace)
{
    constexpr int length = 4096;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    auto clean = noise (2, length, 0.6f, 61);
    auto dirty = clean;

    // Scattered values on both channels, and a burst of 300 samples on the left one.
    const std::vector<std::pair<int, float>> scattered { { 10, nan }, { 333, inf }, { 334, -inf }, { 1500, nan }, { 3999, -nan } };

    for (const auto& [position, value] : scattered)
        for (size_t channel = 0; channel < 2; ++channel)
        {
            dirty[channel][(size_t) position] = value;
            clean[channel][(size_t) position] = 0.0f;
        }

    for (int i = 2000; i < 2300; ++i)
    {
        dirty[0][(size_t) i] = i % 2 == 0 ? nan : inf;
        clean[0][(size_t) i] = 0.0f;
    }

    struct Case { const char* name; Settings settings; Rig::Call call; };
    const std::vector<Case> cases {
        { "1x", {}, Rig::Call::process },
        { "4x, linear phase", { { "oversampleRate", 2.0f }, { "linearPhase", 1.0f } }, Rig::Call::process },
        { "2x, global bypass", { { "oversampleRate", 1.0f }, { "bypassAll", 1.0f } }, Rig::Call::process },
        { "8x, host bypass", { { "oversampleRate", 3.0f } }, Rig::Call::hostBypass },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto settings = busySettings (c.settings);

        Rig dirtyRig (48000.0, 256, 2, settings);
        Rig cleanRig (48000.0, 256, 2, settings);

        const auto output = dirtyRig.process (dirty, { 256 }, c.call);
        EXPECT_EQ (countDifferences (output, cleanRig.process (clean, { 256 }, c.call)), 0);

        // The meters and the dynamics amounts the editor reads stay numbers too.
        for (size_t band = 0; band < 4; ++band)
        {
            EXPECT_TRUE (std::isfinite (dirtyRig.processor.positivePeaks[band]->load()));
            EXPECT_TRUE (std::isfinite (dirtyRig.processor.negativePeaks[band]->load()));
            EXPECT_TRUE (std::isfinite (dirtyRig.processor.bandDistortions[band].dynamicsAmount.load()));
        }
    }
}

TEST (AudioPathRobustness, HostRateOrBlockSizeOfZeroIsSurvived)
{
    struct Case { double rate; int blockSize; float expectedRate; int expectedBlockSize; };
    const std::vector<Case> cases {
        { 0.0, 0, 44100.0f, 512 },
        { 48000.0, 0, 48000.0f, 512 },
        { 0.0, 256, 44100.0f, 256 },
        { -44100.0, -1, 44100.0f, 512 },
        { std::numeric_limits<double>::quiet_NaN(), 128, 44100.0f, 128 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "rate " << c.rate << ", block size " << c.blockSize);

        Rig rig (c.rate, c.blockSize, 2, { { "oversampleRate", 3.0f }, { "linearPhase", 1.0f }, { "driveBand2", 1.0f }, { "mixBand2", 1.0f } });
        EXPECT_EQ (rig.processor.getProcessingSampleRate(), 8.0f * c.expectedRate);
        EXPECT_EQ (rig.processor.getPreparedBlockSize(), c.expectedBlockSize);
        EXPECT_EQ (rig.processor.uiSampleRate.load(), c.expectedRate);
        EXPECT_GT (rig.latency(), 0);

        // Blocks of every size, an empty one included, come out as numbers within full scale.
        auto signal = noise (2, 3000, 2.0f, 71);
        rig.processBlock (signal, 0, 0);
        const auto output = rig.process (signal, { 1, 700, 2000, 299 });

        int bad = 0;

        for (const auto& channel : output)
            for (const auto s : channel)
                bad += ! std::isfinite (s) || std::abs (s) > 1.0f;

        EXPECT_EQ (bad, 0);

        // A buffer without channels, as some hosts send for a disabled bus, is no block at all.
        juce::AudioBuffer<float> noChannels (0, 256);
        rig.processor.processBlock (noChannels, rig.midi);
        rig.processor.processBlockBypassed (noChannels, rig.midi);
    }
}

//==============================================================================
TEST (AudioPathRobustness, PreparingAgainStartsFromSilence)
{
    // Even at an unchanged rate and block size: nothing heard before comes out after the new preparation,
    // neither from the filters and followers nor from the bypass delay.
    const auto settings = busySettings ({ { "oversampleRate", 2.0f }, { "linearPhase", 1.0f } });

    const auto history = noise (2, 3000, 0.9f, 75);
    const auto input = noise (2, 3000, 0.9f, 76);

    for (const auto bypass : { false, true })
    {
        SCOPED_TRACE (bypass ? "bypassed" : "processed");
        auto caseSettings = settings;
        caseSettings.push_back ({ "bypassAll", bypass ? 1.0f : 0.0f });

        Rig again (44100.0, 256, 2, caseSettings);
        again.process (history, 256);
        again.prepare (44100.0, 256);

        EXPECT_EQ (countDifferences (again.process (input, 256), Rig (44100.0, 256, 2, caseSettings).process (input, 256)), 0);
    }
}

//==============================================================================
TEST (AudioPathRobustness, NewlySelectedOversamplerStartsClean)
{
    // After a detour through another factor, the processor at 2x puts out what a fresh one at 2x would
    // for the same input: nothing of the samples it held when it was last used comes out again. The
    // linear-phase convolvers keep their point of transform in the block when cleared, so there the
    // result may differ from a fresh start by rounding, far below any stale sample.
    const auto history = noise (2, 2000, 0.9f, 81);
    const auto input = noise (2, 2000, 0.9f, 82);

    for (const auto detour : { 0, 2 })
        for (const auto linearPhase : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << "2x -> " << (1 << detour) << "x -> 2x" << (linearPhase ? ", linear phase" : ""));

            const auto settings = busySettings ({ { "oversampleRate", 1.0f }, { "linearPhase", linearPhase ? 1.0f : 0.0f } });

            Rig switched (44100.0, 256, 2, settings);
            switched.process (history, 256);
            switched.set ("oversampleRate", (float) detour);
            switched.process (history, 256);
            switched.set ("oversampleRate", 1.0f);

            Rig fresh (44100.0, 256, 2, settings);

            const auto output = switched.process (input, 256);
            const auto expected = fresh.process (input, 256);

            if (linearPhase)
            {
                EXPECT_LE (largestDifference (output, expected), 1.0e-4f);
            }
            else
            {
                EXPECT_EQ (countDifferences (output, expected), 0);
            }
        }
}

//==============================================================================
TEST (AudioPathRobustness, ProcessingAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted in this build";

    Rig rig (48000.0, 256, 2, busySettings());
    auto signal = noise (2, 256, 0.8f, 91);

    for (int factor = 0; factor < 4; ++factor)
        for (const auto soft : { false, true })
            for (const auto linearPhase : { false, true })
            {
                SCOPED_TRACE (::testing::Message() << "factor " << (1 << factor) << (soft ? ", soft" : ", steep")
                                                   << (linearPhase ? ", linear phase" : ""));

                // The first block switches the factor, the slope or linear phase; the others move a
                // crossover and run the host bypass in between.
                rig.apply ({ { "oversampleRate", (float) factor }, { "softerMultibandSlope", soft ? 1.0f : 0.0f },
                             { "linearPhase", linearPhase ? 1.0f : 0.0f } });

                for (int block = 0; block < 6; ++block)
                {
                    int allocations = 0;

                    {
                        const ScopedAllocationCounter counter;
                        rig.processBlock (signal, 0, 256, block == 4 ? Rig::Call::hostBypass : Rig::Call::process);
                        allocations = counter.getCount();
                    }

                    EXPECT_EQ (allocations, 0) << "block " << block;
                    rig.set ("midBandCutoff", 0.4f + 0.02f * (float) block);
                }
            }
}
