#pragma once

#include <JuceHeader.h>

#include "BandDynamics.h"
#include "BandSplitter.h"
#include "DistortionFunctions.h"
#include "LockFreeBlockQueue.h"

#include <array>

#include <atomic>
#include <vector>

/** The raw parameter values of one band for the current block. */
struct BandParams
{
    float drive = 0.0f;
    float mix = 0.0f;
    float input = 0.0f;
    float output = 0.0f;
    float dynamicsSensitivity = 0.0f;
};

/** The switches of one band for the current block. */
struct BandFlags
{
    bool solo = false;
    bool bypass = false;
    bool processAttack = false;
    bool processRelease = false;
};

/** The shaping state of one band: block processing writes it, the band panel reads it to draw. */
struct Distortion
{
    std::atomic<float> dynamicsAmount { 1.0f };
    BandParams* params = nullptr;
    float driveFactor = 1.0f;
    float preGain = 1.0f;
    float postGain = 1.0f;
    const DistortionFunction* curve = &uncategorized_linear;
};

class ZontrelAudioProcessor : public juce::AudioProcessor,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    ZontrelAudioProcessor();
    ~ZontrelAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParamLayout();

    /** Sets a parameter from a plain value in its own range (clamped into it; a value that is not a finite
        number gives the default) and tells its listeners and the host at once, without a change gesture.
        An ID that names no parameter is ignored. */
    void setParamValue (const juce::String& parameterID, float value);

    /** Selects the oversampler for an "oversampleRate" value and, when the processing rate changes (or
        force is set), switches the crossover and the followers to the new rate. */
    void checkAndUpdateOversampler (int oversampleIndex, bool force);

    /** The detector pair of one band on one channel. */
    using Transient = BandTransient;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> ready { false };
    std::atomic<bool> repaintRequested { false };
    std::atomic<bool> hardClipOut { true };
    std::atomic<float> uiSampleRate { 44100.0f };

    // The preset chooser (message thread) and the host's state calls (any thread the host likes) both
    // read and rewrite these, so each sits behind its own lock. The audio thread never touches them.
    QV::LockedValue<juce::String> presetName { "-init-" };
    QV::LockedValue<juce::String> presetPath;
    QV::LockedValue<int> presetId { 1 };

    // Counts the states set by the host (setStateInformation), bumped once the fields above hold the new
    // state: an open editor compares it with the count it last acted on to follow a restore.
    std::atomic<juce::uint32> stateRestoreCount { 0 };

    LockFreeBlockQueue<float> spectrumQueue;

    juce::NormalisableRange<float> frequencyRange = QV::LogNormRange (20.0f, 20000.0f);
    std::vector<juce::String> bandSuffixes { "Band1", "Band2", "Band3", "Band4" };

    /** Per band: the record block processing writes; the band panels read its dynamics amount. */
    std::array<Distortion, 4> bandDistortions;

    std::array<std::atomic<float>, 8> peakMeterValues {};
    const std::vector<std::atomic<float>*> positivePeaks { &peakMeterValues[0], &peakMeterValues[1], &peakMeterValues[2], &peakMeterValues[3] };
    const std::vector<std::atomic<float>*> negativePeaks { &peakMeterValues[4], &peakMeterValues[5], &peakMeterValues[6], &peakMeterValues[7] };

    // Message thread only: the settings panel picks the theme, painters read (*activeThemes)[themeIndex].
    QV::ThemeManager::ThemeIndex themeIndex;
    std::vector<QV::ThemeManager::Theme> themes = QV::ThemeManager::createBuiltInThemes();
    std::vector<QV::ThemeManager::Theme>* const activeThemes = &themes;

    /** The theme every painter uses: the entry of the active table at themeIndex (message thread). */
    const QV::ThemeManager::Theme& getCurrentTheme() const noexcept { return (*activeThemes)[(size_t) (int) themeIndex]; }

    //==============================================================================
    /** Read-only views for tests and benchmarks. */
    float getProcessingSampleRate() const noexcept { return processingSampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }
    int getBypassDelayLength() const noexcept { return bypassDelayLines.empty() ? 0 : bypassDelayLines[0].length; }

