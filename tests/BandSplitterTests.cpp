/*
 * Tests BandSplitter, which is reset with a processing rate, a host base rate and a channel count.
 * updateParameters then sets its crossovers, band count, slope and phase mode, and it splits each
 * input sample into up to four band outputs. The helpers build splitters, run impulses or noise
 * through processSample, and sum or analyse the bands with the spectrum helpers. The tests check
 * flat minimum-phase sums, Linkwitz-Riley slopes, delayed linear-phase sums, agreement of
 * processSample, processFrame and processBlock, finite output, decay to exact zero and no
 * allocation while processing.
 */
#include "AllocationCounter.h"
#include "BandSplitter.h"
#include "DspTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

using namespace DspTestHelpers;

namespace
{
struct Crossovers
{
    const char* name;
    float low, mid, high;
};

// Crossovers at a quarter, a half and three quarters of the full frequency parameter range.
Crossovers defaultCrossovers()
{
    const auto& range = QV::ParamTypes::fullFrequencyRange;
    return { "default", range.convertFrom0to1 (0.25f), range.convertFrom0to1 (0.5f), range.convertFrom0to1 (0.75f) };
}

const Crossovers lowestCrossovers { "lowest", 20.0f, 40.0f, 80.0f };
const Crossovers spreadCrossovers { "spread", 20.0f, 632.0f, 20000.0f };
const Crossovers highCrossovers { "high", 5000.0f, 10000.0f, 20000.0f };
const Crossovers topCrossovers { "top", 20000.0f, 20000.0f, 20000.0f };

// rate is the processing rate and baseRate the host rate. They differ only in the oversampled
// tests, such as 96 kHz for a 48 kHz host.
std::unique_ptr<BandSplitter> makeSplitter (float rate, float baseRate, int channels, const Crossovers& x, int bands,
                                            bool steep, bool linearPhase)
{
    auto splitter = std::make_unique<BandSplitter>();
    splitter->reset (rate, baseRate, channels);
    splitter->updateParameters (x.low, x.mid, x.high, bands, steep, linearPhase);
    return splitter;
}

using BandSignals = std::array<std::vector<double>, BandSplitter::maxBands>;

/** Runs a signal through one channel and returns every band's output. */
BandSignals split (BandSplitter& splitter, const std::vector<float>& input, int channel = 0)
{
    // Every one of the maxBands bands is recorded, in use or not, so tests can also check the
    // bands above the count in use.
    BandSignals result;

    for (auto& band : result)
        band.assign (input.size(), 0.0);

    // The band array is reused across samples, so a band the splitter leaves unwritten keeps its
    // last value, zero at first.
    float bands[BandSplitter::maxBands] {};

    for (size_t n = 0; n < input.size(); ++n)
    {
        splitter.processSample (channel, input[n], bands);

        for (size_t b = 0; b < result.size(); ++b)
            result[b][n] = bands[b];
    }

    return result;
}

std::vector<double> sumOfBands (const BandSignals& bands, int numBands)
{
    // Only the first numBands bands, the ones in use, are summed; bands[0] sets the length.
    std::vector<double> sum (bands[0].size(), 0.0);

    for (int b = 0; b < numBands; ++b)
        for (size_t n = 0; n < sum.size(); ++n)
            sum[n] += bands[(size_t) b][n];

    return sum;
}

std::vector<float> impulse (int length)
{
    std::vector<float> signal ((size_t) length, 0.0f);
    signal[0] = 1.0f;
    return signal;
}

// Rounded up to a power of two, e.g. 0.5 * 44100 = 22050 gives 32768 samples.
int impulseResponseLength (float rate)
{
    // Half a second: the slowest section (20 Hz) has decayed far below float resolution by then.
    return juce::nextPowerOfTwo ((int) (0.5f * rate));
}

/** Every channel count, slope and phase mode and band count that the ways of calling the splitter must agree
    on; run gets two splitters set up alike for each. */
template <typename Run>
void forEachSplitterSetup (Run&& run)
{
    // 3 channel counts, 3 slope and phase pairs and 4 band counts make 36 runs. Each run gets two
    // fresh splitters at 96 kHz for a 48 kHz host.
    for (auto channels : { 1, 2, 3 })
        for (auto [steep, linearPhase] : { std::pair { true, false }, { false, false }, { true, true } })
            for (auto numBands : { 1, 2, 3, 4 })
            {
                SCOPED_TRACE (testing::Message() << channels << " channels, steep " << steep << ", linear phase "
                                                 << linearPhase << ", " << numBands << " bands");
                run (channels, numBands,
                     makeSplitter (96000.0f, 48000.0f, channels, defaultCrossovers(), numBands, steep, linearPhase),
                     makeSplitter (96000.0f, 48000.0f, channels, defaultCrossovers(), numBands, steep, linearPhase));
            }
}

/** Noise on every channel, with a NaN and an infinity at the given samples (shifted by the channel). */
std::vector<std::vector<float>> noiseWithNonFinite (int channels, int length, unsigned seed, int nanAt, int infinityAt)
{
    std::vector<std::vector<float>> inputs;

    for (int c = 0; c < channels; ++c)
    {
        // Each channel gets its own seed. The non-finite samples move one later per channel, so
        // nanAt + channels - 1 and infinityAt + channels - 1 must lie below length.
        inputs.push_back (whiteNoise (length, seed + (unsigned) c));
        inputs.back()[(size_t) (nanAt + c)] = std::numeric_limits<float>::quiet_NaN();
        inputs.back()[(size_t) (infinityAt + c)] = -std::numeric_limits<float>::infinity();
    }

    return inputs;
}
}

