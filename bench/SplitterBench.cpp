// Cost of the crossover: per processed sample in minimum and linear phase at every oversampling factor, and
// the worst time of one host block in linear phase at 8x, with the convolvers' staggered block phases against
// all of them transforming in the same sample.

#include <JuceHeader.h>

#include "BandSplitter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int numChannels = 2;

// Seeded with 1 on every call, so each call returns the same values in [-0.5, 0.5) and every run
// is fed identical input.
std::vector<float> noise (int length)
{
    std::mt19937 generator (1);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    std::vector<float> signal ((size_t) length);

    for (auto& s : signal)
        s = distribution (generator);

    return signal;
}

struct BlockTimes
{
    double meanUs = 0.0, p99Us = 0.0, maxUs = 0.0;
};

// Sorts its own copy of the times. It expects at least one entry, because the mean divides by the
// count and p99 and max index into the vector.
BlockTimes summarise (std::vector<double> times)
{
    std::sort (times.begin(), times.end());
    BlockTimes result;

    for (auto t : times)
        result.meanUs += t;

    result.meanUs /= (double) times.size();
    // The index is (n - 1) x 0.99, truncated: 400 times give 395.01, so element 395.
    result.p99Us = times[(size_t) ((double) (times.size() - 1) * 0.99)];
    result.maxUs = times.back();
    return result;
}

enum class Order
{
    channelByChannel,   // processSample: every sample of channel 0, then of channel 1
    frameByFrame,       // processFrame: both channels of each sample together
    wholeBlock          // processBlock: the whole processing block at once
};

/** Runs host blocks through the splitter and returns the time of each block in microseconds. */
std::vector<double> runBlocks (BandSplitter& splitter, int factor, int hostBlock, int numBlocks, bool linearPhase,
                               bool moveCrossovers, Order order = Order::frameByFrame)
{
    // Samples per host block at the oversampled rate: a host block of 512 at 8x is 4096 samples.
    const auto processingBlock = hostBlock * factor;
    // Four blocks of noise are made before the loop. Indexing by block % 4 cycles through them, so
    // consecutive blocks differ without generating noise inside the timed region.
    const auto input = noise (processingBlock * 4);
    // bands takes the four outputs of one sample per channel for processSample and processFrame.
    // frames takes processBlock's output for every sample, channel and band.
    float bands[numChannels][4] {};
    float* bandPointers[numChannels] { bands[0], bands[1] };
    std::vector<float> frames ((size_t) (processingBlock * numChannels * BandSplitter::maxBands));
    std::vector<double> times;
    times.reserve ((size_t) numBlocks);

    for (int block = 0; block < numBlocks; ++block)
    {
        // The clock starts before updateParameters, so each block's time includes the parameter
        // update as well as the splitting.
        const auto start = Clock::now();
        // When moving, all three crossovers rise by 0 to 49 Hz, one step per block and wrapping
        // every 50 blocks, so the parameters change on every block.
        const auto shift = moveCrossovers ? (float) (block % 50) : 0.0f;

        splitter.updateParameters (112.0f + shift, 632.0f + shift, 3557.0f + shift, 4, true, linearPhase);

        const auto* x = input.data() + (block % 4) * processingBlock;

        if (order == Order::wholeBlock)
        {
            // Both channels read the same samples, as processFrame's frame does below.
            const float* channels[numChannels] { x, x };
            splitter.processBlock (channels, numChannels, processingBlock, frames.data());
        }
        else if (order == Order::channelByChannel)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < processingBlock; ++i)
                    splitter.processSample (channel, x[i], bands[channel]);
        }
        else
        {
            for (int i = 0; i < processingBlock; ++i)
            {
                const float frame[numChannels] { x[i], x[i] };
                splitter.processFrame (frame, bandPointers);
            }
        }

        times.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
    }

    return times;
}

