// Times JUCE's FFT as the crossover's convolvers use it: one real-only forward and one inverse transform per
// block. Built twice, with FFTW behind juce::dsp::FFT and with JUCE's own fallback engine, to choose between
// them.

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    std::printf ("FFT engine: %s\n", ZONTREL_FFT_ENGINE_NAME);
    std::printf ("%8s %24s %24s\n", "size", "real fwd+inv (us)", "complex fwd+inv (us)");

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

        std::printf ("%8d %24.1f %24.1f\n", size, realPair, complexPair);
    }

    return 0;
}
