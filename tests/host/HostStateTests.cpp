// States saved by a host and handed back to a new instance, or to one whose editor is open, through JUCE's
// VST3 and LV2 hosting.

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using ZontrelHost::Format;

std::unique_ptr<juce::AudioPluginInstance> loadOrFail (Format format)
{
    juce::String error;
    auto instance = ZontrelHost::load (format, 48000.0, 512, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

using ZontrelHost::pump;
using ZontrelHost::runBlock;

juce::MemoryBlock hostState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

/** The plug-in's values by parameter ID, read from the state block it wrote. */
std::map<juce::String, juce::String> valuesInPluginState (const juce::MemoryBlock& block)
{
    std::map<juce::String, juce::String> values;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");

    return values;
}

/** The plug-in's own state block inside the state JUCE's VST3 host saves: an XML element whose
    "IComponent" child holds the component's state in JUCE's base-64 form. */
juce::MemoryBlock pluginBlockInVst3State (const juce::MemoryBlock& vst3State)
{
    juce::MemoryBlock block;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (vst3State.getData(), (int) vst3State.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            block.fromBase64Encoding (component->getAllSubText());

    return block;
}

// JUCE's LV2 wrapper keeps the plug-in's state block as one string property of the LV2 state, in JUCE's
// own base-64 form ("size.digits").
const juce::String lv2StateKey = juce::String (ZONTREL_LV2_URI) + ":StateString> \"";

juce::MemoryBlock pluginBlockInLv2State (const juce::MemoryBlock& lv2State)
{
    const auto text = lv2State.toString();
    const auto start = text.indexOf (lv2StateKey);

    juce::MemoryBlock block;

    if (start >= 0)
        block.fromBase64Encoding (text.substring (start + lv2StateKey.length()).upToFirstOccurrenceOf ("\"", false, false));

    return block;
}

juce::MemoryBlock withPluginBlockInLv2State (const juce::MemoryBlock& lv2State, const juce::MemoryBlock& pluginBlock)
{
    const auto text = lv2State.toString();
    const auto start = text.indexOf (lv2StateKey) + lv2StateKey.length();
    const auto end = text.indexOf (start, "\"");

    const auto replaced = text.substring (0, start) + pluginBlock.toBase64Encoding() + text.substring (end);
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

/** A VST3 host state with the plug-in's block replaced. JUCE's VST3 wrapper keeps data of its own after
    the plug-in's block (eight bytes of header, the XML text, a terminating zero): that part stays. */
juce::MemoryBlock withPluginBlockInVst3State (const juce::MemoryBlock& vst3State, const juce::MemoryBlock& pluginBlock)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (vst3State.getData(), (int) vst3State.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    if (component == nullptr)
        return {};

    juce::MemoryBlock old;
    old.fromBase64Encoding (component->getAllSubText());
    const auto pluginBytes = 9 + (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (old.getData()) + 4);

    auto data = pluginBlock;
    data.append (static_cast<const char*> (old.getData()) + pluginBytes, old.getSize() - pluginBytes);
    component->deleteAllTextElements();
    component->addTextElement (data.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

juce::MemoryBlock pluginBlockIn (Format format, const juce::MemoryBlock& state)
{
    return format == Format::vst3 ? pluginBlockInVst3State (state) : pluginBlockInLv2State (state);
}

juce::MemoryBlock withPluginBlock (Format format, const juce::MemoryBlock& state, const juce::MemoryBlock& pluginBlock)
{
    return format == Format::vst3 ? withPluginBlockInVst3State (state, pluginBlock) : withPluginBlockInLv2State (state, pluginBlock);
}
} // namespace

TEST (HostStateRoundTrip, Vst3HostRestoresEveryParameterExactly)
{
    auto saving = loadOrFail (Format::vst3);
    ASSERT_NE (saving, nullptr);

    const auto defaults = valuesInPluginState (pluginBlockInVst3State (hostState (*saving)));
    ASSERT_EQ (defaults.size(), 57u);

    // Every parameter away from its default, set through the host as automation would.
    const auto savingParams = ZontrelHost::ownParameters (*saving);
    ASSERT_EQ (savingParams.size(), 57);

    for (int i = 0; i < savingParams.size(); ++i)
    {
        auto* p = savingParams[i];
        const auto offset = 0.013f * (float) (i % 11);
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.91f - offset : 0.09f + offset);
    }

    runBlock (*saving);
    const auto state = hostState (*saving);
    const auto saved = valuesInPluginState (pluginBlockInVst3State (state));
    ASSERT_EQ (saved.size(), 57u);

    for (const auto& [id, value] : saved)
        EXPECT_NE (value, defaults.at (id)) << id;

    auto restoring = loadOrFail (Format::vst3);
    ASSERT_NE (restoring, nullptr);
    restoring->setStateInformation (state.getData(), (int) state.getSize());
    runBlock (*restoring);

    // The plug-in holds exactly the saved values, and the host sees them all move off their defaults.
    const auto restoredState = hostState (*restoring);
    EXPECT_EQ (valuesInPluginState (pluginBlockInVst3State (restoredState)), saved);
    EXPECT_EQ (restoredState, state);

    for (auto* p : ZontrelHost::ownParameters (*restoring))
        EXPECT_GT (std::abs (p->getValue() - p->getDefaultValue()), 0.05f) << p->getName (64);
}

TEST (HostStateRoundTrip, Lv2HostRestoresEveryParameterExactly)
{
    // JUCE 7.0.5's LV2 host passes no parameter changes to the plug-in, so the first instance takes its
    // values from a state this version saved with every parameter away from its default.
    juce::MemoryBlock fixture;
    ASSERT_TRUE (juce::File (ZONTREL_TEST_DATA_DIR).getChildFile ("state/saved-current.bin").loadFileAsData (fixture));
    const auto expected = valuesInPluginState (fixture);
    ASSERT_EQ (expected.size(), 57u);

    auto saving = loadOrFail (Format::lv2);
    ASSERT_NE (saving, nullptr);

    const auto initial = hostState (*saving);
    ASSERT_FALSE (pluginBlockInLv2State (initial).isEmpty()) << initial.toString();

    const auto withFixture = withPluginBlockInLv2State (initial, fixture);
    saving->setStateInformation (withFixture.getData(), (int) withFixture.getSize());
    runBlock (*saving);

    // The state an LV2 host saves now carries the fixture's values...
    const auto saved = hostState (*saving);
    EXPECT_EQ (valuesInPluginState (pluginBlockInLv2State (saved)), expected);

    // ...and a new instance given that state by the host holds them all.
    auto restoring = loadOrFail (Format::lv2);
    ASSERT_NE (restoring, nullptr);
    restoring->setStateInformation (saved.getData(), (int) saved.getSize());
    runBlock (*restoring);

    const auto restoredBlock = pluginBlockInLv2State (hostState (*restoring));
    EXPECT_EQ (valuesInPluginState (restoredBlock), expected);
    EXPECT_EQ (restoredBlock, pluginBlockInLv2State (saved));
}

TEST (HostStateWithEditor, AStateSetWhileTheEditorIsOpenGetsItsOwnPresetAndMark)
{
    // Hosts set states with the editor open (their preset menus, undo, A/B compare).
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "a hosted editor needs an X display (run under xvfb-run)";

    const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
                            .getChildFile ("Quorvane/Zontrel/Presets/Host Restore");
    ASSERT_TRUE (folder.createDirectory());
    const auto alpha = folder.getChildFile ("Alpha.qvpreset");
    const auto beta = folder.getChildFile ("Beta.qvpreset");
    alpha.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<xmlToSave masterMix=\"0.1\" plugin_version=\"2.1.0\"/>\r\n");
    beta.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<xmlToSave masterMix=\"0.2\" plugin_version=\"2.1.0\"/>\r\n");

    for (const auto format : { Format::vst3, Format::lv2 })
    {
        SCOPED_TRACE (ZontrelHost::formatName (format));
        auto instance = loadOrFail (format);
        ASSERT_NE (instance, nullptr);
        const auto initial = hostState (*instance);

        // A state as the host saved it with a preset loaded: the preset's values and its name and file.
        const auto stateWith = [&] (const juce::File& preset, float masterMix)
        {
            const auto block = pluginBlockIn (format, initial);
            auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

            for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                if (child->getStringAttribute ("id") == "masterMix")
                    child->setAttribute ("value", masterMix);

            xml->setAttribute ("presetName", preset.getFileNameWithoutExtension());
            xml->setAttribute ("presetPath", preset.getFullPathName());
            xml->setAttribute ("presetId", 2);

            juce::MemoryBlock edited;
            juce::AudioProcessor::copyXmlToBinary (*xml, edited);
            return withPluginBlock (format, initial, edited);
        };

        const auto nameInHostState = [&]
        {
            const auto block = pluginBlockIn (format, hostState (*instance));
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            return xml != nullptr ? xml->getStringAttribute ("presetName") : juce::String ("(no state)");
        };

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (0);
        pump (150);

        struct Case
        {
            juce::File preset;
            float masterMix;
            juce::String shown;
        };

        // Last, a state saved while Alpha was modified: the mark compares with Alpha's file again.
        for (const auto& c : { Case { beta, 0.2f, "Beta" }, Case { alpha, 0.1f, "Alpha" }, Case { alpha, 0.7f, "Alpha*" } })
        {
            const auto state = stateWith (c.preset, c.masterMix);
            ASSERT_FALSE (state.isEmpty());
            instance->setStateInformation (state.getData(), (int) state.getSize());
            pump (300);   // the editor re-syncs on its next tick; the mark is checked every 100 ms
            EXPECT_EQ (nameInHostState(), c.shown);
        }

        // As a host's event loop would, let queued window events run before the editor goes.
        pump (250);
        editor = nullptr;
        pump (50);
    }

    folder.deleteRecursively();
}
