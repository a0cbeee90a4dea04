/*
 * Tests a convolver that is fed one sample per process() call and returns the convolution delayed
 * by half its size. The table-driven tests check, for several sizes and block phases, two things:
 * an impulse reappears after exactly size / 2 calls, and noise matches a direct convolution with
 * that delay. Later tests check that the size only shifts the output and that an empty response is
 * silent. They also cover when new taps take effect, sharing one transformed response, non-finite
 * input, taps past half the size and clear(). The last two tests cover the power-of-two ring
 * buffer's sizing, reads and wrap-around.
 */
#include <JuceHeader.h>

#include "DspTestHelpers.h"

#include <gtest/gtest.h>

using DspTestHelpers::whiteNoise;

namespace
{
/** y[t] = sum over n of taps[n] * x[t - delay - n]. */
std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& taps, int delay)
{
    // The output has the same length as x and starts at 0. Output t only gets terms with t >=
    // delay + n, so the first delay outputs stay 0.
    std::vector<double> y (x.size(), 0.0);

    for (size_t t = 0; t < x.size(); ++t)
        for (size_t n = 0; n < taps.size(); ++n)
            if (t >= (size_t) delay + n)
                y[t] += (double) taps[n] * x[t - (size_t) delay - n];

    return y;
}

// There is one process() call per input sample, so output[t] is what the convolver returned at
// call t. State from any earlier calls on the same convolver carries over.
std::vector<float> run (QV::Convolver& convolver, const std::vector<float>& input)
{
    std::vector<float> output;

    for (auto x : input)
        output.push_back (convolver.process (x));

    return output;
}
}

//==============================================================================
struct ConvolverCase
{
    int size;
    int blockPhase;
};

class ConvolverTable : public ::testing::TestWithParam<ConvolverCase> {};

TEST_P (ConvolverTable, ImpulseComesOutAfterExactlyHalfTheSize)
{
    // size / 2 taps is the most the convolver uses; TapsBeyondHalfTheSizeAreIgnored shows that
    // later taps are dropped.
    const auto [size, phase] = GetParam();
    const auto taps = whiteNoise (size / 2, 1);

    QV::Convolver convolver (size, phase);
    convolver.loadImpulseResponse (taps);

    // The input is twice the size long. For size 64, calls 0-31 must be silent, calls 32-63 give
    // taps[0] to taps[31], and calls 64-127 must be silent again.
    std::vector<float> input ((size_t) (2 * size), 0.0f);
    input[0] = 1.0f;
    const auto output = run (convolver, input);

    for (int t = 0; t < 2 * size; ++t)
    {
        // n is the tap that the impulse at call 0 should be reading at call t. Outside 0 to
        // taps.size() - 1, the output must be 0.
        const auto n = t - size / 2;
        const auto expected = n >= 0 && n < (int) taps.size() ? taps[(size_t) n] : 0.0f;
        ASSERT_NEAR (output[(size_t) t], expected, 1.0e-5f) << "call " << t;
    }
}

TEST_P (ConvolverTable, MatchesDirectConvolutionWhateverTheBlockPhase)
{
    const auto [size, phase] = GetParam();
    const auto taps = whiteNoise (size / 2, 2);
    // Several sizes long plus three, so the input length is not a multiple of the size.
    const auto input = whiteNoise (5 * size + 3, 3);

    QV::Convolver convolver (size, phase);
    convolver.loadImpulseResponse (taps);
    const auto output = run (convolver, input);
    const auto expected = directConvolution (input, taps, size / 2);

    for (size_t t = 0; t < input.size(); ++t)
        ASSERT_NEAR (output[t], expected[t], 1.0e-4 * std::sqrt ((double) size)) << "call " << t;
}

// Sizes run from 2 to 2048. Each has phase 0 and one to three other phases, none above size - 1.
INSTANTIATE_TEST_SUITE_P (Table, ConvolverTable, ::testing::Values (
    ConvolverCase { 2, 0 }, ConvolverCase { 2, 1 }, ConvolverCase { 4, 0 }, ConvolverCase { 4, 3 },
    ConvolverCase { 64, 0 }, ConvolverCase { 64, 1 }, ConvolverCase { 64, 17 }, ConvolverCase { 64, 31 },
    ConvolverCase { 2048, 0 }, ConvolverCase { 2048, 341 }, ConvolverCase { 2048, 1023 }));

