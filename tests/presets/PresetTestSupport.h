#pragma once

#include "TopBar.h"
#include "../editor/EditorTestSupport.h"

#include <map>

namespace presettest
{

using Values = std::map<juce::String, float>;

/** Every parameter's plain value. */
inline Values valuesOf (ZontrelAudioProcessor& processor)
{
    Values values;

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values[ranged->paramID] = processor.apvts.getRawParameterValue (ranged->paramID)->load();

    return values;
}

inline float valueOf (ZontrelAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

inline juce::String textOf (const juce::File& file) { return file.loadFileAsString(); }

inline juce::File fixture (const juce::String& name)
{
    return juce::File (ZONTREL_TEST_DATA_DIR).getChildFile ("presets").getChildFile (name);
}

/** A current-version preset whose master mix marks which file it is (every other saved parameter loads
    its default). */
inline juce::String presetText (float masterMix)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<xmlToSave masterMix=\"" + juce::String (masterMix)
           + "\" plugin_version=\"2.1.0\"/>\r\n";
}

/** The text a combo box shows: its label's text once the message loop has run and the box has painted
    (an empty selection is drawn by the look writing the box's text into that label). */
inline juce::String drawnText (juce::ComboBox& box)
{
    editortest::pumpMessages (30);

    if (! box.getLocalBounds().isEmpty())
        box.createComponentSnapshot (box.getLocalBounds());

    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();

    return {};
}

/** A processor and a preset selector as the top bar builds it, in a private home folder, with the
    selection restored as an editor does once the processor is prepared. Problems and overwrite questions
    are recorded instead of shown. */
struct SelectorRig
{
    editortest::TempHome home;
    ZontrelAudioProcessor processor;
    std::vector<juce::String> ids = TopBar::createPresetParamIds();
    juce::File folder = home.dataHome().getChildFile ("Quorvane/Zontrel/Presets");
    std::unique_ptr<TopBar::PresetSelector> selector;
    juce::StringArray problems;
    juce::StringArray questions;
    bool answerReplace = true;

    SelectorRig()
    {
        makeSelector();
        selector->restoreSelectedPreset();
    }

    /** A new selector, as a newly opened editor would build it (nothing restored yet). */
    void makeSelector()
    {
        selector.reset();
        selector = std::make_unique<TopBar::PresetSelector> (processor, ids);
        selector->reportProblem = [this] (const juce::String& message) { problems.add (message); };
        selector->confirmOverwrite = [this] (const juce::File& file, std::function<void (bool)> answer)
        {
            questions.add (file.getFileName());
            answer (answerReplace);
        };
        selector->setSize (335, 23);
    }

    /** Writes a file below the presets folder (folders made as needed). */
    juce::File put (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File put (const juce::String& relativePath, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        file.create();

        if (! bytes.isEmpty())   // replaceWithData deletes the file when there is nothing to write
            file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** The item ID the list gives a file, or 0. */
    int idOf (const juce::File& file) const
    {
        const auto& listed = selector->getListedPresets();

        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i].file == file)
                return (int) i + 2;

        return 0;
    }

    juce::String shownName() const { return drawnText (selector->presetBox); }

    /** Sets a parameter from a plain value, as a control would. */
    void set (const juce::String& id, float plain) { processor.setParamValue (id, plain); }
};

/** Every saved parameter at a value of its own, away from its default (switches on, integers off their
    default, floats at distinct fractions). */
inline void setDistinctValues (ZontrelAudioProcessor& processor, const std::vector<juce::String>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
    {
        auto* p = processor.apvts.getParameter (ids[i]);
        const auto target = 0.05f + 0.9f * (float) (i + 1) / (float) (ids.size() + 2);
        auto normalised = p->convertTo0to1 (p->convertFrom0to1 (target));

        if (std::abs (normalised - p->getDefaultValue()) < 0.01f)
            normalised = p->convertTo0to1 (p->convertFrom0to1 (1.0f - p->getDefaultValue()));

        p->setValueNotifyingHost (normalised);
    }
}

} // namespace presettest
