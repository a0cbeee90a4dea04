#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <map>

namespace juce
{
// JUCE's own message-loop step (juce_linux_Messaging.cpp). The shared code is built without modal
// loops, so MessageManager::runDispatchLoopUntil is not there; this is what it calls.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Shared by the editor tests: a private home folder, the message loop, and a record of what the
// parameters told the host.
namespace editortest
{

/** Runs the message loop for about the given time: asynchronous updates, attachment callbacks and
    timers that fall due in it are delivered. */
inline void pumpMessages (int milliseconds = 20)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounter() < end);
}

/** A fresh temporary folder as HOME, with the XDG folders inside it, for the life of the object; the
    previous environment comes back afterwards. Preferences and presets written by the code under test
    land in it, never in the real home. */
class TempHome
{
public:
    TempHome()
        : root (juce::File::createTempFile ("zontrel-home"))
    {
        root.createDirectory();

        for (const auto* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS" })
            if (const auto* value = std::getenv (name))
                saved[name] = value;

        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", configHome().getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", dataHome().getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_DIRS", systemConfig().getFullPathName().toRawUTF8(), 1);
    }

    ~TempHome()
    {
        for (const auto* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS" })
        {
            if (const auto it = saved.find (name); it != saved.end())
                setenv (name, it->second.c_str(), 1);
            else
                unsetenv (name);
        }

        root.deleteRecursively();
    }

    juce::File home() const          { return root; }
    juce::File configHome() const    { return root.getChildFile ("config"); }
    juce::File dataHome() const      { return root.getChildFile ("data"); }
    juce::File systemConfig() const  { return root.getChildFile ("etc-xdg"); }

    /** Every file below the home folder, as paths relative to it, sorted. The desktop's settings cache
        (".cache/dconf"), which the system's libraries write under a display, is not ours and left out. */
    juce::StringArray listFiles() const
    {
        juce::StringArray paths;

        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles))
            if (const auto path = entry.getFile().getRelativePathFrom (root); ! path.startsWith (".cache/"))
                paths.add (path);

        paths.sort (false);
        return paths;
    }

private:
    juce::File root;
    std::map<std::string, std::string> saved;

    JUCE_DECLARE_NON_COPYABLE (TempHome)
};

/** Records, per parameter, the change gestures and value changes the host would be told of. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    struct Counts
    {
        int begins = 0, ends = 0, changes = 0;
        bool inGesture = false;   // a begin is open
        bool changedOutsideGesture = false;
    };

    Counts of (const juce::String& parameterID) const
    {
        const auto it = counts.find (parameterID);
        return it != counts.end() ? it->second : Counts {};
    }

    void clear() { counts.clear(); }

private:
    static juce::String idOf (juce::AudioProcessorParameter* p)
    {
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            return withID->paramID;

        return {};
    }

    void parameterValueChanged (int index, float) override
    {
        auto& c = counts[idOf (processor.getParameters()[index])];
        ++c.changes;
        c.changedOutsideGesture = c.changedOutsideGesture || ! c.inGesture;
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        auto& c = counts[idOf (processor.getParameters()[index])];
        (starting ? c.begins : c.ends)++;
        c.inGesture = starting;
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, Counts> counts;
};

/** Types text into a label as a user would: a click opens its field, the text is replaced, Return accepts it. */
inline void typeInto (juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* field = label.getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    field->setText (text, false);
    label.hideEditor (false);
}

} // namespace editortest
