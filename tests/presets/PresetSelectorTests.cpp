// The preset selector: modified mark, arrows, saving (overwrite, extension, failures) and restoring the
// selection for a reopened editor.

#include "PresetTestSupport.h"

#include <csignal>
#include <sys/resource.h>

using namespace presettest;
using editortest::pumpMessages;

namespace
{
/** Limits the size of files this process may write, as a full disk would (works for root too). */
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit { bytes, saved.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};

juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}
} // namespace

TEST (PresetSelector, MarkIsDrawnWithinTwoTimerTicksOfAChangeAndGoesWhenTheValueReturns)
{
    SelectorRig rig;
    const auto alpha = rig.put ("A/Alpha.qvpreset", presetText (0.5f));
    rig.selector->updatePresetsList();
    EXPECT_EQ (rig.shownName(), "-init-");

    rig.set ("driveBand2", 0.0005f);   // within the tolerance
    pumpMessages (250);
    EXPECT_EQ (rig.processor.presetName.get(), "-init-");

    // shownName runs the message loop for another 30 ms before it paints the box.
    for (const auto& [preset, name] : { std::pair { 1, "-init-" }, { rig.idOf (alpha), "Alpha" } })
    {
        rig.selector->loadPreset (preset);
        EXPECT_EQ (rig.shownName(), name);

        rig.set ("driveBand2", 0.3f);
        pumpMessages (170);
        EXPECT_EQ (rig.processor.presetName.get(), juce::String (name) + "*");
        EXPECT_EQ (rig.shownName(), juce::String (name) + "*");

        rig.set ("driveBand2", 0.0f);
        pumpMessages (170);
        EXPECT_EQ (rig.processor.presetName.get(), name);
        EXPECT_EQ (rig.shownName(), name);
    }

    // Not saved, so not compared.
    rig.set ("bypassAll", 1.0f);
    pumpMessages (200);
    EXPECT_EQ (rig.processor.presetName.get(), "Alpha");
}

TEST (PresetSelector, ArrowsStepThroughTheListAndWrapRound)
{
    SelectorRig rig;
    rig.put ("A/One.qvpreset", presetText (0.1f));
    rig.put ("A/Two.qvpreset", presetText (0.2f));
    rig.put ("B/Three.qvpreset", presetText (0.3f));
    rig.selector->updatePresetsList();

    const auto step = [&rig] (bool next)
    {
        next ? rig.selector->selectNextPreset() : rig.selector->selectPreviousPreset();
        pumpMessages (30);   // the box loads a message later
        return rig.processor.presetName.get();
    };

    EXPECT_EQ (step (true), "One");    // from "-init-"
    EXPECT_EQ (step (true), "Two");
    EXPECT_EQ (step (true), "Three");
    EXPECT_EQ (step (true), "One");    // wraps
    EXPECT_EQ (step (false), "Three"); // wraps back
    EXPECT_EQ (step (false), "Two");
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "masterMix"), 0.2f);
    EXPECT_EQ (rig.shownName(), "Two");
    EXPECT_EQ (rig.selector->presetBox.getSelectedId(), 0);

    rig.selector->loadPreset (1);
    EXPECT_EQ (step (false), "Three");  // previous from "-init-" goes to the last
}

TEST (PresetSelector, ArrowsWithOnePresetReloadItAndWithNoneDoNothing)
{
    SelectorRig rig;
    rig.set ("driveBand1", 0.4f);
    rig.selector->selectNextPreset();
    pumpMessages (30);
    rig.selector->selectPreviousPreset();
    pumpMessages (30);

    // No preset file: nothing is reset behind the user's back.
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "driveBand1"), 0.4f);
    EXPECT_EQ (rig.processor.presetId.get(), 1);

    rig.put ("A/Only.qvpreset", presetText (0.5f));
    rig.selector->updatePresetsList();

    for (const bool next : { true, false })
    {
        rig.set ("masterMix", 0.9f);
        next ? rig.selector->selectNextPreset() : rig.selector->selectPreviousPreset();
        rig.selector->checkModifiedMark();   // the mark's timer ticks before the choice is delivered
        pumpMessages (30);
        EXPECT_FLOAT_EQ (valueOf (rig.processor, "masterMix"), 0.5f);
        EXPECT_EQ (rig.processor.presetName.get(), "Only");
        EXPECT_EQ (rig.shownName(), "Only");
    }
}

