#pragma once

#include <JuceHeader.h>

#include "LockFreeBlockQueue.h"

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

    /** Sets a parameter from a plain value in its own range (clamped into it; a value that is not a finite
        number gives the default) and tells its listeners and the host at once, without a change gesture.
        An ID that names no parameter is ignored. */
    void setParamValue (const juce::String& parameterID, float value);

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> ready { false };
    std::atomic<bool> repaintRequested { false };
    std::atomic<bool> hardClipOut { true };
    std::atomic<float> uiSampleRate { 44100.0f };

    // The preset chooser (message thread) and the host's state calls (any thread the host likes) both
    // read and rewrite these, so each sits behind its own lock. The audio thread never touches them.
    QV::LockedValue<juce::String> presetName { "-init-" };
    QV::LockedValue<juce::String> presetPath;
    QV::LockedValue<int> presetId { 1 };

    LockFreeBlockQueue<float> spectrumQueue;

    juce::NormalisableRange<float> frequencyRange = QV::LogNormRange (20.0f, 20000.0f);
    std::vector<juce::String> bandSuffixes { "Band1", "Band2", "Band3", "Band4" };

    // Message thread only: the settings panel picks the theme, painters read (*activeThemes)[themeIndex].
    QV::ThemeManager::ThemeIndex themeIndex;
    std::vector<QV::ThemeManager::Theme> themes = QV::ThemeManager::createBuiltInThemes();
    std::vector<QV::ThemeManager::Theme>* const activeThemes = &themes;

private:
    juce::ValueTree makeRestoredTree (const juce::XmlElement& element) const;
    void migrateLegacyState (const juce::XmlElement& element);

    bool prepared = false;

    float baseSampleRate = 0.0f;
    float processingSampleRate = 0.0f;

    juce::NormalisableRange<float> sensitivityRange { 1.0f, 200.0f, 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZontrelAudioProcessor)
};
