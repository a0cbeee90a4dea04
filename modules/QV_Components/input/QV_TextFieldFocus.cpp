namespace QV
{
namespace TextFieldFocus
{
namespace
{
    // The host and JUCE's own focus handling answer the click in events that may come a few turns after
    // it: the field asks again a few times, briefly, and stops as soon as it has the focus or has closed.
    constexpr int maximumRequests = 8;
    constexpr int millisecondsBetweenRequests = 40;

    void requestFocus (juce::Component::SafePointer<juce::TextEditor> field, int requestsLeft)
    {
        if (field == nullptr || ! field->isShowing() || field->hasKeyboardFocus (false))
            return;

        field->grabKeyboardFocus();

        if (! field->hasKeyboardFocus (false) && requestsLeft > 1)
            juce::Timer::callAfterDelay (millisecondsBetweenRequests,
                                         [field, requestsLeft] { requestFocus (field, requestsLeft - 1); });
    }
}

void takeAfterClick (juce::Label& label)
{
    if (auto* field = label.getCurrentTextEditor())
        juce::MessageManager::callAsync ([safeField = juce::Component::SafePointer<juce::TextEditor> (field)]
                                         { requestFocus (safeField, maximumRequests); });
}

bool forwardToOpenField (juce::Component& window, const juce::KeyPress& key)
{
    // A label holds the modal state while it edits.
    auto* label = dynamic_cast<juce::Label*> (juce::Component::getCurrentlyModalComponent());

    if (label == nullptr || ! window.isParentOf (label))
        return false;

    auto* field = label->getCurrentTextEditor();

    // A focused field has had the key already.
    if (field == nullptr || field->hasKeyboardFocus (false))
        return false;

    return field->keyPressed (key);
}
} // namespace TextFieldFocus
} // namespace QV
