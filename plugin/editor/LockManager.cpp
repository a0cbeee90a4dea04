/*
 * Links five per-band parameters (mix, drive, input, output, dynamics sensitivity) across four
 * bands while the "bandLock" parameter is on. When the lock turns on, saveLockValues snapshots
 * every band's plain values. After that, a change to one band's parameter moves the same parameter
 * of the other three by the same offset from that snapshot, clamped to range. The writes go
 * through writer, and its isWriting flag stops those writes from being linked again when they come
 * back through the attachments.
 */
#include "LockManager.h"

namespace
{
struct TypeInfo
{
    LockManager::BandParamType type;
    const char* baseName;
    bool bipolar;   // plain range -1 to 1, else 0 to 1
};

// infoOf indexes this table by the enum's value, so the entry order has to follow the enum's
// order.
constexpr std::array<TypeInfo, 5> types { {
    { LockManager::BandParamType::mix, "mix", false },
    { LockManager::BandParamType::drive, "drive", false },
    { LockManager::BandParamType::input, "input", true },
    { LockManager::BandParamType::output, "output", true },
    { LockManager::BandParamType::dynamicsSensitivity, "dynamicsSensitivity", true },
} };

const TypeInfo& infoOf (LockManager::BandParamType type)
{
    return types[(size_t) type];
}

juce::RangedAudioParameter& parameterOf (ZontrelAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}
}

const std::array<juce::String, 4> LockManager::bandIds { "Band1", "Band2", "Band3", "Band4" };

std::vector<float>& LockManager::LockVals::of (BandParamType type)
{
    switch (type)
    {
        case BandParamType::mix:                  return mix;
        case BandParamType::drive:                return drive;
        case BandParamType::input:                return input;
        case BandParamType::output:               return output;
        case BandParamType::dynamicsSensitivity:  break;
    }

    // dynamicsSensitivity breaks out of the switch to reach this return, so every path returns a
    // vector.
    return dynamicsSensitivity;
}

//==============================================================================
LockManager::BandParamAttachments::BandParamAttachments (ZontrelAudioProcessor& p, int bandIndexToUse, ChangeCallback callbackToUse)
    : mix (parameterOf (p, "mix" + bandIds[(size_t) bandIndexToUse]),
           [this] (float v) { callback (v, "mix", BandParamType::mix, bandIndex); }, nullptr),
      drive (parameterOf (p, "drive" + bandIds[(size_t) bandIndexToUse]),
             [this] (float v) { callback (v, "drive", BandParamType::drive, bandIndex); }, nullptr),
      input (parameterOf (p, "input" + bandIds[(size_t) bandIndexToUse]),
             [this] (float v) { callback (v, "input", BandParamType::input, bandIndex); }, nullptr),
      output (parameterOf (p, "output" + bandIds[(size_t) bandIndexToUse]),
              [this] (float v) { callback (v, "output", BandParamType::output, bandIndex); }, nullptr),
      dynamicsSensitivity (parameterOf (p, "dynamicsSensitivity" + bandIds[(size_t) bandIndexToUse]),
                           [this] (float v) { callback (v, "dynamicsSensitivity", BandParamType::dynamicsSensitivity, bandIndex); },
                           nullptr),
      bandIndex (bandIndexToUse),
      callback (std::move (callbackToUse))
{
}

//==============================================================================
LockManager::LockManager (ZontrelAudioProcessor& p)
    : processor (p),
      writer (linkedParameters (p)),
      lockAttachment (parameterOf (p, "bandLock"), [this] (float v)
      {
          // Locking takes a snapshot; unlocking keeps the old snapshot, and it is replaced at the
          // next lock.
          locked = (v != 0.0f);

          if (locked)
              saveLockValues();
      }, nullptr),
      bandAttachments { {
          { p, 0, [this] (float v, const juce::String& n, BandParamType t, int b) { bandParamChangeCallback (v, n, t, b); } },
          { p, 1, [this] (float v, const juce::String& n, BandParamType t, int b) { bandParamChangeCallback (v, n, t, b); } },
          { p, 2, [this] (float v, const juce::String& n, BandParamType t, int b) { bandParamChangeCallback (v, n, t, b); } },
          { p, 3, [this] (float v, const juce::String& n, BandParamType t, int b) { bandParamChangeCallback (v, n, t, b); } },
      } }
{
    // Runs the callback with the current value, so a lock that is already on at construction takes
    // its snapshot straight away.
    lockAttachment.sendInitialUpdate();
}

std::vector<juce::RangedAudioParameter*> LockManager::linkedParameters (ZontrelAudioProcessor& p)
{
    std::vector<juce::RangedAudioParameter*> result;

    // Produces 4 × 5 = 20 parameters, grouped band by band.
    for (const auto& suffix : bandIds)
        for (const auto& info : types)
            result.push_back (&parameterOf (p, info.baseName + suffix));

    return result;
}

void LockManager::saveLockValues()
{
    for (size_t band = 0; band < bandIds.size(); ++band)
    {
        for (const auto& info : types)
        {
            // A link still owed counts as made: the snapshot must not catch the bands half-way.
            const auto& parameter = parameterOf (processor, info.baseName + bandIds[band]);
            // The writer's value is normalised, so it is converted to plain units to match the
            // values the callbacks receive.
            lockVals.of (info.type)[band] = parameter.convertFrom0to1 (writer.upcomingValue (parameter));
        }
    }
}

void LockManager::bandParamChangeCallback (float newValue, const juce::String& baseName, BandParamType type, int bandIndex)
{
    // The lock's own writes come back here; linking them again would move the bands a second time.
    if (writer.isWriting() || ! locked)
        return;

    const auto& snapshot = lockVals.of (type);
    const auto bipolar = infoOf (type).bipolar;
    const auto lowerBound = bipolar ? -1.0f : 0.0f;

    // The band that moved is skipped; it already holds newValue.
    for (int band = 0; band < (int) bandIds.size(); ++band)
    {
        if (band == bandIndex)
            continue;

        // Example: drive snapshots of 0.2 for band 1 and 0.5 for band 2. Moving band 1 to 0.4 sets
        // band 2 to 0.5 - 0.2 + 0.4 = 0.7.
        auto v = snapshot[(size_t) band] - snapshot[(size_t) bandIndex] + newValue;
        // The offset is taken from the snapshot, not from the current value, so a clamped band
        // recovers. Band 2 at 0.9 clamps to 1 when band 1 goes from 0.2 to 0.5, then returns to
        // 0.9 when band 1 goes back.
        v = v < lowerBound ? lowerBound : juce::jmin (1.0f, v);

        // Bipolar values are mapped back to 0..1; for example, an input of -0.5 becomes 0.25.
        const auto normalised = bipolar ? (v + 1.0f) * 0.5f : v;
        writer.write (parameterOf (processor, baseName + bandIds[(size_t) band]), normalised);
    }
}
