/*
 * Checks the library of 48 distortion curves against curveRows, a hand-kept list of each curve's
 * object, display name, menu category and two makeup gains in menu order. Most tests loop over
 * curveRows, so each curve must have its row here at its menu position. The tests cover the order
 * and grouping of names, and check that all tables form one block of 48 rows of 501 floats. They
 * also check that the library works while other files' statics are still being set up, and test
 * table lookup with interpolation, ends, NaN and infinity. Further tests cover how makeup gain
 * moves between its two values with the drive factor, picking a curve from a parameter value, and
 * the pair table that stores each entry beside its neighbour.
 */
#include "DistortionFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
// Read while this file's statics are initialised, in whatever order the linker put the files: the curve
// library must already be usable.
const auto namesDuringStaticInit = getDistortionDisplayNames();
const auto categoryCountDuringStaticInit = distortionCategories.size();
const float fatDuringStaticInit = agressive_fat.processSample (0.5f);
// Index 47 is the last of the 48 curves; the test expects it to point at utility_softClip even at
// this stage.
const DistortionFunction* lastCurveDuringStaticInit = allDistortionFunctions[47];

struct CurveRow
{
    const DistortionFunction* curve;
    const char* name;
    const char* category; // empty: no category
    // These are the makeupGain results expected at drive factors 1 and 5. The makeup gain tests
    // also expect them for factors beyond either end.
    float gainAtMinDrive, gainAtMaxDrive;
};

// The curves in menu order with their names, categories and makeup gains.
const std::vector<CurveRow> curveRows {
    { &uncategorized_linear, "Linear", "", 5.0f, 1.0f },
    { &uncategorized_invert, "Invert", "", 5.0f, 1.0f },
    { &agressive_fat, "Fat", "Aggressive", 0.22f, 0.187f },
    { &agressive_shy, "Shy", "Aggressive", 0.318f, 0.225f },
    { &agressive_circle, "Circle", "Aggressive", 0.679f, 0.316f },
    { &agressive_stressed, "Stressed", "Aggressive", 0.205f, 0.19f },
    { &agressive_slide, "Slide", "Aggressive", 0.213f, 0.183f },
    { &agressive_fresh, "Fresh", "Aggressive", 0.216f, 0.183f },
    { &agressive_sabertooth, "Sabertooth", "Aggressive", 0.311f, 0.302f },
    { &agressive_brickwall, "Brickwall", "Aggressive", 0.182f, 0.182f },
    { &asymmetric_crisp, "Crisp", "Asymmetric", 1.017f, 0.214f },
    { &asymmetric_loose, "Loose", "Asymmetric", 2.856f, 0.277f },
    { &asymmetric_ripple, "Ripple", "Asymmetric", 0.372f, 0.2f },
    { &asymmetric_dented, "Dented", "Asymmetric", 0.214f, 0.182f },
    { &asymmetric_lifted, "Lifted", "Asymmetric", 0.485f, 0.199f },
    { &asymmetric_stinger, "Stinger", "Asymmetric", 0.307f, 0.182f },
    { &asymmetric_abrupt, "Abrupt", "Asymmetric", 0.412f, 0.182f },
    { &asymmetric_rough, "Rough", "Asymmetric", 0.583f, 0.354f },
    { &clean_amp, "Amp", "Clean", 0.782f, 0.245f },
    { &clean_razor, "Razor", "Clean", 0.462f, 0.198f },
    { &clean_neatFold, "Neat Fold", "Clean", 0.259f, 0.0918f },
    { &clean_bumpy, "Bumpy", "Clean", 0.464f, 0.191f },
    { &clean_wavy, "Wavy", "Clean", 2.25f, 0.936f },
    { &clean_hook, "Hook", "Clean", 0.538f, 0.329f },
    { &experimental_wobbly, "Wobbly", "Experimental", 1.88f, 0.863f },
    { &experimental_pixelated, "Pixelated", "Experimental", 4.34f, 0.913f },
    { &experimental_mountains, "Mountains", "Experimental", 0.36f, 0.361f },
    { &experimental_comb, "Comb", "Experimental", 0.235f, 0.182f },
    { &experimental_winding, "Winding", "Experimental", 0.526f, 0.182f },
    { &experimental_zigZag, "Zig Zag", "Experimental", 0.195f, 0.187f },
    { &experimental_bars, "Bars", "Experimental", 0.182f, 0.182f },
    { &rectify_triagleMinus, "Triangle-", "Rectify", 1.0f, 0.2f },
    { &rectify_trianglePlus, "Triangle+", "Rectify", 1.0f, 0.2f },
    { &rectify_samurai, "Samurai", "Rectify", 1.5f, 0.325f },
    { &rectify_horns, "Horns", "Rectify", 0.334f, 0.232f },
    { &rectify_manta, "Manta", "Rectify", 0.5f, 0.21f },
    { &rectify_gorge, "Gorge", "Rectify", 3.54f, 0.795f },
    { &rectify_spring, "Spring", "Rectify", 0.729f, 0.182f },
    { &saturation_pinch, "Pinch", "Saturation", 1.85f, 0.434f },
    { &saturation_cultured, "Cultured", "Saturation", 2.8f, 0.7f },
    { &saturation_plain, "Plain", "Saturation", 0.643f, 0.209f },
    { &saturation_sharp, "Sharp", "Saturation", 0.6f, 0.182f },
    { &saturation_worn, "Worn", "Saturation", 5.9f, 1.085f },
    { &saturation_dome, "Dome", "Saturation", 1.115f, 0.277f },
    { &utility_gate, "Gate", "Utility", 5.0f, 1.0f },
    { &utility_revGate, "Rev Gate", "Utility", 1.0f, 0.622f },
    { &utility_hardClip, "Hard Clip", "Utility", 1.0f, 0.2f },
    { &utility_softClip, "Soft Clip", "Utility", 1.0f, 0.223f },
};

