#pragma once

#include <JuceHeader.h>

#include <array>
#include <memory>
#include <vector>

/** The crossover of the effect: splits each channel, sample by sample, into one to four bands at up to three
    crossover frequencies (low, mid, high), so that the bands can be shaped separately and summed again.

    - Steep slope: 24 dB/octave Linkwitz-Riley crossovers, each lowpass and highpass two identical
      second-order Butterworth sections. Soft slope: 12 dB/octave, one section each (the square of a
      first-order filter), highpass outputs negated so that the bands sum to an allpass.
    - Minimum phase: an IIR tree in which bands that skip a lower crossover pass allpass sections at that
      crossover's frequency to stay in phase with the bands that go through it.
    - Linear phase: bands 0, 2 and 3 are FIRs with the magnitude of the IIR chains, run by FFT block
      convolvers; band 1 is the input delayed by the same 1.5 N samples minus the other bands, so that the
      bands sum exactly to the delayed input.

    Filters are designed and run in double precision: at high processing rates a low crossover puts the poles
    so close to the unit circle that single precision lets them escape.

    Threads: reset() allocates (and takes FFTW's planner lock) and must not overlap the other calls;
    updateParameters(), processSample(), processFrame() and processBlock() run on the audio thread and neither
    allocate nor lock, also when linear phase redesigns its FIRs.
*/
class BandSplitter
{
public:
    static constexpr int maxBands = 4;

    using Lanes = juce::dsp::SIMDRegister<double>;

    struct Coefficients
    {
        Coefficients() = default;

        Coefficients (double newB0, double newB1, double newB2, double newA1, double newA2) noexcept
            : b0 (newB0), b1 (newB1), b2 (newB2), a1 (newA1), a2 (newA2),
              lanes { Lanes::expand (newB0), Lanes::expand (newB1), Lanes::expand (newB2),
                      Lanes::expand (newA1), Lanes::expand (newA2) }
        {
        }

        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

        // The same five values in every lane, ready for the channels that run side by side.
        struct LaneValues { Lanes b0, b1, b2, a1, a2; } lanes {};
    };

    BandSplitter();
    ~BandSplitter();

    /** Sizes the splitter for a processing rate (the host rate times the oversampling factor) and a channel
        count, clears every filter and streaming state, and marks everything for redesign at the next
        updateParameters(). Rates that are not positive numbers fall back to 44100 Hz (the host rate to the
        processing rate). Allocates. */
    void reset (float sampleRate, float baseSampleRate, int numChannels);

    /** Silences every filter, convolver and delay line and marks everything for redesign at the next
        updateParameters(), keeping the sizes and plans of the last reset(): a splitter that comes back
        into use starts clean without allocating. */
    void clearState() noexcept;

    /** Takes the block's settings, once per block before its first processSample(). Frequencies are limited
        to [20 Hz, rate / 2.01] (a non-finite one to 20 Hz), the band count to 1..4. Redesigns only what
        changed. Turning linear phase on, or raising the band count while it is on, silences the convolvers
        and delay lines that start to be used, so that nothing they held from before comes out again. */
    void updateParameters (float lowHz, float midHz, float highHz, int numBands, bool steep, bool linearPhase) noexcept;

    /** Splits one sample of one channel into bands, its maxBands floats: the bands above the band count are
        set to 0. A non-finite input counts as 0. With one band, bands[0] is the input, undelayed. */
    void processSample (int channel, float input, float* bands) noexcept;

    /** Splits one sample of every channel: inputs[c] is channel c's sample, bands[c] its maxBands floats. The
        same bands as processSample() channel by channel, but the minimum-phase filters of neighbouring
        channels run side by side in the lanes of the vector unit, at little more than the cost of one. */
    void processFrame (const float* inputs, float* const* bands) noexcept;

    /** Splits numSamples samples of the first numChannelsToSplit channels (at most the channels of reset()),
        inputs[c] pointing to channel c's: band b of sample i of channel c goes to
        frames[(i * numChannelsToSplit + c) * maxBands + b] (the bands above the count are set to 0). Channels
        beyond are left as they are. The same bands as processFrame() sample after sample, at a fraction of
        its cost: the minimum-phase filters run stage by stage over stretches of samples with their state in
        registers (a filter whose state turns non-finite is cleared at the end of its stretch instead of at
        once). */
    void processBlock (const float* const* inputs, int numChannelsToSplit, int numSamples, float* frames) noexcept;

    /** Linear-phase latency in host-rate samples: d + d/2, where d is the FIR length at the host rate. */
    int getLinearPhaseLatency() const noexcept        { return linearPhaseLatency; }

    /** N, the FIR length at the processing rate: the host-rate length times the oversampling factor. */
    int getFirLength() const noexcept                 { return firLength; }

    /** The linear-phase band delay in processing-rate samples: 1.5 N. */
    int getLinearPhaseDelay() const noexcept          { return firLength + firLength / 2; }

    float getSampleRate() const noexcept              { return sampleRate; }
    int getNumChannels() const noexcept               { return numChannels; }

