#include "PluginProcessor.h"
#include "PluginEditor.h"

ZontrelAudioProcessor::ZontrelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Params", createParamLayout())
{
    apvts.addParameterListener ("numBands", this);
    apvts.addParameterListener ("linearPhase", this);
    apvts.addParameterListener ("oversampleRate", this);

    sensitivityRange.setSkewForCentre (25.0f);
}

ZontrelAudioProcessor::~ZontrelAudioProcessor() = default;

const juce::String ZontrelAudioProcessor::getName() const { return "Zontrel"; }

void ZontrelAudioProcessor::prepareToPlay (double sampleRate, int)
{
    baseSampleRate = (float) sampleRate;
    processingSampleRate = baseSampleRate;
    uiSampleRate = baseSampleRate;

    prepared = true;
    ready = true;
}

void ZontrelAudioProcessor::releaseResources() {}

void ZontrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (! prepared)
        return;

    juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double ZontrelAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ZontrelAudioProcessor::acceptsMidi() const { return false; }
bool ZontrelAudioProcessor::producesMidi() const { return false; }
bool ZontrelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZontrelAudioProcessor::createEditor()
{
    return new ZontrelAudioProcessorEditor (*this);
}

bool ZontrelAudioProcessor::hasEditor() const { return true; }

int ZontrelAudioProcessor::getNumPrograms() { return 1; }
int ZontrelAudioProcessor::getCurrentProgram() { return 0; }
void ZontrelAudioProcessor::setCurrentProgram (int) {}
const juce::String ZontrelAudioProcessor::getProgramName (int) { return {}; }
void ZontrelAudioProcessor::changeProgramName (int, const juce::String&) {}

void ZontrelAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void ZontrelAudioProcessor::setStateInformation (const void*, int) {}

bool ZontrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

void ZontrelAudioProcessor::parameterChanged (const juce::String&, float) {}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZontrelAudioProcessor();
}
