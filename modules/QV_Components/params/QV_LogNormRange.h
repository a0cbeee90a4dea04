#pragma once

namespace QV
{
/** A logarithmic range between two positive bounds: 0..1 maps onto min * (max / min)^p.

    The logarithms are taken in the value type's precision and captured once, so that every copy of a
    range maps exactly alike.
*/
template <typename ValueType>
juce::NormalisableRange<ValueType> LogNormRange (ValueType min, ValueType max)
{
    const ValueType logMin = std::log (min);
    const ValueType logRange = std::log (max) - std::log (min);

    auto clampToRange = [] (ValueType start, ValueType end, ValueType v)
    {
        return juce::jmax (start, juce::jmin (end, v));
    };

    return juce::NormalisableRange<ValueType> (
        min, max,
        [=] (ValueType start, ValueType end, ValueType proportion)
        {
            const auto p = juce::jlimit (ValueType (0), ValueType (1), proportion);
            return clampToRange (start, end, std::exp (p * logRange + logMin));
        },
        [=] (ValueType start, ValueType end, ValueType value)
        {
            return (std::log (clampToRange (start, end, value)) - logMin) / logRange;
        },
        [=] (ValueType start, ValueType end, ValueType value)
        {
            return clampToRange (start, end, value);
        });
}

namespace ParamTypes
{
    /** 20 Hz to 20 kHz: how the crossover parameters are shown and turned into frequencies. */
    static const juce::NormalisableRange<float> fullFrequencyRange = LogNormRange (20.0f, 20000.0f);
}
}