    /** The crossover frequency (0 low, 1 mid, 2 high) the filters were last designed for. */
    double getDesignedCutoff (int crossover) const noexcept;

    /** The FIR length for a rate: the first of 1024, 2048, 4096, ... not below rate / 44100 x 1024. */
    static int firLengthFor (float rate) noexcept;

private:
    static constexpr int laneCount = (int) juce::dsp::SIMDRegister<double>::SIMDNumElements;

    // Samples per stretch of the minimum-phase stages: their buffers live on the stack.
    static constexpr int chunkLength = 64;

    // The sections of the minimum-phase tree; a filter's second section (steep slope only) follows its first.
    enum Section
    {
        lowLowpass1, lowLowpass2, midLowpass1, midLowpass2, highLowpass1, highLowpass2,
        lowHighpass1, lowHighpass2, midHighpass1, midHighpass2, highHighpass1, highHighpass2,
        band3MidAllpass, band2LowAllpass, band3LowAllpass,
        numSections
    };

    /** One section's state for a group of laneCount channels, lane by lane, as the vector unit loads it:
        x[n-1], x[n-2], y[n-1], y[n-2] of direct form I. */
    struct alignas (Lanes::SIMDRegisterSize) SectionLanes
    {
        double x1[laneCount] {}, x2[laneCount] {}, y1[laneCount] {}, y2[laneCount] {};
    };

    using GroupState = std::array<SectionLanes, numSections>;

    // The linear-phase bands, in the order their convolvers come into use as bands are added.
    enum FirBand { firBand0, firBand2, firBand3, numFirBands };

    double limitFrequency (float hz) const noexcept;
    void makeLpHpPair (Coefficients& lp, Coefficients& hp, double frequency) const noexcept;
    Coefficients makeAllpass (double frequency) const noexcept;

    /** Redesigns one crossover (the high one has no allpass) if its limited frequency moved or everything
        is due; answers whether it did. */
    bool updateCrossover (float hz, double& cutoff, Coefficients& lp, Coefficients& hp, Coefficients* allpass) noexcept;

    // runSection (coefficients, section index, input) runs one section on the caller's choice of state.
    template <typename RunSection>
    double lowpass (const Coefficients& c, int firstSection, double x, RunSection& runSection) const noexcept;

    template <typename RunSection>
    double highpass (const Coefficients& c, int firstSection, double x, RunSection& runSection) const noexcept;

    template <typename RunSection>
    void runTree (double x, double* bands, RunSection&& runSection) const noexcept;

    /** Up to two sections in series, read from input and written to output over a stretch of samples. */
    struct Chain
    {
        int sections[2];
        const Coefficients* coefficients[2];
        const Lanes* input;
        Lanes* output;
    };

    /** Runs one or two chains over a stretch together, so that one's recursion waits while the other computes.
        With a shared input both read the first chain's input, and the second's output may be negated. */
    template <int firstLength, int secondLength, bool sharedInput, bool negateSecond>
    static void runChains (GroupState& state, const Chain& first, const Chain& second, int numSamples) noexcept;

    template <bool steepSlope>
    void splitChunk (GroupState& state, const Lanes* input, Lanes* const* bands, int numSamples) const noexcept;

    /** Splits numSamples of the count channels of one group: inputs[lane] are a channel's samples, and
        outputs[lane] + i * outputStride receives its four bands of sample i. */
    void splitGroup (GroupState& state, const float* const* inputs, float* const* outputs, int count, int outputStride,
                     int numSamples) noexcept;

    void processLinearPhase (int channel, float input, float* bands) noexcept;

    void calculateFIR (FirBand band) noexcept;
    void clearConvolvers (int firstFirBand, int endFirBand) noexcept;
    static int numFirBandsInUse (int bands) noexcept  { return bands - 1; }

    float sampleRate = 44100.0f;
    float baseSampleRate = 44100.0f;
    int numChannels = 0;
    int steep = 1;
    int numBands = 4;
    bool linearPhase = false;
    double lowCutoff = 0.0, midCutoff = 0.0, highCutoff = 0.0;
    bool needsUpdate = true;

    Coefficients lowLowpass, midLowpass, highLowpass, lowHighpass, midHighpass, highHighpass, lowAllpass, midAllpass;
    std::vector<GroupState> groupStates;   // channels 0 to laneCount - 1 in group 0, and so on

    // Linear phase: one shared transformed response per FIR band, read by that band's convolver of every
    // channel; convolvers are indexed [band][channel].
    std::array<std::unique_ptr<QV::ConvolverResponse>, numFirBands> firResponses;
    std::array<std::vector<QV::Convolver>, numFirBands> convolvers;
    std::vector<QV::CircularBuffer<float>> delayLines;

    std::unique_ptr<QV::RealFft> fft;                 // N points: spectrum and taps of the FIR designs
    struct BinPhasor { double cos1, sin1, cos2, sin2; };   // of w and 2w at one bin
    std::vector<BinPhasor> binPhasors;

    int firLength = 1024;
    int convolverSize = 2048;
    int delayLength = 1535;
    int linearPhaseLatency = 1536;

    JUCE_DECLARE_NON_COPYABLE (BandSplitter)
};
