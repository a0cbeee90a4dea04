#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

/** Loads the built Zontrel plug-ins through JUCE's own hosting, the way a DAW does. */
namespace ZontrelHost
{
    enum class Format { vst3, lv2 };

    const char* formatName (Format);

    /** How GoogleTest prints a format: in the names of the parameterised tests and in their failures. */
    void PrintTo (Format, std::ostream*);
    std::string formatLabel (const ::testing::TestParamInfo<Format>&);

    /** The instance, prepared for the rate and block size; nullptr with the reason in `error`. */
    std::unique_ptr<juce::AudioPluginInstance> load (Format, double sampleRate, int blockSize, juce::String& error);

    /** The plug-in's own parameters, without one a host wrapper may add (VST3's "Bypass"). */
    juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance&);

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& name);

    /** One block of silence, then whatever the wrapper posts to the message thread. A hosted LV2 learns
        of its editor's parameter changes only here, as a running host does while it plays. */
    void runBlock (juce::AudioPluginInstance&);

    /** Runs the message loop (the host's and, through it, the plug-in's) for a while. */
    void pump (int milliseconds);

    /** Runs the message loop until the condition holds, for at most the given time (a busy machine may
        need more than a few turns); returns the condition's last answer. */
    template <typename Condition>
    bool eventually (Condition&& condition, int timeoutMilliseconds = 2000)
    {
        for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds; ! condition();)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            pump (10);
        }

        return true;
    }

    /** A new empty folder set as XDG_CONFIG_HOME, so that a test's editor keeps its preferences apart. */
    juce::File makeTemporaryConfigHome();

    /** What the plug-in's editor stored under key in the user's preferences in that config home. */
    juce::String storedPreference (const juce::File& configHome, const juce::String& key);
}
