/*
 * Loads a built Zontrel plug-in through JUCE's hosting classes and gives tests small helpers
 * around the instance. load picks the format, finds the plug-in's description from the configured
 * path or URI, then creates and prepares the instance. The parameter lookups, runBlock and pump
 * act on that instance, and pump drives the message loop so that whatever the wrapper posts gets
 * delivered. The config-home helpers set XDG_CONFIG_HOME for the process and read a preferences
 * file back from under it.
 */
#include "PluginHost.h"

namespace ZontrelHost
{
const char* formatName (Format format)
{
    // Any value other than vst3 is named LV2.
    return format == Format::vst3 ? "VST3" : "LV2";
}

void PrintTo (Format format, std::ostream* os)
{
    *os << formatName (format);
}

std::string formatLabel (const ::testing::TestParamInfo<Format>& info)
{
    return formatName (info.param);
}

std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate, int blockSize, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::String identifier;

    if (format == Format::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        identifier = ZONTREL_VST3_PATH;
    }
    else
    {
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        // The LV2 world only knows bundles found on its search path.
        pluginFormat->searchPathsForPlugins (juce::FileSearchPath (juce::File (ZONTREL_LV2_DIR).getParentDirectory().getFullPathName()),
                                             false, false);
        identifier = ZONTREL_LV2_URI;
    }

    juce::OwnedArray<juce::PluginDescription> descriptions;
    // Only the first description found is used; an empty list means the path or URI did not
    // resolve.
    pluginFormat->findAllTypesForFile (descriptions, identifier);

    if (descriptions.isEmpty())
    {
        error = "no plug-in found at " + identifier;
        return nullptr;
    }

    auto instance = pluginFormat->createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);

    if (instance != nullptr)
    {
        // Buses are enabled before preparing, so prepareToPlay sees the full channel layout.
        instance->enableAllBuses();
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    return instance;
}

juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;

    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter())
            result.add (p);

    return result;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (1024) == name)
            return p;

    return nullptr;
}

void runBlock (juce::AudioPluginInstance& instance)
{
    // The channel count is the larger of inputs and outputs, so every output channel has room; the
    // 512 samples do not depend on the block size given to load.
    juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
    pump (20);
}

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::File makeTemporaryConfigHome()
{
    auto folder = juce::File::createTempFile ("zontrel-host-config");
    folder.createDirectory();
    // The variable changes for the whole process, so later lookups in this run see the new folder.
    setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    return folder;
}

juce::String storedPreference (const juce::File& configHome, const juce::String& key)
{
    // With default options and no stored value, getValue gives an empty string.
    return juce::PropertiesFile (configHome.getChildFile ("Quorvane/Zontrel.preferences"), {}).getValue (key);
}
}
