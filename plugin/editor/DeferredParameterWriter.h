#pragma once

#include <JuceHeader.h>

#include <memory>
#include <vector>

/**
    The writes a rule between parameters owes (the band lock, the attack/release exclusion, the solo
    reset, the crossover pushes of the spectrum display), carried out on the next turn of the message loop
    instead of inside the change that set the rule off.

    Why not at once: a host that changes a parameter through its own controls or automation calls into
    the plug-in's VST3 wrapper on the message thread, and while the wrapper handles that call it drops
    every change notification the plug-in sends (JUCE 7.0.5 keeps that state in a thread-local flag of
    its own translation unit, so nothing here can ask whether it is set; a state restore is handled the
    same way). A rule's write made from inside such a call changes the processor but never reaches the
    host, whose view of the parameter goes stale and may be sent back. Outside the host's call the
    wrapper passes the write on to the host as an ordinary edit, so every write waits for the next turn.

    What stays as if the writes had been made at once:
    - a parameter owes at most one write, the latest, and the writes go out in the order they were last
      asked for;
    - a change of that parameter from anywhere else after the write was asked for (the user, the host,
      a preset) wins: it cancels the write, as it would have overwritten it;
    - `upcomingValue` answers what the parameter would already read, so a rule that looks at the values
      (a snapshot, a check at construction) sees its own pending results;
    - the writes still owed when the writer is destroyed are made then.

    Message thread only (or a thread that holds the message manager's lock).
*/
class DeferredParameterWriter : private juce::AsyncUpdater
{
public:
    /** The writer may write exactly these parameters, and watches them for changes from elsewhere. */
    explicit DeferredParameterWriter (const std::vector<juce::RangedAudioParameter*>& writableParameters);
    ~DeferredParameterWriter() override;

    /** How a write reaches the host: as a bare change, or as one complete change gesture of its own
        (begin, change, end), which a host records as one edit. */
    enum class Gesture { none, complete };

    /** Asks for the parameter to be set to a normalised value, notifying the host and every listener;
        it replaces a write still owed to the same parameter. */
    void write (juce::RangedAudioParameter& parameter, float normalisedValue, Gesture gesture = Gesture::none);

    /** The normalised value the parameter will have once the owed writes are made. */
    float upcomingValue (const juce::RangedAudioParameter& parameter) const;

    /** True while the owed writes are being made: the change callbacks they set off on this thread are
        the rule's own echoes and must not set it off again. */
    bool isWriting() const noexcept { return writing; }

private:
    struct Write
    {
        juce::RangedAudioParameter* parameter;
        float value;
        float valueWhenAsked;   // a different value at write time means someone else has set it since
        Gesture gesture;
    };

    /** Makes every owed write now, in order. */
    void writeOwed();

    void handleAsyncUpdate() override;
    void cancelWriteTo (const juce::RangedAudioParameter& parameter);

    std::vector<Write> owed;
    bool writing = false;

    // Destroyed first: no change callback reaches the writer while it dies.
    std::vector<std::unique_ptr<juce::ParameterAttachment>> watchers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredParameterWriter)
};
