#include "EditorBench.h"

#include "PluginEditor.h"

namespace
{
/** What one refresh tick asks to be painted: the band panels (their curves animate) and the spectrum. */
std::vector<juce::Rectangle<int>> regionsRepaintedEveryTick (ZontrelAudioProcessorEditor& editor)
{
    return { editor.distortionController1.getBounds(), editor.distortionController2.getBounds(),
             editor.distortionController3.getBounds(), editor.distortionController4.getBounds(),
             editor.spectrumAnalyzer.spectrumDrawer.visualizer.getScreenBounds()
                 - editor.getScreenPosition() };
}

/** Paints the editor clipped to each region, as JUCE paints a window's invalidated rectangles. */
void paintRegions (ZontrelAudioProcessorEditor& editor, juce::Image& frame, const std::vector<juce::Rectangle<int>>& regions)
{
    juce::Graphics g (frame);

    for (const auto& r : regions)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (r);
        editor.paintEntireComponent (g, false);
    }
}
} // namespace

// The whole editor with audio feeding the spectrum and curve animation on: (a) a steady frame, one refresh
// tick and the painting of what it invalidated, and (b) a full repaint of the window.
ZONTREL_EDITOR_BENCH ("Editor window: steady frame and full repaint")
{
    ZontrelAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    ZontrelAudioProcessorEditor editor (processor);

    for (const auto width : { 800, 1500 })
    {
        editor.setSize (width, width / 2);
        juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        const auto size = juce::String (width) + " x " + juce::String (width / 2);

        editorbench::measure ("(a) steady frame (tick + invalidated regions), " + size, [&] {
            editorbench::feedSpectrumQueue (processor, 800); // 1/60 s of audio at 48 kHz
            editor.timerCallback();
            paintRegions (editor, frame, regionsRepaintedEveryTick (editor));
        });

        editorbench::measure ("(b) full repaint, " + size, [&] {
            paintRegions (editor, frame, { editor.getLocalBounds() });
        });
    }
}
