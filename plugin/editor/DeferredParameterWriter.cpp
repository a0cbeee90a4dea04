#include "DeferredParameterWriter.h"

DeferredParameterWriter::DeferredParameterWriter (const std::vector<juce::RangedAudioParameter*>& writableParameters)
{
    for (auto* parameter : writableParameters)
    {
        jassert (parameter != nullptr);

        watchers.push_back (std::make_unique<juce::ParameterAttachment> (*parameter, [this, parameter] (float)
        {
            if (! writing)
                cancelWriteTo (*parameter);
        }));
    }
}

DeferredParameterWriter::~DeferredParameterWriter()
{
    // The rule decided these writes while it was alive; they are its results, not new enforcement.
    cancelPendingUpdate();
    writeOwed();
}

void DeferredParameterWriter::write (juce::RangedAudioParameter& parameter, float normalisedValue, Gesture gesture)
{
    // A host may build the editor on its own thread while it holds the message manager's lock.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    cancelWriteTo (parameter);
    owed.push_back ({ &parameter, normalisedValue, parameter.getValue(), gesture });
    triggerAsyncUpdate();
}

float DeferredParameterWriter::upcomingValue (const juce::RangedAudioParameter& parameter) const
{
    for (const auto& w : owed)
        if (w.parameter == &parameter)
            return w.value;

    return parameter.getValue();
}

void DeferredParameterWriter::writeOwed()
{
    // A write may set off further rules on this thread; anything they ask for goes to the next batch.
    const auto batch = std::exchange (owed, {});
    const juce::ScopedValueSetter<bool> echoes (writing, true);

    for (const auto& w : batch)
    {
        // Changed from another thread since (host automation on the audio thread): that change came later.
        if (w.parameter->getValue() != w.valueWhenAsked)
            continue;

        const auto asGesture = w.gesture == Gesture::complete;

        if (asGesture)
            w.parameter->beginChangeGesture();

        w.parameter->setValueNotifyingHost (w.value);

        if (asGesture)
            w.parameter->endChangeGesture();
    }
}

void DeferredParameterWriter::handleAsyncUpdate()
{
    writeOwed();
}

void DeferredParameterWriter::cancelWriteTo (const juce::RangedAudioParameter& parameter)
{
    owed.erase (std::remove_if (owed.begin(), owed.end(), [&parameter] (const Write& w) { return w.parameter == &parameter; }),
                owed.end());
}
