#include "EditorBench.h"

#include "PluginProcessor.h"
#include "SpectrumAnalyzer.h"

// The spectrum display at the editor's default size (800 x 400): the display 780 x 141, its spectrum area
// 728 x 120. A refresh period of audio at 44.1 kHz and 60 Hz is 735 samples.
ZONTREL_EDITOR_BENCH ("Spectrum display")
{
    constexpr int samplesPerTick = 735;

    ZontrelAudioProcessor processor;
    SpectrumAnalyzer display (processor);
    display.setSize (780, 141);
    auto& drawer = display.spectrumDrawer;

    // Let the levels settle on noise, so that the curve has its full detail.
    for (int i = 0; i < 40; ++i)
    {
        editorbench::feedSpectrumQueue (processor, samplesPerTick);
        drawer.visualizer.updateSpectrum();
    }

    editorbench::measure ("analyser tick (queue drained, window, FFT, levels)", [&]
    {
        editorbench::feedSpectrumQueue (processor, samplesPerTick);
        drawer.visualizer.updateSpectrum();
    });

    juce::Image image;
    editorbench::measure ("paint of the spectrum area 728x120 (curve and handles)", [&]
    {
        editorbench::paintInto (drawer, image);
    });

    editorbench::measure ("paint of the whole display 780x141 (with frequency labels)", [&]
    {
        editorbench::paintInto (display, image);
    });
}
