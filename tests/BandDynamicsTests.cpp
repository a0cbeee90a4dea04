/*
 * Checks the per-band dynamics pieces with GoogleTest. DynamicsCoefficients::forRate turns a
 * sample rate into smoothing coefficients, and BandTransient::setUp copies them into its fast and
 * slow EnvelopeFollowers and clears their envelopes. dynamicsAmount and process then compare the
 * two followers to measure a transient. EnvelopeFollower is also tested on its own for attack,
 * release, flushing of tiny values, recovery from non-finite input and decibel output.
 * BandDynamics is tested for mapping a -1 to 1 parameter onto a sensitivity.
 */
#include "BandDynamics.h"

#include <gtest/gtest.h>

#include <cfloat>

//==============================================================================
struct CoefficientCase
{
    // The rate handed to forRate and the four coefficients it must return for it, each checked to
    // within 2e-7.
    float rate;
    float fastAttack, slowAttack, detectorRelease, meterRelease;
};

class DynamicsCoefficientTable : public ::testing::TestWithParam<CoefficientCase> {};

TEST_P (DynamicsCoefficientTable, CoefficientsForTheRate)
{
    const auto& c = GetParam();
    const auto coefficients = DynamicsCoefficients::forRate (c.rate);

    EXPECT_EQ (coefficients.sampleRate, c.rate);
    EXPECT_NEAR (coefficients.fastAttack, c.fastAttack, 2.0e-7f);
    EXPECT_NEAR (coefficients.slowAttack, c.slowAttack, 2.0e-7f);
    EXPECT_NEAR (coefficients.detectorRelease, c.detectorRelease, 2.0e-7f);
    EXPECT_NEAR (coefficients.meterRelease, c.meterRelease, 2.0e-7f);
    // The meter attack coefficient is exactly zero at every rate in the table.
    EXPECT_EQ (coefficients.meterAttack, 0.0f);

    BandTransient detector;
    // Non-zero envelopes before setUp show that setUp clears both followers, not merely that they
    // start at zero.
    detector.fast.envelope = detector.slow.envelope = 0.5f;
    detector.setUp (coefficients);

    EXPECT_EQ (detector.fast.attackCoefficient, coefficients.fastAttack);
    EXPECT_EQ (detector.slow.attackCoefficient, coefficients.slowAttack);
    EXPECT_EQ (detector.fast.releaseCoefficient, coefficients.detectorRelease);
    // Both followers share the detector release, which the fall check in the DC step test relies
    // on.
    EXPECT_EQ (detector.slow.releaseCoefficient, coefficients.detectorRelease);
    EXPECT_EQ (detector.fast.envelope, 0.0f);
    EXPECT_EQ (detector.slow.envelope, 0.0f);
    EXPECT_EQ (detector.slow.sampleRate, c.rate);
}

INSTANTIATE_TEST_SUITE_P (Table, DynamicsCoefficientTable, ::testing::Values (
    CoefficientCase { 44100.0f, 0.9657268f, 0.9982025f, 0.9995879f, 0.9998489f },
    CoefficientCase { 48000.0f, 0.9684671f, 0.9983485f, 0.9996214f, 0.9998612f },
    CoefficientCase { 352800.0f, 0.9956502f, 0.9997751f, 0.9999485f, 0.9999811f }));

