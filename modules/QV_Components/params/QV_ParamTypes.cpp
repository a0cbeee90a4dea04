/*
 * Text conversions for the parameter kinds: each class turns a normalised value into display text
 * in getText and parses typed text back to a normalised value in getValueForText. GenericRange
 * builds its text in formatValueToString, which LinearRange reuses with its own linear display
 * mapping, and both first try valueForSpecialText so the texts at the ends map back to 0 and 1.
 * Typed numbers go through NumberText and then toFiniteFloat before any range arithmetic.
 */
namespace QV::ParamTypes
{
namespace
{
    /** JUCE's relative test with the smallest normal float as the absolute floor. */
    bool nearlyEqual (float a, float b) noexcept
    {
        const auto difference = std::abs (a - b);
        // The absolute floor matters near zero, where the relative term shrinks to almost nothing:
        // normalised 1e-40 against 0.0 still counts as equal.
        return difference <= std::numeric_limits<float>::min()
            || difference <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b));
    }

    /** Finite and within float's range, so that later arithmetic cannot make an infinity. */
    float toFiniteFloat (double value) noexcept
    {
        // Clamping in double before the cast keeps a typed value such as 1e300 within float's
        // range.
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        return (float) juce::jlimit (-largest, largest, value);
    }

    float clampUpperFirst (float value, float lowest, float highest) noexcept
    {
        // Taking the upper bound first means reversed bounds give lowest: lowest 10, highest 0 and
        // value 5 give jmin 0, then jmax 10.
        return juce::jmax (lowest, juce::jmin (highest, value));
    }
}

//==============================================================================
GenericRange::GenericRange (const juce::ParameterID& parameterID, const juce::String& parameterName,
                            juce::NormalisableRange<float> valueRange, float defaultPlainValue, const Options& opts)
    : MetaParameter<juce::AudioParameterFloat> (parameterID, parameterName, valueRange, defaultPlainValue),
      options (opts)
{
}

juce::String GenericRange::formatValueToString (float plainValue, float normalisedValue) const
{
    if (options.textAtMin.isNotEmpty() && nearlyEqual (normalisedValue, 0.0f))
        return options.textAtMin;

    if (options.textAtMax.isNotEmpty() && nearlyEqual (normalisedValue, 1.0f))
        return options.textAtMax;

    // For example, decimals 2 gives factor 100, so 1.23456 becomes 123.456, rounds to 123 and
    // divides back to 1.23; decimals 0 gives factor 1.
    const auto factor = (float) (int) std::pow (10.0, (double) options.decimals);
    const auto rounded = NumberText::roundHalfAwayFromZero (plainValue * factor) / factor;

    auto text = NumberText::formatGeneral ((double) rounded);

    // The %g form drops trailing zeros, so with decimals 1 the value 2.0 prints as "2" and gets
    // ".0" added here; "2.5" with decimals 2 already has a point and stays as it is.
    if (options.decimals > 0 && ! text.containsChar ('.'))
        text << "." << juce::String::repeatedString ("0", options.decimals);

    // Zero is not negative, so it gets the sign too, as in "+0.0".
    if (options.showPlusSign && ! text.startsWithChar ('-'))
        text = "+" + text;

    if (options.showSuffix)
        text << options.suffix;

    return text;
}

juce::String GenericRange::getText (float normalisedValue, int) const
{
    return formatValueToString (getNormalisableRange().convertFrom0to1 (normalisedValue), normalisedValue);
}

std::optional<float> GenericRange::valueForSpecialText (const juce::String& text) const
{
    // The typed text is lowercased and trimmed but the stored texts are not, so a match needs
    // textAtMin or textAtMax written in lowercase with no surrounding space.
    const auto t = text.toLowerCase().trim();

    if (options.textAtMin.isNotEmpty() && t == options.textAtMin)
        return 0.0f;

    if (options.textAtMax.isNotEmpty() && t == options.textAtMax)
        return 1.0f;

    return std::nullopt;
}

float GenericRange::readFilteredNumber (const juce::String& text) noexcept
{
    // Characters are dropped wherever they are, so "-3.5 dB" reads as -3.5.
    return toFiniteFloat (NumberText::readLeadingNumber (text.retainCharacters ("+-0123456789.")));
}

float GenericRange::getValueForText (const juce::String& text) const
{
    if (const auto special = valueForSpecialText (text))
        return *special;

    return getNormalisableRange().convertTo0to1 (readFilteredNumber (text));
}

//==============================================================================
LinearRange::LinearRange (const juce::ParameterID& parameterID, const juce::String& parameterName,
                          juce::NormalisableRange<float> valueRange, float defaultPlainValue, const Options& opts,
                          float minShown, float maxShown)
    : GenericRange (parameterID, parameterName, valueRange, defaultPlainValue, opts),
      displayMin (minShown),
      displayMax (maxShown)
{
}

juce::String LinearRange::getText (float normalisedValue, int) const
{
    // For example, displayMin -100, displayMax 0 and normalised 0.25 show -75.
    return formatValueToString (displayMin + (displayMax - displayMin) * normalisedValue, normalisedValue);
}

