#pragma once

#include <JuceHeader.h>

/** A one-pole level follower: it rises with the attack smoothing while the input is above its envelope and
    falls with the release smoothing otherwise. Every follower of the effect follows the square of its input
    and outputs the square root, so the envelope is a mean square and the output an RMS-like level.
*/
struct EnvelopeFollower
{
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float sampleRate = 44100.0f;
    float envelope = 0.0f;
    bool inDecibels = false;
    bool squared = true;

    /** The smoothing that, after the given time, leaves 36.8 % of a step's distance (ln 0.368 = -0.99967).
        A time of 0 gives 0: the follower jumps to the input at once. */
    static float coefficientFor (float milliseconds, float rate) noexcept;

    /** Sets both coefficients and the rate they belong to, and restarts from silence. */
    void setUp (float attack, float release, float rate) noexcept;

    /** Advances the follower by one sample and returns its level. A non-finite input (or an envelope that
        would overflow) restarts the envelope at 0 rather than holding it there for good. */
    float process (float input) noexcept
    {
        advance (input);
        return level();
    }

    /** Advances the follower by one sample without computing its level: for followers that are read less
        often than they run. */
    void advance (float input) noexcept
    {
        envelope = nextEnvelope (envelope, squared ? input * input : std::abs (input),
                                 attackCoefficient, releaseCoefficient);
    }

    /** One step of the follower's smoothing: the envelope after the input level `in`. Kept apart so that
        block processing can run many followers side by side in the lanes of the vector unit.

        The coefficient is selected, not branched on: the choice follows the signal and would defeat the
        branch predictor. An input that does not compare (NaN) takes the release; a result that is not a normal
        number (subnormal, infinite or NaN) restarts the envelope at 0 rather than holding it there for good. */
    static float nextEnvelope (float envelope, float in, float attack, float release) noexcept
    {
        const auto rate = in > envelope ? attack : release;
        const auto next = (envelope - in) * rate + in;

        const auto magnitude = std::abs (next);
        const auto isNormal = magnitude >= std::numeric_limits<float>::min() && magnitude <= std::numeric_limits<float>::max();
        return isNormal ? next : 0.0f;
    }

    /** The follower's current output. */
    float level() const noexcept
    {
        auto output = squared ? std::sqrt (envelope) : envelope;

        if (inDecibels)
            output = output <= 1.584e-5f ? -96.0f : 20.0f * std::log10 (output);

        return output;
    }
};

//==============================================================================
/** Coefficients of every band follower for one processing rate, computed once per rate change. */
struct DynamicsCoefficients
{
    static constexpr float fastAttackMs = 0.65f;
    static constexpr float slowAttackMs = 12.6f;
    static constexpr float detectorReleaseMs = 55.0f;
    static constexpr float meterAttackMs = 0.0f;
    static constexpr float meterReleaseMs = 150.0f;

    float sampleRate = 44100.0f;
    float fastAttack = 0.0f;
    float slowAttack = 0.0f;
    float detectorRelease = 0.0f;
    float meterAttack = 0.0f;
    float meterRelease = 0.0f;

    /** A rate that is not a positive number falls back to 44100 Hz. */
    static DynamicsCoefficients forRate (float rate) noexcept;
};

//==============================================================================
/** The transient detector of one band on one channel: a fast and a slow follower of the band signal. Their
    difference is positive after a rise in level and dies away as the slow one catches up.
*/
struct BandTransient
{
    EnvelopeFollower fast;
    EnvelopeFollower slow;

    /** Gives both followers their coefficients for the rate and restarts them from silence. */
    void setUp (const DynamicsCoefficients& coefficients) noexcept;

    /** Steps both followers (fast first) with the band sample and returns sensitivity x (fast - slow)
        limited to [0, 1]; anything that does not compare (NaN) counts as 0. */
    float process (float sample, float sensitivity) noexcept
    {
        const auto fastLevel = fast.process (sample);
        const auto slowLevel = slow.process (sample);
        return amountFor (fastLevel, slowLevel, sensitivity);
    }

    /** sensitivity x (fast - slow) limited to [0, 1]; anything that does not compare (NaN) counts as 0. */
    static float amountFor (float fastLevel, float slowLevel, float sensitivity) noexcept
    {
        const auto amount = sensitivity * (fastLevel - slowLevel);
        return amount > 0.0f ? std::min (amount, 1.0f) : 0.0f;
    }

    /** How much of the band's shaping to mix in: the transient amount in attack mode, its complement in
        release mode (attack wins when both are on), and 1 otherwise, when the followers are left untouched. */
    float dynamicsAmount (float sample, float sensitivity, bool processAttack, bool processRelease) noexcept
    {
        if (processAttack)
            return process (sample, sensitivity);

        if (processRelease)
            return 1.0f - process (sample, sensitivity);

        return 1.0f;
    }
};

//==============================================================================
namespace BandDynamics
{
    /** 1 to 200 with 25 at the centre of the normalised range. */
    juce::NormalisableRange<float> makeSensitivityRange();

    /** The detector sensitivity S for a "dynamicsSensitivity" value p (-1 to 1): the sensitivity range at
        (p + 1) / 2, so -1 gives 1, 0 gives 25 and +1 gives 200. A non-finite p counts as 0. */
    float sensitivityFor (const juce::NormalisableRange<float>& sensitivityRange, float parameterValue) noexcept;
}