//==============================================================================
TEST (Convolver, SizeOnlyChangesTheDelay)
{
    // 32 taps fit within half of the smallest size tried, so every size applies all of them.
    const auto taps = whiteNoise (32, 4);
    const auto input = whiteNoise (3000, 5);
    std::vector<std::vector<float>> outputs;

    // Each size runs with phase size / 3, giving 21, 42 and 341.
    for (auto size : { 64, 128, 1024 })
    {
        QV::Convolver convolver (size, size / 3);
        convolver.loadImpulseResponse (taps);
        auto output = run (convolver, input);
        // Erasing the first size / 2 outputs removes each size's own delay, so sample t lines up
        // across the three sizes.
        output.erase (output.begin(), output.begin() + size / 2);
        // 3000 - 512 = 2488 is exactly what is left for size 1024 after its 512-sample delay, so
        // all three outputs end up the same length.
        output.resize (input.size() - 512);
        outputs.push_back (output);
    }

    // Every size is compared with the size-64 output.
    for (size_t i = 1; i < outputs.size(); ++i)
        for (size_t t = 0; t < outputs[0].size(); ++t)
            ASSERT_NEAR (outputs[i][t], outputs[0][t], 1.0e-5f) << "size index " << i << ", sample " << t;
}

TEST (Convolver, NothingLoadedGivesSilence)
{
    // Nothing is loaded, so every output must be exactly 0, not just small.
    QV::Convolver convolver (256);

    for (auto x : whiteNoise (2000, 6))
        ASSERT_EQ (convolver.process (x), 0.0f);
}

TEST (Convolver, NewTapsTakeEffectAtTheNextBlock)
{
    // Size 64: blocks of 32 calls, the block of calls 0-31 is convolved at call 32.
    const std::vector<float> first { 1.0f, 0.5f };
    const std::vector<float> second { -2.0f };

    // Loading at call 31 comes just before the block of calls 0-31 is convolved at call 32;
    // loading at 33 comes just after it.
    for (auto loadAt : { 31, 33 })
    {
        QV::Convolver convolver (64);
        convolver.loadImpulseResponse (first);

        std::vector<float> output;

        for (int t = 0; t < 160; ++t)
        {
            if (t == loadAt)
                convolver.loadImpulseResponse (second);

            // Impulses at calls 0 and 40, one in each of the first two blocks.
            output.push_back (convolver.process (t == 0 || t == 40 ? 1.0f : 0.0f));
        }

        if (loadAt == 31)
        {
            // The impulse at call 0 meets the single tap -2: it gives -2 at call 32 and nothing at
            // 33.
            EXPECT_NEAR (output[32], -2.0f, 1.0e-6f);
            EXPECT_NEAR (output[33], 0.0f, 1.0e-6f);
        }
        else
        {
            // The first impulse's block was convolved before the load: it keeps the old taps.
            EXPECT_NEAR (output[32], 1.0f, 1.0e-6f);
            EXPECT_NEAR (output[33], 0.5f, 1.0e-6f);
        }

        // In both runs the impulse at call 40 lies in the block of calls 32-63, which is convolved
        // after either load. So it comes out 32 calls later through the new taps.
        EXPECT_NEAR (output[72], -2.0f, 1.0e-6f);
        EXPECT_NEAR (output[73], 0.0f, 1.0e-6f);
    }
}

// Two convolvers with phases 0 and 300 share one size-1024 response. Both must match a phase-100
// convolver that loaded the same taps itself.
TEST (Convolver, ConvolversShareOneTransformedResponse)
{
    const auto taps = whiteNoise (512, 7);
    const auto input = whiteNoise (5000, 8);

    QV::ConvolverResponse response (1024);
    response.loadImpulseResponse (taps);

    QV::Convolver own (1024, 100);
    own.loadImpulseResponse (taps);
    QV::Convolver sharedA (response, 0);
    QV::Convolver sharedB (response, 300);

    // All three get the same sample in the same call, so their outputs are compared call by call.
    for (auto x : input)
    {
        const auto expected = own.process (x);
        ASSERT_NEAR (sharedA.process (x), expected, 1.0e-5f);
        ASSERT_NEAR (sharedB.process (x), expected, 1.0e-5f);
    }
}

