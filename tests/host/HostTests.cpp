#include "PluginHost.h"
#include "../BareXDisplay.h"

#include <gtest/gtest.h>

using ZontrelHost::Format;
using ZontrelHost::formatLabel;

namespace
{
struct HostedPlugin : public ::testing::TestWithParam<Format>
{
    void SetUp() override
    {
        juce::String error;
        instance = ZontrelHost::load (GetParam(), 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    juce::AudioProcessorParameter& param (const juce::String& name)
    {
        auto* p = ZontrelHost::findParameter (*instance, name);
        EXPECT_NE (p, nullptr) << name;
        static juce::AudioParameterFloat missing ({ "missing", 1 }, "missing", 0.0f, 1.0f, 0.0f);
        return p != nullptr ? *p : missing;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};
}

TEST_P (HostedPlugin, ShowsEveryParameterWithItsDefault)
{
    EXPECT_EQ (instance->getName(), "Zontrel");

    const auto params = ZontrelHost::ownParameters (*instance);
    ASSERT_EQ (params.size(), 57);

    // Every name once; the band parameters follow one pattern.
    juce::StringArray names;
    for (auto* p : params)
        names.add (p->getName (1024));

    for (const auto* name : { "Crossover Low", "Crossover Mid", "Crossover High", "Num Bands", "Softer Multiband Slope",
                              "Linear Phase", "Band Lock", "Oversample Rate", "Master Mix", "Master Input",
                              "Master Input Auto Compensation", "Master Output", "Bypass All" })
        EXPECT_TRUE (names.contains (name)) << name;

    for (int band = 1; band <= 4; ++band)
        for (const auto* base : { "Mix ", "Drive ", "Input ", "Input Auto Compensation ", "Output ",
                                  "Dynamics Sensitivity ", "Distortion Function ", "Solo ", "Bypass ",
                                  "Process Attack ", "Process Release " })
            EXPECT_TRUE (names.contains (base + juce::String ("Band ") + juce::String (band))) << base << band;

    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), 57);

    // Normalised defaults: every format agrees on these.
    const std::vector<std::pair<const char*, float>> defaults {
        { "Crossover Low", 0.25f }, { "Crossover Mid", 0.5f }, { "Crossover High", 0.75f },
        { "Num Bands", 1.0f }, { "Oversample Rate", 0.0f }, { "Master Mix", 1.0f }, { "Master Input", 0.5f },
        { "Mix Band 1", 0.0f }, { "Dynamics Sensitivity Band 1", 0.5f }, { "Distortion Function Band 4", 0.0f },
        { "Bypass All", 0.0f },
    };

    for (const auto& [name, value] : defaults)
        EXPECT_NEAR (param (name).getValue(), value, 1e-6f) << name;
}

// LV2 has no value-to-text call: its hosts show plain values, so the texts are checked through VST3.
using HostedVST3 = HostedPlugin;

TEST_P (HostedVST3, ListsTheParametersInCreationOrder)
{
    const auto params = ZontrelHost::ownParameters (*instance);
    ASSERT_EQ (params.size(), 57);

    const std::vector<std::pair<int, const char*>> positions {
        { 0, "Crossover Low" }, { 3, "Num Bands" }, { 7, "Oversample Rate" }, { 11, "Master Output" },
        { 12, "Mix Band 1" }, { 22, "Process Release Band 1" }, { 23, "Mix Band 2" },
        { 55, "Process Release Band 4" }, { 56, "Bypass All" },
    };

    for (const auto& [index, name] : positions)
        EXPECT_EQ (params[index]->getName (1024), name) << index;
}

TEST_P (HostedVST3, DefaultsShowTheirTexts)
{
    const std::vector<std::pair<const char*, const char*>> defaults {
        { "Crossover Low", "112 Hz" }, { "Crossover Mid", "632 Hz" }, { "Crossover High", "3.6 kHz" },
        { "Num Bands", "4" }, { "Oversample Rate", "1x" }, { "Master Mix", "100%" }, { "Master Input", "+0.0 dB" },
        { "Mix Band 1", "0%" }, { "Dynamics Sensitivity Band 1", "50%" },
        { "Distortion Function Band 1", "Linear" }, { "Distortion Function Band 4", "Linear" },
    };

    for (const auto& [name, text] : defaults)
        EXPECT_EQ (param (name).getCurrentValueAsText(), text) << name;
}

TEST_P (HostedVST3, TextsTravelThroughTheHostInterface)
{
    auto& curve = param ("Distortion Function Band 2");
    curve.setValueNotifyingHost (1.0f);
    EXPECT_EQ (curve.getCurrentValueAsText(), "Soft Clip");

    auto& input = param ("Master Input");
    EXPECT_EQ (input.getText (0.51f, 1024), "+0.5 dB");
    EXPECT_EQ (input.getText (0.0f, 1024), "-24.0 dB");

    auto& mix = param ("Master Mix");
    EXPECT_EQ (mix.getText (0.005f, 1024), "1%");

    auto& cutoff = param ("Crossover High");
    EXPECT_EQ (cutoff.getText (1.0f, 1024), "20 kHz");
}

TEST_P (HostedPlugin, ProcessesAudioBlocks)
{
    juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) (block * 512 + i)));

        instance->processBlock (buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
}