//==============================================================================
// Minimum phase: the bands sum to an allpass response of the input.
struct FlatnessCase
{
    bool steep;
    int bands;
    float rate;
    Crossovers crossovers;

    // The steep tree gives the bands above a crossover a second-order allpass designed from the crossover's
    // frequency and bandwidth, which matches the crossover's summed phase only well below the Nyquist
    // frequency. With a low or mid crossover near 10-20 kHz at host rates, the sum dips above 5 kHz:
    // about 0.3 dB with the mid crossover at 10 kHz, 2.8 dB with every crossover at 20 kHz.
    bool allpassApproximationShows() const
    {
        // Every case at 352.8 kHz or above is exempt. Steep, 3 or more bands at 48 kHz with the
        // high set (5, 10, 20 kHz) qualifies through its mid crossover.
        return steep && bands >= 3 && rate < 200000.0f && std::max (crossovers.low, crossovers.mid) >= 10000.0f;
    }
};

class BandSumFlatness : public ::testing::TestWithParam<FlatnessCase> {};

TEST_P (BandSumFlatness, MagnitudeOfTheBandSumIsFlatFrom20HzTo20kHz)
{
    const auto& c = GetParam();
    // Rates above 200 kHz run as 8x oversampling: 352.8 kHz for 44.1 kHz, 384 kHz for 48 kHz and
    // 768 kHz for 96 kHz. Only one channel and minimum phase are tested here.
    const auto splitter = makeSplitter (c.rate, c.rate > 200000.0f ? c.rate / 8.0f : c.rate, 1, c.crossovers,
                                        c.bands, c.steep, false);

    const auto sum = sumOfBands (split (*splitter, impulse (impulseResponseLength (c.rate))), c.bands);
    int fftSize = 0;
    // magnitudeSpectrumDb reports the FFT size it used, from which each bin's frequency follows as
    // k * rate / fftSize.
    const auto db = magnitudeSpectrumDb (sum, fftSize);

    // Where the allpass approximation shows, the 0.05 dB limit covers only 20 Hz to 5 kHz. The
    // rest, up to 20 kHz, gets the looser 3 dB.
    const auto flatUpTo = c.allpassApproximationShows() ? 5000.0 : 20000.0;
    double worstFlat = 0.0, worstAbove = 0.0;

    for (size_t k = 0; k < db.size(); ++k)
    {
        const auto f = (double) k * c.rate / fftSize;

        if (f >= 20.0 && f <= flatUpTo)
            worstFlat = std::max (worstFlat, std::abs (db[k]));
        else if (f > flatUpTo && f <= 20000.0)
            worstAbove = std::max (worstAbove, std::abs (db[k]));
    }

    EXPECT_LT (worstFlat, 0.05) << "within 20 Hz to " << flatUpTo << " Hz";

    if (c.allpassApproximationShows())
    {
        EXPECT_LT (worstAbove, 3.0) << "above 5 kHz";
    }
}

// 2 slopes, 3 band counts, 6 rates and 5 crossover sets make 180 cases.
static std::vector<FlatnessCase> flatnessCases()
{
    std::vector<FlatnessCase> cases;

    for (auto steep : { true, false })
        for (auto bands : { 2, 3, 4 })
            for (auto rate : { 44100.0f, 48000.0f, 96000.0f, 352800.0f, 384000.0f, 768000.0f })
                for (const auto& x : { defaultCrossovers(), lowestCrossovers, spreadCrossovers, highCrossovers, topCrossovers })
                    cases.push_back ({ steep, bands, rate, x });

    return cases;
}

