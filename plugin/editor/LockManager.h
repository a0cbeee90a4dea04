#pragma once

#include "DeferredParameterWriter.h"
#include "PluginProcessor.h"

#include <array>
#include <functional>
#include <vector>

/**
    The band lock: while "bandLock" is on, a change of one band's mix, drive, input, output or dynamics
    sensitivity moves the same parameter of the other bands by the same amount in plain units, keeping
    the offsets they had in the snapshot taken when the lock came on (clamped to the range, and back to
    the offset when the value returns, since linking never changes the snapshot).

    It acts on every change while it exists, whatever the source; the editor owns one.
*/
class LockManager
{
public:
    enum class BandParamType { mix, drive, input, output, dynamicsSensitivity };

    static const std::array<juce::String, 4> bandIds;

    /** The snapshot: plain values per type, one per band index. */
    struct LockVals
    {
        std::vector<float> mix = std::vector<float> (4, 0.0f);
        std::vector<float> drive = std::vector<float> (4, 0.0f);
        std::vector<float> input = std::vector<float> (4, 0.0f);
        std::vector<float> output = std::vector<float> (4, 0.0f);
        std::vector<float> dynamicsSensitivity = std::vector<float> (4, 0.0f);

        std::vector<float>& of (BandParamType type);
    };

    using ChangeCallback = std::function<void (float plainValue, const juce::String& baseName, BandParamType, int bandIndex)>;

    /** The listeners of one band's five linked parameters; they report changes after construction only. */
    struct BandParamAttachments
    {
        BandParamAttachments (ZontrelAudioProcessor&, int bandIndexToUse, ChangeCallback callbackToUse);

        juce::ParameterAttachment mix, drive, input, output, dynamicsSensitivity;
        int bandIndex;
        ChangeCallback callback;
    };

    explicit LockManager (ZontrelAudioProcessor&);

    /** Takes the snapshot of every band's linked parameters, whatever the lock state. */
    void saveLockValues();

    /** The linking step, for a change of baseName + bandIds[bandIndex] to a plain value. */
    void bandParamChangeCallback (float newValue, const juce::String& baseName, BandParamType type, int bandIndex);

private:
    static std::vector<juce::RangedAudioParameter*> linkedParameters (ZontrelAudioProcessor&);

    ZontrelAudioProcessor& processor;
    DeferredParameterWriter writer;   // before the listeners: what it still owes is written after they are gone
    juce::ParameterAttachment lockAttachment;
    bool locked = false;
    LockVals lockVals;
    std::array<BandParamAttachments, 4> bandAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockManager)
};
