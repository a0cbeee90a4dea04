#pragma once

#include <JuceHeader.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace DspTestHelpers
{
/** Uniform white noise in [-1, 1), the same for the same seed. */
inline std::vector<float> whiteNoise (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> signal ((size_t) length);

    for (auto& s : signal)
        s = distribution (generator);

    return signal;
}

/** Magnitude in dB of the spectrum of a real signal, one value per bin from 0 to the Nyquist bin, after
    zero-padding it to the next power of two. */
inline std::vector<double> magnitudeSpectrumDb (const std::vector<double>& signal, int& fftSize)
{
    fftSize = juce::nextPowerOfTwo ((int) signal.size());
    int order = 0;

    while ((1 << order) < fftSize)
        ++order;

    juce::dsp::FFT fft (order);
    std::vector<std::complex<float>> in ((size_t) fftSize), out ((size_t) fftSize);

    for (size_t i = 0; i < signal.size(); ++i)
        in[i] = { (float) signal[i], 0.0f };

    fft.perform (in.data(), out.data(), false);

    std::vector<double> result ((size_t) fftSize / 2 + 1);

    for (size_t k = 0; k < result.size(); ++k)
        result[k] = 20.0 * std::log10 (std::max (1.0e-30, (double) std::abs (out[k])));

    return result;
}

/** The magnitude in dB of a signal's DTFT at one frequency (a direct sum, for a handful of frequencies). */
inline double magnitudeAtDb (const std::vector<double>& signal, double frequency, double sampleRate)
{
    std::complex<double> sum;
    const auto w = -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;

    for (size_t n = 0; n < signal.size(); ++n)
        sum += signal[n] * std::polar (1.0, w * (double) n);

    return 20.0 * std::log10 (std::abs (sum));
}

inline double gainToDb (double gain)
{
    return 20.0 * std::log10 (gain);
}
}
