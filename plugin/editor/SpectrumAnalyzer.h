#pragma once

#include "SpectrumDrawer.h"

/** The spectrum display: the spectrum area with its crossover handles inside side margins, and below it
    a row of frequency labels from "20" to "20k", each under its frequency on the same logarithmic axis. */
class SpectrumAnalyzer : public juce::Component
{
public:
    explicit SpectrumAnalyzer (ZontrelAudioProcessor&);
    ~SpectrumAnalyzer() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Draws one label in a box as wide and high as area (whose x is not used): the end labels flush with
        the ends of the row, the others centred under their frequency in the spectrum area. */
    void drawFreqMark (juce::Graphics& g, const juce::Rectangle<float>& area, const juce::String& text, float frequency);

    /** The box drawFreqMark draws a label in. */
    juce::Rectangle<float> getFreqMarkBox (const juce::Rectangle<float>& area, const juce::String& text, float frequency) const;

    SpectrumDrawer spectrumDrawer;
    ZontrelAudioProcessor& processor;
    float labelWidth = 0.0f;
    float halfLabelWidth = 0.0f;
    juce::Rectangle<int> drawerBounds;
    juce::Rectangle<float> labelRow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
