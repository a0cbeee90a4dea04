#pragma once

#include "PluginProcessor.h"

class ZontrelAudioProcessorEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit ZontrelAudioProcessorEditor (ZontrelAudioProcessor&);
    ~ZontrelAudioProcessorEditor() override;

private:
    ZontrelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZontrelAudioProcessorEditor)
};
