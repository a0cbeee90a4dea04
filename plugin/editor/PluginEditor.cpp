#include "PluginEditor.h"

ZontrelAudioProcessorEditor::ZontrelAudioProcessorEditor (ZontrelAudioProcessor& p)
    : juce::GenericAudioProcessorEditor (p),
      audioProcessor (p)
{
    setSize (800, 400);
}

ZontrelAudioProcessorEditor::~ZontrelAudioProcessorEditor() = default;