TEST (DynamicsCoefficients, UnusableRatesFallBackTo44100)
{
    // Zero, negative, NaN and infinite rates all give the coefficients of 44100 Hz.
    for (auto rate : { 0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        const auto c = DynamicsCoefficients::forRate (rate);
        EXPECT_EQ (c.sampleRate, 44100.0f);
        EXPECT_NEAR (c.fastAttack, 0.9657268f, 2.0e-7f);
    }
}

//==============================================================================
TEST (EnvelopeFollower, ZeroAttackJumpsToARisingInput)
{
    EnvelopeFollower follower;
    // The envelope holds the square of the input and process returns its root. So 0.5 gives an
    // envelope of 0.25 and an output of 0.5, and -0.8 gives 0.8 because squaring drops the sign. A
    // zero attack coefficient takes a rise at once.
    follower.setUp (0.0f, EnvelopeFollower::coefficientFor (150.0f, 44100.0f), 44100.0f);

    EXPECT_FLOAT_EQ (follower.process (0.5f), 0.5f);
    EXPECT_FLOAT_EQ (follower.envelope, 0.25f);
    EXPECT_FLOAT_EQ (follower.process (-0.8f), 0.8f);
    // A falling input is not followed at once: the output only moves down from 0.8.
    EXPECT_LT (follower.process (0.1f), 0.8f);
}

TEST (EnvelopeFollower, ReleaseTimeLeaves36Point8PercentOfTheSquare)
{
    const auto rate = 44100.0f;
    EnvelopeFollower follower;
    follower.setUp (0.0f, EnvelopeFollower::coefficientFor (55.0f, rate), rate);
    follower.process (1.0f);

    float output = 0.0f;

    // The loop lasts the release time: 0.055 * 44100 = 2425.5, which lround makes 2426 samples.
    // After it the square has fallen to about e^-1, 0.368, and its root to about 0.607.
    for (int n = 0; n < (int) std::lround (0.055 * rate); ++n)
        output = follower.process (0.0f);

    EXPECT_NEAR (follower.envelope, 0.368f, 1.0e-3f);
    EXPECT_NEAR (output, 0.607f, 1.0e-3f);
}

TEST (EnvelopeFollower, EnvelopeBelowTheSmallestNormalFloatBecomesZero)
{
    EnvelopeFollower follower;
    // With release coefficient 0.5 the square halves on each zero input. 3 * FLT_MIN becomes 1.5 *
    // FLT_MIN; the next half, 0.75 * FLT_MIN, would be subnormal, so it becomes zero instead.
    follower.setUp (0.0f, 0.5f, 44100.0f);
    follower.envelope = 3.0f * FLT_MIN;

    follower.process (0.0f);
    EXPECT_EQ (follower.envelope, 1.5f * FLT_MIN);
    follower.process (0.0f);
    EXPECT_EQ (follower.envelope, 0.0f);

    // A long decay never passes through subnormal values on its way to zero.
    follower.setUp (0.0f, EnvelopeFollower::coefficientFor (150.0f, 44100.0f), 44100.0f);
    follower.process (1.0f);

    // 120 seconds at 44.1 kHz: every envelope must be zero or a normal float, and the decay must
    // end at exact zero.
    for (int n = 0; n < 44100 * 120; ++n)
    {
        follower.process (0.0f);
        ASSERT_TRUE (follower.envelope == 0.0f || follower.envelope >= FLT_MIN) << "sample " << n;
    }

    EXPECT_EQ (follower.envelope, 0.0f);
}

TEST (EnvelopeFollower, NonFiniteInputDoesNotStickInTheEnvelope)
{
    // 1.0e30 is finite, but its square, 1e60, overflows a float to infinity, so it can make the
    // envelope non-finite just as an infinity can.
    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f })
    {
        EnvelopeFollower follower;
        follower.setUp (EnvelopeFollower::coefficientFor (0.65f, 44100.0f),
                        EnvelopeFollower::coefficientFor (55.0f, 44100.0f), 44100.0f);
        follower.process (0.5f);
        follower.process (bad);

        EXPECT_TRUE (std::isfinite (follower.envelope)) << bad;

        for (int n = 0; n < 1000; ++n)
            ASSERT_TRUE (std::isfinite (follower.process (0.5f))) << bad;

        // After 1000 samples of 0.5 the output is back at 0.5, so the bad sample left no trace.
        EXPECT_NEAR (follower.process (0.5f), 0.5f, 1.0e-3f) << bad;
    }
}

TEST (EnvelopeFollower, DecibelOutputHasAFloorOfMinus96)
{
    EnvelopeFollower follower;
    // With zero attack and zero release the envelope equals the square of each input. So 1 gives 0
    // dB and 0.1 gives -20 dB, while 1e-5, which is -100 dB, is held at the -96 dB floor.
    follower.setUp (0.0f, 0.0f, 44100.0f);
    follower.inDecibels = true;

    EXPECT_FLOAT_EQ (follower.process (1.0f), 0.0f);
    EXPECT_NEAR (follower.process (0.1f), -20.0f, 1.0e-4f);
    EXPECT_EQ (follower.process (1.0e-5f), -96.0f);
}

//==============================================================================
// A step of the band signal from 0 to 1 at 44.1 kHz with sensitivity 25, then back to 0.
struct TimelinePoint
{
    int samplesAfterStep;
    float attackAmount;   // release mode gives 1 minus this
};

