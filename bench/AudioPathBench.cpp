// What one processor instance costs in a host's callback: 48 kHz stereo in blocks of 512, for the default
// settings, a heavy oversampled setting with and without linear phase, and JUCE's 8x oversampler alone.
#include "PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <functional>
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

// The share of real time counts the processing thread's own CPU time, so that other work on the machine
// shows up in the worst callbacks rather than in the share.
Figures measure (const std::function<void (juce::AudioBuffer<float>&)>& callback)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::Random random (42);
    const auto numBlocks = (int) (seconds * sampleRate / blockSize);
    std::vector<double> times;
    times.reserve ((size_t) numBlocks);
    double cpu = 0.0;

    // Warm up: the first blocks design filters and fill caches.
    for (int block = 0; block < 20 + numBlocks; ++block)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

        const auto cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        callback (buffer);
        const auto end = std::chrono::steady_clock::now();
        const auto cpuEnd = threadSeconds();

        if (block >= 20)
        {
            times.push_back (std::chrono::duration<double> (end - start).count());
            cpu += cpuEnd - cpuStart;
        }
    }

    std::sort (times.begin(), times.end());
    return { cpu / seconds, times[times.size() / 2], times[(size_t) ((double) times.size() * 0.99)], times.back() };
}

void print (const char* name, const Figures& f)
{
    const auto blockDuration = blockSize / sampleRate;
    std::printf ("%-44s %7.3f %% of real time | callback median %7.1f us, p99 %7.1f us, worst %8.1f us"
                 " (%5.1f %% of the %.2f ms block)\n",
                 name, 100.0 * f.realTimeShare, 1e6 * f.median, 1e6 * f.p99, 1e6 * f.worst,
                 100.0 * f.worst / blockDuration, 1e3 * blockDuration);
}

Figures runProcessor (const std::function<void (ZontrelAudioProcessor&)>& configure)
{
    ZontrelAudioProcessor processor;
    configure (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> drain (1, 1);

    return measure ([&] (juce::AudioBuffer<float>& buffer)
    {
        processor.processBlock (buffer, midi);

        // The editor's timer empties the spectrum queue; without it the queue fills and pushes get cheaper.
        float value;
        while (processor.spectrumQueue.tryDequeue (value)) {}
    });
}

// JUCE's 8x oversampler with the processor's stages, up and down, nothing in between.
Figures runOversamplerAlone()
{
    juce::dsp::Oversampling<float> oversampler (numChannels);

    for (int n = 0; n < 3; ++n)
    {
        const auto scale = n == 0 ? 0.5f : 1.0f;
        oversampler.addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                          0.10f * scale, -90.0f + 10.0f * (float) n, 0.12f * scale, -75.0f + 10.0f * (float) n);
    }

    oversampler.initProcessing (blockSize);

    return measure ([&] (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
    });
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

    // One case alone ("A", "B", "C" or "O"), for a profiler.
    if (argc > 1)
    {
        const juce::String which (argv[1]);
        if (which == "A") print ("A", runProcessor ([] (ZontrelAudioProcessor&) {}));
        if (which == "B") print ("B", runProcessor ([] (ZontrelAudioProcessor& p) { heavySettings (p, false); }));
        if (which == "C") print ("C", runProcessor ([] (ZontrelAudioProcessor& p) { heavySettings (p, true); }));
        if (which == "O") print ("O", runOversamplerAlone());
        return 0;
    }

    std::printf ("Zontrel audio path, %.0f Hz stereo, blocks of %d, %.0f s of noise per case\n\n", sampleRate, blockSize, seconds);

    const auto defaults = runProcessor ([] (ZontrelAudioProcessor&) {});
    print ("A: defaults", defaults);

    const auto heavy = runProcessor ([] (ZontrelAudioProcessor& p) { heavySettings (p, false); });
    print ("B: 4 bands, 8x, mix 1, drive 0.6, Fat, attack", heavy);

    const auto linear = runProcessor ([] (ZontrelAudioProcessor& p) { heavySettings (p, true); });
    print ("C: B with linear phase", linear);

    const auto oversamplerAlone = runOversamplerAlone();
    print ("JUCE 8x oversampler alone (up and down)", oversamplerAlone);

    std::printf ("\nTargets: A at most 1 %% of real time (%.3f %%); B at most 2.5 x the oversampler alone (%.2f x);"
                 " C's worst callback at most 30 %% of the block (%.1f %%)\n",
                 100.0 * defaults.realTimeShare, heavy.realTimeShare / oversamplerAlone.realTimeShare,
                 100.0 * linear.worst / (blockSize / sampleRate));
    return 0;
}
