// Keys that reach the editor while a text field is open, as a host passes them on to the plug-in's
// window when the field itself never got the keyboard focus (a hosted editor's keys from the X server
// are in tests/host/HostFocusTests.cpp).
#include "PluginEditor.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct OpenFieldKeys : ::testing::Test
{
    /** Opens a label's field. The window never has the system's focus, so the field is open without the
        keyboard focus, as it is in a host that took the X focus back during the click. */
    static void openWithoutFocus (juce::Label& label)
    {
        ASSERT_TRUE (label.isShowing());
        label.showEditor();
        ASSERT_TRUE (label.isBeingEdited());
        ASSERT_FALSE (label.getCurrentTextEditor()->hasKeyboardFocus (false));
    }

    /** Keys as JUCE hands them up from the label being edited: they reach the editor's keyPressed. */
    void press (const juce::String& text)
    {
        for (auto c : text)
            EXPECT_TRUE (editor.keyPressed (c == '\n' ? juce::KeyPress (juce::KeyPress::returnKey)
                                                      : juce::KeyPress ((int) c, {}, c))) << (char) c;

        editortest::pumpMessages (50);
    }

    editortest::TempHome home;
    ZontrelAudioProcessor processor;
    ZontrelAudioProcessorEditor editor { processor };
    editortest::UnfocusedWindow window { &editor };
};
} // namespace

TEST_F (OpenFieldKeys, GoToAnOpenCutoffLabel)
{
    auto& mid = editor.spectrumAnalyzer.spectrumDrawer.midSlider;
    openWithoutFocus (mid.label.label);
    press ("1.5k\n");

    EXPECT_FALSE (mid.label.label.isBeingEdited());
    EXPECT_EQ (mid.label.label.getText(), "1.5k");
    EXPECT_NEAR (mid.parameter.getValue(), std::log (1500.5f / 20.0f) / std::log (1000.0f), 1.0e-5f);
}

TEST_F (OpenFieldKeys, GoToAnOpenColourRow)
{
    // The colour rows are on screen once the settings overlay and, from its edit button, the menu are open.
    auto& menu = editor.settingsPanel.customThemeMenu;
    editor.toggleSettingsPanel();
    editor.settingsPanel.editButton.onClick();
    openWithoutFocus (menu.colourEditors[3].valueLabel);
    press ("3366cc\n");

    EXPECT_FALSE (menu.colourEditors[3].valueLabel.isBeingEdited());
    EXPECT_EQ (menu.colourEditors[3].valueLabel.getText(), "#3366CC");
    EXPECT_EQ (menu.customColours.accent, juce::Colour (0xff3366cc));
}

TEST_F (OpenFieldKeys, AreLeftToTheHostWhileNoFieldIsOpen)
{
    // A key the window does not use goes back to the host (which may have a shortcut for it).
    const auto before = editor.spectrumAnalyzer.spectrumDrawer.midSlider.label.label.getText();
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('5', {}, '5')));
    EXPECT_EQ (editor.spectrumAnalyzer.spectrumDrawer.midSlider.label.label.getText(), before);
}
