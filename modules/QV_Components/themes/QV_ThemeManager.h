#pragma once

namespace QV::ThemeManager
{
/** One colour theme of the editor. Painters read the current one afresh on every paint. */
struct Theme
{
    juce::String name;
    juce::Colour background; // window, panel and overlay fills
    juce::Colour text;       // texts, labels, handles, toggles that are on
    juce::Colour dimmed;     // separators, the curve stroke, toggles that are off
    juce::Colour accent;     // the spectrum curve, markers, selected text
};

/** The ten fixed themes followed by "Custom", whose colours the editor replaces with the user's. */
std::vector<Theme> createBuiltInThemes();

/** How many themes createBuiltInThemes() makes; the last one is "Custom". */
constexpr int numBuiltInThemes = 11;

/** The position of the current theme in the table.

    The settings panel stores whatever its theme box reports, and that box is set from a number read back
    from the preferences file, so a value outside the table can arrive at any time. Every painter indexes
    the table without checking; an index that would leave the table therefore falls back to the first
    theme instead.
*/
class ThemeIndex
{
public:
    ThemeIndex() = default;
    ThemeIndex (int index) noexcept : value (sanitised (index)) {}

    ThemeIndex& operator= (int index) noexcept
    {
        value = sanitised (index);
        return *this;
    }

    operator int() const noexcept { return value; }

    static constexpr int sanitised (int index) noexcept
    {
        return index >= 0 && index < numBuiltInThemes ? index : 0;
    }

private:
    int value = 0;
};
} // namespace QV::ThemeManager
