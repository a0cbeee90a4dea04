#include <JuceHeader.h>
#include <gtest/gtest.h>

// The Standalone app's audio settings list the device types its AudioDeviceManager offers; they come from
// the build's JUCE configuration, which the tests share with the app.
TEST (StandaloneAudio, OffersJackBesideAlsa)
{
    juce::AudioDeviceManager devices;
    juce::StringArray types;

    for (auto* type : devices.getAvailableDeviceTypes())
        types.add (type->getTypeName());

    EXPECT_TRUE (types.contains ("ALSA")) << types.joinIntoString (", ");
    EXPECT_TRUE (types.contains ("JACK")) << types.joinIntoString (", ");
}
