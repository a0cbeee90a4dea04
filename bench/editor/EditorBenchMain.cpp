/*
 * Implements the registry, timing, painting and spectrum-feeding helpers that the editor
 * benchmark's case files call, and the program that runs the cases. Each case adds itself through
 * a static Registrar before main starts. main points the XDG folders at a temporary directory,
 * starts JUCE, and runs every registered case in registry order, skipping those whose name lacks
 * the filter. It then deletes the temporary directory.
 */
#include "EditorBench.h"

#include "PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace editorbench
{

std::vector<Case>& registry()
{
    // A function-local static is built on first call, so the vector exists whenever a Registrar in
    // another file first reaches it, whatever order the files initialise in.
    static std::vector<Case> cases;
    return cases;
}

void measure (const juce::String& label, const std::function<void()>& step, int runs)
{
    // Thirty untimed calls first, so first-paint costs such as image allocation and cached paths
    // stay out of the figures.
    for (int i = 0; i < 30; ++i)
        step();

    std::vector<double> ms;
    ms.reserve ((size_t) runs);

    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }

    std::sort (ms.begin(), ms.end());
    const auto median = ms[ms.size() / 2];
    // The index is clamped to the last element: 600 runs give index 594, and 60 runs give 59.4,
    // which truncates to 59.
    const auto p99 = ms[std::min (ms.size() - 1, (size_t) ((double) ms.size() * 0.99))];

    // The median in ms times 60 frames is ms per second, and dividing by 10 gives a percent of
    // 1000 ms: a 2 ms median prints 12 %.
    std::printf ("  %-58s median %7.3f ms  p99 %7.3f ms  %5.1f %% of a core at 60 fps\n",
                 label.toRawUTF8(), median, p99, median * 60.0 / 10.0);
    std::fflush (stdout);
}

void paintInto (juce::Component& component, juce::Image& image)
{
    // A new image is made only when the size changes, so repeated calls reuse one buffer; jmax
    // keeps a zero-sized component from asking for a 0-pixel image.
    if (image.getWidth() != component.getWidth() || image.getHeight() != component.getHeight())
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);

    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
}

void feedSpectrumQueue (ZontrelAudioProcessor& processor, int numSamples)
{
    // Static, so the noise sequence continues across calls and cases rather than restarting at
    // each call.
    static juce::Random random (7);

    for (int i = 0; i < numSamples; ++i)
        processor.spectrumQueue.tryEnqueue (random.nextFloat() * 0.5f - 0.25f);
}

} // namespace editorbench

int main (int argc, char** argv)
{
    // The editor reads and writes preferences: keep them in a throw-away folder, away from the user's.
    const auto home = juce::File::createTempFile ("zontrel-bench-home");
    home.createDirectory();
    // The last argument 1 overwrites any value already set, so the user's own folders are never
    // used.
    setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_DIRS", home.getChildFile ("etc-xdg").getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String filter = argc > 1 ? argv[1] : "";

    std::printf ("Editor benchmark (software renderer; share = median x 60 frames per second)\n");

    for (const auto& c : editorbench::registry())
    {
        if (filter.isNotEmpty() && ! juce::String (c.name).containsIgnoreCase (filter))
            continue;

        std::printf ("%s\n", c.name);
        c.run();
    }

    home.deleteRecursively();
    return 0;
}
