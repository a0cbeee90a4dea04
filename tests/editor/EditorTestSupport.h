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

/** A window of the test's own around the components under test, on the desktop without any display: they
    are showing, as they are when a user clicks them, so a label opens its field the way a click opens it
    (JUCE gives the keyboard focus, which opening a field asks for, only to a component on screen). The
    window never holds the system's focus, so nothing in it takes the keyboard focus, as in a host that
    keeps the X focus in its own window. The components become visible children of the window, for the
    window's life. */
class UnfocusedWindow : public juce::Component
{
public:
    explicit UnfocusedWindow (std::initializer_list<juce::Component*> contents)
    {
        setSize (800, 400);

        for (auto* content : contents)
            addAndMakeVisible (content);

        setVisible (true);
        addToDesktop (0);
    }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (juce::Component& window, int windowStyle) : juce::ComponentPeer (window, windowStyle) {}

        using juce::ComponentPeer::localToGlobal;
        using juce::ComponentPeer::globalToLocal;

        bool isFocused() const override                 { return false; }
        void grabFocus() override                       {}
        bool isMinimised() const override               { return false; }

        juce::Rectangle<int> getBounds() const override { return bounds; }
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }

        void* getNativeHandle() const override          { return nullptr; }
        void setVisible (bool) override                 {}
        void setTitle (const juce::String&) override    {}
        void setMinimised (bool) override               {}
        void setFullScreen (bool) override              {}
        bool isFullScreen() const override              { return false; }
        void setIcon (const juce::Image&) override      {}
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override             { return false; }
        void toFront (bool) override                    {}
        void toBehind (juce::ComponentPeer*) override   {}
        void repaint (const juce::Rectangle<int>&) override {}
        void performAnyPendingRepaintsNow() override    {}
        void setAlpha (float) override                  {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        juce::Rectangle<int> bounds;
    };

    juce::ComponentPeer* createNewPeer (int style, void*) override { return new Peer (*this, style); }
};

/** Types text into a label as a user would: a click opens its field, the text is replaced, Return accepts it.
    Only a label on screen takes a click: keep the component under test in an UnfocusedWindow. */
inline void typeInto (juce::Label& label, const juce::String& text)
{
    ASSERT_TRUE (label.isShowing()) << "a label opens its field only on screen: put it in an UnfocusedWindow";
    label.showEditor();
    auto* field = label.getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    field->setText (text, false);
    label.hideEditor (false);
}

} // namespace editortest
