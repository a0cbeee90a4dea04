#include "EditorTestSupport.h"

#include "LockManager.h"
#include "ParameterRules.h"

#include <array>
#include <optional>
#include <thread>

namespace
{
// The rules' writes go out on the next turn of the message loop.
void settle()
{
    editortest::pumpMessages (10);
}

struct RulesTest : public ::testing::Test
{
    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** A change as a host or a widget without a gesture makes it: listeners and host told at once. */
    void set (const juce::String& id, float plainValue)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }
    bool isOn (const juce::String& id) { return plain (id) != 0.0f; }

    void setBands (const juce::String& base, const std::array<float, 4>& values)
    {
        for (int b = 0; b < 4; ++b)
            set (base + "Band" + juce::String (b + 1), values[(size_t) b]);
    }

    std::array<float, 4> bands (const juce::String& base)
    {
        std::array<float, 4> result {};
        for (int b = 0; b < 4; ++b)
            result[(size_t) b] = plain (base + "Band" + juce::String (b + 1));
        return result;
    }

    void expectBands (const juce::String& base, const std::array<float, 4>& expected, const std::string& context)
    {
        const auto actual = bands (base);
        for (size_t b = 0; b < 4; ++b)
            EXPECT_NEAR (actual[b], expected[b], 1.0e-6f) << context << ": " << base << " band " << b + 1;
    }

    /** The band lock switched on over the mix values of the lock's worked example. */
    void lockMixAt (const std::array<float, 4>& snapshot = { 0.2f, 0.5f, 0.9f, 0.0f })
    {
        set ("bandLock", 0.0f);
        setBands ("mix", snapshot);
        set ("bandLock", 1.0f);
    }

    /** Every parameter's normalised value, by ID. */
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                values[withId->paramID] = p->getValue();
        return values;
    }

    ZontrelAudioProcessor processor;
};

//==============================================================================
using BandLock = RulesTest;

TEST_F (BandLock, KeepsTheSnapshotOffsetsClampedAtBothEnds)
{
    struct Row
    {
        const char* base;
        std::array<float, 4> snapshot;   // plain values when the lock comes on
        int band;                        // 0-based band that changes
        float value;
        std::array<float, 4> expected;
    };

    const std::vector<Row> rows {
        { "mix", { 0.2f, 0.5f, 0.9f, 0.0f }, 0, 0.4f, { 0.4f, 0.7f, 1.0f, 0.2f } },    // 1.1 clamped
        { "mix", { 0.2f, 0.5f, 0.9f, 0.0f }, 3, 1.0f, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "drive", { 0.3f, 0.1f, 0.6f, 0.5f }, 2, 0.2f, { 0.0f, 0.0f, 0.2f, 0.1f } },  // -0.1 and -0.3 held at 0
        { "input", { 0.0f, 0.5f, -0.5f, 1.0f }, 1, 0.8f, { 0.3f, 0.8f, -0.2f, 1.0f } }, // 1.3 clamped
        { "output", { 0.4f, -0.5f, 0.5f, 0.2f }, 2, -0.8f, { -0.9f, -1.0f, -0.8f, -1.0f } },
        { "dynamicsSensitivity", { 0.0f, 0.0f, 0.0f, 0.5f }, 0, 0.75f, { 0.75f, 0.75f, 0.75f, 1.0f } },
    };

    LockManager lock { processor };

    for (const auto& row : rows)
    {
        const auto context = std::string (row.base) + " band " + std::to_string (row.band + 1) + " to " + std::to_string (row.value);

        set ("bandLock", 0.0f);
        setBands (row.base, row.snapshot);
        set ("bandLock", 1.0f);
        settle();

        set (row.base + juce::String ("Band") + juce::String (row.band + 1), row.value);
        settle();
        expectBands (row.base, row.expected, context);

        // The snapshot is never moved by the linking: back to its value, every band is back at its offset.
        set (row.base + juce::String ("Band") + juce::String (row.band + 1), row.snapshot[(size_t) row.band]);
        settle();
        expectBands (row.base, row.snapshot, context + ", back");
    }
}