constexpr float infinity = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (CurveLibrary, ListsCurvesNamesAndGainsInMenuOrder)
{
    // There are 48 curves in all, and curveRows must list every one.
    ASSERT_EQ (totalNumDistortionFunctions, 48);
    ASSERT_EQ (allDistortionFunctions.size(), curveRows.size());

    const std::vector<juce::String> categories { "Aggressive", "Asymmetric", "Clean", "Experimental", "Rectify", "Saturation", "Utility" };
    EXPECT_EQ (distortionCategories.get(), categories);

    std::vector<size_t> groupSizes;
    for (const auto& group : distortionNames)
        groupSizes.push_back (group.size());
    // The first group holds the two curves without a category; the other seven groups follow the
    // category order above.
    EXPECT_EQ (groupSizes, (std::vector<size_t> { 2, 8, 8, 6, 7, 7, 6, 4 }));

    const auto names = getDistortionDisplayNames();
    ASSERT_EQ (names.size(), curveRows.size());

    // group and inGroup follow the flat index through distortionNames: when inGroup reaches the
    // current group's size, the walk moves to the next group. So at i = 2 it leaves the two-curve
    // group, and Fat is entry 0 of group 1.
    size_t group = 0, inGroup = 0;

    for (size_t i = 0; i < curveRows.size(); ++i, ++inGroup)
    {
        const auto& row = curveRows[i];
        SCOPED_TRACE (row.name);

        if (inGroup == distortionNames[group].size())
            ++group, inGroup = 0;

        EXPECT_EQ (allDistortionFunctions[i], row.curve);
        EXPECT_EQ (names[i], row.name);
        EXPECT_EQ (distortionNames[group][inGroup], row.name);
        // Group 0 has no category and expects an empty row category; group g maps to category g -
        // 1.
        EXPECT_EQ (group == 0 ? juce::String() : distortionCategories[group - 1], row.category);
        // This is an exact comparison: the gains must be the very floats written in curveRows.
        EXPECT_EQ (row.curve->gainAtMinDrive, row.gainAtMinDrive);
        EXPECT_EQ (row.curve->gainAtMaxDrive, row.gainAtMaxDrive);
    }
}

TEST (CurveLibrary, TablesAreOneContiguousBlockInMenuOrder)
{
    // Checked at compile time: the block holds exactly 48 rows of 501 floats.
    static_assert (sizeof (distortionTableData) == 48 * 501 * sizeof (float));

    for (int i = 0; i < totalNumDistortionFunctions; ++i)
        EXPECT_EQ (allDistortionFunctions[(size_t) i]->table, distortionTableData[i]) << i;
}

TEST (CurveLibrary, IsUsableWhileOtherStaticsAreInitialised)
{
    // Each value captured during static initialisation must equal the same call made now, after
    // every static is set up.
    EXPECT_EQ (namesDuringStaticInit, getDistortionDisplayNames());
    EXPECT_EQ (categoryCountDuringStaticInit, 7u);
    EXPECT_EQ (fatDuringStaticInit, agressive_fat.processSample (0.5f));
    EXPECT_EQ (lastCurveDuringStaticInit, &utility_softClip);
}