TEST (PresetSelector, ASavedPresetIsListedAndSelected)
{
    SelectorRig rig;
    rig.put ("Bass/Zed.qvpreset", presetText (0.1f));
    rig.set ("driveBand1", 0.6f);
    pumpMessages (150);
    ASSERT_EQ (rig.processor.presetName.get(), "-init-*");

    rig.selector->saveToChosenFile (rig.folder.getChildFile ("User/My Sound"), true);

    const auto file = rig.folder.getChildFile ("User/My Sound.qvpreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (rig.questions.isEmpty());
    EXPECT_EQ (rig.idOf (file), 3);
    EXPECT_EQ (rig.processor.presetId.get(), 3);
    EXPECT_EQ (rig.processor.presetName.get(), "My Sound");
    EXPECT_EQ (rig.processor.presetPath.get(), file.getFullPathName());
    EXPECT_EQ (juce::parseXML (file)->getStringAttribute ("preset_name"), "My Sound");

    pumpMessages (150);
    EXPECT_EQ (rig.shownName(), "My Sound");

    // Saving loads nothing and changes no value.
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "driveBand1"), 0.6f);
}

TEST (PresetSelector, SavingAsksBeforeReplacingAFileTheDialogDidNotAskAbout)
{
    SelectorRig rig;
    const auto user = rig.folder.getChildFile ("User");
    const auto target = user.getChildFile ("Keep.qvpreset");
    const auto original = presetText (0.25f);
    target.replaceWithText (original);
    rig.selector->updatePresetsList();
    rig.set ("masterMix", 0.75f);

    struct Case
    {
        const char* what;
        juce::File chosen;
        bool dialogAsked, answer;
        int questions;
        bool replaced;
    };

    const std::vector<Case> cases {
        { "name without the extension, declined", user.getChildFile ("Keep"), true, false, 1, false },
        { "the file itself, dialog did not ask, declined", target, false, false, 1, false },
        { "cancelled dialog", juce::File(), true, true, 0, false },
        { "name without the extension, accepted", user.getChildFile ("Keep"), true, true, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        target.replaceWithText (original);
        rig.questions.clear();
        rig.answerReplace = c.answer;

        rig.selector->saveToChosenFile (c.chosen, c.dialogAsked);

        EXPECT_EQ (rig.questions.size(), c.questions);

        if (c.questions > 0)
        {
            EXPECT_EQ (rig.questions[0], "Keep.qvpreset");
        }

        EXPECT_EQ (textOf (target) == original, ! c.replaced);
        EXPECT_FALSE (user.getChildFile ("Keep").exists());
    }

    // The dialog asked about that very file: no second question.
    rig.questions.clear();
    target.replaceWithText (original);
    rig.selector->saveToChosenFile (target, true);
    EXPECT_TRUE (rig.questions.isEmpty());
    EXPECT_FLOAT_EQ ((float) juce::parseXML (target)->getDoubleAttribute ("masterMix"), 0.75f);
}

TEST (PresetSelector, AFailedWriteIsReportedAndLeavesTheOldFileIntact)
{
    SelectorRig rig;
    const auto user = rig.folder.getChildFile ("User");
    const auto target = user.getChildFile ("Old.qvpreset");
    const auto original = presetText (0.25f);
    target.replaceWithText (original);
    rig.selector->updatePresetsList();
    rig.selector->loadPreset (rig.idOf (target));
    rig.set ("masterMix", 0.75f);

    {
        const FileSizeLimit diskAlmostFull (100);   // a preset is a few kilobytes
        EXPECT_FALSE (rig.selector->savePreset (target));
    }

    EXPECT_EQ (textOf (target), original);
    EXPECT_EQ (filesIn (user), juce::StringArray ({ "Old.qvpreset" }));   // no temporary file left behind
    ASSERT_EQ (rig.problems.size(), 1);
    EXPECT_TRUE (rig.problems[0].contains (target.getFullPathName()));
    EXPECT_EQ (rig.selector->lastProblem, rig.problems[0]);

    // A folder in the way of the name.
    user.getChildFile ("Taken.qvpreset").createDirectory();
    rig.selector->saveToChosenFile (user.getChildFile ("Taken"), true);
    EXPECT_EQ (rig.problems.size(), 2);
    EXPECT_TRUE (user.getChildFile ("Taken.qvpreset").isDirectory());

    EXPECT_EQ (rig.processor.presetPath.get(), target.getFullPathName());
    pumpMessages (150);
    EXPECT_EQ (rig.processor.presetName.get(), "Old*");
}

TEST (PresetSelector, SavingOutsideTheCategoriesWritesButKeepsTheSelection)
{
    SelectorRig rig;
    const auto outside = rig.home.home().getChildFile ("Elsewhere.qvpreset");
    const auto atRoot = rig.folder.getChildFile ("Loose.qvpreset");

    for (const auto& file : { outside, atRoot })
    {
        EXPECT_TRUE (rig.selector->savePreset (file));
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (rig.processor.presetId.get(), 1);
        EXPECT_EQ (rig.processor.presetName.get(), "-init-");
        EXPECT_EQ (rig.processor.presetPath.get(), "");
    }
}

TEST (PresetSelector, RestoreFindsThePresetByPathOrByIdAndName)
{
    SelectorRig rig;
    const auto a = rig.put ("A/Alpha.qvpreset", presetText (0.1f));
    const auto b = rig.put ("A/Beta.qvpreset", presetText (0.2f));

    struct Case
    {
        const char* what;
        int id;
        juce::String path, name;
        int expectedId;
        juce::String expectedName;
        bool markedAtTheFilesValue;
    };

    const std::vector<Case> cases {
        { "path of a listed file, name saved with a mark", 7, b.getFullPathName(), "Beta*", 3, "Beta", false },
        { "path of a file that is gone", 3, a.getSiblingFile ("Gone.qvpreset").getFullPathName(), "Gone", 1, "Gone*", true },
        { "ID and matching name, no path", 2, "", "Alpha", 2, "Alpha", false },
        { "ID with another name", 2, "", "Beta", 1, "Beta*", true },
        { "ID beyond the list", 9, "", "Alpha", 1, "Alpha*", true },
        { "-init-", 1, "", "-init-*", 1, "-init-*", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The host restored the state: the values are the file's, the selector is new.
        rig.set ("masterMix", c.expectedName.startsWith ("Alpha") ? 0.1f : 0.2f);
        rig.processor.presetId = c.id;
        rig.processor.presetPath = c.path;
        rig.processor.presetName = c.name;
        rig.makeSelector();

        rig.selector->restoreSelectedPreset();
        EXPECT_EQ (rig.processor.presetId.get(), c.expectedId);

        // The mark compares with the file when it was found, with the defaults otherwise.
        rig.selector->checkModifiedMark();
        EXPECT_EQ (rig.processor.presetName.get(), c.expectedName);
        EXPECT_EQ (rig.selector->differsFromLoadedPreset(), c.markedAtTheFilesValue);
    }
}

TEST (PresetSelector, ALongNameIsShortenedOnScreenOnly)
{
    SelectorRig rig;
    const juce::String longName ("An Extremely Long Preset Name That Cannot Fit In The Box");
    const auto file = rig.put ("A/" + longName + ".qvpreset", presetText (0.5f));
    rig.selector->updatePresetsList();
    rig.selector->dropdownLook.menuFont = QV::getFontDaysOne (16.0f);
    rig.selector->loadPreset (rig.idOf (file));

    EXPECT_EQ (rig.processor.presetName.get(), longName);
    const auto shown = rig.shownName();
    EXPECT_TRUE (shown.endsWith ("..."));
    EXPECT_TRUE (longName.startsWith (shown.dropLastCharacters (3)));
    EXPECT_LE (rig.selector->dropdownLook.menuFont.getStringWidth (shown), (int) ((float) rig.selector->presetBox.getWidth() * 0.79f));

    rig.selector->setSize (1200, 23);
    EXPECT_EQ (rig.shownName(), longName);
}

TEST (PresetSelector, TheBoxDrawsTheNameRefittedAfterEveryResize)
{
    // A host may lay the window out in steps, the first with almost no room for the box: the name is
    // fitted (and drawn) as "..." then, and must be drawn whole once there is room.
    SelectorRig rig;
    const juce::String longName ("An Extremely Long Preset Name That Cannot Fit In The Box");
    const auto shortFile = rig.put ("A/Alpha.qvpreset", presetText (0.5f));
    const auto longFile = rig.put ("A/" + longName + ".qvpreset", presetText (0.5f));
    rig.selector->updatePresetsList();
    rig.selector->dropdownLook.menuFont = QV::getFontDaysOne (16.0f);

    struct Case
    {
        int selectorWidth;
        juce::String shortShown;
        bool longWhole;
    };

    // The box is the selector's width less the save button (a sixth) and two margins (1/23 of the rest).
    const std::vector<Case> cases {
        { 12, "...", false },
        { 335, "Alpha", false },
        { 1200, "Alpha", true },
        { 12, "...", false },
        { 335, "Alpha", false },
    };

    for (const auto& [file, isLong] : { std::pair { shortFile, false }, { longFile, true } })
    {
        rig.selector->loadPreset (rig.idOf (file));

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.selectorWidth) + (isLong ? " long" : " short"));
            rig.selector->setSize (c.selectorWidth, 23);

            auto fitted = rig.processor.presetName.get();
            QV::SimpleDropdownLook::fitTextToWidth ((int) ((float) rig.selector->presetBox.getWidth() * 0.79f),
                                                    rig.selector->dropdownLook.menuFont, fitted);
            const auto shown = rig.shownName();
            EXPECT_EQ (shown, fitted);

            if (isLong)
            {
                EXPECT_EQ (shown == longName, c.longWhole);
            }
            else
            {
                EXPECT_EQ (shown, c.shortShown);
            }
        }
    }
}

