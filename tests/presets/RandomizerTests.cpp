// The randomizer and its table.

#include "PresetTestSupport.h"

#include <array>

using namespace presettest;

namespace
{
// Reads the normalised 0 to 1 value, which the table's minValue and maxValue bound, unlike
// valueOf, which reads the plain value.
float normalisedOf (ZontrelAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getParameter (id)->getValue();
}

// Parameters left out of the table; the long run sets each away from its default and expects it
// unchanged after every randomize.
const std::vector<juce::String> neverRandomized { "bandLock", "oversampleRate", "masterMix", "masterInput", "masterOutput",
                                                  "masterInputAutoComp", "bypassAll" };
} // namespace

// The table fixes which parameters are randomized and in what order, and links the three
// crossovers: low must stay below mid and high, high above low and mid.
TEST (Randomizer, TableHoldsThirtyEntriesInOrder)
{
    ASSERT_EQ (randomizationSettings.size(), 30u);

    juce::StringArray ids;

    for (const auto& e : randomizationSettings)
    {
        ids.add (e.paramId);
        EXPECT_TRUE (e.constrainsNeighbours);
    }

    EXPECT_EQ (ids.joinIntoString (" "),
               "lowBandCutoff midBandCutoff highBandCutoff "
               "mixBand1 driveBand1 dynamicsSensitivityBand1 distIndexBand1 processAttackBand1 processReleaseBand1 "
               "mixBand2 driveBand2 dynamicsSensitivityBand2 distIndexBand2 processAttackBand2 processReleaseBand2 "
               "mixBand3 driveBand3 dynamicsSensitivityBand3 distIndexBand3 processAttackBand3 processReleaseBand3 "
               "mixBand4 driveBand4 dynamicsSensitivityBand4 distIndexBand4 processAttackBand4 processReleaseBand4 "
               "numBands softerMultibandSlope linearPhase");

    const auto& mid = randomizationSettings[1];
    EXPECT_EQ (mid.mustStayAbove, std::vector<juce::String> { "lowBandCutoff" });
    EXPECT_EQ (mid.mustStayBelow, std::vector<juce::String> { "highBandCutoff" });
    // The gap the middle crossover keeps from its neighbours, where there is room for it.
    EXPECT_EQ (mid.minGap, 0.1f);
    EXPECT_EQ (randomizationSettings[0].mustStayBelow, (std::vector<juce::String> { "midBandCutoff", "highBandCutoff" }));
    EXPECT_EQ (randomizationSettings[2].mustStayAbove, (std::vector<juce::String> { "lowBandCutoff", "midBandCutoff" }));
    EXPECT_EQ (randomizationSettings[5].minValue, 0.25f);   // dynamicsSensitivityBand1
    EXPECT_EQ (randomizationSettings[5].maxValue, 0.75f);
}

