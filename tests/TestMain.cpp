#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "BareXDisplay.h"

int main (int argc, char** argv)
{
    // Keep tests away from the user's real preferences and presets: JUCE expands "~" from HOME.
    if (const auto* home = std::getenv ("ZONTREL_TEST_HOME"))
    {
        juce::File (home).createDirectory();
        setenv ("HOME", home, 1);
        setenv ("XDG_CONFIG_HOME", (juce::String (home) + "/.config").toRawUTF8(), 1);
    }

    // Windows opened under xvfb-run (message boxes, dialogs) need it before JUCE first reaches the display.
    if (std::getenv ("DISPLAY") != nullptr)
        prepareBareXDisplay();

    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
