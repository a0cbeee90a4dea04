#include "ParameterRules.h"

namespace
{
juce::RangedAudioParameter& parameterOf (ZontrelAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}
}

//==============================================================================
BandSoloDisabler::BandSoloDisabler (ZontrelAudioProcessor& p)
    : processor (p),
      writer ({ &parameterOf (p, "soloBand2"), &parameterOf (p, "soloBand3"), &parameterOf (p, "soloBand4") }),
      numBandsAttachment (parameterOf (p, "numBands"), [this] (float numBands) { resetSolosAbove (numBands); }, nullptr)
{
    numBandsAttachment.sendInitialUpdate();
}

void BandSoloDisabler::resetSolosAbove (float numBands)
{
    const auto n = (int) numBands;

    // Written even when already off: the host is told the state it must keep.
    for (int band = 4; band > juce::jmax (n, 1); --band)
        writer.write (parameterOf (processor, "soloBand" + juce::String (band)), 0.0f);
}

//==============================================================================
DynamicsButtonsController::DynamicsButtonsController (ZontrelAudioProcessor& p)
    : bands { { { p, "Band1" }, { p, "Band2" }, { p, "Band3" }, { p, "Band4" } } }
{
}

DynamicsButtonsController::Band::Band (ZontrelAudioProcessor& p, const juce::String& bandSuffixToUse)
    : bandSuffix (bandSuffixToUse),
      attack (parameterOf (p, "processAttack" + bandSuffix)),
      release (parameterOf (p, "processRelease" + bandSuffix)),
      writer ({ &attack, &release }),
      attackAttachment (attack, [this] (float v) { switchOffWhenOn (v, release); }, nullptr),
      releaseAttachment (release, [this] (float v) { switchOffWhenOn (v, attack); }, nullptr)
{
    // Both on: the attack's turn comes first and switches the release off, so the release's turn must
    // see it off although that write is still owed.
    switchOffWhenOn (attack.convertFrom0to1 (writer.upcomingValue (attack)), release);
    switchOffWhenOn (release.convertFrom0to1 (writer.upcomingValue (release)), attack);
}

void DynamicsButtonsController::Band::switchOffWhenOn (float plainValue, juce::RangedAudioParameter& other)
{
    // The switch-off comes back here as a value of 0, which asks for nothing: the rule cannot loop.
    if (plainValue != 0.0f)
        writer.write (other, 0.0f);
}