// Names such as steep_3bands_48000Hz_default identify each case in the test output.
INSTANTIATE_TEST_SUITE_P (Table, BandSumFlatness, ::testing::ValuesIn (flatnessCases()),
                          [] (const ::testing::TestParamInfo<FlatnessCase>& testInfo)
                          {
                              const auto& c = testInfo.param;
                              return std::string (c.steep ? "steep" : "soft") + "_" + std::to_string (c.bands) + "bands_"
                                   + std::to_string ((int) c.rate) + "Hz_" + c.crossovers.name;
                          });

//==============================================================================
// Two bands at 1 kHz: the bilinear Linkwitz-Riley responses, 4th order (steep) or 2nd order (soft).
struct SlopeCase
{
    bool steep;
    float rate;
    double frequency;
    double lowBandDb;    // nominal analogue values, to half a dB (the bilinear transform bends them near Nyquist)
    double highBandDb;
};

class CrossoverSlopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P (CrossoverSlopes, BandsFollowTheLinkwitzRileyResponse)
{
    const auto& c = GetParam();
    const Crossovers x { "1k", 1000.0f, 1000.0f, 1000.0f };
    const auto splitter = makeSplitter (c.rate, c.rate, 1, x, 2, c.steep, false);
    const auto bands = split (*splitter, impulse (impulseResponseLength (c.rate)));

    // The bilinear transform maps the analogue response onto the warped frequency axis exactly.
    const auto warp = [&] (double f) { return std::tan (juce::MathConstants<double>::pi * f / c.rate); };
    // For steep at 48 kHz and 2 kHz, ratio is tan(0.1309) / tan(0.0654), about 2.009. The low band
    // is then 1 / (1 + 2.009^4), about -24.75 dB, within half a dB of the analogue -24.6.
    const auto ratio = warp (c.frequency) / warp (1000.0);
    const auto order = c.steep ? 4.0 : 2.0;
    // At the crossover itself ratio is 1, so both bands are 1/2, -6.02 dB, for either order.
    const auto expectedLow = gainToDb (1.0 / (1.0 + std::pow (ratio, order)));
    const auto expectedHigh = gainToDb (std::pow (ratio, order) / (1.0 + std::pow (ratio, order)));

    const auto low = magnitudeAtDb (bands[0], c.frequency, c.rate);
    const auto high = magnitudeAtDb (bands[1], c.frequency, c.rate);

    EXPECT_NEAR (low, expectedLow, 0.01);
    EXPECT_NEAR (high, expectedHigh, 0.01);
    EXPECT_NEAR (low, c.lowBandDb, 0.5);
    EXPECT_NEAR (high, c.highBandDb, 0.5);
}

INSTANTIATE_TEST_SUITE_P (Table, CrossoverSlopes, ::testing::Values (
    SlopeCase { true, 48000.0f, 250.0, -0.03, -48.2 },
    SlopeCase { true, 48000.0f, 500.0, -0.53, -24.6 },
    SlopeCase { true, 48000.0f, 1000.0, -6.02, -6.02 },
    SlopeCase { true, 48000.0f, 2000.0, -24.6, -0.53 },
    SlopeCase { true, 192000.0f, 4000.0, -48.2, -0.03 },
    SlopeCase { true, 192000.0f, 8000.0, -72.2, -0.0 },
    SlopeCase { false, 48000.0f, 250.0, -0.53, -24.6 },
    SlopeCase { false, 48000.0f, 500.0, -1.94, -13.98 },
    SlopeCase { false, 48000.0f, 1000.0, -6.02, -6.02 },
    SlopeCase { false, 48000.0f, 2000.0, -13.98, -1.94 },
    SlopeCase { false, 192000.0f, 4000.0, -24.6, -0.53 },
    SlopeCase { false, 192000.0f, 8000.0, -36.3, -0.13 }));

//==============================================================================
TEST (BandSplitter, OneBandIsTheUndelayedInputInBothModes)
{
    for (auto linearPhase : { false, true })
    {
        // With one band the crossovers and linear phase play no part: band 0 must equal channel
        // 1's input exactly, with no added latency.
        const auto splitter = makeSplitter (48000.0f, 48000.0f, 2, defaultCrossovers(), 1, true, linearPhase);
        const auto input = whiteNoise (10000, 1);
        const auto bands = split (*splitter, input, 1);

        for (size_t n = 0; n < input.size(); ++n)
            ASSERT_EQ (bands[0][n], (double) input[n]) << "linear phase " << linearPhase << ", sample " << n;
    }
}

