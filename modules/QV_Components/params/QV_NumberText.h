#pragma once

namespace QV::NumberText
{
    /** Rounds halves away from zero in single precision (std::round semantics, unlike juce::roundToInt). */
    float roundHalfAwayFromZero (float value) noexcept;

    /** Prints like printf's "%g" (six significant digits, trailing zeros dropped) but always with a '.'
        as the decimal point, whatever the C locale of the host. */
    juce::String formatGeneral (double value);

    /** Reads the leading number of a text (leading white space skipped, optional sign, digits, point and
        exponent), independent of the locale. Text without a readable number gives 0, and so do "nan",
        "inf" and anything that overflows: a parameter must never receive a non-finite value. */
    double readLeadingNumber (const juce::String& text) noexcept;

    /** The integer at the start of a text (leading white space skipped, optional minus sign, digits), 0 when
        it does not start with one; saturates at the ends of int's range instead of wrapping. */
    int readLeadingInt (const juce::String& text) noexcept;
}
