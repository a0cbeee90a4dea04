#pragma once

#include "DistortionFunctions.h"
#include "DspTestHelpers.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

/** Drives a whole processor as a host would: bus layout, preparation, parameters by plain value, and
    streams of host blocks of chosen sizes. */
namespace AudioPathTest
{
/** Audio by channel: signal[channel][sample]. */
using Signal = std::vector<std::vector<float>>;

using Settings = std::vector<std::pair<juce::String, float>>;

/** The "distIndex" value that selects the curve with this display name. */
inline float curveIndex (const juce::String& displayName)
{
    const auto names = getDistortionDisplayNames();
    const auto found = std::find (names.begin(), names.end(), displayName);
    jassert (found != names.end());
    return (float) (found - names.begin()) + 1.0f;
}

/** The same noise on every channel, or a different noise per channel when distinct is set. */
inline Signal noise (int numChannels, int length, float amplitude, unsigned seed, bool distinct = true)
{
    Signal signal;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto samples = DspTestHelpers::whiteNoise (length, seed + (distinct ? (unsigned) channel : 0u));

        for (auto& s : samples)
            s *= amplitude;

        signal.push_back (std::move (samples));
    }

    return signal;
}

inline Signal silence (int numChannels, int length)
{
    return Signal ((size_t) numChannels, std::vector<float> ((size_t) length, 0.0f));
}

/** Random host block sizes from 1 to maxSize that add up to total. */
inline std::vector<int> randomBlockSizes (int total, int maxSize, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> distribution (1, maxSize);
    std::vector<int> sizes;

    for (int sum = 0; sum < total;)
    {
        sizes.push_back (std::min (distribution (generator), total - sum));
        sum += sizes.back();
    }

    return sizes;
}

/** How many samples of two signals differ in any bit (or in length). */
inline int countDifferences (const Signal& a, const Signal& b)
{
    if (a.size() != b.size())
        return -1;

    int differences = 0;

    for (size_t c = 0; c < a.size(); ++c)
    {
        if (a[c].size() != b[c].size())
            return -1;

        for (size_t i = 0; i < a[c].size(); ++i)
            if (std::memcmp (&a[c][i], &b[c][i], sizeof (float)) != 0)
                ++differences;
    }

    return differences;
}

inline float largestDifference (const Signal& a, const Signal& b)
{
    float largest = 0.0f;

    for (size_t c = 0; c < std::min (a.size(), b.size()); ++c)
        for (size_t i = 0; i < std::min (a[c].size(), b[c].size()); ++i)
            largest = std::max (largest, std::abs (a[c][i] - b[c][i]));

    return largest;
}

inline Signal delayed (const Signal& signal, int delay)
{
    Signal result;

    for (const auto& channel : signal)
    {
        std::vector<float> samples (channel.size(), 0.0f);

        for (size_t i = (size_t) delay; i < channel.size(); ++i)
            samples[i] = channel[i - (size_t) delay];

        result.push_back (std::move (samples));
    }

    return result;
}

class Rig
{
public:
    enum class Call { process, hostBypass };

    Rig (double rate, int blockSize, int numChannels = 2, const Settings& settings = {})
    {
        if (numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            const auto accepted = processor.setBusesLayout (mono);
            jassert (accepted);
            juce::ignoreUnused (accepted);
        }

        apply (settings);
        prepare (rate, blockSize);
    }

    void prepare (double rate, int blockSize)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    void set (const juce::String& id, float value) { processor.setParamValue (id, value); }

    void apply (const Settings& settings)
    {
        for (const auto& [id, value] : settings)
            set (id, value);
    }

    int latency() const { return processor.getLatencySamples(); }

    /** Runs one host block over signal[..][start, start + length) in place. */
    void processBlock (Signal& signal, int start, int length, Call call = Call::process)
    {
        float* channels[8] {};

        for (size_t c = 0; c < signal.size(); ++c)
            channels[c] = signal[c].data() + start;

        juce::AudioBuffer<float> buffer (channels, (int) signal.size(), length);

        if (call == Call::process)
            processor.processBlock (buffer, midi);
        else
            processor.processBlockBypassed (buffer, midi);
    }

    /** Runs the whole signal through in host blocks of the given sizes (repeated as needed); before each
        block, beforeBlock (if given) may change parameters. Returns the output. */
    Signal process (Signal signal, const std::vector<int>& blockSizes, Call call = Call::process,
                    const std::function<void (int start)>& beforeBlock = {})
    {
        const auto length = signal.empty() ? 0 : (int) signal[0].size();
        size_t next = 0;

        for (int start = 0; start < length;)
        {
            const auto size = std::min (blockSizes[next++ % blockSizes.size()], length - start);

            if (beforeBlock)
                beforeBlock (start);

            processBlock (signal, start, size, call);
            start += size;
        }

        return signal;
    }

    Signal process (Signal signal, int blockSize, Call call = Call::process)
    {
        return process (std::move (signal), std::vector<int> { blockSize }, call);
    }

    /** Everything waiting in the spectrum queue. */
    std::vector<float> drainSpectrumQueue()
    {
        std::vector<float> samples;
        float sample = 0.0f;

        while (processor.spectrumQueue.tryDequeue (sample))
            samples.push_back (sample);

        return samples;
    }

    ZontrelAudioProcessor processor;
    juce::MidiBuffer midi;
};
}