// JUCE 7.0.5's own LV2 host does not pass parameter changes on to the plug-in's control input, so this one
// runs through VST3 (a plain LV2 host that sends patch:Set messages sees the same latencies).
TEST_P (HostedVST3, ReportsItsLatencyAndKeepsTheBypassAligned)
{
    // The host sees the latency change as soon as a block has run with the new settings, and the global
    // bypass delays the input by exactly that much.
    juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), 512);
    juce::MidiBuffer midi;

    const auto runBlock = [&] (int offset)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (float) ((offset + i) % 1000) / 1000.0f - 0.5f + 0.001f * (float) c);

        instance->processBlock (buffer, midi);

        // VST3 hosts learn of a new latency through a restart request that the plug-in posts to the
        // message thread.
        ZontrelHost::pump (10);
    };

    runBlock (0);
    EXPECT_EQ (instance->getLatencySamples(), 0);

    param ("Linear Phase").setValueNotifyingHost (1.0f);
    runBlock (512);
    EXPECT_EQ (instance->getLatencySamples(), 3072);   // 48 kHz, four bands

    param ("Num Bands").setValueNotifyingHost (0.0f);   // one band: no crossover, no delay
    runBlock (1024);
    EXPECT_EQ (instance->getLatencySamples(), 0);

    param ("Num Bands").setValueNotifyingHost (1.0f);
    param ("Oversample Rate").setValueNotifyingHost (1.0f / 3.0f);   // 2x
    runBlock (1536);
    const auto latency = instance->getLatencySamples();
    EXPECT_GT (latency, 3072);
    EXPECT_LT (latency, 3072 + 64);

    // First the plug-in's own "Bypass All", then the host's bypass switch: both stay aligned.
    auto* hostBypass = instance->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    for (int block = 0; block < 32; ++block)
    {
        if (block == 0)
            param ("Bypass All").setValueNotifyingHost (1.0f);

        if (block == 16)
        {
            param ("Bypass All").setValueNotifyingHost (0.0f);
            hostBypass->setValueNotifyingHost (1.0f);
        }

        const auto offset = 2048 + block * 512;
        runBlock (offset);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto source = offset + i - latency;
                const auto expected = source < 0 ? 0.0f : (float) (source % 1000) / 1000.0f - 0.5f + 0.001f * (float) c;
                ASSERT_EQ (buffer.getSample (c, i), expected) << "channel " << c << ", block " << block << ", sample " << i;
            }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
INSTANTIATE_TEST_SUITE_P (Formats, HostedVST3, ::testing::Values (Format::vst3), formatLabel);

//==============================================================================
TEST (LV2Bundle, DescribesEveryParameterWithItsRange)
{
    // JUCE writes the parameters into dsp.ttl as patch:writable properties; hosts read their ranges there.
    const auto ttl = juce::File (ZONTREL_LV2_DIR).getChildFile ("dsp.ttl").loadFileAsString();
    ASSERT_TRUE (ttl.isNotEmpty());

    const auto countOf = [&ttl] (const juce::String& needle)
    {
        int count = 0;
        for (auto i = ttl.indexOf (needle); i >= 0; i = ttl.indexOf (i + 1, needle))
            ++count;
        return count;
    };

    EXPECT_EQ (countOf ("a lv2:Parameter"), 57);

    // Each entry: label, then default, minimum and maximum as plain values.
    const auto describe = [&ttl] (const juce::String& label)
    {
        const auto start = ttl.indexOf ("rdfs:label \"" + label + "\"");
        const auto entry = ttl.substring (start, ttl.indexOf (start, " ."));
        auto number = [&entry] (const char* key)
        {
            return entry.fromFirstOccurrenceOf (key, false, false).trim().upToFirstOccurrenceOf (" ", false, false)
                        .getFloatValue();
        };
        return std::make_tuple (start >= 0, number ("lv2:default"), number ("lv2:minimum"), number ("lv2:maximum"));
    };

    struct Row { const char* label; float defaultValue, min, max; };
    const std::vector<Row> rows {
        { "Crossover Low", 0.25f, 0.0f, 1.0f }, { "Num Bands", 4.0f, 1.0f, 4.0f },
        { "Oversample Rate", 0.0f, 0.0f, 3.0f }, { "Master Input", 0.0f, -1.0f, 1.0f },
        { "Master Mix", 1.0f, 0.0f, 1.0f }, { "Distortion Function Band 4", 1.0f, 1.0f, 48.0f },
        { "Bypass All", 0.0f, 0.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        const auto [found, defaultValue, min, max] = describe (row.label);
        ASSERT_TRUE (found) << row.label;
        EXPECT_FLOAT_EQ (defaultValue, row.defaultValue) << row.label;
        EXPECT_FLOAT_EQ (min, row.min) << row.label;
        EXPECT_FLOAT_EQ (max, row.max) << row.label;
    }
}

int main (int argc, char** argv)
{
    // The plug-in under test keeps its preferences and presets in a home of the tests' own, also when the
    // program runs outside ctest: never the user's real ones, and always where the tests look for them.
    const auto* testHome = std::getenv ("ZONTREL_TEST_HOME");
    const auto home = testHome != nullptr ? juce::String (testHome)
                                          : juce::File::createTempFile ("zontrel-host-tests-home").getFullPathName();
    juce::File (home).createDirectory();
    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", (home + "/.local/share").toRawUTF8(), 1);

    if (std::getenv ("DISPLAY") != nullptr)
        prepareBareXDisplay();

    // Only the bundle under test, never a copy installed in the user's LV2 folders.
    setenv ("LV2_PATH", juce::File (ZONTREL_LV2_DIR).getParentDirectory().getFullPathName().toRawUTF8(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
