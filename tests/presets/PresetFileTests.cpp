// Preset files: what is written, what is read back, version-1 conversion and files that are not presets.

#include "PresetTestSupport.h"

#include <cmath>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace presettest;

namespace
{
// Copies the characters up to, but not including, the terminating zero, so text with an embedded
// zero would be cut short.
juce::MemoryBlock bytesOf (const char* text) { return { text, std::strlen (text) }; }

/** Saves the current values into the "User" category and returns the file. */
juce::File saveAs (SelectorRig& rig, const juce::String& name)
{
    // The file goes into the rig's User category with the .qvpreset extension. A failed save is
    // reported together with the rig's collected problems, but the file is still returned.
    const auto file = rig.folder.getChildFile ("User").getChildFile (name + ".qvpreset");
    EXPECT_TRUE (rig.selector->savePreset (file)) << rig.problems.joinIntoString ("\n");
    return file;
}

/** Puts a fixture into a category and loads it by the ID the list gives it. */
void loadFixture (SelectorRig& rig, const juce::String& name)
{
    const auto file = rig.folder.getChildFile ("Old").getChildFile (name);
    file.getParentDirectory().createDirectory();
    // A failing ASSERT here returns only from this helper, so the calling test keeps running.
    ASSERT_TRUE (fixture (name).copyFileTo (file));
    // The list is rebuilt so that the copied file gets an ID; the test treats zero from idOf as
    // not listed.
    rig.selector->updatePresetsList();
    ASSERT_NE (rig.idOf (file), 0);
    rig.selector->loadPreset (rig.idOf (file));
    ASSERT_TRUE (rig.problems.isEmpty()) << rig.problems.joinIntoString ("\n");
}
} // namespace

TEST (PresetFiles, SavedIdsAreEveryParameterButTheGlobalBypassInFileOrder)
{
    ZontrelAudioProcessor processor;
    // The test expects 56 IDs. The landmarks pin the order where groups begin: for example, index
    // 3 is numBands and index 55, the last, is linearPhase.
    const auto ids = TopBar::createPresetParamIds();

    ASSERT_EQ (ids.size(), 56u);
    const std::vector<std::pair<size_t, const char*>> landmarks {
        { 0, "lowBandCutoff" }, { 3, "numBands" }, { 8, "masterOutput" }, { 9, "mixBand1" }, { 13, "driveBand1" },
        { 29, "distIndexBand1" }, { 49, "inputAutoCompBand1" }, { 52, "inputAutoCompBand4" }, { 53, "masterInputAutoComp" },
        { 55, "linearPhase" },
    };

    for (const auto& [index, id] : landmarks)
        EXPECT_EQ (ids[index], id) << index;

    // A set exposes duplicates: 56 unique entries out of 56 means none repeats.
    std::set<juce::String> unique (ids.begin(), ids.end());
    EXPECT_EQ (unique.size(), 56u);

    for (auto* p : processor.getParameters())
    {
        // The cast presumes every processor parameter is a RangedAudioParameter. Each must appear
        // exactly once among the saved IDs, except bypassAll, which must not appear at all.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->paramID;
        EXPECT_EQ (unique.count (id), id == "bypassAll" ? 0u : 1u) << id;
    }
}