TEST_F (BandLock, WritesTheNormalisedValuesOfTheRanges)
{
    LockManager lock { processor };
    setBands ("input", { 0.0f, 0.5f, -0.5f, 1.0f });
    set ("bandLock", 1.0f);

    set ("inputBand2", 0.8f);
    settle();

    const std::array<float, 4> normalised { 0.65f, 0.9f, 0.4f, 1.0f };
    for (int b = 0; b < 4; ++b)
        EXPECT_NEAR (param ("inputBand" + juce::String (b + 1)).getValue(), normalised[(size_t) b], 1.0e-6f) << b + 1;

    // The lower end of a 0-to-1 and of a bipolar range both land at normalised 0.
    set ("bandLock", 0.0f);
    setBands ("drive", { 0.5f, 0.0f, 0.2f, 0.3f });
    setBands ("output", { 0.5f, -1.0f, -0.5f, 0.0f });
    set ("bandLock", 1.0f);
    set ("driveBand1", 0.1f);
    set ("outputBand1", -0.9f);
    settle();
    EXPECT_EQ (param ("driveBand2").getValue(), 0.0f);
    EXPECT_EQ (param ("driveBand3").getValue(), 0.0f);
    EXPECT_EQ (param ("outputBand2").getValue(), 0.0f);
    EXPECT_EQ (param ("outputBand3").getValue(), 0.0f);
}

TEST_F (BandLock, LinksOnlyWhileOnAndTakesAFreshSnapshotEachTimeItComesOn)
{
    LockManager lock { processor };
    setBands ("mix", { 0.2f, 0.5f, 0.9f, 0.0f });

    set ("mixBand1", 0.6f);
    settle();
    expectBands ("mix", { 0.6f, 0.5f, 0.9f, 0.0f }, "lock off");

    set ("bandLock", 1.0f);   // snapshot 0.6, 0.5, 0.9, 0.0
    set ("mixBand2", 0.4f);
    settle();
    expectBands ("mix", { 0.5f, 0.4f, 0.8f, 0.0f }, "locked");   // -0.1 held at 0

    set ("bandLock", 0.0f);
    set ("mixBand2", 0.1f);
    settle();
    expectBands ("mix", { 0.5f, 0.1f, 0.8f, 0.0f }, "off again");

    set ("bandLock", 1.0f);   // snapshot 0.5, 0.1, 0.8, 0.0, not the earlier one
    set ("mixBand1", 0.7f);
    settle();
    expectBands ("mix", { 0.7f, 0.3f, 1.0f, 0.2f }, "on again");
}

TEST_F (BandLock, ItsOwnWritesAreNotLinkedAgain)
{
    LockManager lock { processor };
    lockMixAt();

    editortest::GestureRecorder recorder { processor };
    set ("mixBand1", 0.4f);
    settle();

    // Band 3 was clamped at 1.0: linked again, it would pull band 1 to 0.3 and band 2 to 0.6.
    expectBands ("mix", { 0.4f, 0.7f, 1.0f, 0.2f }, "after one change");

    for (const auto* id : { "mixBand1", "mixBand2", "mixBand3", "mixBand4" })
    {
        const auto counts = recorder.of (id);
        EXPECT_EQ (counts.changes, 1) << id;
        EXPECT_EQ (counts.begins, 0) << id;   // outside any gesture
    }
}

TEST_F (BandLock, LeavesTheOtherBandParametersAlone)
{
    LockManager lock { processor };
    set ("bandLock", 1.0f);
    settle();
    const auto before = allValues();

    const std::vector<std::pair<const char*, float>> changes {
        { "distIndexBand1", 7.0f }, { "soloBand1", 1.0f }, { "bypassBand1", 1.0f }, { "inputAutoCompBand1", 1.0f },
        { "processAttackBand1", 1.0f }, { "processReleaseBand1", 1.0f }, { "masterMix", 0.3f }, { "masterInput", 0.5f },
    };

    for (const auto& [id, value] : changes)
        set (id, value);

    settle();
    auto after = allValues();

    for (const auto& [id, value] : changes)
        after[id] = before.at (id);

    EXPECT_EQ (after, before);
}

TEST_F (BandLock, BuiltWithTheLockOnLinksAtOnceWhateverTheBandCount)
{
    setBands ("drive", { 0.1f, 0.2f, 0.3f, 0.4f });
    set ("numBands", 2.0f);
    set ("bandLock", 1.0f);

    LockManager lock { processor };
    set ("driveBand2", 0.5f);
    settle();
    expectBands ("drive", { 0.4f, 0.5f, 0.6f, 0.7f }, "built locked");
}

TEST_F (BandLock, SnapshotOnDemandCountsTheLinksStillOwed)
{
    LockManager lock { processor };
    lockMixAt();

    // The editor's one-shot step may take the snapshot in the same turn as a linked change.
    set ("mixBand1", 0.4f);
    lock.saveLockValues();   // 0.4, 0.7, 1.0, 0.2: band 3's offset is now the clamped one
    settle();

    set ("mixBand1", 0.2f);
    settle();
    expectBands ("mix", { 0.2f, 0.5f, 0.8f, 0.0f }, "after the new snapshot");
}

