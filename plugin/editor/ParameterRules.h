#pragma once

#include "DeferredParameterWriter.h"
#include "PluginProcessor.h"

#include <array>

/**
    Solo reset: whenever the band count changes, the solos of the bands above it go off, so that a band
    that no longer exists cannot stay soloed. Band 1's solo is never touched. Runs once at construction
    with the current count. It acts while it exists, whatever the source of the change; the editor owns
    one.
*/
class BandSoloDisabler
{
public:
    explicit BandSoloDisabler (ZontrelAudioProcessor&);

private:
    void resetSolosAbove (float numBands);

    ZontrelAudioProcessor& processor;
    DeferredParameterWriter writer;   // before the listener: what it still owes is written after it is gone
    juce::ParameterAttachment numBandsAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandSoloDisabler)
};

/**
    Attack/release exclusion: a band's dynamics act on attacks or on releases, never both; switching one
    on switches the other of the same band off. At construction a band with both on keeps the attack.
*/
class DynamicsButtonsController
{
public:
    explicit DynamicsButtonsController (ZontrelAudioProcessor&);

    class Band
    {
    public:
        Band (ZontrelAudioProcessor&, const juce::String& bandSuffixToUse);

    private:
        void switchOffWhenOn (float plainValue, juce::RangedAudioParameter& other);

        juce::String bandSuffix;
        juce::RangedAudioParameter& attack;
        juce::RangedAudioParameter& release;
        DeferredParameterWriter writer;   // before the listeners: what it still owes is written after they are gone
        juce::ParameterAttachment attackAttachment;
        juce::ParameterAttachment releaseAttachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Band)
    };

private:
    std::array<Band, 4> bands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsButtonsController)
};