TEST (CurveLookup, ReadsTheGridAndInterpolatesBetweenEntries)
{
    for (const auto& row : curveRows)
    {
        const auto& curve = *row.curve;
        const float* t = curve.table;
        int failures = 0;

        for (int k = 0; k < DistortionFunction::tableSize && failures < 3; ++k)
        {
            // Float inputs are not exactly on the grid; allow for the rounding of the position.
            const float onGrid = (float) ((k - 250) / 50.0);
            const float step = k < 500 ? std::abs (t[k + 1] - t[k]) : 0.0f;
            // For a step of 0.5, the allowance comes to 0.00005 plus 1e-6.
            const float tolerance = 1e-4f * std::max (step, k > 0 ? std::abs (t[k] - t[k - 1]) : 0.0f) + 1e-6f;

            if (std::abs (curve.processSample (onGrid) - t[k]) > tolerance)
                ADD_FAILURE() << row.name << ": entry " << k << " is " << t[k] << ", lookup gives " << curve.processSample (onGrid), ++failures;

            if (k < 500)
            {
                // Halfway between entries k and k + 1, linear interpolation must give their mean;
                // for example, the input 0.01 sits halfway after entry 250.
                const float halfway = (float) ((k - 250 + 0.5) / 50.0);
                const float mean = 0.5f * (t[k] + t[k + 1]);

                if (std::abs (curve.processSample (halfway) - mean) > 1e-4f * step + 1e-6f)
                    ADD_FAILURE() << row.name << ": halfway after entry " << k << " gives " << curve.processSample (halfway)
                                  << ", not the mean " << mean, ++failures;
            }
        }
    }
}

TEST (CurveLookup, EndsAndBadInputs)
{
    for (const auto& row : curveRows)
    {
        SCOPED_TRACE (row.name);
        const auto& curve = *row.curve;

        // Both signed zeros and both signed NaNs must give exactly 0.
        EXPECT_EQ (curve.processSample (0.0f), 0.0f);
        EXPECT_EQ (curve.processSample (-0.0f), 0.0f);
        EXPECT_EQ (curve.processSample (notANumber), 0.0f);
        EXPECT_EQ (curve.processSample (-notANumber), 0.0f);

        // Any input at or above 5, infinity included, reads the last entry; any input at or below
        // -5 reads the first.
        for (float x : { 5.0f, 5.00001f, 7.5f, 1e30f, std::numeric_limits<float>::max(), infinity })
            EXPECT_EQ (curve.processSample (x), curve.table[500]) << x;

        for (float x : { -5.0f, -5.00001f, -7.5f, -1e30f, std::numeric_limits<float>::lowest(), -infinity })
            EXPECT_EQ (curve.processSample (x), curve.table[0]) << x;

        // These inputs are far too small to move off entry 250, and must give almost exactly 0.
        for (float x : { 1e-30f, -1e-30f, std::numeric_limits<float>::denorm_min() })
            EXPECT_NEAR (curve.processSample (x), 0.0f, 1e-20f) << x;
    }
}

TEST (CurveMakeupGain, BlendsTheTwoGainsByTheReciprocalOfTheDrive)
{
    for (const auto& row : curveRows)
    {
        SCOPED_TRACE (row.name);
        const auto& curve = *row.curve;

        // A weight of (1/f - 0.2) / 0.8 on the zero-drive gain fits every expected value in this
        // test: 1 at factor 1, 0 at factor 5 and 1/6 at factor 3. Factor 5 and anything larger
        // give the full-drive gain.
        EXPECT_EQ (curve.makeupGain (1.0f), curve.gainAtMinDrive);
        EXPECT_EQ (curve.makeupGain (5.0f), curve.gainAtMaxDrive);
        EXPECT_EQ (curve.makeupGain (9.0f), curve.gainAtMaxDrive);
        EXPECT_EQ (curve.makeupGain (infinity), curve.gainAtMaxDrive);

        // Drive 0.5 is a drive factor of 3: one sixth of the way back to the zero-drive gain.
        EXPECT_NEAR (curve.makeupGain (3.0f), curve.gainAtMinDrive / 6.0f + curve.gainAtMaxDrive * 5.0f / 6.0f, 1e-6f);

        // Factors the processor never makes still give one of the two gains, never a NaN or infinity.
        EXPECT_EQ (curve.makeupGain (notANumber), curve.gainAtMaxDrive);

        // Factors below 1, both zeros, negatives and minus infinity must still give one of the two
        // stored gains, with no blend.
        for (float factor : { 0.5f, 0.0f, -0.0f, -2.0f, -infinity })
        {
            const float gain = curve.makeupGain (factor);
            EXPECT_TRUE (gain == curve.gainAtMinDrive || gain == curve.gainAtMaxDrive) << factor << " gives " << gain;
        }

        EXPECT_EQ (curve.makeupGain (0.5f), curve.gainAtMinDrive);
        EXPECT_EQ (curve.makeupGain (0.0f), curve.gainAtMinDrive);
    }
}

