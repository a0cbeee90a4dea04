// Preset selector: building the list from a large presets folder, and the modified-mark check that runs
// ten times a second.

#include "EditorBench.h"
#include "TopBar.h"

#include <chrono>
#include <cstdio>

ZONTREL_EDITOR_BENCH ("Presets: 2,000 presets in 40 categories")
{
    ZontrelAudioProcessor processor;
    const auto ids = TopBar::createPresetParamIds();
    TopBar::PresetSelector selector (processor, ids);
    selector.setSize (335, 23);
    const auto& folder = selector.getPresetsFolder();

    const auto data = QV::PresetFiles::toFileData (selector.createPresetElement ("Bench"));

    for (int c = 0; c < 40; ++c)
    {
        const auto category = folder.getChildFile ("Category " + juce::String (c).paddedLeft ('0', 2));
        category.createDirectory();

        for (int p = 0; p < 50; ++p)
            category.getChildFile ("Preset " + juce::String (c * 50 + p).paddedLeft ('0', 4) + ".qvpreset")
                .replaceWithData (data.getData(), data.getSize());
    }

    editorbench::measure ("folder walk and sort alone", [&] { QV::PresetFiles::listCategories (folder); }, 60);
    editorbench::measure ("build the list (folder walk, sort, menu)", [&] { selector.updatePresetsList(); }, 60);
    std::printf ("  (%d items listed)\n", selector.presetBox.getNumItems());

    // Unchanged values: every one of the 56 parameters is compared, the most a check ever does.
    selector.loadPreset (1000);
    constexpr int checks = 200000;
    const auto start = std::chrono::steady_clock::now();

    for (int i = 0; i < checks; ++i)
        selector.checkModifiedMark();

    const auto micros = std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count() / checks;
    std::printf ("  %-58s %.3f us per check (mark %s)\n", "modified-mark check, no change (all 56 compared)", micros,
                 processor.presetName.get().endsWith ("*") ? "shown" : "not shown");

    folder.getParentDirectory().deleteRecursively();
}