private:
    juce::ValueTree makeRestoredTree (const juce::XmlElement& element) const;
    void migrateLegacyState (const juce::XmlElement& element);

    //==============================================================================
    /** The parameter values every block reads, looked up once so that the audio thread builds no strings. */
    struct ParameterValues
    {
        struct Band
        {
            std::atomic<float>* mix; std::atomic<float>* drive; std::atomic<float>* input;
            std::atomic<float>* inputAutoComp; std::atomic<float>* output; std::atomic<float>* dynamicsSensitivity;
            std::atomic<float>* distIndex; std::atomic<float>* solo; std::atomic<float>* bypass;
            std::atomic<float>* processAttack; std::atomic<float>* processRelease;
        };

        ParameterValues (juce::AudioProcessorValueTreeState&, const std::vector<juce::String>& bandSuffixes);

        std::atomic<float>* lowBandCutoff; std::atomic<float>* midBandCutoff; std::atomic<float>* highBandCutoff;
        std::atomic<float>* numBands; std::atomic<float>* softerMultibandSlope; std::atomic<float>* linearPhase;
        std::atomic<float>* oversampleRate; std::atomic<float>* masterMix; std::atomic<float>* masterInput;
        std::atomic<float>* masterInputAutoComp; std::atomic<float>* masterOutput; std::atomic<float>* bypassAll;
        std::array<Band, 4> bands;
    };

    void readBandParameters();
    void readGlobalParameters();
    int prepareHostBuffer (juce::AudioBuffer<float>& buffer) noexcept;
    template <typename ChunkFunction>
    void forEachChunk (juce::AudioBuffer<float>& buffer, int numChannels, ChunkFunction&& process);
    void processChunk (juce::dsp::AudioBlock<float>& chunk);
    void processSamples (juce::dsp::AudioBlock<float>& block);
    void writeBypassDelayLines (const juce::dsp::AudioBlock<float>& chunk) noexcept;
    void readBypassDelayLines (juce::dsp::AudioBlock<float>& chunk) noexcept;
    void publishEditorValues() noexcept;
    void updateReportedLatency();
    int oversamplingLatencyFor (int oversampleIndex) const noexcept;
    int crossoverLatencyFor (bool linearPhase, int numBandsInUse) const noexcept;
    int getBypassLatency() const noexcept;

    ParameterValues parameterValues { apvts, bandSuffixes };

    bool prepared = false;
    int preparedBlockSize = 0;

    juce::dsp::AudioBlock<float> processingBlock;
    juce::dsp::Oversampling<float> oversampler2x { 1 };
    juce::dsp::Oversampling<float> oversampler4x { 1 };
    juce::dsp::Oversampling<float> oversampler8x { 1 };
    const std::vector<juce::dsp::Oversampling<float>*> oversamplers { &oversampler2x, &oversampler4x, &oversampler8x };
    juce::dsp::Oversampling<float>* currentOversampler = nullptr;

    float baseSampleRate = 0.0f;
    float processingSampleRate = 0.0f;

    float masterMixValue = 1.0f;
    bool bypassAllValue = false;
    float masterInputGain = 1.0f;
    float masterInputInverseGain = 1.0f;
    float masterAutoCompGain = 1.0f;
    float masterOutputGain = 1.0f;
    int numBandsValue = 4;
    std::vector<float> bandInputGains { 1.0f, 1.0f, 1.0f, 1.0f };

    std::vector<QV::CircularBuffer<float>> bypassDelayLines;

    juce::NormalisableRange<float> sensitivityRange { 1.0f, 200.0f, 0.0f };
    std::vector<float> bandSensitivities { 25.0f, 25.0f, 25.0f, 25.0f };

    std::vector<EnvelopeFollower> positiveMeterFollowers = std::vector<EnvelopeFollower> (4);
    std::vector<EnvelopeFollower> negativeMeterFollowers = std::vector<EnvelopeFollower> (4);
    int meterChannel = 0;

    std::array<BandParams, 4> bandParams {};
    const std::vector<BandParams*> bandParamPointers { &bandParams[0], &bandParams[1], &bandParams[2], &bandParams[3] };
    const std::vector<Distortion*> distortionPointers { &bandDistortions[0], &bandDistortions[1], &bandDistortions[2], &bandDistortions[3] };
    std::array<BandFlags, 4> bandFlags {};
    const std::vector<BandFlags*> bandFlagPointers { &bandFlags[0], &bandFlags[1], &bandFlags[2], &bandFlags[3] };

    // One crossover per oversampling factor, each prepared for its own rate: switching the factor while
    // playing then needs no allocation or FFT planning on the audio thread. bandSplitter is the one in use.
    std::array<BandSplitter, 4> bandSplitters;
    BandSplitter* bandSplitter = &bandSplitters[0];

    /** One channel's band samples of the current sample, as the crossover writes them, aligned so that
        they load as one vector of four floats whatever the width of the vector unit. */
    struct alignas (BandSplitter::maxBands * sizeof (float)) BandFrame
    {
        float samples[BandSplitter::maxBands] {};
    };

    static_assert (sizeof (BandFrame) == BandSplitter::maxBands * sizeof (float),
                   "the crossover writes its bands as frames of maxBands floats");
    std::vector<BandFrame> bandSamples;

    // The curves of the bands in the lanes of the band stage, updated with the band parameters of each block.
    std::array<CurvePairTable, juce::dsp::SIMDRegister<float>::SIMDNumElements> curvePairs;
    std::vector<const float*> splitInputs;   // the channels of the piece being split
    bool anySolo = false;

    std::atomic<int> latency2x { 0 };
    std::atomic<int> latency4x { 0 };
    std::atomic<int> latency8x { 0 };
    std::atomic<int> linearPhaseLatency { 0 };
    std::atomic<int> oversamplingLatency { 0 };
    std::atomic<int> crossoverLatency { 0 };

    std::vector<std::vector<Transient>> transients;
    DynamicsCoefficients dynamicsCoefficients;   // of every follower above, for the processing rate

    // The values the editor reads are published once per block; these hold the block's latest ones.
    std::array<float, 4> latestDynamicsAmounts { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<bool, 4> bandShapedInBlock {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZontrelAudioProcessor)
};
