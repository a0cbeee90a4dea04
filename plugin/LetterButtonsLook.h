#pragma once

#include <JuceHeader.h>

class ZontrelAudioProcessor;

/** Look of the editor's letter toggles: the button's component ID alone, centred, in Days One at the
    button's height / 1.1, in the current theme's text colour while on and its dimmed colour while off.
    No box, tick or background; hovering and pressing change nothing.

    Unlike the other looks it reads its colours itself, from the processor's theme table, every time
    it draws, so its owner never pushes colours into it. The table's holder is a template parameter
    only so that tests can hand it a small stand-in; the editor uses LetterButtonsLook.
*/
template <typename ThemeHolder>
class LetterButtonsLookFor : public juce::LookAndFeel_V4
{
public:
    explicit LetterButtonsLookFor (ThemeHolder& holder) : processor (holder) {}
    ~LetterButtonsLookFor() override = default;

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

    ThemeHolder& processor; // not owned; outlives the look

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LetterButtonsLookFor)
};

using LetterButtonsLook = LetterButtonsLookFor<ZontrelAudioProcessor>;