TEST (CurveMakeupGain, LinearAndInvertGiveBackTheBandInputAtAnyDrive)
{
    // Drive factors run from 1 to 5, including uneven ones.
    for (float drive : { 1.0f, 1.25f, 2.0f, 3.0f, 4.2f, 5.0f })
    {
        // x stays within ±5 / drive, so drive * x never leaves the table's range.
        for (float x = -5.0f / drive; x <= 5.0f / drive; x += 0.0173f)
        {
            const float driven = drive * x;
            // Linear's gains 5 and 1 blend to 5 / f, which undoes both the table's x / 5 and the
            // drive. At f = 2, for example, 2x / 5 times 2.5 gives x back.
            EXPECT_NEAR (uncategorized_linear.processSample (driven) * uncategorized_linear.makeupGain (drive), x, 2e-6f + 2e-6f * std::abs (x))
                << "drive factor " << drive << ", x " << x;
            EXPECT_NEAR (uncategorized_invert.processSample (driven) * uncategorized_invert.makeupGain (drive), -x, 2e-6f + 2e-6f * std::abs (x))
                << "drive factor " << drive << ", x " << x;
        }
    }

    // The blend gives 5 × 1/6 + 1 × 5/6 = 10/6.
    EXPECT_NEAR (uncategorized_linear.makeupGain (3.0f), 5.0f / 3.0f, 1e-6f);
}

TEST (CurveSelection, DistIndexValuePicksTheCurveAndFallsBackToLinear)
{
    // Whole values 1 to 48 pick the curve at that menu position, counting from 1, and fractions
    // drop to the whole number below, as 2.99 picks Invert. Anything under 1, anything from 49 up,
    // and any non-finite value picks Linear.
    const std::vector<std::pair<float, const DistortionFunction*>> cases {
        { 1.0f, &uncategorized_linear }, { 2.0f, &uncategorized_invert }, { 2.99f, &uncategorized_invert },
        { 21.0f, &clean_neatFold }, { 47.0f, &utility_hardClip }, { 48.0f, &utility_softClip }, { 48.999f, &utility_softClip },
        { 0.0f, &uncategorized_linear }, { 0.999f, &uncategorized_linear }, { -0.5f, &uncategorized_linear }, { -3.0f, &uncategorized_linear },
        { 49.0f, &uncategorized_linear }, { 1e9f, &uncategorized_linear }, { -1e9f, &uncategorized_linear },
        { infinity, &uncategorized_linear }, { -infinity, &uncategorized_linear }, { notANumber, &uncategorized_linear },
    };

    for (const auto& [value, expected] : cases)
        EXPECT_EQ (&getDistortionFunction (value), expected) << value;

    // Every whole number n from 1 to 48 picks allDistortionFunctions[n - 1].
    for (int n = 1; n <= totalNumDistortionFunctions; ++n)
        EXPECT_EQ (&getDistortionFunction ((float) n), allDistortionFunctions[(size_t) n - 1]) << n;
}

TEST (CurvePairTable, HoldsEveryEntryWithItsNeighbourAcrossCurveChanges)
{
    // last is the index of the final entry, the one with no entry after it.
    constexpr auto last = DistortionFunction::tableSize - 1;
    // One table is reused for every curve in turn.
    CurvePairTable pairs;

    // Every curve in turn on one table, then back to the first: a change that is missed shows as stale pairs.
    std::vector<const DistortionFunction*> order (allDistortionFunctions.begin(), allDistortionFunctions.end());
    order.push_back (allDistortionFunctions.front());

    for (const auto* curve : order)
    {
        pairs.setCurve (*curve);

        for (int k = 0; k <= last; ++k)
        {
            // Entry k sits at 2k and its right-hand neighbour at 2k + 1; the final entry is paired
            // with itself.
            ASSERT_EQ (pairs.data()[2 * k], curve->table[k]) << "entry " << k;
            ASSERT_EQ (pairs.data()[2 * k + 1], curve->table[std::min (k + 1, last)]) << "entry " << k;
        }
    }
}