TEST (Randomizer, TwoThousandRunsStayInTheirIntervalsKeepCutoffsInOrderAndTouchNothingElse)
{
    ZontrelAudioProcessor processor;
    int calls = 0;
    // The callback is counted so the test can check it runs once per randomize call.
    QV::Randomizer randomizer (processor.apvts, randomizationSettings, [&calls] { ++calls; });
    // A fixed seed makes all 2000 draws the same on every run, so a failure can be reproduced.
    randomizer.setSeed (20261217);

    // Parameters it must leave alone, set away from their defaults.
    std::vector<juce::String> untouched = neverRandomized;

    // Per-band parameters are the base name plus each band suffix, for example "solo" followed by
    // a band's suffix.
    for (const auto& band : processor.bandSuffixes)
        for (const auto* base : { "input", "output", "inputAutoComp", "solo", "bypass" })
            untouched.push_back (base + band);

    for (const auto& id : untouched)
    {
        auto* p = processor.apvts.getParameter (id);
        // A default below 0.5 gives 0.8, otherwise 0.2, so a reset to the default would show as a
        // change.
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.8f : 0.2f);
    }

    const auto before = valuesOf (processor);

    constexpr int runs = 2000;
    // Indexed by the plain numBands value, so slot 0 counts draws of zero bands, which must never
    // happen.
    std::array<int, 5> bandCounts {};
    std::map<juce::String, int> switchedOn;

    for (int run = 0; run < runs; ++run)
    {
        randomizer.randomize();

        for (const auto& e : randomizationSettings)
        {
            const auto v = normalisedOf (processor, e.paramId);
            const bool isCutoff = e.paramId.endsWith ("Cutoff");

            // Crossovers are drawn as they are stored; other values are snapped by their parameter.
            if (isCutoff)
            {
                ASSERT_GE (v, e.minValue) << e.paramId << " run " << run;
                ASSERT_LT (v, e.maxValue) << e.paramId << " run " << run;
            }
            else if (e.paramId.startsWith ("mix") || e.paramId.startsWith ("dynamicsSensitivity"))
            {
                ASSERT_GE (v, e.minValue - 1.0e-6f) << e.paramId;
                ASSERT_LE (v, e.maxValue + 1.0e-6f) << e.paramId;
            }
        }

        const auto low = normalisedOf (processor, "lowBandCutoff"), mid = normalisedOf (processor, "midBandCutoff"),
                   high = normalisedOf (processor, "highBandCutoff");
        ASSERT_LE (low, mid) << "run " << run;
        ASSERT_LE (mid, high) << "run " << run;

        // The plain value is a whole band count and is used directly as the index.
        ++bandCounts[(size_t) valueOf (processor, "numBands")];

        for (const auto* id : { "softerMultibandSlope", "linearPhase", "processAttackBand2", "processReleaseBand4" })
            switchedOn[id] += valueOf (processor, id) > 0.5f ? 1 : 0;

        for (const auto& id : untouched)
            ASSERT_EQ (valueOf (processor, id), before.at (id)) << id;
    }

    EXPECT_EQ (calls, runs);
    EXPECT_EQ (bandCounts[0], 0);
    // With 2000 runs a share of 1/6 is about 333 draws, and the 0.03 tolerance allows about 60
    // either way.
    EXPECT_NEAR (bandCounts[1] / (double) runs, 1.0 / 6.0, 0.03);
    EXPECT_NEAR (bandCounts[2] / (double) runs, 1.0 / 3.0, 0.03);
    EXPECT_NEAR (bandCounts[3] / (double) runs, 1.0 / 3.0, 0.03);
    EXPECT_NEAR (bandCounts[4] / (double) runs, 1.0 / 6.0, 0.03);

    // Each listed switch must be on in about half the runs: 0.5 ± 0.04 is 920 to 1080 of 2000.
    for (const auto& [id, count] : switchedOn)
        EXPECT_NEAR (count / (double) runs, 0.5, 0.04) << id;
}

