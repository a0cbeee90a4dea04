#include "BandDynamics.h"

#include <cfloat>

float EnvelopeFollower::coefficientFor (float milliseconds, float rate) noexcept
{
    // Single precision in this order, so that the coefficients match the ones the effect has always used.
    return std::exp (-0.99967235f / (milliseconds * rate * 0.001f));
}

void EnvelopeFollower::setUp (float attack, float release, float rate) noexcept
{
    attackCoefficient = attack;
    releaseCoefficient = release;
    sampleRate = rate;
    envelope = 0.0f;
    inDecibels = false;
    squared = true;
}

float EnvelopeFollower::process (float input) noexcept
{
    const auto level = squared ? input * input : std::abs (input);

    // A NaN does not compare and takes the release coefficient; the check below then clears it.
    const auto coefficient = level > envelope ? attackCoefficient : releaseCoefficient;
    envelope = (envelope - level) * coefficient + level;

    const auto magnitude = std::abs (envelope);

    if (! (magnitude <= FLT_MAX) || magnitude < FLT_MIN)
        envelope = 0.0f;

    auto output = squared ? std::sqrt (envelope) : envelope;

    if (inDecibels)
        output = output <= 1.584e-5f ? -96.0f : 20.0f * std::log10 (output);

    return output;
}

//==============================================================================
DynamicsCoefficients DynamicsCoefficients::forRate (float rate) noexcept
{
    if (! (rate > 0.0f && rate <= FLT_MAX))
        rate = 44100.0f;

    DynamicsCoefficients c;
    c.sampleRate = rate;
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
    fast.setUp (c.fastAttack, c.detectorRelease, c.sampleRate);
    slow.setUp (c.slowAttack, c.detectorRelease, c.sampleRate);
}

float BandTransient::process (float sample, float sensitivity) noexcept
{
    const auto fastLevel = fast.process (sample);
    const auto slowLevel = slow.process (sample);
    const auto amount = sensitivity * (fastLevel - slowLevel);

    if (! (amount > 0.0f))
        return 0.0f;

    return std::min (amount, 1.0f);
}

float BandTransient::dynamicsAmount (float sample, float sensitivity, bool processAttack, bool processRelease) noexcept
{
    if (processAttack)
        return process (sample, sensitivity);

    if (processRelease)
        return 1.0f - process (sample, sensitivity);

    return 1.0f;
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
