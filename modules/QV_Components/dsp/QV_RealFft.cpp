/*
 * Wraps FFTW's single-precision real transforms around two buffers allocated with FFTW's
 * allocator: size floats of time data and size/2 + 1 complex bins. The constructor plans a forward
 * r2c and an inverse c2r transform between exactly these buffers. forward() and inverse() then
 * only execute those stored plans. release() is the one teardown path, shared by the destructor,
 * move assignment and the constructor's failure branches. Moves hand all five members over and
 * leave the source empty.
 */
#include <fftw3.h>

namespace QV
{
namespace
{
    // FFTW's planner is not reentrant: plug-in instances prepare on different threads, and JUCE's own FFT
    // plans through FFTW as well. Making the planner thread-safe once, when the code loads, covers both.
    struct FftwPlannerGuard
    {
        FftwPlannerGuard() { fftwf_make_planner_thread_safe(); }
    };

    // A namespace-scope constant, so its constructor runs during static initialisation, before any
    // RealFft in this library plans.
    const FftwPlannerGuard fftwPlannerGuard;
}

// Example: 1000 becomes 1024 through nextPowerOfTwo, and the clamp keeps the result between 2 and
// 2^28.
RealFft::RealFft (int sizeToUse)
    : size (juce::jlimit (2, 1 << 28, juce::nextPowerOfTwo (sizeToUse)))
{
    jassert (juce::isPowerOfTwo (sizeToUse) && sizeToUse >= 2);

    time = fftwf_alloc_real ((size_t) size);
    auto* bins = fftwf_alloc_complex ((size_t) getNumBins());
    // std::complex<float> is laid out as two floats, like fftwf_complex, so the bins are exposed
    // through the standard type.
    spectrum = reinterpret_cast<std::complex<float>*> (bins);

    if (time == nullptr || bins == nullptr)
    {
        // release() runs by hand because a throwing constructor never reaches the destructor.
        release();
        throw std::bad_alloc();
    }

    forwardPlan = fftwf_plan_dft_r2c_1d (size, time, bins, FFTW_ESTIMATE);
    inversePlan = fftwf_plan_dft_c2r_1d (size, bins, time, FFTW_ESTIMATE);

    if (forwardPlan == nullptr || inversePlan == nullptr)
    {
        release();
        throw std::bad_alloc();
    }

    // Both buffers are zeroed after planning, so they start out defined.
    std::fill (time, time + size, 0.0f);
    std::fill (spectrum, spectrum + getNumBins(), std::complex<float>());
}

RealFft::~RealFft()
{
    release();
}

RealFft::RealFft (RealFft&& other) noexcept
    : size (std::exchange (other.size, 0)),
      time (std::exchange (other.time, nullptr)),
      spectrum (std::exchange (other.spectrum, nullptr)),
      forwardPlan (std::exchange (other.forwardPlan, nullptr)),
      inversePlan (std::exchange (other.inversePlan, nullptr))
{
}

RealFft& RealFft::operator= (RealFft&& other) noexcept
{
    // Without this guard, a self-move would free the buffers before taking them back.
    if (this != &other)
    {
        release();
        size = std::exchange (other.size, 0);
        time = std::exchange (other.time, nullptr);
        spectrum = std::exchange (other.spectrum, nullptr);
        forwardPlan = std::exchange (other.forwardPlan, nullptr);
        inversePlan = std::exchange (other.inversePlan, nullptr);
    }

    return *this;
}

void RealFft::release() noexcept
{
    if (forwardPlan != nullptr)
        fftwf_destroy_plan (forwardPlan);

    if (inversePlan != nullptr)
        fftwf_destroy_plan (inversePlan);

    fftwf_free (time);
    fftwf_free (spectrum);

    // Resetting the members leaves the object empty, like a moved-from one.
    forwardPlan = inversePlan = nullptr;
    time = nullptr;
    spectrum = nullptr;
}

void RealFft::forward() noexcept
{
    fftwf_execute (forwardPlan);
}

void RealFft::inverse() noexcept
{
    fftwf_execute (inversePlan);
}
}
