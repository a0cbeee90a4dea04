/*
 * Defines the 48 curve objects, each pairing one row of distortionTableData with its two makeup
 * gains, and lists them in menu order. getDistortionFunction maps a "distIndex" plain value onto
 * that list. The category and name builders feed the ConstantList objects of the header, and a
 * static initialiser reads both once so they exist before any menu needs them.
 * getDistortionDisplayNames flattens the name groups so that entry k names the curve at
 * allDistortionFunctions[k].
 */
#include "DistortionFunctions.h"

// Constant-initialised: the objects below hold only the address of their table and two literals.
constexpr DistortionFunction uncategorized_linear { distortionTableData[0], 5.0f, 1.0f };
// In every definition the row index of distortionTableData equals the object's position in
// allDistortionFunctions, and the two literals are gainAtMinDrive and then gainAtMaxDrive.
// Inserting a curve means shifting the rows, this list and the names together.
constexpr DistortionFunction uncategorized_invert { distortionTableData[1], 5.0f, 1.0f };
constexpr DistortionFunction agressive_fat { distortionTableData[2], 0.22f, 0.187f };
constexpr DistortionFunction agressive_shy { distortionTableData[3], 0.318f, 0.225f };
constexpr DistortionFunction agressive_circle { distortionTableData[4], 0.679f, 0.316f };
constexpr DistortionFunction agressive_stressed { distortionTableData[5], 0.205f, 0.19f };
constexpr DistortionFunction agressive_slide { distortionTableData[6], 0.213f, 0.183f };
constexpr DistortionFunction agressive_fresh { distortionTableData[7], 0.216f, 0.183f };
constexpr DistortionFunction agressive_sabertooth { distortionTableData[8], 0.311f, 0.302f };
constexpr DistortionFunction agressive_brickwall { distortionTableData[9], 0.182f, 0.182f };
constexpr DistortionFunction asymmetric_crisp { distortionTableData[10], 1.017f, 0.214f };
constexpr DistortionFunction asymmetric_loose { distortionTableData[11], 2.856f, 0.277f };
constexpr DistortionFunction asymmetric_ripple { distortionTableData[12], 0.372f, 0.2f };
constexpr DistortionFunction asymmetric_dented { distortionTableData[13], 0.214f, 0.182f };
constexpr DistortionFunction asymmetric_lifted { distortionTableData[14], 0.485f, 0.199f };
constexpr DistortionFunction asymmetric_stinger { distortionTableData[15], 0.307f, 0.182f };
constexpr DistortionFunction asymmetric_abrupt { distortionTableData[16], 0.412f, 0.182f };
constexpr DistortionFunction asymmetric_rough { distortionTableData[17], 0.583f, 0.354f };
constexpr DistortionFunction clean_amp { distortionTableData[18], 0.782f, 0.245f };
constexpr DistortionFunction clean_razor { distortionTableData[19], 0.462f, 0.198f };
constexpr DistortionFunction clean_neatFold { distortionTableData[20], 0.259f, 0.0918f };
constexpr DistortionFunction clean_bumpy { distortionTableData[21], 0.464f, 0.191f };
constexpr DistortionFunction clean_wavy { distortionTableData[22], 2.25f, 0.936f };
constexpr DistortionFunction clean_hook { distortionTableData[23], 0.538f, 0.329f };
constexpr DistortionFunction experimental_wobbly { distortionTableData[24], 1.88f, 0.863f };
constexpr DistortionFunction experimental_pixelated { distortionTableData[25], 4.34f, 0.913f };
constexpr DistortionFunction experimental_mountains { distortionTableData[26], 0.36f, 0.361f };
constexpr DistortionFunction experimental_comb { distortionTableData[27], 0.235f, 0.182f };
constexpr DistortionFunction experimental_winding { distortionTableData[28], 0.526f, 0.182f };
constexpr DistortionFunction experimental_zigZag { distortionTableData[29], 0.195f, 0.187f };
constexpr DistortionFunction experimental_bars { distortionTableData[30], 0.182f, 0.182f };
constexpr DistortionFunction rectify_triagleMinus { distortionTableData[31], 1.0f, 0.2f };
constexpr DistortionFunction rectify_trianglePlus { distortionTableData[32], 1.0f, 0.2f };
constexpr DistortionFunction rectify_samurai { distortionTableData[33], 1.5f, 0.325f };
constexpr DistortionFunction rectify_horns { distortionTableData[34], 0.334f, 0.232f };
constexpr DistortionFunction rectify_manta { distortionTableData[35], 0.5f, 0.21f };
constexpr DistortionFunction rectify_gorge { distortionTableData[36], 3.54f, 0.795f };
constexpr DistortionFunction rectify_spring { distortionTableData[37], 0.729f, 0.182f };
constexpr DistortionFunction saturation_pinch { distortionTableData[38], 1.85f, 0.434f };
constexpr DistortionFunction saturation_cultured { distortionTableData[39], 2.8f, 0.7f };
constexpr DistortionFunction saturation_plain { distortionTableData[40], 0.643f, 0.209f };
constexpr DistortionFunction saturation_sharp { distortionTableData[41], 0.6f, 0.182f };
constexpr DistortionFunction saturation_worn { distortionTableData[42], 5.9f, 1.085f };
constexpr DistortionFunction saturation_dome { distortionTableData[43], 1.115f, 0.277f };
constexpr DistortionFunction utility_gate { distortionTableData[44], 5.0f, 1.0f };
constexpr DistortionFunction utility_revGate { distortionTableData[45], 1.0f, 0.622f };
constexpr DistortionFunction utility_hardClip { distortionTableData[46], 1.0f, 0.2f };
constexpr DistortionFunction utility_softClip { distortionTableData[47], 1.0f, 0.223f };

