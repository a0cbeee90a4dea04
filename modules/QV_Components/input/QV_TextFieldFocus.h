#pragma once

namespace QV
{

/** Keeps the keys with a label's text field while it is open, whichever window holds the system's focus.

    JUCE gives a label's field the keyboard focus as it opens only if the plug-in's window holds the X
    focus at that moment, and hosts and window managers often take the X focus back to their own window
    during the click that opens it. When the window gets the X focus again, JUCE brings the component
    holding the modal state, the label being edited, to the front with the focus, not its field. Either
    way the field stays open, draws no focus outline and would drop every key. Message thread only.
*/
namespace TextFieldFocus
{
    /** For a label's onEditorShow: when its field has no keyboard focus once the click that opened it is
        over, the field asks for it again, on the next message-loop turns, for a short while. */
    void takeAfterClick (juce::Label& label);

    /** For the keyPressed of the window that holds the labels (the editor): a key that reaches it while
        a label inside it is being edited, and its field lacks the focus, goes to that field. Hosts that
        keep the X focus pass keys on to the plug-in's window, where JUCE hands them to the label being
        edited and its parents, never to the field. True when the field used the key. */
    bool forwardToOpenField (juce::Component& window, const juce::KeyPress& key);
}

} // namespace QV
