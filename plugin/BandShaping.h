#pragma once

#include "DistortionFunctions.h"

#include <algorithm>
#include <atomic>
#include <cmath>

/** The arithmetic of one band's shaper, shared by the audio path and the band panel's curve display, so
    that the curve on screen is what the band does to the signal. */
namespace BandShaping
{

/** A parameter's plain value; a host that sends something that is not a number gets the fallback. */
inline float read (const std::atomic<float>* value, float fallback = 0.0f) noexcept
{
    const auto v = value->load();
    return std::isfinite (v) ? v : fallback;
}

/** Decibels to a linear gain, with the magnitude limited to 96 dB. */
inline float gainFromDecibels (float decibels) noexcept
{
    const auto gain = std::pow (10.0f, std::max (-std::abs (decibels), -96.0f) / 20.0f);
    return decibels >= 0.0f ? 1.0f / gain : gain;
}

/** a moved toward b by k; b alone from k = 1 up. Written without a branch: in attack or release mode k
    follows the signal, and a branch on it would be mispredicted half the time. */
inline float blend (float a, float b, float k) noexcept
{
    const auto weight = std::min (k, 1.0f);
    return a * (1.0f - weight) + b * weight;
}

/** The gains around a band's curve for its plain parameter values: the drive factor in front of the
    curve, and after it the makeup, the input compensation and the output gain in one factor. */
struct Gains
{
    float driveFactor = 1.0f;
    float postGain = 1.0f;
};

/** drive 0..1; input and output -1..1 (+-24 dB at the ends); inputAutoComp undoes the input gain after
    the curve. */
inline Gains gainsFor (const DistortionFunction& curve, float drive, float input, bool inputAutoComp, float output) noexcept
{
    const auto driveFactor = 4.0f * drive + 1.0f;
    const auto autoComp = inputAutoComp ? gainFromDecibels (-24.0f * input) : 1.0f;
    return { driveFactor, autoComp * curve.makeupGain (driveFactor) * gainFromDecibels (24.0f * output) };
}

/** One sample x (after the band's input gain) through the curve, blended with x by wet (0 dry, 1 wet). */
inline float shape (const DistortionFunction& curve, const Gains& gains, float x, float wet) noexcept
{
    return blend (x, curve.processSample (gains.driveFactor * x) * gains.postGain, wet);
}

} // namespace BandShaping