void printCostPerSample()
{
    std::printf ("Splitter cost per processed sample and channel (ns), stereo, 4 bands, steep slope, host blocks of 512;\n"
                 "per sample: processSample channel by channel, per frame: processFrame, per block: processBlock;\n"
                 "%% of one core in real time\n");
    std::printf ("%10s %6s %14s %14s %14s %14s %12s %12s\n", "host rate", "factor", "min, sample", "min, frame",
                 "min, block", "linear, block", "min, % core", "lin, % core");

    for (auto hostRate : { 44100.0f, 48000.0f })
    {
        for (auto factor : { 1, 2, 4, 8 })
        {
            struct Run { bool linearPhase; Order order; double nanoseconds = 0.0, percent = 0.0; };
            Run runs[] { { false, Order::channelByChannel }, { false, Order::frameByFrame },
                         { false, Order::wholeBlock }, { true, Order::wholeBlock } };

            for (auto& run : runs)
            {
                // A fresh splitter per run, reset for the oversampled rate, so no run inherits
                // another's state.
                BandSplitter splitter;
                splitter.reset (hostRate * (float) factor, hostRate, numChannels);

                const auto hostBlock = 512;
                const auto seconds = 4.0;
                // Four seconds of host audio: at 44.1 kHz that is 4 x 44100 / 512 = 344 blocks
                // after truncation.
                const auto numBlocks = (int) (seconds * hostRate / hostBlock);
                // The warm-up runs a quarter as many blocks, and its times are discarded.
                runBlocks (splitter, factor, hostBlock, numBlocks / 4, run.linearPhase, false, run.order);   // warm up

                const auto times = runBlocks (splitter, factor, hostBlock, numBlocks, run.linearPhase, false, run.order);
                double totalUs = 0.0;

                for (auto t : times)
                    totalUs += t;

                // Samples are counted per channel, so the figure is per sample and channel: 344
                // blocks x 512 x 8 x 2 = 2,818,048 at 44.1 kHz and 8x.
                const auto samples = (double) numBlocks * hostBlock * factor * numChannels;
                // The real-time length of the audio processed, so percent is the share of one core
                // this run needs.
                const auto audioUs = 1.0e6 * numBlocks * hostBlock / hostRate;
                run.nanoseconds = totalUs * 1000.0 / samples;
                run.percent = 100.0 * totalUs / audioUs;
            }

            // The percent columns come only from the two whole-block runs.
            std::printf ("%10.0f %6d %14.1f %14.1f %14.1f %14.1f %11.2f%% %11.2f%%\n", hostRate, factor,
                         runs[0].nanoseconds, runs[1].nanoseconds, runs[2].nanoseconds, runs[3].nanoseconds,
                         runs[2].percent, runs[3].percent);
        }
    }
}

void printLinearPhaseBlocksAt8x()
{
    std::printf ("\nLinear phase at 8x, stereo, 4 bands: time of one host block (microseconds)\n");
    std::printf ("%10s %6s %10s %10s %10s %10s %22s\n", "host rate", "block", "deadline", "mean", "p99", "max",
                 "max, crossovers moving");

    for (auto hostRate : { 44100.0f, 48000.0f })
    {
        for (auto hostBlock : { 64, 256, 512, 1024 })
        {
            BandSplitter splitter;
            splitter.reset (hostRate * 8.0f, hostRate, numChannels);

            // Six seconds of host audio: 6 x 48000 / 512 = 562 blocks at 48 kHz.
            const auto numBlocks = (int) (6.0f * hostRate / (float) hostBlock);
            runBlocks (splitter, 8, hostBlock, numBlocks / 6, true, false);

            const auto steady = summarise (runBlocks (splitter, 8, hostBlock, numBlocks, true, false));
            // Runs on the same splitter after the steady run, with half as many blocks, crossovers
            // changing every block.
            const auto moving = summarise (runBlocks (splitter, 8, hostBlock, numBlocks / 2, true, true));
            // The host block's duration in microseconds: 512 samples at 48 kHz gives 10666.7 us.
            const auto deadline = 1.0e6 * hostBlock / hostRate;

            std::printf ("%10.0f %6d %10.0f %10.1f %10.1f %10.1f %22.1f\n", hostRate, hostBlock, deadline,
                         steady.meanUs, steady.p99Us, steady.maxUs, moving.maxUs);
        }
    }
}

void printStaggering()
{
    // The six convolvers of a stereo four-band crossover at 44.1 kHz x 8 (N = 8192), host blocks of 512.
    const auto firLength = BandSplitter::firLengthFor (44100.0f) * 8;
    const auto processingBlock = 512 * 8;
    const auto numConvolvers = 6;
    const auto input = noise (processingBlock);

    std::printf ("\nSix convolvers of size %d (linear phase at 44.1 kHz x 8, stereo), host blocks of 512:"
                 " time of one block (microseconds)\n", 2 * firLength);
    std::printf ("%26s %10s %10s\n", "block phases", "mean", "max");

    for (auto staggered : { false, true })
    {
        // Holds 2 x firLength points and is loaded with a single unit tap at the middle, so each
        // convolver is a pure delay.
        QV::ConvolverResponse response (2 * firLength);
        std::vector<float> taps ((size_t) firLength, 0.0f);
        taps[(size_t) firLength / 2] = 1.0f;
        response.loadImpulseResponse (taps);

        std::vector<QV::Convolver> convolvers;

        for (int i = 0; i < numConvolvers; ++i)
            convolvers.emplace_back (response, staggered ? firLength * i / numConvolvers : 0);

        std::vector<double> times;

        // There is no warm-up, so the first blocks weigh on the max. Each block feeds the same
        // 4096 samples to each of the six convolvers in turn.
        for (int block = 0; block < 400; ++block)
        {
            const auto start = Clock::now();

            for (auto& convolver : convolvers)
                for (auto x : input)
                    convolver.process (x);

            times.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
        }

        const auto summary = summarise (times);
        std::printf ("%26s %10.1f %10.1f\n", staggered ? "staggered" : "all at the same sample", summary.meanUs,
                     summary.maxUs);
    }
}
}

int main (int argc, char** argv)
{
    // Denormal numbers are flushed to zero for the whole program, so decaying filter states don't
    // slow some runs arbitrarily.
    juce::ScopedNoDenormals noDenormals;

    printCostPerSample();

    // "cost": the table above only.
    if (argc > 1 && juce::String (argv[1]) == "cost")
        return 0;

    printLinearPhaseBlocksAt8x();
    printStaggering();
    return 0;
}