float LinearRange::getValueForText (const juce::String& text) const
{
    if (const auto special = valueForSpecialText (text))
        return *special;

    // With displayMin 0 and displayMax 200, "50" gives 0.25 and "300" is clamped to 200, giving 1.
    const auto shown = clampUpperFirst (readFilteredNumber (text), displayMin, displayMax);
    return (shown - displayMin) / (displayMax - displayMin);
}

//==============================================================================
Precentage::Precentage (const juce::ParameterID& parameterID, const juce::String& parameterName,
                        juce::NormalisableRange<float> valueRange, float defaultPlainValue)
    : MetaParameter<juce::AudioParameterFloat> (parameterID, parameterName, valueRange, defaultPlainValue)
{
}

juce::String Precentage::getText (float normalisedValue, int) const
{
    // Single precision on purpose: 0.005 must show 1%.
    const auto percent = (int) (normalisedValue * 100.0f + 0.5f);
    // For example, normalised 0.5 shows "50%".
    return juce::String (percent) + "%";
}

float Precentage::getValueForText (const juce::String& text) const
{
    // Every '%' is removed before reading, so "50 %" gives 0.5.
    const auto percent = toFiniteFloat (NumberText::readLeadingNumber (text.removeCharacters ("%").trim()));

    // Negatives become 0 and anything above 100 becomes 1, so the result stays within 0..1.
    if (percent < 0.0f)
        return 0.0f;

    return juce::jmin (percent, 100.0f) / 100.0f;
}

//==============================================================================
FullFrequencyRange::FullFrequencyRange (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                        juce::NormalisableRange<float> valueRange, float defaultPlainValue)
    : MetaParameter<juce::AudioParameterFloat> (parameterID, parameterName, valueRange, defaultPlainValue)
{
}

juce::String FullFrequencyRange::getText (float normalisedValue, int) const
{
    const auto frequency = fullFrequencyRange.convertFrom0to1 (normalisedValue);
    // Rounded to whole hertz first, so 999.6 Hz becomes 1000 and takes the kilohertz branch.
    const auto hz = (int) NumberText::roundHalfAwayFromZero (frequency);

    if (hz < 1000)
        return juce::String (hz) + " Hz";

    // Tenths of a kilohertz rounded half up: 3640 Hz gives 36.4 + 0.5, truncated to 36, which
    // prints as "3.6 kHz"; 1000 Hz gives 10, which prints as "1 kHz" because %g drops the ".0".
    const auto tenthsOfKilohertz = (int) ((float) hz / 1000.0f * 10.0f + 0.5f);
    return NumberText::formatGeneral ((double) ((float) tenthsOfKilohertz / 10.0f)) + " kHz";
}

float FullFrequencyRange::getValueForText (const juce::String& text) const
{
    const auto t = text.toLowerCase().trim();
    double hz = 0.0;

    // "khz" must be tested before "hz", which it also ends with; "2 kHz" lowercases to "2 khz",
    // loses three characters and reads as 2000.
    if (t.endsWith ("khz"))
        hz = NumberText::readLeadingNumber (t.dropLastCharacters (3)) * 1000.0;
    else if (t.endsWith ("hz"))
        hz = NumberText::readLeadingNumber (t.dropLastCharacters (2));
    else if (t.endsWith ("k"))
        hz = NumberText::readLeadingNumber (t.dropLastCharacters (1)) * 1000.0;
    else
        hz = NumberText::readLeadingNumber (t);

    const auto& frequencies = fullFrequencyRange;
    // toFiniteFloat keeps a huge typed number finite before it is pulled into the range's start
    // and end.
    const auto clamped = clampUpperFirst (toFiniteFloat (hz), frequencies.start, frequencies.end);
    return frequencies.convertTo0to1 (clamped);
}

//==============================================================================
OptionInt::OptionInt (const juce::ParameterID& parameterID, const juce::String& parameterName,
                      int minimum, int maximum, int defaultIntValue, const std::vector<juce::String>& names)
    : MetaParameter<juce::AudioParameterInt> (parameterID, parameterName, minimum, maximum, defaultIntValue),
      optionNames (names)
{
}

juce::String OptionInt::getText (float normalisedValue, int) const
{
    const auto& optionRange = getNormalisableRange();
    // Adding 0.5 before flooring picks the nearest option, and the index counts from the range
    // start: with minimum 1 and maximum 4, normalised 1/3 gives option 2 and index 1.
    const auto option = (int) std::floor (optionRange.convertFrom0to1 (normalisedValue) + 0.5f);
    const auto index = option - (int) optionRange.start;

    // A name list shorter than the range must not be read past its end: show the number instead.
    if (juce::isPositiveAndBelow (index, (int) optionNames.size()))
        return optionNames[(size_t) index];

    return juce::String (option);
}

float OptionInt::getValueForText (const juce::String& text) const
{
    const auto numNames = (int) optionNames.size();

    if (numNames <= 0)
        return 0.0f;

    // Case and spaces are ignored, so "lowcut" matches "Low Cut".
    auto simplified = [] (const juce::String& s) { return s.toLowerCase().removeCharacters (" "); };
    const auto typed = simplified (text);

    for (int i = 0; i < numNames; ++i)
        if (typed == simplified (optionNames[(size_t) i]))
            return numNames > 1 ? (float) i / (float) (numNames - 1) : 0.0f;

    // Text that matches no name selects the first option.
    return 0.0f;
}
}
