#pragma once

// What both fuzzers check of a processor after applying whatever bytes they were given.

#include "PluginProcessor.h"

#include <cmath>

namespace fuzzsupport
{
/** True when every parameter holds a finite value inside its range. */
inline bool parametersInRange (ZontrelAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto value = processor.apvts.getRawParameterValue (ranged->paramID)->load();
        const auto& range = ranged->getNormalisableRange();

        if (! std::isfinite (value) || value < range.start || value > range.end)
            return false;
    }

    return true;
}
} // namespace fuzzsupport
