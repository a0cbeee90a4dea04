#pragma once

#include "PluginProcessor.h"

/** Look of the editor's letter toggles: the button's component ID alone, centred, in Days One at the
    button's height / 1.1, in the current theme's text colour while on and its dimmed colour while off.
    No box, tick or background; hovering and pressing change nothing.

    Unlike the other looks it reads its colours itself, from the processor's theme table, every time
    it draws, so its owner never pushes colours into it.
*/
class LetterButtonsLook : public juce::LookAndFeel_V4
{
public:
    explicit LetterButtonsLook (ZontrelAudioProcessor& p) : processor (p) {}
    ~LetterButtonsLook() override = default;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool) override
    {
        const auto& themes = *processor.activeThemes;

        if (themes.empty())
            return;

        // The index is kept in range by its writers; clamping only guards against a future slip.
        const auto& theme = themes[(size_t) juce::jlimit (0, (int) themes.size() - 1, (int) processor.themeIndex)];

        g.setColour (button.getToggleState() ? theme.text : theme.dimmed);
        g.setFont (QV::getFontDaysOne ((float) button.getHeight() / 1.1f));
        g.drawText (button.getComponentID(), juce::Rectangle<float> ((float) button.getWidth(), (float) button.getHeight()),
                    juce::Justification::horizontallyCentred, true);
    }

    ZontrelAudioProcessor& processor; // not owned; outlives the look

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LetterButtonsLook)
};