TEST (PresetFiles, DefaultsAreWrittenAsDeclarationRootAndOrderedAttributesWithCrLf)
{
    SelectorRig rig;
    const auto file = saveAs (rig, "Defaults");
    const auto text = textOf (file);

    // The file opens with the declaration and a blank line, then the root with lowBandCutoff
    // first, written as 0.25 at defaults.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<xmlToSave lowBandCutoff=\"0.25\" "));
    EXPECT_TRUE (text.endsWith ("/>\r\n"));
    // Once every CR LF pair is removed, any LF or CR left over would be a line break of another
    // kind.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CR LF";
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);

    // Whole numbers keep one decimal place (numBands is written as 4.0), and the name and version
    // attributes are written too.
    for (const auto* expected : { " numBands=\"4.0\"", " midBandCutoff=\"0.5\"", " masterInput=\"0.0\"", " masterMix=\"1.0\"",
                                  " distIndexBand4=\"1.0\"", " linearPhase=\"0.0\"", " preset_name=\"Defaults\"",
                                  " plugin_version=\"" JucePlugin_VersionString "\"" })
        EXPECT_TRUE (text.contains (expected)) << expected;

    // All data lives in attributes of an xmlToSave root with no child elements.
    const auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "xmlToSave");
    EXPECT_EQ (element->getNumChildElements(), 0);

    juce::StringArray names, expectedNames;

    for (int i = 0; i < element->getNumAttributes(); ++i)
        names.add (element->getAttributeName (i));

    // The attribute order must be exactly the saved ID order followed by preset_name and
    // plugin_version, with nothing else.
    for (const auto& id : rig.ids)
        expectedNames.add (id);

    expectedNames.addArray ({ "preset_name", "plugin_version" });
    EXPECT_EQ (names, expectedNames);
}

TEST (PresetFiles, RoundTripRestoresEverySavedValueExactlyAndLeavesBypassAndHardClip)
{
    SelectorRig rig;
    setDistinctValues (rig.processor, rig.ids);
    const auto saved = valuesOf (rig.processor);

    const auto file = saveAs (rig, "Everything");
    // The values must differ after this load, or the later comparison would prove nothing.
    rig.selector->loadPreset (1);   // "-init-": all defaults
    ASSERT_NE (valuesOf (rig.processor), saved);

    // bypassAll and hardClipOut change after the save, so the test can see that loading the preset
    // leaves both alone.
    rig.set ("bypassAll", 1.0f);
    rig.processor.hardClipOut = false;

    rig.selector->loadPreset (rig.idOf (file));
    auto loaded = valuesOf (rig.processor);

    EXPECT_EQ (loaded["bypassAll"], 1.0f);
    EXPECT_FALSE (rig.processor.hardClipOut.load());

    for (const auto& id : rig.ids)
        EXPECT_EQ (loaded[id], saved.at (id)) << id;   // exact floats, not approximately

    // After the mark check, the stored name, the shown name and the path all follow the loaded
    // file.
    rig.selector->checkModifiedMark();
    EXPECT_EQ (rig.processor.presetName.get(), "Everything");
    EXPECT_EQ (rig.shownName(), "Everything");
    EXPECT_EQ (rig.processor.presetPath.get(), file.getFullPathName());
}

