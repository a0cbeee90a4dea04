/*
 * Derives the band followers' smoothing factors from time constants and maps the sensitivity
 * parameter onto the detector's range. coefficientFor turns one time constant into a factor,
 * forRate gathers all five once per rate, and BandTransient::setUp hands the fast and slow pairs
 * to its two followers.
 */
#include "BandDynamics.h"

#include <cfloat>

float EnvelopeFollower::coefficientFor (float milliseconds, float rate) noexcept
{
    // Single precision in this order, so that the coefficients match the ones the effect has always used.
    return std::exp (-0.99967235f / (milliseconds * rate * 0.001f));
}

void EnvelopeFollower::setUp (float attack, float release, float rate) noexcept
{
    // setUp also returns the follower to linear, squared following, so a follower that needs
    // another mode must have it set after this call.
    attackCoefficient = attack;
    releaseCoefficient = release;
    sampleRate = rate;
    envelope = 0.0f;
    inDecibels = false;
    squared = true;
}

//==============================================================================
DynamicsCoefficients DynamicsCoefficients::forRate (float rate) noexcept
{
    // The negated test also catches NaN, zero, negative and infinite rates, none of which give a
    // usable coefficient.
    if (! (rate > 0.0f && rate <= FLT_MAX))
        rate = 44100.0f;

    DynamicsCoefficients c;
    c.sampleRate = rate;
    // meterAttackMs is 0, so coefficientFor divides by zero, its exponent becomes minus infinity
    // and the meter attack coefficient is exactly 0.
    c.meterAttack = EnvelopeFollower::coefficientFor (meterAttackMs, rate);
    c.meterRelease = EnvelopeFollower::coefficientFor (meterReleaseMs, rate);
    c.fastAttack = EnvelopeFollower::coefficientFor (fastAttackMs, rate);
    c.detectorRelease = EnvelopeFollower::coefficientFor (detectorReleaseMs, rate);
    c.slowAttack = EnvelopeFollower::coefficientFor (slowAttackMs, rate);
    return c;
}

//==============================================================================
void BandTransient::setUp (const DynamicsCoefficients& c) noexcept
{
    // Both followers get the same detector release and differ only in their attack.
    fast.setUp (c.fastAttack, c.detectorRelease, c.sampleRate);
    slow.setUp (c.slowAttack, c.detectorRelease, c.sampleRate);
}

//==============================================================================
namespace BandDynamics
{
    juce::NormalisableRange<float> makeSensitivityRange()
    {
        juce::NormalisableRange<float> range { 1.0f, 200.0f, 0.0f };
        range.setSkewForCentre (25.0f);
        return range;
    }

    float sensitivityFor (const juce::NormalisableRange<float>& sensitivityRange, float parameterValue) noexcept
    {
        if (! std::isfinite (parameterValue))
            parameterValue = 0.0f;

        return sensitivityRange.convertFrom0to1 ((parameterValue + 1.0f) * 0.5f);
    }
}
