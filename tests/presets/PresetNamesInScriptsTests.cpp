// Preset and category names in other scripts, as the preset box shows them.

#include "PresetTestSupport.h"
#include "../LookTestHelpers.h"

using editortest::pumpMessages;

TEST (PresetNamesInScripts, TheBoxDrawsEveryLoadedNameWithRealGlyphs)
{
    presettest::SelectorRig rig;
    const juce::Colour page { 0xff405060 };

    std::vector<std::pair<const looktest::ScriptName*, juce::File>> files;
    juce::StringArray uncovered;

    for (const auto& entry : looktest::namesInScripts())
    {
        if (! looktest::someFontDraws (entry, uncovered))
            continue;

        // The category is named in the same script.
        files.emplace_back (&entry, rig.put (entry.name + "/" + entry.name + ".qvpreset",
                                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<xmlToSave masterMix=\"0.5\" "
                                             "plugin_version=\"2.1.0\"/>\r\n"));
    }

    rig.selector->updatePresetsList();

    for (const auto& [entry, file] : files)
    {
        SCOPED_TRACE (entry->script);
        rig.selector->loadPreset (rig.idOf (file));

        // Drawn as an editor opened on that preset draws it.
        rig.makeSelector();
        auto& look = rig.selector->dropdownLook;
        look.labelFont = look.menuFont = QV::getFontDaysOne (23.0f / 1.45f);   // as the top bar sets them
        rig.selector->restoreSelectedPreset();
        pumpMessages (50);
        auto& box = rig.selector->presetBox;
        looktest::render (box, page); // the first paint hands the foreground to the label
        const auto image = looktest::render (box, page);

        juce::Label* label = nullptr;

        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;

        ASSERT_NE (label, nullptr);
        ASSERT_EQ (label->getText(), entry->name);

        // Drawn in a font that has every character, and there is ink where the label is.
        EXPECT_EQ (looktest::charactersWithoutGlyphs (look.getLabelFont (*label), entry->name), juce::String());
        const auto ink = looktest::inkBounds (image, label->getBounds().reduced (0, 3), page);

        if (! ink.has_value())
        {
            ADD_FAILURE() << "the box is blank";
            continue;
        }

        EXPECT_NEAR (ink->getX(), label->getX(), 2);
        EXPECT_GT (looktest::countPixels (image.getClippedImage (*ink), look.foregroundColour, 40), 10);
    }

    if (! uncovered.isEmpty())
        GTEST_SKIP() << looktest::noFontFor (uncovered);
}