TEST (BandSplitter, ChannelsAreIndependent)
{
    for (auto linearPhase : { false, true })
    {
        // The right signal goes to channel 1 of the stereo splitter and channel 0 of the mono one.
        // Any leak of the left signal into channel 1 would make their bands differ.
        const auto stereo = makeSplitter (44100.0f, 44100.0f, 2, defaultCrossovers(), 4, true, linearPhase);
        const auto mono = makeSplitter (44100.0f, 44100.0f, 1, defaultCrossovers(), 4, true, linearPhase);
        const auto left = whiteNoise (8192, 2), right = whiteNoise (8192, 3);

        float bandsLeft[4] {}, bandsRight[4] {}, bandsMono[4] {};

        for (size_t n = 0; n < left.size(); ++n)
        {
            stereo->processSample (0, left[n], bandsLeft);
            stereo->processSample (1, right[n], bandsRight);
            mono->processSample (0, right[n], bandsMono);

            for (int b = 0; b < 4; ++b)
                ASSERT_NEAR (bandsRight[b], bandsMono[b], 1.0e-5f) << "linear phase " << linearPhase << ", band " << b << ", sample " << n;
        }
    }
}

TEST (BandSplitter, ProcessFrameGivesTheBandsOfProcessSample)
{
    // processFrame takes one sample and one band array per channel and must match processSample
    // exactly, non-finite input included. Since == fails on NaN, no band may come out as NaN.
    forEachSplitterSetup ([] (int channels, int numBands, auto framed, auto single)
    {
        const auto inputs = noiseWithNonFinite (channels, 5000, 20, 1000, 2000);
        std::vector<std::array<float, 4>> frameBands ((size_t) channels), sampleBands ((size_t) channels);
        std::vector<float*> bandPointers;

        for (auto& b : frameBands)
            bandPointers.push_back (b.data());

        std::vector<float> frame ((size_t) channels);

        for (size_t n = 0; n < inputs[0].size(); ++n)
        {
            for (int c = 0; c < channels; ++c)
            {
                frame[(size_t) c] = inputs[(size_t) c][n];
                single->processSample (c, frame[(size_t) c], sampleBands[(size_t) c].data());
            }

            framed->processFrame (frame.data(), bandPointers.data());

            for (int c = 0; c < channels; ++c)
                for (int b = 0; b < numBands; ++b)
                    ASSERT_EQ (frameBands[(size_t) c][(size_t) b], sampleBands[(size_t) c][(size_t) b])
                        << "channel " << c << ", band " << b << ", sample " << n;
        }
    });
}

TEST (BandSplitter, ProcessBlockGivesTheBandsOfProcessFrameWhateverTheBlockLengths)
{
    // Block lengths around the internal stretch of 64 samples, and a long one.
    const std::vector<int> lengths { 1, 63, 64, 65, 127, 3, 1000, 200 };
    // The lengths add up to 1523 samples, so the NaN at 70 + c and the minus infinity at 300 + c
    // both land inside.
    const auto total = std::accumulate (lengths.begin(), lengths.end(), 0);

    forEachSplitterSetup ([&] (int channels, int numBands, auto blocked, auto framed)
    {
        const auto inputs = noiseWithNonFinite (channels, total, 40, 70, 300);

        // Poisoned, so that an entry the splitter should write but does not shows.
        std::vector<float> frames ((size_t) (total * channels * 4), -99.0f);
        std::vector<const float*> pointers ((size_t) channels);
        int start = 0;

        for (auto length : lengths)
        {
            for (int c = 0; c < channels; ++c)
                pointers[(size_t) c] = inputs[(size_t) c].data() + start;

            // processBlock writes frames interleaved by sample, then channel, then four bands.
            // Sample n, channel c, band b sits at (n * channels + c) * 4 + b, so each block starts
            // at start * channels * 4.
            blocked->processBlock (pointers.data(), channels, length, frames.data() + (size_t) (start * channels * 4));
            start += length;
        }

        std::vector<std::array<float, 4>> frameBands ((size_t) channels);
        std::vector<float*> bandPointers;
        std::vector<float> frame ((size_t) channels);

        for (auto& b : frameBands)
            bandPointers.push_back (b.data());

        for (int n = 0; n < total; ++n)
        {
            for (int c = 0; c < channels; ++c)
            {
                frame[(size_t) c] = inputs[(size_t) c][(size_t) n];
                // The band arrays are poisoned as well, so processFrame must also write all four
                // bands each frame.
                frameBands[(size_t) c].fill (-99.0f);
            }

            framed->processFrame (frame.data(), bandPointers.data());

            for (int c = 0; c < channels; ++c)
            {
                for (int b = 0; b < 4; ++b)
                {
                    const auto expected = frameBands[(size_t) c][(size_t) b];
                    ASSERT_EQ (frames[(size_t) ((n * channels + c) * 4 + b)], expected)
                        << "channel " << c << ", band " << b << ", sample " << n;

                    // Bands above numBands must come out as exact zeros from both calls.
                    if (b >= numBands)
                    {
                        ASSERT_EQ (expected, 0.0f);
                    }
                }
            }
        }
    });
}

