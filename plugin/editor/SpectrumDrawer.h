#pragma once

#include "CutoffLabel.h"
#include "DeferredParameterWriter.h"

#include <array>

/** The spectrum area: the live spectrum curve with the three crossover handles over it.

    Each handle stands at the x of its cutoff parameter's normalised value on the 20 Hz to 20 kHz
    logarithmic axis, carries an editable frequency label above it and can be dragged; a drag is one change
    gesture. Handles keep a minimum pixel gap from each other and from the edges, only the handles the band
    count uses are shown, and when the band count becomes 3 or 4 lower cutoffs that crowd a higher one are
    pushed down, each push one complete gesture. A drag whose handle goes out of use (the band count drops
    under it) ends there: the user cannot move a value they no longer see.
*/
class SpectrumDrawer : public juce::Component
{
public:
    /** One crossover handle: its bar, its label and the attachment that moves it with its parameter. */
    struct CutoffSlider
    {
        CutoffSlider (ZontrelAudioProcessor&, const juce::String& paramId, std::function<void (float)> onParameterChange);

        juce::RangedAudioParameter& parameter;
        juce::Rectangle<int> handleBounds;
        juce::Rectangle<int> labelBounds;
        CutoffLabel label;
        juce::ParameterAttachment attachment;
        bool active = true;

        JUCE_DECLARE_NON_COPYABLE (CutoffSlider)
    };

    explicit SpectrumDrawer (ZontrelAudioProcessor&);
    ~SpectrumDrawer() override;

    /** Clamps a proposed x of a handle in place: at least the gap from the edges, from the lower
        neighbour, and from the upper neighbour while that one is in use. */
    void limitSliderMovement (CutoffSlider* slider, int& x);

    /** Shows the handles of a band count and pushes lower cutoffs down for 3 and 4 bands. */
    void updateSlidersVisibility (int numBands);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    ZontrelAudioProcessor& processor;
    QV::FrequencyVisualizer visualizer;
    juce::Rectangle<float> area;
    bool hasBeenSized = false;
    int currentNumBands = 4;

    // The band count may change inside a host's own call into the plug-in, where the host never hears of
    // a write; the pushes go out on the next turn of the message loop instead. Declared before the
    // handles: what it still owes when the drawer closes is written after they are gone.
    DeferredParameterWriter pushes;

    CutoffSlider lowSlider;
    CutoffSlider midSlider;
    CutoffSlider highSlider;
    CutoffSlider* draggedSlider = nullptr;
    int minGapPixels = 0;
    juce::ParameterAttachment numBandsAttachment;

private:
    void onCutoffChanged (CutoffSlider&, float value);
    void placeSlider (CutoffSlider&, int x);
    void placeAllSliders();
    int xOfValue (float value) const;
    int xOfParameter (const CutoffSlider&) const;
    float upcomingValue (const CutoffSlider&) const;
    void pushDown (CutoffSlider&, float highestValue);
    void endDrag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumDrawer)
};