TEST (Randomizer, NeighboursNarrowTheIntervalAndTheGapIsKeptOnlyWhereItFits)
{
    struct Case
    {
        float low, high;         // neighbours of the middle crossover
        float expectLo, expectHi; // the interval it is then drawn from
    };

    // Worked case: with low at 0.4 and a gap of 0.1, the lower bound becomes max(0.25, 0.5) = 0.5,
    // while 0.9 − 0.1 = 0.8 leaves the table's 0.75 in place. With 0.6 and 0.65 there is no room,
    // because 0.6 + 0.1 exceeds 0.65 − 0.1, so the gap is dropped.
    const std::vector<Case> cases {
        { 0.1f, 0.9f, 0.25f, 0.75f },   // neither neighbour inside: the table's interval, no gap
        { 0.4f, 0.9f, 0.5f, 0.75f },    // raised by the low one, gap kept
        { 0.1f, 0.6f, 0.25f, 0.5f },    // lowered by the high one, gap kept
        { 0.3f, 0.6f, 0.4f, 0.5f },     // both, gap on both sides
        { 0.6f, 0.65f, 0.6f, 0.65f },   // both, no room for the gap
        { 0.7f, 0.4f, 0.7f, 0.7f },     // neighbours out of order: pinned to the lower bound
    };

    ZontrelAudioProcessor processor;
    const std::vector<QV::Randomizer::RandomizableParam> table {
        { "lowBandCutoff", 0.0f, 1.0f, {}, {}, 0.0f, true },   // makes the low crossover a neighbour; drawn first
        { "midBandCutoff", 0.25f, 0.75f, { "lowBandCutoff" }, { "highBandCutoff" }, 0.1f, true },
        { "highBandCutoff", 0.0f, 1.0f, {}, {}, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.low) + " / " + juce::String (c.high));
        float lowest = 1.0f, highest = 0.0f;
        // A new randomizer is built for each case with the same seed, so each case starts from the
        // same draws.
        QV::Randomizer randomizer (processor.apvts, { table[1], table[0], table[2] }, {});
        randomizer.setSeed (99);

        // The neighbours are put back before every draw, because randomize also redraws them. The
        // 400 draws let the lowest and highest values come within 0.01 of the interval's ends.
        for (int run = 0; run < 400; ++run)
        {
            // Only the middle entry is drawn from here; the neighbours are put back each time.
            processor.apvts.getParameter ("lowBandCutoff")->setValueNotifyingHost (c.low);
            processor.apvts.getParameter ("highBandCutoff")->setValueNotifyingHost (c.high);
            randomizer.randomize();

            const auto v = processor.apvts.getParameter ("midBandCutoff")->getValue();
            lowest = juce::jmin (lowest, v);
            highest = juce::jmax (highest, v);
        }

        // GE and LE show that no draw left the interval; NEAR shows the draws reached both ends,
        // so an interval narrower than expected also fails.
        EXPECT_GE (lowest, c.expectLo);
        EXPECT_LE (highest, c.expectHi);
        EXPECT_NEAR (lowest, c.expectLo, 0.01f);
        EXPECT_NEAR (highest, c.expectHi, 0.01f);
    }
}

TEST (Randomizer, NeighboursOutsideTheTableAndUnknownIdsAreSkipped)
{
    ZontrelAudioProcessor processor;
    processor.apvts.getParameter ("lowBandCutoff")->setValueNotifyingHost (0.7f);

    // The low crossover is no entry, so it bounds nothing; the unknown ID draws no number.
    const QV::Randomizer::RandomizableParam mid { "midBandCutoff", 0.25f, 0.75f, { "lowBandCutoff" }, {}, 0.1f, true };
    const QV::Randomizer::RandomizableParam unknown { "noSuchParameter", 0.0f, 1.0f, {}, {}, 0.0f, true };

    // Both randomizers use seed 42. Equal results mean the unknown entry drew no number that would
    // have shifted the middle one's draw.
    QV::Randomizer withUnknown (processor.apvts, { unknown, mid }, {});
    withUnknown.setSeed (42);
    withUnknown.randomize();
    const auto first = processor.apvts.getParameter ("midBandCutoff")->getValue();

    QV::Randomizer alone (processor.apvts, { mid }, {});
    alone.setSeed (42);
    alone.randomize();

    EXPECT_EQ (processor.apvts.getParameter ("midBandCutoff")->getValue(), first);
    // Had the low crossover at 0.7 bounded the draw, nothing below 0.7 could come out.
    EXPECT_LT (first, 0.7f);

    // A neighbour entry that does not constrain others is skipped the same way.
    auto passive = mid;
    passive.paramId = "lowBandCutoff";
    passive.constrainsNeighbours = false;
    // Puts the low crossover back to 0.7, so the middle draw sees the same neighbour as before.
    processor.apvts.getParameter ("lowBandCutoff")->setValueNotifyingHost (0.7f);
    QV::Randomizer withPassive (processor.apvts, { mid, passive }, {});
    withPassive.setSeed (42);
    withPassive.randomize();
    // The same seed gives the same value, showing that the passive entry did not bound the middle
    // draw.
    EXPECT_EQ (processor.apvts.getParameter ("midBandCutoff")->getValue(), first);
}