TEST (BandTransient, DcStepTimelineInAttackAndReleaseMode)
{
    // The amount holds at 1 up to sample 1323, then decays and reaches 0 by sample 22050.
    const TimelinePoint rise[] { { 1, 1.0f }, { 44, 1.0f }, { 556, 1.0f }, { 1323, 1.0f }, { 1764, 0.52873f },
                                 { 2205, 0.23774f }, { 2646, 0.1073f }, { 3528, 0.0219f }, { 4410, 0.0045f },
                                 { 22050, 0.0f } };

    for (auto attackMode : { true, false })
    {
        BandTransient detector;
        detector.setUp (DynamicsCoefficients::forRate (44100.0f));

        // n counts samples since the step across all points, so each point continues the run of
        // the one before.
        int n = 0;

        for (const auto& point : rise)
        {
            float amount = 0.0f;

            while (n < point.samplesAfterStep)
            {
                amount = detector.dynamicsAmount (1.0f, 25.0f, attackMode, ! attackMode);
                ++n;
            }

            // Release mode is checked against 1 minus the attack amount, e.g. 1 - 0.52873 =
            // 0.47127 at sample 1764.
            const auto expected = attackMode ? point.attackAmount : 1.0f - point.attackAmount;
            EXPECT_NEAR (amount, expected, 2.0e-4f) << (attackMode ? "attack" : "release") << " mode, sample " << n;
        }

        // Both followers fall with the same release from the same level: a fall is no transient.
        for (int m = 0; m < 44100; ++m)
        {
            const auto amount = detector.dynamicsAmount (0.0f, 25.0f, attackMode, ! attackMode);
            ASSERT_NEAR (amount, attackMode ? 0.0f : 1.0f, 1.0e-3f) << "sample " << m << " after the fall";
        }
    }
}

TEST (BandTransient, SteadyLevelGivesNoTransient)
{
    BandTransient detector;
    detector.setUp (DynamicsCoefficients::forRate (48000.0f));

    float attack = 1.0f;

    for (int n = 0; n < 48000; ++n)
        attack = detector.process (n % 2 == 0 ? 0.3f : -0.3f, 200.0f);

    EXPECT_NEAR (attack, 0.0f, 1.0e-3f);
}

TEST (BandTransient, WithoutAModeTheAmountIsOneAndTheFollowersRest)
{
    BandTransient detector;
    detector.setUp (DynamicsCoefficients::forRate (44100.0f));
    detector.process (0.7f, 25.0f);
    const auto fast = detector.fast.envelope, slow = detector.slow.envelope;

    // With neither mode on, dynamicsAmount returns exactly 1 and advances neither follower.
    EXPECT_EQ (detector.dynamicsAmount (0.1f, 25.0f, false, false), 1.0f);
    EXPECT_EQ (detector.fast.envelope, fast);
    EXPECT_EQ (detector.slow.envelope, slow);

    // Attack wins when both modes are on.
    BandTransient both, attackOnly;
    both.setUp (DynamicsCoefficients::forRate (44100.0f));
    attackOnly.setUp (DynamicsCoefficients::forRate (44100.0f));
    // Fresh detectors fed the same sample must agree exactly whenever attack is on, whatever the
    // release flag says.
    EXPECT_EQ (both.dynamicsAmount (0.5f, 25.0f, true, true), attackOnly.dynamicsAmount (0.5f, 25.0f, true, false));
}

TEST (BandTransient, NaNSensitivityOrSampleGivesNoTransient)
{
    BandTransient detector;
    detector.setUp (DynamicsCoefficients::forRate (44100.0f));

    // A NaN sensitivity or sample gives 0, and the next ordinary sample still gives a finite
    // result.
    EXPECT_EQ (detector.process (1.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (detector.process (std::numeric_limits<float>::quiet_NaN(), 25.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (detector.process (0.5f, 25.0f)));
}

//==============================================================================
TEST (BandDynamics, SensitivityMapping)
{
    const auto range = BandDynamics::makeSensitivityRange();
    // The finite cases agree with 1 + 199 * ((p + 1) / 2)^(1 / skew). For p = 0 that is 0.5^3.052,
    // about 0.1206, and 1 + 199 * 0.1206 = 25.0. Parameters beyond -1 and 1 give the end values,
    // and NaN gives 25.
    const std::pair<float, float> cases[] { { -1.0f, 1.0f }, { -0.5f, 3.894f }, { 0.0f, 25.0f }, { 0.5f, 83.71f },
                                            { 1.0f, 200.0f }, { -3.0f, 1.0f }, { 3.0f, 200.0f },
                                            { std::numeric_limits<float>::quiet_NaN(), 25.0f } };

    EXPECT_NEAR (range.skew, 0.32769f, 1.0e-5f);

    for (auto [parameter, expected] : cases)
        EXPECT_NEAR (BandDynamics::sensitivityFor (range, parameter), expected, 0.005f) << parameter;
}
