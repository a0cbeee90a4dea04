#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

/** One waveshaping curve: its output for the inputs -5 to +5 in steps of 0.02, read with linear
    interpolation, and the makeup gains that follow it at zero and at full drive.

    The curves are constant data: every table lives in one contiguous block built into the program,
    and the curve objects and their list are constant-initialised, so any code may use them at any
    time, even while other statics are being initialised. */
struct DistortionFunction
{
    static constexpr int tableSize = 501;   ///< index 0 is the input -5, 250 is 0, 500 is +5
    static constexpr float inputLimit = 5.0f;
    static constexpr float gridStepsPerUnit = (float) (tableSize - 1) / (2.0f * inputLimit);   ///< 50

    const float* table;   ///< tableSize values
    float gainAtMinDrive; ///< makeup after the curve at drive factor 1
    float gainAtMaxDrive; ///< makeup after the curve at drive factor 5

    /** The curve's output for x. Inputs beyond +-5 give the end values; NaN gives the value at 0.
        Constant time, no allocation: safe on the audio thread. */
    float processSample (float x) const noexcept;

    /** The makeup gain for a band driven by driveFactor (1 to 5), blended between the two gains in
        proportion to 1 / driveFactor. Factors of 5 or more (and NaN) give gainAtMaxDrive, factors below
        1 gainAtMinDrive. */
    float makeupGain (float driveFactor) const noexcept;
};

/** A curve's table as neighbouring pairs, (entry k, entry k + 1) at 2k and 2k + 1 (the last entry paired with
    itself), so that an interpolating lookup reads both ends of its step with one load. Rebuilt only when the
    curve changes; no allocation, so the audio thread may switch curves. */
class CurvePairTable
{
public:
    void setCurve (const DistortionFunction& curve) noexcept
    {
        if (source == &curve)
            return;

        source = &curve;
        constexpr auto last = DistortionFunction::tableSize - 1;

        for (int k = 0; k <= last; ++k)
        {
            pairs[2 * k] = curve.table[k];
            pairs[2 * k + 1] = curve.table[std::min (k + 1, last)];
        }
    }

    const float* data() const noexcept    { return pairs; }

private:
    const DistortionFunction* source = nullptr;
    alignas (16) float pairs[2 * DistortionFunction::tableSize] {};
};

/** The 48 curves in menu order: "distIndex" value n selects entry n - 1. */
extern const std::array<const DistortionFunction*, 48> allDistortionFunctions;

inline constexpr int totalNumDistortionFunctions = (int) std::tuple_size<std::decay_t<decltype (allDistortionFunctions)>>::value;

/** The tables of allDistortionFunctions, in the same order (generated: data/DistortionTables.cpp). */
extern const float distortionTableData[totalNumDistortionFunctions][DistortionFunction::tableSize];

/** The curve that a "distIndex" plain value selects: the value truncated toward zero, n, picks entry
    n - 1; anything outside 1 to totalNumDistortionFunctions (and NaN) picks the first curve, "Linear". */
const DistortionFunction& getDistortionFunction (float distIndexValue) noexcept;

extern const DistortionFunction uncategorized_linear, uncategorized_invert;
extern const DistortionFunction agressive_fat, agressive_shy, agressive_circle, agressive_stressed, agressive_slide,
                                agressive_fresh, agressive_sabertooth, agressive_brickwall;
extern const DistortionFunction asymmetric_crisp, asymmetric_loose, asymmetric_ripple, asymmetric_dented, asymmetric_lifted,
                                asymmetric_stinger, asymmetric_abrupt, asymmetric_rough;
extern const DistortionFunction clean_amp, clean_razor, clean_neatFold, clean_bumpy, clean_wavy, clean_hook;
extern const DistortionFunction experimental_wobbly, experimental_pixelated, experimental_mountains, experimental_comb,
                                experimental_winding, experimental_zigZag, experimental_bars;
extern const DistortionFunction rectify_triagleMinus, rectify_trianglePlus, rectify_samurai, rectify_horns, rectify_manta,
                                rectify_gorge, rectify_spring;
extern const DistortionFunction saturation_pinch, saturation_cultured, saturation_plain, saturation_sharp, saturation_worn,
                                saturation_dome;
extern const DistortionFunction utility_gate, utility_revGate, utility_hardClip, utility_softClip;

//==============================================================================
/** A constant list that is built the first time it is read, so that code running while other statics
    are initialised can read it safely. It reads like the list itself. */
template <typename List, List (*build)()>
struct ConstantList
{
    const List& get() const
    {
        static const List list = build();
        return list;
    }

    operator const List&() const { return get(); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    auto size() const { return get().size(); }
    const auto& operator[] (size_t index) const { return get()[index]; }
};

std::vector<juce::String> makeDistortionCategories();
std::vector<std::vector<juce::String>> makeDistortionNames();

/** The seven curve categories, in menu order. */
inline constexpr ConstantList<std::vector<juce::String>, makeDistortionCategories> distortionCategories {};

/** The curves' display names in eight groups: the first without a category ("Linear", "Invert"), then
    one group per entry of distortionCategories. Read group after group they are the menu order. */
inline constexpr ConstantList<std::vector<std::vector<juce::String>>, makeDistortionNames> distortionNames {};

/** The display names in menu order: "distIndex" value n shows entry n - 1. */
std::vector<juce::String> getDistortionDisplayNames();

//==============================================================================
inline float DistortionFunction::processSample (float x) const noexcept
{
    // A NaN (the only value unequal to itself) reads the centre and never reaches the conversion to int.
    const float defined = x == x ? x : 0.0f;
    const float clamped = std::min (std::max (defined, -inputLimit), inputLimit);
    // The band stage of block processing repeats this arithmetic in vector lanes: keep the two alike.
    const float position = (clamped + inputLimit) * gridStepsPerUnit;

    const int index = (int) position;
    const int i0 = std::clamp (index, 0, tableSize - 1);
    const int i1 = std::clamp (index + 1, 0, tableSize - 1);
    const float fraction = position - (float) index;

    return (1.0f - fraction) * table[i0] + fraction * table[i1];
}

inline float DistortionFunction::makeupGain (float driveFactor) const noexcept
{
    const float t = (5.0f / driveFactor - 1.0f) * 0.25f;
    const float a = 1.0f - t;

    if (! (a < 1.0f))
        return gainAtMaxDrive;

    const float weight = std::max (a, 0.0f);
    return (1.0f - weight) * gainAtMinDrive + weight * gainAtMaxDrive;
}
