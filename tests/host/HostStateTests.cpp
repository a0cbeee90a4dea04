// States saved by a host and handed back to a new instance, through JUCE's VST3 and LV2 hosting.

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