TEST_F (BandLock, ABurstOfChangesEndsAtTheOffsetsFromTheLastArrival)
{
    LockManager lock { processor };
    lockMixAt();
    settle();

    // As a preset load or randomizer delivers them: one after another in the same turn.
    set ("mixBand1", 0.3f);
    set ("mixBand2", 0.6f);
    set ("mixBand4", 0.05f);
    settle();
    expectBands ("mix", { 0.25f, 0.55f, 0.95f, 0.05f }, "after the burst");
}

//==============================================================================
using SoloReset = RulesTest;

TEST_F (SoloReset, ClearsTheSolosAboveEachNewBandCount)
{
    struct Step
    {
        int numBands;
        std::array<bool, 4> solosBefore;
        std::array<bool, 4> solosAfter;
        std::array<bool, 4> toldHost;   // a change reaches the host even for a solo that was off already
    };

    const std::vector<Step> steps {
        { 2, { true, true, true, false }, { true, true, false, false }, { false, false, true, true } },
        { 4, { true, true, true, true }, { true, true, true, true }, { false, false, false, false } },
        { 1, { true, false, true, true }, { true, false, false, false }, { false, true, true, true } },
        { 3, { true, true, true, true }, { true, true, true, false }, { false, false, false, true } },
    };

    BandSoloDisabler disabler { processor };
    settle();

    for (const auto& step : steps)
    {
        for (int b = 0; b < 4; ++b)
            set ("soloBand" + juce::String (b + 1), step.solosBefore[(size_t) b] ? 1.0f : 0.0f);

        editortest::GestureRecorder recorder { processor };
        set ("numBands", (float) step.numBands);
        settle();

        for (int b = 0; b < 4; ++b)
        {
            const auto id = "soloBand" + juce::String (b + 1);
            EXPECT_EQ (isOn (id), step.solosAfter[(size_t) b]) << "count " << step.numBands << ", " << id;
            EXPECT_EQ (recorder.of (id).changes, step.toldHost[(size_t) b] ? 1 : 0) << "count " << step.numBands << ", " << id;
        }
    }
}

//==============================================================================
using AttackRelease = RulesTest;

TEST_F (AttackRelease, SwitchingOneOnSwitchesTheOtherOff)
{
    struct Row
    {
        const char* description;
        bool attackBefore, releaseBefore;
        const char* switched;   // base name
        bool on;
        bool attackAfter, releaseAfter;
        bool releaseToldHost, attackToldHost;
    };

    const std::vector<Row> rows {
        { "attack on over release", false, true, "processAttack", true, true, false, true, true },
        { "release on over attack", true, false, "processRelease", true, false, true, true, true },
        { "attack off", true, false, "processAttack", false, false, false, false, true },
        { "release off", false, true, "processRelease", false, false, false, true, false },
        { "attack on alone", false, false, "processAttack", true, true, false, true, true },   // release set off anyway
    };

    DynamicsButtonsController controller { processor };

    for (const auto& row : rows)
    {
        set ("processAttackBand2", row.attackBefore ? 1.0f : 0.0f);
        set ("processReleaseBand2", row.releaseBefore ? 1.0f : 0.0f);
        settle();

        editortest::GestureRecorder recorder { processor };
        set (row.switched + juce::String ("Band2"), row.on ? 1.0f : 0.0f);
        settle();

        EXPECT_EQ (isOn ("processAttackBand2"), row.attackAfter) << row.description;
        EXPECT_EQ (isOn ("processReleaseBand2"), row.releaseAfter) << row.description;
        EXPECT_EQ (recorder.of ("processReleaseBand2").changes > 0, row.releaseToldHost) << row.description;
        EXPECT_EQ (recorder.of ("processAttackBand2").changes > 0, row.attackToldHost) << row.description;
        EXPECT_EQ (recorder.of ("processReleaseBand2").begins + recorder.of ("processAttackBand2").begins, 0) << row.description;

        for (const auto* other : { "Band1", "Band3", "Band4" })
        {
            EXPECT_EQ (recorder.of (juce::String ("processAttack") + other).changes, 0) << row.description << other;
            EXPECT_EQ (recorder.of (juce::String ("processRelease") + other).changes, 0) << row.description << other;
        }
    }
}

