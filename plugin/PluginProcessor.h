#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <vector>

class ZontrelAudioProcessor : public juce::AudioProcessor,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    ZontrelAudioProcessor();
    ~ZontrelAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParamLayout();

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> ready { false };
    std::atomic<bool> repaintRequested { false };
    std::atomic<bool> hardClipOut { true };
    std::atomic<float> uiSampleRate { 44100.0f };

    juce::String presetName { "-init-" };
    juce::String presetPath;
    int presetId = 1;

    juce::NormalisableRange<float> frequencyRange = QV::LogNormRange (20.0f, 20000.0f);
    std::vector<juce::String> bandSuffixes { "Band1", "Band2", "Band3", "Band4" };

private:
    bool prepared = false;

    float baseSampleRate = 0.0f;
    float processingSampleRate = 0.0f;

    juce::NormalisableRange<float> sensitivityRange { 1.0f, 200.0f, 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZontrelAudioProcessor)
};
