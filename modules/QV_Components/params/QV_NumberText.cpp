/*
 * Locale-independent rounding, %g-style printing and leading-number reading for parameter text,
 * with unreadable or non-finite input mapped to a fallback instead of an error.
 */
#include <charconv>
#include <limits>

namespace QV::NumberText
{
float roundHalfAwayFromZero (float value) noexcept
{
    return std::round (value);
}

juce::String formatGeneral (double value)
{
    // std::to_chars is locale independent and its "general" format with a precision is printf's %g.
    char buffer[64] = {};
    // One byte is held back so the terminator written below always fits.
    const auto result = std::to_chars (std::begin (buffer), std::end (buffer) - 1, value,
                                       std::chars_format::general, 6);
    if (result.ec != std::errc())
        return "0";

    *result.ptr = '\0';
    return juce::String (buffer);
}

double readLeadingNumber (const juce::String& text) noexcept
{
    auto pointer = text.getCharPointer();
    const auto value = juce::CharacterFunctions::readDoubleValue (pointer);
    return std::isfinite (value) ? value : 0.0;
}

int readLeadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 magnitude = 0;

    // Capping at INT_MAX + 1 keeps the int64 from overflowing on long digit runs and still lets
    // "-2147483648" reach INT_MIN; a positive cap is clamped to INT_MAX below.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        magnitude = juce::jmin (magnitude * 10 + (c - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);

    const auto value = negative ? -magnitude : magnitude;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(), value);
}
}
