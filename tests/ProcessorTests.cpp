/*
 * Builds a processor in each test and checks what it tells a host: which bus layouts it accepts,
 * the state of a fresh instance, that audio passes untouched before preparation, and its readiness
 * flags across prepare and release. It also checks editor creation and the bypass delay length for
 * several rates and block sizes. No state is shared between tests.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout l;
    // A disabled input set adds no input bus at all, so the last two cases below describe layouts
    // with only an output.
    if (! in.isDisabled())
        l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}
}

// A layout is accepted only when input and output are the same set and that set is mono or stereo.
TEST (Processor, AcceptsOnlyMatchingMonoOrStereo)
{
    ZontrelAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    struct Case { Set in, out; bool accepted; };
    const std::vector<Case> cases {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::mono(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (Processor, FreshInstanceAnswersTheHost)
{
    ZontrelAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Zontrel");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    // There is exactly one program: any index gives an empty name, and selecting program 3 leaves
    // the current program at 0.
    EXPECT_EQ (processor.getProgramName (5), juce::String());
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    // The default layout is stereo in and stereo out, on buses named "Input" and "Output".
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    EXPECT_TRUE (processor.hardClipOut.load());
    EXPECT_FALSE (processor.ready.load());
    EXPECT_FALSE (processor.repaintRequested.load());
    EXPECT_EQ (processor.uiSampleRate.load(), 44100.0f);
    EXPECT_EQ (processor.presetName, "-init-");
    EXPECT_EQ (processor.presetPath, juce::String());
    EXPECT_EQ (processor.presetId, 1);
    EXPECT_EQ (processor.apvts.state.getType().toString(), "Params");
    EXPECT_EQ ((int) processor.themeIndex, 0);
    EXPECT_EQ (processor.activeThemes, &processor.themes);

    // Every band starts on the uncategorized_linear curve with a dynamics amount of 1.
    for (const auto& distortion : processor.bandDistortions)
    {
        EXPECT_EQ (distortion.curve, &uncategorized_linear);
        EXPECT_EQ (distortion.dynamicsAmount.load(), 1.0f);
    }

    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_EQ (processor.positivePeaks[b]->load(), 0.0f);
        EXPECT_EQ (processor.negativePeaks[b]->load(), 0.0f);
    }
}

// Without prepareToPlay, processBlock leaves the buffer as it was, so the two marked samples come
// back unchanged.
TEST (Processor, BlocksBeforePreparationAreLeftAlone)
{
    ZontrelAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 3, 0.5f);
    buffer.setSample (1, 7, -0.25f);
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 3), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 7), -0.25f);
}

TEST (Processor, ReadyStaysAfterRelease)
{
    ZontrelAudioProcessor processor;
    // The rate and block size are set on the processor first, as a host does, so its own getters
    // agree with the values prepareToPlay receives.
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_TRUE (processor.ready.load());
    EXPECT_EQ (processor.uiSampleRate.load(), 48000.0f);

    // releaseResources does not clear ready.
    processor.releaseResources();
    EXPECT_TRUE (processor.ready.load());
}

TEST (Processor, EditorOpensOnTheProcessor)
{
    ZontrelAudioProcessor processor;
    // The editor is declared after the processor, so the unique_ptr deletes it first.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getAudioProcessor(), &processor);
}

TEST (Processor, BypassRingsHoldASecondAndABlockRoundedUpToAPowerOfTwo)
{
    struct Case { double rate; int block; int length; };

    // The length is the sample rate plus the block size, rounded up to a power of two: 44100 + 512
    // = 44612 becomes 65536, 32000 + 768 is exactly 32768, and 96000 + 4096 = 100096 becomes
    // 131072.
    for (const auto& c : { Case { 44100.0, 512, 65536 }, Case { 32000.0, 768, 32768 }, Case { 48000.0, 64, 65536 },
                           Case { 96000.0, 4096, 131072 } })
    {
        ZontrelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (c.rate, c.block);
        processor.prepareToPlay (c.rate, c.block);
        EXPECT_EQ (processor.getBypassDelayLength(), c.length) << c.rate << " Hz, block " << c.block;
    }
}
