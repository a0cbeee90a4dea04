#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads the built Zontrel plug-ins through JUCE's own hosting, the way a DAW does. */
namespace ZontrelHost
{
    enum class Format { vst3, lv2 };

    const char* formatName (Format);

    /** The instance, prepared for the rate and block size; nullptr with the reason in `error`. */
    std::unique_ptr<juce::AudioPluginInstance> load (Format, double sampleRate, int blockSize, juce::String& error);

    /** The plug-in's own parameters, without one a host wrapper may add (VST3's "Bypass"). */
    juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance&);

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& name);
}