TEST (PresetFiles, AFileWithoutAttributesResetsAllSavedParameters)
{
    SelectorRig rig;
    setDistinctValues (rig.processor, rig.ids);
    // Bypass is turned on beforehand to show that even a file resetting every saved value keeps
    // it.
    rig.set ("bypassAll", 1.0f);
    const auto file = rig.put ("User/Empty.qvpreset", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<xmlToSave/>\r\n");
    rig.selector->updatePresetsList();

    // Without "plugin_version" it counts as version 1: a one-band preset with every value at its default.
    rig.selector->loadPreset (rig.idOf (file));

    for (const auto& id : rig.ids)
    {
        auto* p = rig.processor.apvts.getParameter (id);
        // Version-1 conversion gives one band and puts highBandCutoff at 0.75; every other saved
        // value is its declared default, converted from the normalised default.
        const auto expected = id == "numBands" ? 1.0f : id == "highBandCutoff" ? 0.75f : p->convertFrom0to1 (p->getDefaultValue());
        EXPECT_EQ (valueOf (rig.processor, id), expected) << id;
    }

    EXPECT_EQ (valueOf (rig.processor, "bypassAll"), 1.0f);
}

TEST (PresetFiles, Version1IsTheMajorNumberOneOrNoVersionAtAll)
{
    // Only a major number of exactly 1, or no attribute at all, counts. 10.0 and 11 begin with the
    // digit 1 but have another major number, and 0.9 is below it.
    const std::vector<std::pair<const char*, bool>> cases {
        { nullptr, true }, { "1", true }, { "1.0.0", true }, { "1.9.3", true },
        { "10.0", false }, { "2.1.0", false }, { "0.9", false }, { "", false }, { "beta", false }, { "11", false },
    };

    for (const auto& [version, expected] : cases)
    {
        juce::XmlElement preset ("xmlToSave");

        if (version != nullptr)
            preset.setAttribute ("plugin_version", version);

        // A null version is printed as "(none)", because streaming a null char pointer is not
        // allowed.
        EXPECT_EQ (TopBar::PresetSelector::isVersion1 (preset), expected) << (version != nullptr ? version : "(none)");
    }
}

TEST (PresetFiles, CheckedInPresetsLoadConvertedWhenWrittenByVersion1)
{
    struct Case
    {
        const char* file;
        std::map<juce::String, float> expected;
    };

    // Each case lists only the values it checks; the other parameters are not compared.
    const std::vector<Case> cases {
        // Three bands named Low, Mid and High; the old upper crossover becomes the middle one.
        { "v1-three-band.qvpreset",
          { { "numBands", 3.0f }, { "lowBandCutoff", 0.2f }, { "midBandCutoff", 0.6f }, { "highBandCutoff", 0.75f },
            { "mixBand1", 0.3f }, { "mixBand2", 0.6f }, { "mixBand3", 0.9f }, { "mixBand4", 0.0f },
            { "driveBand3", 0.7f }, { "inputBand1", -0.5f }, { "outputBand3", 0.25f },
            { "distIndexBand1", 1.0f }, { "distIndexBand2", 17.0f }, { "distIndexBand3", 48.0f }, { "distIndexBand4", 1.0f },
            { "soloBand3", 1.0f }, { "soloBand1", 0.0f }, { "bypassBand2", 1.0f }, { "processAttackBand1", 1.0f },
            { "processReleaseBand3", 1.0f }, { "inputAutoCompBand2", 1.0f },
            { "dynamicsSensitivityBand1", 0.0f }, { "dynamicsSensitivityBand4", 0.0f },
            { "bandLock", 1.0f }, { "oversampleRate", 2.0f }, { "masterMix", 0.8f }, { "masterInput", 0.1f },
            { "masterOutput", -0.2f }, { "masterInputAutoComp", 1.0f }, { "softerMultibandSlope", 1.0f }, { "linearPhase", 0.0f } } },

        // One band without suffixes and without a version; no upper crossover in the file.
        { "v1-one-band.qvpreset",
          { { "numBands", 1.0f }, { "lowBandCutoff", 0.3f }, { "midBandCutoff", 0.5f }, { "highBandCutoff", 0.75f },
            { "mixBand1", 0.7f }, { "driveBand1", 0.4f }, { "inputBand1", 0.2f }, { "outputBand1", -0.3f },
            { "distIndexBand1", 5.0f }, { "bypassBand1", 1.0f }, { "processReleaseBand1", 1.0f }, { "inputAutoCompBand1", 1.0f },
            { "soloBand1", 0.0f }, { "mixBand2", 0.0f }, { "distIndexBand3", 1.0f }, { "masterMix", 0.5f } } },

        // Written by this version: a stale "multiband" attribute and old band names are ignored.
        { "current-with-multiband.qvpreset",
          { { "numBands", 2.0f }, { "midBandCutoff", 0.45f }, { "highBandCutoff", 0.65f }, { "mixBand1", 0.5f },
            { "distIndexBand2", 12.0f }, { "driveBand1", 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        SelectorRig rig;
        // Distinct values set beforehand show that each checked value came from the file; for
        // example, mixBand4 at 0.0 proves a reset rather than a leftover.
        setDistinctValues (rig.processor, rig.ids);
        loadFixture (rig, c.file);

        for (const auto& [id, value] : c.expected)
            EXPECT_FLOAT_EQ (valueOf (rig.processor, id), value) << id;

        // The mark compares with the converted values, so nothing shows as changed after the load.
        rig.selector->checkModifiedMark();
        // The preset name is the file name up to its first dot: v1-three-band for
        // v1-three-band.qvpreset.
        EXPECT_EQ (rig.processor.presetName.get(), juce::String (c.file).upToFirstOccurrenceOf (".", false, false));
    }
}

TEST (PresetFiles, OddNumbersLoadAsDefaultsOrClampedNeverAsNaN)
{
    SelectorRig rig;
    setDistinctValues (rig.processor, rig.ids);

    // Current version, so only the reader is at work.
    const auto file = rig.put ("User/Odd.qvpreset",
                               "<xmlToSave mixBand1=\"nan\" driveBand1=\"inf\" inputBand1=\"-inf\" outputBand1=\"1e999\""
                               " masterInput=\"1e30\" masterOutput=\"-7\" distIndexBand1=\"1000\" numBands=\"-3\""
                               " mixBand2=\"abc\" driveBand2=\"0.5xyz\" lowBandCutoff=\"1e-50\" plugin_version=\"2.1.0\"/>");
    rig.selector->updatePresetsList();
    rig.selector->loadPreset (rig.idOf (file));
    ASSERT_TRUE (rig.problems.isEmpty());

    // nan, the infinities and 1e999 fall back to defaults, while finite numbers out of range are
    // clamped (masterInput 1e30 to 1.0, numBands -3 to 1). "abc" ends at 0.0, "0.5xyz" keeps its
    // leading 0.5, and 1e-50 ends at 0.0.
    const std::map<juce::String, float> expected {
        { "mixBand1", 0.0f }, { "driveBand1", 0.0f }, { "inputBand1", 0.0f }, { "outputBand1", 0.0f },   // defaults
        { "masterInput", 1.0f }, { "masterOutput", -1.0f }, { "distIndexBand1", 48.0f }, { "numBands", 1.0f }, // clamped
        { "mixBand2", 0.0f }, { "driveBand2", 0.5f }, { "lowBandCutoff", 0.0f },
    };

    for (const auto& [id, value] : expected)
        EXPECT_EQ (valueOf (rig.processor, id), value) << id;

    // No parameter may hold a non-finite value afterwards, including those the file does not name.
    for (const auto& [id, value] : valuesOf (rig.processor))
        EXPECT_TRUE (std::isfinite (value)) << id;

    // The mark's basis reads the file the same way, so the odd file does not show as changed.
    rig.selector->checkModifiedMark();
    EXPECT_EQ (rig.processor.presetName.get(), "Odd");
}

TEST (PresetFiles, PresetsLoadWhateverTheirRootAndWithAByteOrderMark)
{
    // bom is prepended to whole texts by the first and third cases.
    const auto bom = juce::String::fromUTF8 ("\xef\xbb\xbf");
    const auto declaration = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");

    // Ways a saved preset may come back: marked by a text editor, renamed by hand or by another writer.
    const std::vector<std::pair<const char*, std::function<juce::String (const juce::String&)>>> cases {
        { "byte-order mark", [&] (const juce::String& text) { return bom + text; } },
        { "another root", [] (const juce::String& text) { return text.replace ("<xmlToSave ", "<ZontrelPreset "); } },
        { "both, without a declaration",
          [&] (const juce::String& text) { return bom + text.fromFirstOccurrenceOf (declaration, false, false).replace ("<xmlToSave ", "<Params "); } },
    };

    SelectorRig rig;
    setDistinctValues (rig.processor, rig.ids);
    const auto saved = valuesOf (rig.processor);
    const auto savedText = textOf (saveAs (rig, "Saved"));
    // Without the declaration at the start, fromFirstOccurrenceOf would return an empty string for
    // the third case.
    ASSERT_TRUE (savedText.startsWith (declaration));

    for (const auto& [name, change] : cases)
    {
        SCOPED_TRACE (name);
        const auto text = change (savedText);
        // Each change must actually alter the text, or the case would only test the plain saved
        // file again.
        ASSERT_NE (text, savedText);
        // Each case gets its own file named after the case, so the loaded preset name equals the
        // case name.
        const auto file = rig.put ("Edited/" + juce::String (name) + ".qvpreset", text);
        rig.selector->updatePresetsList();
        rig.selector->loadPreset (1);   // "-init-"
        ASSERT_NE (valuesOf (rig.processor), saved);

        // Problems are cleared so each case counts only its own reports.
        rig.problems.clear();
        rig.selector->loadPreset (rig.idOf (file));
        EXPECT_TRUE (rig.problems.isEmpty()) << rig.problems.joinIntoString ("\n");
        EXPECT_EQ (valuesOf (rig.processor), saved);

        // The mark's basis reads the file the same way: nothing shows as changed.
        rig.selector->checkModifiedMark();
        EXPECT_EQ (rig.processor.presetName.get(), name);
        EXPECT_EQ (rig.processor.presetPath.get(), file.getFullPathName());
    }

    // A hand-written preset of this version with a root of its own: what it names loads, the rest returns
    // to the defaults.
    const auto file = rig.put ("Edited/Hand.qvpreset", "<Params mixBand1=\"0.5\" plugin_version=\"2.1.0\"/>");
    rig.selector->updatePresetsList();
    rig.problems.clear();
    rig.selector->loadPreset (rig.idOf (file));
    EXPECT_TRUE (rig.problems.isEmpty());
    EXPECT_EQ (valueOf (rig.processor, "mixBand1"), 0.5f);
    // driveBand1 is not in the file, so it returns to its default instead of keeping its distinct
    // value.
    EXPECT_EQ (valueOf (rig.processor, "driveBand1"), rig.processor.apvts.getParameter ("driveBand1")->convertFrom0to1 (
                                                          rig.processor.apvts.getParameter ("driveBand1")->getDefaultValue()));
    EXPECT_EQ (rig.processor.presetName.get(), "Hand");
}

TEST (PresetFiles, FilesThatAreNotPresetsChangeNothingAndAreReported)
{
    // Sixteen raw bytes containing zeros are written through a stream, because bytesOf would stop
    // at the first zero.
    juce::MemoryOutputStream swapFile;
    swapFile.write ("b0VIM 9.0\0\0\0\x10\x80\xff\xfe", 16);

    juce::String deep;

    // 20000 nested, unclosed elements give the parser a deep document that never ends.
    for (int i = 0; i < 20000; ++i)
        deep << "<a>";

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "editor swap file", swapFile.getMemoryBlock() },
        { "empty", {} },
        { "plain text", bytesOf ("mix=0.5\n") },
        { "truncated", bytesOf ("<?xml version=\"1.0\"?>\r\n<xmlToSave mixBand1=\"0.") },
        { "deep nesting", bytesOf (("<xmlToSave>" + deep).toRawUTF8()) },
        { "entity", bytesOf ("<!DOCTYPE x [<!ENTITY e \"<a>\">]><xmlToSave mixBand1=\"&e;\"/>") },
        { "processing instruction", bytesOf ("<xmlToSave><?pi x?>text</xmlToSave>") },
        { "attribute twice", bytesOf ("<xmlToSave mixBand1=\"0.5\" mixBand1=\"0.7\"/>") },
    };

    SelectorRig rig;
    setDistinctValues (rig.processor, rig.ids);
    // A good preset is loaded first, so each failure can be checked against a known name, path and
    // ID.
    const auto good = saveAs (rig, "Good");
    rig.selector->loadPreset (rig.idOf (good));

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = rig.put ("Broken/" + juce::String (name) + ".qvpreset", bytes);
        rig.selector->updatePresetsList();
        // Broken files are still listed; only loading them must fail.
        ASSERT_NE (rig.idOf (file), 0);

        const auto before = valuesOf (rig.processor);
        rig.problems.clear();
        rig.selector->loadPreset (rig.idOf (file));

        EXPECT_EQ (valuesOf (rig.processor), before);
        // Each failed load gives exactly one problem, and it names the file.
        EXPECT_EQ (rig.problems.size(), 1);
        EXPECT_TRUE (rig.problems[0].contains (file.getFileName()));
        EXPECT_EQ (rig.processor.presetName.get(), "Good");
        EXPECT_EQ (rig.processor.presetPath.get(), good.getFullPathName());
        EXPECT_EQ (rig.processor.presetId.get(), rig.idOf (good));
        EXPECT_EQ (rig.shownName(), "Good");

        // Nor can it take over a reopened editor's selection.
        rig.processor.presetPath = file.getFullPathName();
        rig.processor.presetName = juce::String (name);
        // With path and name pointing at the broken file, restoring falls back to ID 1 instead of
        // loading it, and the values stay the same.
        rig.selector->restoreSelectedPreset();
        EXPECT_EQ (rig.processor.presetId.get(), 1);
        EXPECT_EQ (valuesOf (rig.processor), before);

        // The good preset is loaded again and the broken file removed, so the next case starts
        // from the same state with only its own file present.
        rig.selector->loadPreset (rig.idOf (good));
        file.deleteFile();
    }
}

TEST (PresetFiles, PipesDevicesAndHugeFilesAreNeitherListedNorRead)
{
    SelectorRig rig;
    rig.folder.getChildFile ("Odd").createDirectory();
    // Neither the pipe nor the link to /dev/zero is a regular file: reading the pipe would block,
    // and the device never ends.
    ASSERT_EQ (::mkfifo (rig.folder.getChildFile ("Odd/Pipe.qvpreset").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("/dev/zero", rig.folder.getChildFile ("Odd/Zero.qvpreset").getFullPathName().toRawUTF8()), 0);
    const auto swapped = rig.put ("Odd/Swapped.qvpreset", "<xmlToSave plugin_version=\"2.1.0\"/>");
    // 2 << 20 is 2097152 characters, so the file is over 2 MiB.
    const auto huge = rig.put ("Odd/Huge.qvpreset", "<xmlToSave plugin_version=\"2.1.0\" preset_name=\"" + juce::String::repeatedString ("x", 2 << 20) + "\"/>");
    rig.selector->updatePresetsList();

    // Only the two regular files are listed, Huge as ID 2 and Swapped as ID 3, after -init- at 1.
    ASSERT_EQ (rig.selector->getListedPresets().size(), 2u);
    EXPECT_EQ (rig.idOf (huge), 2);
    EXPECT_EQ (rig.idOf (swapped), 3);

    // Replaced by a pipe after the list was made: reading it would wait for a writer forever.
    ASSERT_TRUE (swapped.deleteFile());
    ASSERT_EQ (::mkfifo (swapped.getFullPathName().toRawUTF8(), 0600), 0);

    setDistinctValues (rig.processor, rig.ids);
    const auto before = valuesOf (rig.processor);

    // Swapped, now a pipe, must fail without blocking, and Huge must be refused for its size. The
    // values stay unchanged and the two problems come in that order.
    rig.selector->loadPreset (3);
    rig.selector->loadPreset (2);

    EXPECT_EQ (valuesOf (rig.processor), before);
    ASSERT_EQ (rig.problems.size(), 2);
    EXPECT_TRUE (rig.problems[0].contains ("Swapped.qvpreset"));
    EXPECT_TRUE (rig.problems[1].contains ("too large"));
}
