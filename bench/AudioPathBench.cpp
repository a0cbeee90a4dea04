// What one processor instance costs in a host's callback: 48 kHz stereo in blocks of 512, for the default
// settings, a heavy oversampled setting with and without linear phase, and JUCE's 8x oversampler alone.
#include "PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr double seconds = 20.0;

struct Figures
{
    double realTimeShare, median, p99, worst;
};

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}

using Callback = std::function<void (juce::AudioBuffer<float>&)>;

// The share of real time counts the processing thread's own CPU time, so that other work on the machine
// shows up in the worst callbacks rather than in the share. Several callbacks run block by block in turn,
// each on its own copy of the same input, so that a slow spell of a shared machine weighs on all of them
// alike and their ratio holds.
std::vector<Figures> measureTogether (const std::vector<Callback>& callbacks)
{
    juce::AudioBuffer<float> input (numChannels, blockSize), buffer (numChannels, blockSize);
    juce::Random random (42);
    const auto numBlocks = (int) (seconds * sampleRate / blockSize);
    std::vector<std::vector<double>> times (callbacks.size());
    std::vector<double> cpu (callbacks.size(), 0.0);

    for (auto& t : times)
        t.reserve ((size_t) numBlocks);

    // Warm up: the first blocks design filters and fill caches.
    for (int block = 0; block < 20 + numBlocks; ++block)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

        for (size_t k = 0; k < callbacks.size(); ++k)
        {
            buffer.makeCopyOf (input, true);

            const auto cpuStart = threadSeconds();
            const auto start = std::chrono::steady_clock::now();
            callbacks[k] (buffer);
            const auto end = std::chrono::steady_clock::now();
            const auto cpuEnd = threadSeconds();

            if (block >= 20)
            {
                times[k].push_back (std::chrono::duration<double> (end - start).count());
                cpu[k] += cpuEnd - cpuStart;
            }
        }
    }

    std::vector<Figures> figures;

    for (size_t k = 0; k < callbacks.size(); ++k)
    {
        auto& t = times[k];
        std::sort (t.begin(), t.end());
        figures.push_back ({ cpu[k] / seconds, t[t.size() / 2], t[(size_t) ((double) t.size() * 0.99)], t.back() });
    }

    return figures;
}

void print (const char* name, const Figures& f)
{
    const auto blockDuration = blockSize / sampleRate;
    std::printf ("%-44s %7.3f %% of real time | callback median %7.1f us, p99 %7.1f us, worst %8.1f us"
                 " (%5.1f %% of the %.2f ms block)\n",
                 name, 100.0 * f.realTimeShare, 1e6 * f.median, 1e6 * f.p99, 1e6 * f.worst,
                 100.0 * f.worst / blockDuration, 1e3 * blockDuration);
}

std::unique_ptr<ZontrelAudioProcessor> makeProcessor (const std::function<void (ZontrelAudioProcessor&)>& configure)
{
    auto processor = std::make_unique<ZontrelAudioProcessor>();
    configure (*processor);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

Callback processorCallback (ZontrelAudioProcessor& processor)
{
    return [&processor] (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // The editor's timer empties the spectrum queue; without it the queue fills and pushes get cheaper.
        float value;
        while (processor.spectrumQueue.tryDequeue (value)) {}
    };
}

// JUCE's 8x oversampler with the processor's stages, up and down, nothing in between.
std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler()
{
    auto oversampler = std::make_unique<juce::dsp::Oversampling<float>> (numChannels);

    for (int n = 0; n < 3; ++n)
    {
        const auto scale = n == 0 ? 0.5f : 1.0f;
        oversampler->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                           0.10f * scale, -90.0f + 10.0f * (float) n, 0.12f * scale, -75.0f + 10.0f * (float) n);
    }

    oversampler->initProcessing (blockSize);
    return oversampler;
}

Callback oversamplerCallback (juce::dsp::Oversampling<float>& oversampler)
{
    return [&oversampler] (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
    };
}

void heavySettings (ZontrelAudioProcessor& p, bool linearPhase)
{
    p.setParamValue ("numBands", 4.0f);
    p.setParamValue ("oversampleRate", 3.0f);
    p.setParamValue ("linearPhase", linearPhase ? 1.0f : 0.0f);

    for (int band = 1; band <= 4; ++band)
    {
        const auto suffix = "Band" + juce::String (band);
        p.setParamValue ("mix" + suffix, 1.0f);
        p.setParamValue ("drive" + suffix, 0.6f);
        p.setParamValue ("distIndex" + suffix, 3.0f);   // "Fat"
        p.setParamValue ("processAttack" + suffix, 1.0f);
    }
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    const auto defaults = makeProcessor ([] (ZontrelAudioProcessor&) {});
    const auto heavy = makeProcessor ([] (ZontrelAudioProcessor& p) { heavySettings (p, false); });
    const auto linear = makeProcessor ([] (ZontrelAudioProcessor& p) { heavySettings (p, true); });
    const auto oversampler = makeOversampler();

    // One case alone ("A", "B", "C" or "O"), for a profiler.
    if (argc > 1)
    {
        const juce::String which (argv[1]);
        if (which == "A") print ("A", measureTogether ({ processorCallback (*defaults) })[0]);
        if (which == "B") print ("B", measureTogether ({ processorCallback (*heavy) })[0]);
        if (which == "C") print ("C", measureTogether ({ processorCallback (*linear) })[0]);
        if (which == "O") print ("O", measureTogether ({ oversamplerCallback (*oversampler) })[0]);
        return 0;
    }

    std::printf ("Zontrel audio path, %.0f Hz stereo, blocks of %d, %.0f s of noise per case;\n"
                 "B and the oversampler alone run block by block in turn\n\n", sampleRate, blockSize, seconds);

    const auto a = measureTogether ({ processorCallback (*defaults) })[0];
    print ("A: defaults", a);

    const auto paired = measureTogether ({ processorCallback (*heavy), oversamplerCallback (*oversampler) });
    const auto& b = paired[0];
    const auto& o = paired[1];
    print ("B: 4 bands, 8x, mix 1, drive 0.6, Fat, attack", b);

    const auto c = measureTogether ({ processorCallback (*linear) })[0];
    print ("C: B with linear phase", c);
    print ("JUCE 8x oversampler alone (up and down)", o);

    std::printf ("\nTargets: A at most 1 %% of real time (%.3f %%); B at most 2.5 x the oversampler alone (%.2f x);"
                 " C's worst callback at most 30 %% of the block (%.1f %%)\n",
                 100.0 * a.realTimeShare, b.realTimeShare / o.realTimeShare, 100.0 * c.worst / (blockSize / sampleRate));
    return 0;
}
