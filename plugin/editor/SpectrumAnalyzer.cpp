/*
 * Lays out and paints the spectrum display. resized splits the component into a label row along
 * the bottom and, above it, the spectrum drawer inset by side margins. paint then draws the ten
 * frequency labels in that row. Each label's x comes from getFreqMarkBox, which maps the frequency
 * through the processor's frequencyRange across the drawer's width, so a label lines up with a
 * handle at the same value; the "20" and "20k" labels are pinned to the row's ends instead. paint
 * relies on labelRow, labelWidth, halfLabelWidth and drawerBounds, which only resized sets.
 */
#include "SpectrumAnalyzer.h"

namespace
{
    struct FrequencyMark
    {
        const char* text;
        float frequency;
    };

    // getFreqMarkBox picks out the end labels by their text, so renaming "20" or "20k" moves them
    // off the row's ends.
    constexpr FrequencyMark frequencyMarks[] {
        { "20", 20.0f }, { "50", 50.0f }, { "100", 100.0f }, { "200", 200.0f }, { "500", 500.0f },
        { "1k", 1000.0f }, { "2k", 2000.0f }, { "5k", 5000.0f }, { "10k", 10000.0f }, { "20k", 20000.0f },
    };
}

SpectrumAnalyzer::SpectrumAnalyzer (ZontrelAudioProcessor& p)
    : spectrumDrawer (p),
      processor (p)
{
    addAndMakeVisible (spectrumDrawer);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // The label row is height / 6.5, truncated; for example, a height of 130 gives a row of 20.
    const auto labelHeight = juce::jmin ((int) ((float) height / 6.5f), height);
    labelRow = juce::Rectangle<int> (0, height - labelHeight, width, labelHeight).toFloat();
    // Each label box is a thirteenth of the width, for example 50 for a width of 650;
    // halfLabelWidth centres a box on its frequency.
    labelWidth = (float) width / 13.0f;
    halfLabelWidth = labelWidth * 0.5f;

    // For example, a width of 600 gives a margin of 20 and a drawer 560 wide; the jmax calls keep
    // the drawer's size from going negative.
    const auto margin = (int) ((float) width / 30.0f);
    drawerBounds = { margin, 0, juce::jmax (width - 2 * margin, 0), juce::jmax (height - labelHeight, 0) };
    spectrumDrawer.setBounds (drawerBounds);
}

void SpectrumAnalyzer::paint (juce::Graphics& g)
{
    g.setColour (processor.getCurrentTheme().text);
    g.setFont (QV::getFontDaysOne (labelRow.getHeight() / 1.4f));

    // Only this box's width and height are used; getFreqMarkBox sets each label's x itself.
    const juce::Rectangle<float> box (0.0f, labelRow.getY(), juce::jmax (labelWidth, 0.0f), labelRow.getHeight());

    for (const auto& mark : frequencyMarks)
        drawFreqMark (g, box, mark.text, mark.frequency);
}

void SpectrumAnalyzer::drawFreqMark (juce::Graphics& g, const juce::Rectangle<float>& area,
                                     const juce::String& text, float frequency)
{
    g.setColour (processor.getCurrentTheme().text);
    g.drawText (text, getFreqMarkBox (area, text, frequency), juce::Justification::centred, true);
}

juce::Rectangle<float> SpectrumAnalyzer::getFreqMarkBox (const juce::Rectangle<float>& area,
                                                         const juce::String& text, float frequency) const
{
    float x = 0.0f;

    // The end labels would stick out of the row if centred on their frequencies.
    if (text == "20")
        x = labelRow.getX();
    else if (text == "20k")
        x = labelRow.getRight() - area.getWidth();
    else
        x = (float) drawerBounds.getX() + (float) drawerBounds.getWidth() * processor.frequencyRange.convertTo0to1 (frequency)
            - halfLabelWidth;

    return { x, area.getY(), area.getWidth(), area.getHeight() };
}
