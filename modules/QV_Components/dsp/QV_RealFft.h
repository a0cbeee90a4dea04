#pragma once

struct fftwf_plan_s;

namespace QV
{
/** A real-to-complex FFT of one power-of-two size with its own aligned buffers, for the audio thread.

    forward() transforms the getSize() samples of getTimeData() into the getSize()/2 + 1 bins of
    getSpectrum(); inverse() transforms the bins back into getTimeData(), unscaled (multiply by 1/getSize()
    somewhere to get the input back) and leaving the bins undefined. Neither allocates nor locks.

    FFTW does the work, planned once here for these very buffers: JUCE's FFT with FFTW behind it plans for
    unaligned data and, for real signals, transforms in place, which costs about three times as much and
    makes FFTW allocate a scratch buffer in every call.

    Construction and destruction allocate and take FFTW's planner lock; keep them off the audio thread.
*/
class RealFft
{
public:
    /** size: a power of two of at least 2 (other values are rounded up to one). */
    explicit RealFft (int size);
    ~RealFft();

    RealFft (RealFft&& other) noexcept;
    RealFft& operator= (RealFft&& other) noexcept;

    int getSize() const noexcept                         { return size; }
    int getNumBins() const noexcept                      { return size / 2 + 1; }

    float* getTimeData() noexcept                        { return time; }
    const float* getTimeData() const noexcept            { return time; }
    std::complex<float>* getSpectrum() noexcept          { return spectrum; }
    const std::complex<float>* getSpectrum() const noexcept { return spectrum; }

    void forward() noexcept;
    void inverse() noexcept;

private:
    void release() noexcept;

    int size = 0;
    float* time = nullptr;
    std::complex<float>* spectrum = nullptr;
    fftwf_plan_s* forwardPlan = nullptr;
    fftwf_plan_s* inversePlan = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RealFft)
};
}
