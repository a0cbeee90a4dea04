// Renders the whole editor, headless, into a PNG: the picture a reviewer (or the README) looks at.
//
//   zontrel_editor_snapshot out.png [width] [theme 0-10] [options]
//
//   width      the window width, 500 to 1500 (default 800); the height is half of it
//   theme      the colour theme's position in the settings' list, 0 to 10 (default 0)
//   options    --plain      the plug-in's defaults instead of a few bands set to shape a test signal
//              --bypass     with the global bypass on (the veil)
//              --settings   with the settings overlay open
//
// The processor runs a short test signal first, so that the spectrum, the meters and the animated curves
// show what they show while audio plays. Preferences go to a throw-away folder, never to the user's.

#include "PluginEditor.h"

#include <cstdio>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounter() < end);
}

void setPlain (ZontrelAudioProcessor& processor, const juce::String& id, float plainValue)
{
    processor.setParamValue (id, plainValue);
}

/** A few bands set so that the curves differ and the dynamics move. */
void shapeBands (ZontrelAudioProcessor& processor)
{
    const int curves[] = { 7, 15, 24, 38 };
    const float drives[] = { 0.35f, 0.6f, 0.5f, 0.8f };
    const float mixes[] = { 0.7f, 1.0f, 0.55f, 0.85f };

    for (int band = 0; band < 4; ++band)
    {
        const auto suffix = processor.bandSuffixes[(size_t) band];
        setPlain (processor, "distIndex" + suffix, (float) curves[band]);
        setPlain (processor, "drive" + suffix, drives[band]);
        setPlain (processor, "mix" + suffix, mixes[band]);
    }

    setPlain (processor, "processAttackBand2", 1.0f);
    setPlain (processor, "processReleaseBand4", 1.0f);
    setPlain (processor, "inputBand3", 0.25f);
}

/** Plays a block of a test signal (a chord of saw waves with a pulsing level, and a little noise). */
void playBlock (ZontrelAudioProcessor& processor, juce::AudioBuffer<float>& buffer, double& phase, juce::Random& random)
{
    constexpr double sampleRate = 48000.0;
    juce::MidiBuffer midi;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = phase / sampleRate;
        const auto envelope = 0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 2.0 * t);
        double s = 0.0;

        for (const auto f : { 82.41, 164.8, 246.9, 659.3 })
            s += 2.0 * (std::fmod (f * t, 1.0) - 0.5);

        const auto sample = (float) (0.15 * envelope * s) + 0.01f * (random.nextFloat() - 0.5f);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, sample);

        phase += 1.0;
    }

    processor.processBlock (buffer, midi);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s out.png [width 500-1500] [theme 0-10] [--plain] [--bypass] [--settings]\n", argv[0]);
        return 2;
    }

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    int width = 800, theme = 0;
    bool plain = false, bypass = false, settings = false;
    int positional = 0;

    for (int i = 2; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--plain")          plain = true;
        else if (arg == "--bypass")    bypass = true;
        else if (arg == "--settings")  settings = true;
        else if (positional++ == 0)    width = arg.getIntValue();
        else                           theme = arg.getIntValue();
    }

    if (width < 500 || width > 1500 || theme < 0 || theme >= QV::ThemeManager::numBuiltInThemes)
    {
        std::fprintf (stderr, "width must be 500 to 1500 and theme 0 to %d\n", QV::ThemeManager::numBuiltInThemes - 1);
        return 2;
    }

    const auto home = juce::File::createTempFile ("zontrel-snapshot-home");
    home.createDirectory();
    setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_DIRS", home.getChildFile ("etc-xdg").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;

        ZontrelAudioProcessor processor;
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        if (! plain)
            shapeBands (processor);

        // Stored as a user's choice, so the settings overlay names the theme the picture shows.
        {
            QV::PreferencesManager preferences;
            preferences.getUserSettings()->setValue ("theme", theme + 1);
        }

        ZontrelAudioProcessorEditor editor (processor);
        editor.setSize (width, width / 2);
        pumpMessages (50); // the settings apply the stored theme asynchronously

        juce::AudioBuffer<float> buffer (2, 512);
        juce::Random random (1);
        double phase = 0.0;

        // About a second of audio, ticking the editor as its timer would.
        for (int tick = 0; tick < 60; ++tick)
        {
            for (int b = 0; b < 2; ++b)
                playBlock (processor, buffer, phase, random);

            editor.timerCallback();
        }

        if (bypass)
            processor.apvts.getParameter ("bypassAll")->setValueNotifyingHost (1.0f);

        if (settings)
            editor.toggleSettingsPanel();

        pumpMessages (150); // long enough for the preset selector's modified mark
        editor.timerCallback();

        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::fprintf (stderr, "could not write %s\n", out.getFullPathName().toRawUTF8());
            result = 1;
        }
        else
        {
            std::printf ("%s: %d x %d, theme %d (%s)\n", out.getFullPathName().toRawUTF8(), image.getWidth(),
                         image.getHeight(), theme, processor.getCurrentTheme().name.toRawUTF8());
        }
    }

    home.deleteRecursively();
    return result;
}