TEST (BandSplitter, FrequenciesAreLimitedTo20HzAndJustBelowNyquist)
{
    BandSplitter splitter;
    splitter.reset (32000.0f, 32000.0f, 1);
    // 5 Hz is raised to 20 Hz and NaN also gives 20 Hz. 20 kHz is lowered to 32000 / 2.01, about
    // 15920.4 Hz.
    splitter.updateParameters (5.0f, std::numeric_limits<float>::quiet_NaN(), 20000.0f, 4, true, false);

    EXPECT_DOUBLE_EQ (splitter.getDesignedCutoff (0), 20.0);
    EXPECT_DOUBLE_EQ (splitter.getDesignedCutoff (1), 20.0);
    EXPECT_NEAR (splitter.getDesignedCutoff (2), 15920.4, 0.05);

    splitter.reset (64000.0f, 32000.0f, 1);
    // The upper limit follows the processing rate, not the host rate. At 64 kHz the infinite mid
    // crossover becomes 64000 / 2.01, about 31840.8 Hz, while 20 kHz lies below it and is kept.
    splitter.updateParameters (5.0f, std::numeric_limits<float>::infinity(), 20000.0f, 4, true, false);
    EXPECT_DOUBLE_EQ (splitter.getDesignedCutoff (1), 64000.0 / 2.01);
    EXPECT_DOUBLE_EQ (splitter.getDesignedCutoff (2), 20000.0);

    // Whatever comes in, the bands stay finite.
    float bands[4] {};

    for (int n = 0; n < 1000; ++n)
    {
        // An impulse, then zeros, through crossovers sitting at both limits.
        splitter.processSample (0, n == 0 ? 1.0f : 0.0f, bands);

        for (auto b : bands)
            ASSERT_TRUE (std::isfinite (b));
    }
}

TEST (BandSplitter, SilenceAfterSoundDecaysToExactZero)
{
    // Tiny filter outputs are flushed, so silence ends in zeros rather than in ever smaller numbers.
    for (auto steep : { true, false })
    {
        const auto splitter = makeSplitter (44100.0f, 44100.0f, 1, lowestCrossovers, 4, steep, false);
        auto input = whiteNoise (4096, 4);
        // 4096 samples of noise padded with zeros to three seconds. The last sample of every band,
        // in use or not, must be exactly 0.
        input.resize (44100 * 3, 0.0f);

        const auto bands = split (*splitter, input);

        for (const auto& band : bands)
            EXPECT_EQ (band.back(), 0.0) << (steep ? "steep" : "soft");
    }
}

//==============================================================================
// At 8x oversampling a crossover near 20 Hz puts the poles within float rounding of the unit circle.
struct LowCrossoverCase
{
    float hostRate;
    float crossover;
    bool steep;
};

class LowCrossoverAtHighRate : public ::testing::TestWithParam<LowCrossoverCase> {};

TEST_P (LowCrossoverAtHighRate, StaysFiniteAndPassesDcInTheLowBand)
{
    const auto& c = GetParam();
    // At 8x the crossover is a tiny fraction of the processing rate, e.g. 20 Hz against 1536000 Hz
    // for a 192 kHz host.
    const auto rate = c.hostRate * 8.0f;
    const auto x = defaultCrossovers();
    const Crossovers crossovers { "low", c.crossover, x.mid, x.high };
    const auto splitter = makeSplitter (rate, c.hostRate, 1, crossovers, 4, c.steep, false);

    float bands[4] {};
    // 0.3 seconds of DC at 0.5: the low band must settle at 0.5 and band 1, above the low
    // crossover, at 0.
    const auto length = (int) (0.3f * rate);

    for (int n = 0; n < length; ++n)
    {
        splitter->processSample (0, 0.5f, bands);

        for (auto b : bands)
            ASSERT_TRUE (std::isfinite (b)) << "sample " << n;
    }

    EXPECT_NEAR (bands[0], 0.5f, 1.0e-4f);
    EXPECT_NEAR (bands[1], 0.0f, 1.0e-4f);
}

