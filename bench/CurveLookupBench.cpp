// Prints the cost of a curve lookup and of a makeup gain, in nanoseconds per call. The audio path makes
// one lookup per active band and sample at up to 8x oversampling: at 96 kHz that is up to 3 million a
// second.

#include "DistortionFunctions.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr int inputCount = 1 << 16;   // 256 KB of inputs: stays in cache with the 94 KB of tables
constexpr int rounds = 300;

template <typename Body>
double nanosecondsPerCall (Body&& body, long calls)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    return seconds * 1e9 / (double) calls;
}

volatile float sink; // keeps the compiler from dropping the work
} // namespace

int main()
{
    std::mt19937 random (20240611);
    std::uniform_real_distribution<float> band (-6.0f, 6.0f); // a few inputs beyond the table's range
    std::vector<float> inputs ((size_t) inputCount);

    for (auto& x : inputs)
        x = band (random);

    const long calls = (long) inputCount * rounds;
    std::printf ("curve lookup, %ld calls per figure\n", calls);

    auto lookupAll = [&] (const DistortionFunction& curve) {
        return nanosecondsPerCall ([&] {
            float sum = 0.0f;
            for (int r = 0; r < rounds; ++r)
                for (float x : inputs)
                    sum += curve.processSample (x);
            sink = sum;
        }, calls);
    };

    // Warm the tables and the caches once before measuring.
    for (const auto* curve : allDistortionFunctions)
        for (float x : inputs)
            sink = curve->processSample (x);

    double total = 0.0, slowest = 0.0;

    for (size_t i = 0; i < allDistortionFunctions.size(); ++i)
    {
        const double ns = lookupAll (*allDistortionFunctions[i]);
        total += ns;
        slowest = std::max (slowest, ns);
    }

    std::printf ("  one curve at a time:     %.2f ns per lookup (mean of 48), slowest %.2f\n",
                 total / (double) allDistortionFunctions.size(), slowest);

    // A different curve for every sample: the worst case for the caches.
    const double mixed = nanosecondsPerCall ([&] {
        float sum = 0.0f;
        for (int r = 0; r < rounds; ++r)
            for (size_t k = 0; k < inputs.size(); ++k)
                sum += allDistortionFunctions[(k * 7 + (size_t) r) % allDistortionFunctions.size()]->processSample (inputs[k]);
        sink = sum;
    }, calls);
    std::printf ("  a new curve every call:  %.2f ns per lookup\n", mixed);

    const double gain = nanosecondsPerCall ([&] {
        float sum = 0.0f;
        for (int r = 0; r < rounds; ++r)
            for (float x : inputs)
                sum += agressive_fat.makeupGain (3.0f + x * (2.0f / 6.0f));
        sink = sum;
    }, calls);
    std::printf ("makeup gain:               %.2f ns per call\n", gain);

    return 0;
}
