#pragma once

namespace QV
{
/** The transform of one impulse response, ready for the convolvers of one size.

    Several convolvers can read the same response (for example one per channel of the same filter), so that a
    new impulse response is transformed once for all of them. A response of size S holds up to S/2 taps.
*/
class ConvolverResponse
{
public:
    /** size: a power of two of at least 2 (other values are rounded up to one). Allocates. */
    explicit ConvolverResponse (int size);

    /** Transforms the taps (at most getSize()/2 of them; non-finite taps count as 0). Every convolver that
        reads this response uses it from its next block on. Does not allocate. */
    void loadImpulseResponse (const float* taps, int numTaps) noexcept;
    void loadImpulseResponse (const std::vector<float>& taps) noexcept;

    int getSize() const noexcept { return fft.getSize(); }

    /** True until the first impulse response has been loaded. */
    bool isEmpty() const noexcept { return empty; }

    /** The getSize()/2 + 1 bins of the transform, scaled by 1/getSize() so that an unscaled inverse
        transform of a product with them yields the convolution. */
    const std::complex<float>* getBins() const noexcept { return fft.getSpectrum(); }

private:
    RealFft fft;
    bool empty = true;

    JUCE_DECLARE_NON_COPYABLE (ConvolverResponse)
};

//==============================================================================
/** Convolves a stream of samples with an impulse response by FFT block convolution with overlap-add, one
    sample in and one sample out per call.

    A convolver of size S takes blocks of S/2 input samples and delays its output by exactly S/2 samples:
    output sample t is the sum over n of tap[n] * x[t - S/2 - n].

    The block phase chooses at which call within each period of S/2 calls the block is transformed. It does
    not change the output (nor its delay); convolvers that run side by side are given different phases so that
    their transforms do not all fall into the same audio callback.

    process() and clear() never allocate; a non-finite input sample counts as 0.
*/
class Convolver
{
public:
    /** A convolver with a response of its own, filled by loadImpulseResponse(). Allocates. */
    explicit Convolver (int size, int blockPhase = 0);

    /** A convolver that reads a shared response of the same size, which must outlive it. Allocates. */
    explicit Convolver (const ConvolverResponse& sharedResponse, int blockPhase = 0);

    Convolver (Convolver&&) noexcept = default;
    Convolver& operator= (Convolver&&) noexcept = default;

    /** Loads taps into the convolver's own response (ignored by a convolver that reads a shared one). The new
        response applies from the next block on; results of earlier blocks still fade out with the old one. */
    void loadImpulseResponse (const std::vector<float>& taps) noexcept;

    float process (float input) noexcept;

    /** Forgets every input and pending output, as if it had only been fed silence; the response and the
        block schedule stay. */
    void clear() noexcept;

    int getSize() const noexcept { return size; }

    /** S/2: the delay in samples and the length of a block. */
    int getLatency() const noexcept { return hopSize; }

    int getBlockPhase() const noexcept { return blockPhase; }

private:
    Convolver (std::unique_ptr<ConvolverResponse> own, const ConvolverResponse* shared, int blockPhase);
    void convolveBlock() noexcept;

    int size;
    int hopSize;
    int blockPhase;
    RealFft fft;
    std::unique_ptr<ConvolverResponse> ownResponse;
    const ConvolverResponse* response = nullptr;

    std::vector<float> inputBlock;         // the block being filled, S/2 samples
    std::vector<float> outputAccumulator;  // overlap-add ring of S samples, read and cleared one per call
    int inputCount = 0;
    int outputReadPosition = 0;

    JUCE_DECLARE_NON_COPYABLE (Convolver)
};
}
