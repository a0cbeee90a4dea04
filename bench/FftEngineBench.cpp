// Times a forward and an inverse transform of a real signal, the work of one convolver block, with
// juce::dsp::FFT (real-only and complex transforms) and, where the shared code is linked, with QV::RealFft.
// Built twice: against the plug-in's shared code (FFTW behind juce::dsp::FFT) and on its own with JUCE's
// fallback engine.

#if ZONTREL_BENCH_WITH_SHARED_CODE
 #include <JuceHeader.h>
#else
 #include <juce_dsp/juce_dsp.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

#ifndef ZONTREL_FFT_ENGINE_NAME
 #define ZONTREL_FFT_ENGINE_NAME "unknown"
#endif

namespace
{
template <typename Function>
double microsecondsPerCall (Function&& function, int calls)
{
    function();   // warm up caches and plans

    double best = 1.0e30;

    for (int round = 0; round < 5; ++round)
    {
        const auto start = std::chrono::steady_clock::now();

        for (int i = 0; i < calls; ++i)
            function();

        const auto elapsed = std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
        best = std::min (best, elapsed / calls);
    }

    return best;
}
}

int main()
{
    std::printf ("juce::dsp::FFT engine: %s\n", ZONTREL_FFT_ENGINE_NAME);
    std::printf ("microseconds per forward + inverse transform (best of 5 rounds)\n");
    std::printf ("%8s %20s %20s %20s\n", "size", "juce real-only", "juce complex", "QV::RealFft");

    for (int order = 11; order <= 17; ++order)
    {
        const auto size = 1 << order;
        juce::dsp::FFT fft (order);

        std::vector<float> real ((size_t) (2 * size));
        std::vector<juce::dsp::Complex<float>> in ((size_t) size), out ((size_t) size);

        for (int i = 0; i < size; ++i)
        {
            real[(size_t) i] = std::sin (0.01f * (float) i);
            in[(size_t) i] = { real[(size_t) i], 0.0f };
        }

        const auto calls = std::max (4, (1 << 22) / size);

        const auto realPair = microsecondsPerCall ([&]
        {
            fft.performRealOnlyForwardTransform (real.data(), true);
            fft.performRealOnlyInverseTransform (real.data());
        }, calls);

        const auto complexPair = microsecondsPerCall ([&]
        {
            fft.perform (in.data(), out.data(), false);
            fft.perform (out.data(), in.data(), true);
        }, calls);

        auto realFftPair = std::numeric_limits<double>::quiet_NaN();

       #if ZONTREL_BENCH_WITH_SHARED_CODE
        QV::RealFft realFft (size);
        std::copy (real.begin(), real.begin() + size, realFft.getTimeData());

        realFftPair = microsecondsPerCall ([&]
        {
            realFft.forward();
            realFft.inverse();
        }, calls);
       #endif

        std::printf ("%8d %20.1f %20.1f %20.1f\n", size, realPair, complexPair, realFftPair);
    }

    return 0;
}
