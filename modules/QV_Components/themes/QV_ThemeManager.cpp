/*
 * Builds the fixed list of built-in colour themes in the order shown. Each theme is a name plus
 * background, text, dimmed and accent colours. The list ends with a "Custom" entry whose colours
 * are placeholders. The assertion keeps the list in step with numBuiltInThemes.
 */
namespace QV::ThemeManager
{
std::vector<Theme> createBuiltInThemes()
{
    // Each colour is a packed 32-bit ARGB value as juce::Colour reads it, so the leading ff makes
    // every colour fully opaque.
    auto theme = [] (const char* name, juce::uint32 background, juce::uint32 text, juce::uint32 dimmed, juce::uint32 accent)
    {
        return Theme { name, juce::Colour (background), juce::Colour (text), juce::Colour (dimmed), juce::Colour (accent) };
    };

    std::vector<Theme> themes {
        theme ("Quorvane",   0xff292929, 0xfff1f1f1, 0xff5f5b57, 0xffe3a74d),
        theme ("Desert",     0xffffeedb, 0xff363732, 0xffcfbba6, 0xffed9b40),
        theme ("Cherry",     0xfff2edeb, 0xff605770, 0xffa59fb0, 0xfff05365),
        theme ("Futuristic", 0xff212121, 0xffeee5e9, 0xff7c7c7c, 0xff6f2dbd),
        theme ("Neptune",    0xfffcf7f8, 0xff1b1725, 0xffced3dc, 0xff226ce0),
        theme ("Ninja",      0xff222222, 0xffebebd3, 0xff4c4c4c, 0xff60935d),
        theme ("Crimson",    0xff3f0d12, 0xfff1f0cc, 0xff77343b, 0xffd45764),
        theme ("Calm",       0xfff1f7ed, 0xff34403a, 0xffd1d6cd, 0xff91c7b1),
        theme ("Shadow",     0xff000000, 0xffe1e1e1, 0xff7c7a7a, 0xff494949),
        theme ("Acid",       0xff00272b, 0xffdfdfdf, 0xff00606a, 0xffe0ff4f),
        // The editor fills these from the preferences; until then they equal its defaults.
        theme ("Custom",     0xff000000, 0xffffffff, 0xff474747, 0xff999999),
    };

    // jassert checks only in debug builds; a release build returns the list as it stands.
    jassert ((int) themes.size() == numBuiltInThemes);
    return themes;
}
} // namespace QV::ThemeManager
