#pragma once

// The editor benchmark: each part of the editor registers its cases in its own file with
// ZONTREL_EDITOR_BENCH; the program runs them all (or those whose name contains the first argument)
// and prints, per case, the median and 99th percentile of one run and the share of one core at 60 runs
// per second. Painting uses JUCE's software renderer into an image, as a Linux host's window does.

#include <JuceHeader.h>

#include <functional>
#include <vector>

class ZontrelAudioProcessor;

namespace editorbench
{

struct Case
{
    const char* name;
    std::function<void()> run;
};

std::vector<Case>& registry();

struct Registrar
{
    Registrar (const char* name, std::function<void()> run) { registry().push_back ({ name, std::move (run) }); }
};

/** Times step repeatedly (after a warm-up) and prints one line of figures under the given label. */
void measure (const juce::String& label, const std::function<void()>& step, int runs = 600);

/** Paints a component with its children into an image of its size, as the message thread would. */
void paintInto (juce::Component& component, juce::Image& image);

/** Fills the processor's spectrum queue with noise, as about one refresh period of audio would. */
void feedSpectrumQueue (ZontrelAudioProcessor& processor, int numSamples);

} // namespace editorbench

#define ZONTREL_EDITOR_BENCH_CONCAT2(a, b) a##b
#define ZONTREL_EDITOR_BENCH_CONCAT(a, b) ZONTREL_EDITOR_BENCH_CONCAT2 (a, b)
#define ZONTREL_EDITOR_BENCH(name)                                                                        \
    static void ZONTREL_EDITOR_BENCH_CONCAT (editorBenchCase, __LINE__)();                                \
    static const editorbench::Registrar ZONTREL_EDITOR_BENCH_CONCAT (editorBenchRegistrar, __LINE__) (    \
        name, ZONTREL_EDITOR_BENCH_CONCAT (editorBenchCase, __LINE__));                                   \
    static void ZONTREL_EDITOR_BENCH_CONCAT (editorBenchCase, __LINE__)()