static std::vector<LowCrossoverCase> lowCrossoverCases()
{
    std::vector<LowCrossoverCase> cases;

    // 4 host rates, 3 low crossovers and 2 slopes make 24 cases.
    for (auto hostRate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
        for (auto crossover : { 20.0f, 40.0f, 80.0f })
            for (auto steep : { true, false })
                cases.push_back ({ hostRate, crossover, steep });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (Table, LowCrossoverAtHighRate, ::testing::ValuesIn (lowCrossoverCases()),
                          [] (const ::testing::TestParamInfo<LowCrossoverCase>& testInfo)
                          {
                              return std::to_string ((int) testInfo.param.hostRate) + "Hzx8_" + std::to_string ((int) testInfo.param.crossover)
                                   + "Hz_" + (testInfo.param.steep ? "steep" : "soft");
                          });

TEST (BandSplitter, NonFiniteInputIsForgottenInBothModes)
{
    for (auto linearPhase : { false, true })
    {
        const auto rate = 44100.0f * 8.0f;
        // 8x over 44.1 kHz. hit gets a NaN and two infinities at samples 10000 to 10002, fresh
        // gets none, and both then take the same noise.
        const auto hit = makeSplitter (rate, 44100.0f, 1, defaultCrossovers(), 4, true, linearPhase);
        const auto fresh = makeSplitter (rate, 44100.0f, 1, defaultCrossovers(), 4, true, linearPhase);

        auto before = whiteNoise (20000, 5);
        before[10000] = std::numeric_limits<float>::quiet_NaN();
        before[10001] = std::numeric_limits<float>::infinity();
        before[10002] = -std::numeric_limits<float>::infinity();
        split (*hit, before);

        // Long enough for the last linear-phase block holding old input to pass out of the convolvers.
        const auto after = whiteNoise (4 * hit->getFirLength() + 44100, 6);
        const auto hitBands = split (*hit, after);
        const auto freshBands = split (*fresh, after);

        for (int b = 0; b < 4; ++b)
        {
            for (auto v : hitBands[(size_t) b])
                ASSERT_TRUE (std::isfinite (v));

            // Every sample after the bad input must be finite, but only the last is compared with
            // the fresh splitter.
            EXPECT_NEAR (hitBands[(size_t) b].back(), freshBands[(size_t) b].back(), 1.0e-5)
                << "linear phase " << linearPhase << ", band " << b;
        }
    }
}

//==============================================================================
struct LinearPhaseCase
{
    float hostRate;
    int factor;
    int firLength;        // processing-rate samples
    int latency;          // host-rate samples
};

class LinearPhaseSizes : public ::testing::TestWithParam<LinearPhaseCase> {};

TEST_P (LinearPhaseSizes, DelayAtTheProcessingRateIsTheLatencyAtTheHostRate)
{
    const auto& c = GetParam();
    BandSplitter splitter;
    // Only reset is needed for these sizes. The table gives a delay of 3/2 of the FIR length at
    // the processing rate and a latency of that delay over the factor, e.g. at 48 kHz x8: 16384 *
    // 3 / 2 = 24576 = 3072 * 8.
    splitter.reset (c.hostRate * (float) c.factor, c.hostRate, 1);

    EXPECT_EQ (splitter.getFirLength(), c.firLength);
    EXPECT_EQ (splitter.getLinearPhaseLatency(), c.latency);
    EXPECT_EQ (splitter.getLinearPhaseDelay(), c.latency * c.factor);
}

INSTANTIATE_TEST_SUITE_P (Table, LinearPhaseSizes, ::testing::Values (
    LinearPhaseCase { 44100.0f, 1, 1024, 1536 },
    LinearPhaseCase { 48000.0f, 1, 2048, 3072 },
    LinearPhaseCase { 88200.0f, 1, 2048, 3072 },
    LinearPhaseCase { 96000.0f, 1, 4096, 6144 },
    LinearPhaseCase { 176400.0f, 1, 4096, 6144 },
    LinearPhaseCase { 192000.0f, 1, 8192, 12288 },
    LinearPhaseCase { 44100.0f, 2, 2048, 1536 },
    LinearPhaseCase { 48000.0f, 8, 16384, 3072 },
    LinearPhaseCase { 24000.0f, 8, 8192, 1536 },
    LinearPhaseCase { 22050.0f, 2, 2048, 1536 },
    LinearPhaseCase { 16000.0f, 4, 4096, 1536 },
    LinearPhaseCase { 11025.0f, 8, 8192, 1536 }));

//==============================================================================
struct LinearPhaseSumCase
{
    float hostRate;
    int factor;
    int bands;
    bool steep;
};

class LinearPhaseSum : public ::testing::TestWithParam<LinearPhaseSumCase> {};

TEST_P (LinearPhaseSum, BandsSumToTheInputDelayedByOneAndAHalfFirLengths)
{
    const auto& c = GetParam();
    const auto rate = c.hostRate * (float) c.factor;
    const auto splitter = makeSplitter (rate, c.hostRate, 1, defaultCrossovers(), c.bands, c.steep, true);
    const auto delay = splitter->getLinearPhaseDelay();
    // For example 1024 taps at 44.1 kHz give a delay of 1536 samples.
    ASSERT_EQ (delay, splitter->getFirLength() * 3 / 2);

    // The crossovers move every 512 samples: new FIRs change the bands, never their sum.
    const auto input = whiteNoise (6 * delay, 7);
    std::vector<double> sum (input.size());
    float bands[4] {};

    for (size_t n = 0; n < input.size(); ++n)
    {
        if (n % 512 == 0)
        {
            const auto t = (float) (n / 512);
            // t counts 512-sample steps: per step the low crossover rises 1 Hz, the mid 3 Hz, and
            // the high falls 1 Hz.
            splitter->updateParameters (100.0f + t, 700.0f + 3.0f * t, 4000.0f - t, c.bands, c.steep, true);
        }

        splitter->processSample (0, input[n], bands);
        sum[n] = 0.0;

        for (int b = 0; b < c.bands; ++b)
            sum[n] += bands[b];
    }

    for (size_t n = 0; n < input.size(); ++n)
    {
        // Before delay samples have passed, no input has come through, so the sum must be 0.
        const auto expected = n >= (size_t) delay ? input[n - (size_t) delay] : 0.0f;
        ASSERT_NEAR (sum[n], expected, 2.0e-6) << "sample " << n;
    }
}

static std::vector<LinearPhaseSumCase> linearPhaseSumCases()
{
    std::vector<LinearPhaseSumCase> cases;

    // 4 host rate and factor pairs, 3 band counts and 2 slopes make 24 cases.
    for (auto [rate, factor] : { std::pair { 44100.0f, 1 }, { 48000.0f, 1 }, { 22050.0f, 2 }, { 44100.0f, 8 } })
        for (auto bands : { 2, 3, 4 })
            for (auto steep : { true, false })
                cases.push_back ({ rate, factor, bands, steep });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (Table, LinearPhaseSum, ::testing::ValuesIn (linearPhaseSumCases()),
                          [] (const ::testing::TestParamInfo<LinearPhaseSumCase>& testInfo)
                          {
                              const auto& c = testInfo.param;
                              return std::to_string ((int) c.hostRate) + "Hzx" + std::to_string (c.factor) + "_"
                                   + std::to_string (c.bands) + "bands_" + (c.steep ? "steep" : "soft");
                          });

TEST (BandSplitterLinearPhase, BandsHaveTheMagnitudesOfTheMinimumPhaseBands)
{
    // The FIR of band 0 is the low lowpass alone, which the minimum-phase tree has as band 0 with two bands.
    // Band 2 is the mid highpass followed by the high lowpass with four bands, the mid highpass alone with
    // three; band 3 is the high highpass. The other bands of the tree pass only allpasses besides.
    for (auto bandsInUse : { 2, 3, 4 })
    {
        for (auto steep : { true, false })
        {
            const auto rate = 48000.0f;
            const auto iir = makeSplitter (rate, rate, 1, defaultCrossovers(), bandsInUse, steep, false);
            const auto fir = makeSplitter (rate, rate, 1, defaultCrossovers(), bandsInUse, steep, true);

            // Four FIR lengths leave room for the linear-phase impulse past its delay. Only
            // magnitudes are compared, since the delay changes just the phase.
            const auto length = 4 * fir->getFirLength();
            const auto iirBands = split (*iir, impulse (length));
            const auto firBands = split (*fir, impulse (length));

            for (int b : { 0, 2, 3 })
            {
                // Band 0 is compared only with two bands, and any band only when it is in use.
                if ((b == 0 && bandsInUse != 2) || b >= bandsInUse)
                    continue;

                int fftSize = 0;
                const auto iirDb = magnitudeSpectrumDb (iirBands[(size_t) b], fftSize);
                const auto firDb = magnitudeSpectrumDb (firBands[(size_t) b], fftSize);
                double worst = 0.0;

                for (size_t k = 0; k < iirDb.size(); ++k)
                {
                    const auto f = (double) k * rate / fftSize;

                    // Bins where the minimum-phase band lies below -40 dB are skipped. Everywhere
                    // else between 20 Hz and 20 kHz the two bands must agree to within 0.1 dB.
                    if (f >= 20.0 && f <= 20000.0 && iirDb[k] > -40.0)
                        worst = std::max (worst, std::abs (iirDb[k] - firDb[k]));
                }

                EXPECT_LT (worst, 0.1) << bandsInUse << " bands, " << (steep ? "steep" : "soft") << ", band " << b;
            }
        }
    }
}

//==============================================================================
TEST (BandSplitterLinearPhase, ConvolversAndDelayLinesComingIntoUseDoNotReplayOldAudio)
{
    // Four linear-phase bands with sound, then a stretch in which some convolvers or delay lines are not fed,
    // then four linear-phase bands with silence: what was not fed in between must come out silent.
    struct Case
    {
        const char* what;
        int bandsBetween;
        bool linearPhaseBetween;
        std::vector<int> silentBands;   // bands 0 and 1 legitimately carry the delayed sound of the stretch
    };

    // With minimum phase between, all four linear-phase bands went unfed. With two bands, bands 2
    // and 3 did. With one band, bands 0, 2 and 3 must come out silent.
    const Case cases[] { { "linear phase switched off and on", 4, false, { 0, 1, 2, 3 } },
                         { "two bands and back to four", 2, true, { 2, 3 } },
                         { "one band and back to four", 1, true, { 0, 2, 3 } } };
    const auto x = defaultCrossovers();

    for (const auto& c : cases)
    {
        const auto splitter = makeSplitter (44100.0f, 44100.0f, 1, x, 4, true, true);
        // Each stretch is three FIR lengths long, e.g. 3 * 1024 samples at 44.1 kHz.
        const auto length = 3 * splitter->getFirLength();

        split (*splitter, whiteNoise (length, 8));
        splitter->updateParameters (x.low, x.mid, x.high, c.bandsBetween, true, c.linearPhaseBetween);
        split (*splitter, whiteNoise (length, 9));
        splitter->updateParameters (x.low, x.mid, x.high, 4, true, true);

        const auto bands = split (*splitter, std::vector<float> ((size_t) length, 0.0f));

        for (auto b : c.silentBands)
            for (auto v : bands[(size_t) b])
                ASSERT_EQ (v, 0.0) << c.what << ", band " << b;
    }
}

//==============================================================================
TEST (BandSplitter, AudioThreadCallsDoNotAllocate)
{
    // Skipped in builds where ScopedAllocationCounter reports it cannot count.
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted in this build";

    const auto rate = 48000.0f * 8.0f;
    BandSplitter splitter;
    splitter.reset (rate, 48000.0f, 2);

    const auto input = whiteNoise (4096, 12);
    float bands[4] {};
    std::vector<float> frames (input.size() * 2 * 4);

    // Counting starts after reset, so only updateParameters, processSample and processBlock are
    // held to zero allocations.
    const ScopedAllocationCounter counter;

    for (int block = 0; block < 12; ++block)
    {
        // Over the 12 blocks: minimum phase in blocks 0 to 5 and linear phase from 6, two bands in
        // block 8, the soft slope in blocks 0, 3, 6 and 9, and crossovers that move every block.
        const auto linearPhase = block >= 6;
        const auto numBands = block == 8 ? 2 : 4;
        const auto low = 80.0f + 10.0f * (float) block;

        splitter.updateParameters (low, 700.0f + (float) block, 5000.0f - (float) block, numBands,
                                   block % 3 != 0, linearPhase);

        for (auto x : input)
            for (int channel = 0; channel < 2; ++channel)
                splitter.processSample (channel, x, bands);

        const float* channels[2] { input.data(), input.data() };
        // Both channels read the same input; frames holds samples * 2 channels * 4 bands.
        splitter.processBlock (channels, 2, (int) input.size(), frames.data());
    }

    EXPECT_EQ (counter.getCount(), 0);
}
