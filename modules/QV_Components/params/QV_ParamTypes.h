#pragma once

namespace QV
{
/** A JUCE parameter that tells the host that changing it may change other parameters (the band lock
    and the presets do exactly that). */
template <typename Base>
class MetaParameter : public Base
{
public:
    using Base::Base;

    bool isMetaParameter() const override { return true; }
};

namespace ParamTypes
{
    /** A float parameter shown as a rounded number with an optional sign and unit. */
    class GenericRange : public MetaParameter<juce::AudioParameterFloat>
    {
    public:
        struct Options
        {
            int decimals = 1;
            bool showSuffix = true;
            bool showPlusSign = false;
            juce::String suffix;
            juce::String textAtMin;
            juce::String textAtMax;
        };

        GenericRange (const juce::ParameterID& parameterID, const juce::String& parameterName,
                      juce::NormalisableRange<float> valueRange, float defaultPlainValue, const Options& options);

        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;

        /** The display text of a plain value; the normalised value only decides whether a text at the
            minimum or maximum replaces the number. */
        juce::String formatValueToString (float plainValue, float normalisedValue) const;

        const Options options;

    protected:
        /** The special texts at the ends, or nullopt when the text is an ordinary number. */
        std::optional<float> valueForSpecialText (const juce::String& text) const;

        /** The number in a typed text once everything but sign, digits and point is dropped. */
        static float readFilteredNumber (const juce::String& text) noexcept;
    };

    /** A GenericRange whose shown value is the normalised value mapped linearly onto
        [displayMin, displayMax], whatever the parameter's own range. */
    class LinearRange : public GenericRange
    {
    public:
        LinearRange (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     juce::NormalisableRange<float> valueRange, float defaultPlainValue, const Options& options,
                     float displayMin, float displayMax);

        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;

        const float displayMin;
        const float displayMax;
    };

    /** A 0..1 parameter shown as a whole percentage. */
    class Precentage : public MetaParameter<juce::AudioParameterFloat>
    {
    public:
        Precentage (const juce::ParameterID& parameterID, const juce::String& parameterName,
                    juce::NormalisableRange<float> valueRange, float defaultPlainValue);

        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;
    };

    /** A 0..1 parameter shown as a frequency through fullFrequencyRange ("112 Hz", "3.6 kHz"). */
    class FullFrequencyRange : public MetaParameter<juce::AudioParameterFloat>
    {
    public:
        FullFrequencyRange (const juce::ParameterID& parameterID, const juce::String& parameterName,
                            juce::NormalisableRange<float> valueRange, float defaultPlainValue);

        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;
    };

    /** An integer parameter shown by name, one name per value from the minimum up. */
    class OptionInt : public MetaParameter<juce::AudioParameterInt>
    {
    public:
        OptionInt (const juce::ParameterID& parameterID, const juce::String& parameterName,
                   int minimum, int maximum, int defaultIntValue, const std::vector<juce::String>& names);

        juce::String getText (float normalisedValue, int maximumStringLength) const override;
        float getValueForText (const juce::String& text) const override;

        const std::vector<juce::String> optionNames;
    };
}
}