TEST (PresetSelector, TheMarkWaitsUntilTheSelectionIsRestoredForTheCurrentState)
{
    SelectorRig rig;
    const auto alpha = rig.put ("A/Alpha.qvpreset", presetText (0.1f));
    const auto beta = rig.put ("A/Beta.qvpreset", presetText (0.2f));
    rig.makeSelector();
    ASSERT_GT (std::abs (valueOf (rig.processor, "masterMix") - 0.1f), 0.01f);   // away from the default

    // A state that knows its preset by ID only, restored before the host prepared the plug-in: the values
    // are Alpha's, but nothing has been restored yet to compare them with.
    rig.set ("masterMix", 0.1f);
    rig.processor.presetId = rig.idOf (alpha);
    rig.processor.presetName = "Alpha";
    pumpMessages (250);
    EXPECT_EQ (rig.processor.presetName.get(), "Alpha");

    rig.selector->restoreSelectedPreset();
    pumpMessages (250);
    EXPECT_EQ (rig.processor.presetId.get(), rig.idOf (alpha));
    EXPECT_EQ (rig.shownName(), "Alpha");

    // With Beta loaded, the host sets the state saved on Alpha: until the selection is restored again the
    // mark would compare Alpha's values with Beta's file.
    juce::MemoryBlock alphaState;
    rig.processor.getStateInformation (alphaState);
    rig.selector->loadPreset (rig.idOf (beta));
    rig.processor.setStateInformation (alphaState.getData(), (int) alphaState.getSize());
    rig.selector->checkModifiedMark();
    pumpMessages (250);
    EXPECT_EQ (rig.processor.presetName.get(), "Alpha");

    rig.selector->restoreSelectedPreset();
    pumpMessages (250);
    EXPECT_EQ (rig.processor.presetName.get(), "Alpha");
    EXPECT_EQ (rig.shownName(), "Alpha");

    // The mark is back at work from then on.
    rig.set ("masterMix", 0.7f);
    pumpMessages (200);
    EXPECT_EQ (rig.shownName(), "Alpha*");
}
