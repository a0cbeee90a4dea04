#include "EditorBench.h"

#include "DistortionController.h"
#include "PluginProcessor.h"

#include <array>
#include <memory>

namespace
{
/** The four band panels at one editor size, each painted once per frame with the curve animated: the
    dynamics amounts and meters move every frame as the audio thread would move them. */
void paintFourPanels (const char* label, int panelWidth, int panelHeight)
{
    ZontrelAudioProcessor processor;
    bool animate = true;
    std::array<std::unique_ptr<DistortionController>, 4> panels;
    std::array<juce::Image, 4> images;

    for (size_t b = 0; b < panels.size(); ++b)
    {
        const auto band = processor.bandSuffixes[b];
        panels[b] = std::make_unique<DistortionController> (processor, band, processor.bandDistortions[b], animate);
        panels[b]->setSize (panelWidth, panelHeight);

        // Busy bands: a curve with detail, part drive, part mix, a dynamics mode on.
        processor.setParamValue ("distIndex" + band, (float) (5 + 11 * (int) b));
        processor.setParamValue ("drive" + band, 0.6f);
        processor.setParamValue ("mix" + band, 0.8f);
        processor.setParamValue ("processAttack" + band, 1.0f);
    }

    int frame = 0;

    editorbench::measure (label, [&]
    {
        const auto phase = (float) (frame++ % 60) / 60.0f;

        for (size_t b = 0; b < panels.size(); ++b)
        {
            processor.bandDistortions[b].dynamicsAmount = phase;
            processor.negativePeaks[b]->store (-0.2f - 0.5f * phase);
            processor.positivePeaks[b]->store (0.1f + 0.6f * phase);
            editorbench::paintInto (*panels[b], images[b]);
        }
    });
}
} // namespace

ZONTREL_EDITOR_BENCH ("Band panels: four painted per frame, curve animation on")
{
    paintFourPanels ("800 x 400 editor (panels 166 x 130)", 166, 130);
    paintFourPanels ("1500 x 750 editor (panels 310 x 244)", 310, 244);
}