// Entry k points at the curve built from distortionTableData[k]. The size 48 also fixes
// totalNumDistortionFunctions, which the header derives from this array's type, so changing it
// resizes the table declaration too.
constexpr std::array<const DistortionFunction*, 48> allDistortionFunctions {
    &uncategorized_linear, &uncategorized_invert,
    &agressive_fat, &agressive_shy, &agressive_circle, &agressive_stressed, &agressive_slide, &agressive_fresh,
    &agressive_sabertooth, &agressive_brickwall,
    &asymmetric_crisp, &asymmetric_loose, &asymmetric_ripple, &asymmetric_dented, &asymmetric_lifted, &asymmetric_stinger,
    &asymmetric_abrupt, &asymmetric_rough,
    &clean_amp, &clean_razor, &clean_neatFold, &clean_bumpy, &clean_wavy, &clean_hook,
    &experimental_wobbly, &experimental_pixelated, &experimental_mountains, &experimental_comb, &experimental_winding,
    &experimental_zigZag, &experimental_bars,
    &rectify_triagleMinus, &rectify_trianglePlus, &rectify_samurai, &rectify_horns, &rectify_manta, &rectify_gorge,
    &rectify_spring,
    &saturation_pinch, &saturation_cultured, &saturation_plain, &saturation_sharp, &saturation_worn, &saturation_dome,
    &utility_gate, &utility_revGate, &utility_hardClip, &utility_softClip,
};

// Returns a reference to a static-duration object, so callers may keep it for as long as the
// program runs.
const DistortionFunction& getDistortionFunction (float distIndexValue) noexcept
{
    // Checked before the conversion, so NaN and values too large for an int never reach it.
    if (! (distIndexValue >= 1.0f && distIndexValue < (float) totalNumDistortionFunctions + 1.0f))
        return *allDistortionFunctions[0];

    // Truncation toward zero picks the entry: 3.7 becomes 3 and selects entry 2 (agressive_fat),
    // 48.9 selects entry 47 (utility_softClip). 49.0 and 0.5 fail the range check above and fall
    // back to Linear.
    return *allDistortionFunctions[(size_t) ((int) distIndexValue - 1)];
}

//==============================================================================
std::vector<juce::String> makeDistortionCategories()
{
    // These seven labels match name groups 1 to 7 of makeDistortionNames in order; group 0
    // (Linear, Invert) has no category, so a category index c covers name group c + 1.
    return { "Aggressive", "Asymmetric", "Clean", "Experimental", "Rectify", "Saturation", "Utility" };
}

std::vector<std::vector<juce::String>> makeDistortionNames()
{
    // The group sizes are 2, 8, 8, 6, 7, 7, 6 and 4, which sum to 48. Each group follows the same
    // prefix block of curve objects, so the flattened list lines up index for index with
    // allDistortionFunctions.
    return {
        { "Linear", "Invert" },
        { "Fat", "Shy", "Circle", "Stressed", "Slide", "Fresh", "Sabertooth", "Brickwall" },
        { "Crisp", "Loose", "Ripple", "Dented", "Lifted", "Stinger", "Abrupt", "Rough" },
        { "Amp", "Razor", "Neat Fold", "Bumpy", "Wavy", "Hook" },
        { "Wobbly", "Pixelated", "Mountains", "Comb", "Winding", "Zig Zag", "Bars" },
        { "Triangle-", "Triangle+", "Samurai", "Horns", "Manta", "Gorge", "Spring" },
        { "Pinch", "Cultured", "Plain", "Sharp", "Worn", "Dome" },
        { "Gate", "Rev Gate", "Hard Clip", "Soft Clip" },
    };
}

// Build the name lists while the plug-in loads, not in the first menu that shows them.
[[maybe_unused]] static const bool namesBuiltAtLoad = ((void) distortionCategories.get(), (void) distortionNames.get(), true);

// Builds a fresh vector on each call and allocates, so it belongs in setup or editor code rather
// than in audio processing.
std::vector<juce::String> getDistortionDisplayNames()
{
    std::vector<juce::String> names;

    // Iterating goes through ConstantList::begin() and end(), which both read the single built
    // list. Appending groups in order yields 48 names in menu order.
    for (const auto& group : distortionNames)
        names.insert (names.end(), group.begin(), group.end());

    // Index n - 1 of the result is the label for "distIndex" value n, the same slot that
    // getDistortionFunction selects for in-range values.
    return names;
}
