#pragma once

#include "PluginProcessor.h"

/** The editable frequency above one crossover handle ("112", "632", "3.6k").

    It follows its cutoff parameter and lets the user type a frequency in Hz, optionally with a final "k"
    for kHz. An entry is accepted only inside limits that keep the crossover away from the ends of the
    range and from its neighbours in use; it reaches the host as one complete change gesture. Anything
    else puts the last valid text back and leaves the parameter alone.
*/
class CutoffLabel : public juce::Component
{
public:
    /** Neighbouring crossovers stay this far apart (normalised) where a value is typed or pushed. */
    static constexpr float minimumSpacing = 0.04f;

    CutoffLabel (ZontrelAudioProcessor& processor, juce::RangedAudioParameter* parameter);
    ~CutoffLabel() override;

    /** Shows a frequency: below 1 kHz as a plain number ("440"), from 1 kHz in tenths of a kHz with a
        final "k" ("1.2k", and "2k" rather than "2.0k"). Sends no change notification. */
    void updateLabelText (float hz);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Reads typed text as Hz, or nothing when it does not follow the rules: after lower-casing and
        removing spaces, only ASCII digits, at most one '.', and at most one 'k', which must end it. */
    static std::optional<float> parseFrequency (const juce::String& text);

    /** Whole Hz of a crossover value, truncated, as the label shows it. */
    float wholeHzOf (float normalisedValue) const;

    /** The caret of the label's text editor in the current theme's text colour. */
    class TextEditorLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit TextEditorLookAndFeel (ZontrelAudioProcessor& p) : processor (p) {}

        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    private:
        ZontrelAudioProcessor& processor;
    };

    ZontrelAudioProcessor& processor;

    // The look is declared before the label whose editor uses it, and the attachment after everything
    // its callback touches, so that destruction removes the attachment first and the look last.
    TextEditorLookAndFeel textEditorLook { processor };
    juce::Label label;
    juce::String lastValidText;
    juce::Rectangle<float> area;
    juce::NormalisableRange<float> frequencyRange = QV::LogNormRange (20.0f, 20000.0f);
    std::function<float()> lowerLimit;
    std::function<float()> upperLimit;
    juce::ParameterAttachment attachment;

private:
    void textEntered();
    void applyThemeToEditor (juce::TextEditor&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CutoffLabel)
};