// As when an editor opens on a state that no rule kept tidy.
TEST_F (RulesTest, BuiltOnAStateTheyApplyAtOnce)
{
    set ("numBands", 3.0f);
    set ("soloBand3", 1.0f);
    set ("soloBand4", 1.0f);
    set ("processAttackBand3", 1.0f);
    set ("processReleaseBand3", 1.0f);
    set ("processReleaseBand4", 1.0f);

    BandSoloDisabler disabler { processor };
    DynamicsButtonsController controller { processor };
    settle();

    EXPECT_TRUE (isOn ("soloBand3"));
    EXPECT_FALSE (isOn ("soloBand4"));
    EXPECT_TRUE (isOn ("processAttackBand3"));   // both on: the attack stays
    EXPECT_FALSE (isOn ("processReleaseBand3"));
    EXPECT_FALSE (isOn ("processAttackBand4"));
    EXPECT_TRUE (isOn ("processReleaseBand4"));
}

TEST_F (AttackRelease, TheLaterChangeWinsOverAWriteStillOwed)
{
    DynamicsButtonsController controller { processor };
    set ("processReleaseBand1", 1.0f);
    settle();

    // Both in one turn, as a preset delivers them: the release came last and stays.
    set ("processAttackBand1", 1.0f);
    set ("processReleaseBand1", 1.0f);
    settle();
    EXPECT_FALSE (isOn ("processAttackBand1"));
    EXPECT_TRUE (isOn ("processReleaseBand1"));

    // Host automation on the audio thread after the rule asked for its write, before it is made.
    set ("processReleaseBand1", 0.0f);
    settle();
    set ("processAttackBand1", 1.0f);   // asks for the release to be set off
    std::thread automation ([this] { param ("processReleaseBand1").setValueNotifyingHost (1.0f); });
    automation.join();
    settle();
    EXPECT_FALSE (isOn ("processAttackBand1"));
    EXPECT_TRUE (isOn ("processReleaseBand1"));
}

//==============================================================================
using RuleWrites = RulesTest;

// A host's change reaches the rules inside the host's own call into the plug-in, where JUCE's VST3
// wrapper drops what the plug-in reports: a write made there never reaches the host. So no rule writes
// before the change that set it off has returned; the write comes on the next turn of the message loop.
TEST_F (RuleWrites, WaitForTheNextTurnOfTheMessageLoop)
{
    LockManager lock { processor };
    BandSoloDisabler disabler { processor };
    DynamicsButtonsController controller { processor };

    set ("processReleaseBand2", 1.0f);
    set ("soloBand4", 1.0f);
    set ("bandLock", 1.0f);
    settle();

    struct Row { const char* trigger; float value; const char* written; };
    const std::vector<Row> rows {
        { "processAttackBand2", 1.0f, "processReleaseBand2" },
        { "numBands", 2.0f, "soloBand4" },
        { "mixBand1", 0.5f, "mixBand2" },
    };

    for (const auto& row : rows)
    {
        editortest::GestureRecorder recorder { processor };
        set (row.trigger, row.value);
        EXPECT_EQ (recorder.of (row.written).changes, 0) << row.trigger;

        settle();
        EXPECT_EQ (recorder.of (row.written).changes, 1) << row.trigger;
        EXPECT_TRUE (recorder.of (row.written).changedOutsideGesture) << row.trigger;
    }
}

//==============================================================================
using RulesLifetime = RulesTest;

TEST_F (RulesLifetime, NothingIsEnforcedOnceTheRulesAreGone)
{
    {
        LockManager lock { processor };
        BandSoloDisabler disabler { processor };
        DynamicsButtonsController controller { processor };

        lockMixAt();
        set ("mixBand1", 0.4f);
        // Destroyed before the message loop turns: the links already decided are still made.
    }

    expectBands ("mix", { 0.4f, 0.7f, 1.0f, 0.2f }, "links owed at destruction");

    set ("mixBand1", 0.1f);
    for (int b = 1; b <= 4; ++b)
        set ("soloBand" + juce::String (b), 1.0f);
    set ("numBands", 1.0f);
    set ("processReleaseBand2", 1.0f);
    set ("processAttackBand2", 1.0f);
    settle();

    expectBands ("mix", { 0.1f, 0.7f, 1.0f, 0.2f }, "after destruction");
    for (int b = 1; b <= 4; ++b)
        EXPECT_TRUE (isOn ("soloBand" + juce::String (b))) << b;
    EXPECT_TRUE (isOn ("processReleaseBand2"));
    EXPECT_TRUE (isOn ("processAttackBand2"));
}
}