TEST (Convolver, NonFiniteInputCountsAsZero)
{
    const auto taps = whiteNoise (64, 9);
    auto input = whiteNoise (1000, 10);
    auto cleaned = input;

    // NaN goes in at calls 100 and 500 and infinity at 101; the reference gets 0 at those calls.
    for (auto i : { 100, 101, 500 })
    {
        input[(size_t) i] = i == 101 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
        cleaned[(size_t) i] = 0.0f;
    }

    QV::Convolver convolver (128, 5), reference (128, 5);
    convolver.loadImpulseResponse (taps);
    reference.loadImpulseResponse (taps);

    for (size_t t = 0; t < input.size(); ++t)
        ASSERT_EQ (convolver.process (input[t]), reference.process (cleaned[t])) << "call " << t;
}

TEST (Convolver, TapsBeyondHalfTheSizeAreIgnored)
{
    // Size 8 uses only 4 taps, so the taps 5 and 6 fall away.
    QV::Convolver convolver (8);
    convolver.loadImpulseResponse ({ 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f });

    std::vector<float> input (16, 0.0f);
    input[0] = 1.0f;
    const auto output = run (convolver, input);

    for (int t = 0; t < 16; ++t)
        EXPECT_NEAR (output[(size_t) t], t >= 4 && t < 8 ? (float) (t - 3) : 0.0f, 1.0e-5f) << "call " << t;
}

TEST (Convolver, ClearForgetsPendingOutputAndKeepsTheDelay)
{
    QV::Convolver convolver (64, 10);
    convolver.loadImpulseResponse (std::vector<float> { 1.0f, 0.25f });

    for (int t = 0; t < 40; ++t)
        convolver.process (t == 8 || t == 20 ? 1.0f : 0.0f);   // one already convolved, one still in the block

    // The impulse at call 8 was already convolved and the one at call 20 is still in its block;
    // this clear() drops both.
    convolver.clear();
    std::vector<float> output;

    for (int t = 0; t < 200; ++t)
        output.push_back (convolver.process (t == 50 ? 1.0f : 0.0f));

    for (int t = 0; t < 200; ++t)
    {
        // After the clear, the impulse at call 50 comes out at 82 = 50 + 32, the same size / 2
        // delay as before. Nothing from calls 8 or 20 appears.
        const auto expected = t == 82 ? 1.0f : (t == 83 ? 0.25f : 0.0f);
        ASSERT_NEAR (output[(size_t) t], expected, 1.0e-6f) << "call " << t;
    }
}

//==============================================================================
TEST (CircularBuffer, LengthIsTheNextPowerOfTwo)
{
    // Sizes 0 and 1 both give one slot, and exact powers of two stay as they are. One more than a
    // power of two doubles it, as 32769 becomes 65536.
    const std::pair<int, int> cases[] { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 1536, 2048 }, { 32768, 32768 },
                                        { 32769, 65536 }, { 44612, 65536 } };

    for (auto [minimum, length] : cases)
    {
        QV::CircularBuffer<float> ring;
        ring.setSize (minimum);
        EXPECT_EQ (ring.length, length) << minimum;
        EXPECT_EQ (ring.mask, length - 1) << minimum;
        EXPECT_EQ ((int) ring.samples.size(), length) << minimum;
    }
}

TEST (CircularBuffer, ReadsWhatWasWrittenKWritesAgo)
{
    QV::CircularBuffer<float> ring;
    ring.setSize (8);

    // Twenty writes go into eight slots, so only the values 13 to 20 remain.
    for (int i = 1; i <= 20; ++i)
        ring.write ((float) i);

    // read (k) gives the value written k writes ago: 20 one write ago, and 13 eight writes ago.
    EXPECT_EQ (ring.read (1), 20.0f);
    EXPECT_EQ (ring.read (8), 13.0f);
    EXPECT_EQ (ring.read (9), 20.0f);   // wraps
    // writePosition is the slot after the latest write, so the slot three back holds 18, the same
    // value read (3) returns.
    EXPECT_EQ (ring.samples[(size_t) ((ring.writePosition - 3) & ring.mask)], 18.0f);

    // clear() zeroes every slot, so every reach back reads 0.
    ring.clear();

    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ (ring.read (k), 0.0f);

    // A ring that was never sized has one slot and stays in bounds.
    QV::CircularBuffer<float> unsized;
    unsized.write (3.0f);
    // With one slot, reaching one write back lands on the slot just written.
    EXPECT_EQ (unsized.read (1), 3.0f);
}
