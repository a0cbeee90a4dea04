#pragma once

#include "EditorTestSupport.h"

// Shared by the settings overlay tests: presses as the mouse would deliver them, and the preferences file.
namespace settingstest
{

/** A left-button press at a point of root: delivered to the component that JUCE's hit test finds there
    (visible, taking clicks), in that component's own coordinates. Returns that component, or null. */
inline juce::Component* pressAt (juce::Component& root, juce::Point<float> position)
{
    auto* target = root.getComponentAt (position);

    if (target == nullptr)
        return nullptr;

    const auto local = target->getLocalPoint (&root, position);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), local,
                              juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                              juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                              juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                              target, target, now, local, now, 1, false);
    target->mouseDown (e);
    return target;
}

/** A component that counts the presses it receives. */
struct PressCounter : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

/** The user's preferences file under a temporary home. */
inline juce::File userPreferencesFile (const editortest::TempHome& home)
{
    return home.configHome().getChildFile (JucePlugin_Manufacturer).getChildFile (juce::String (JucePlugin_Name) + ".preferences");
}

/** Writes the file as a previous session (or a hand edit) would have left it. */
inline void storePreferences (const juce::File& file, const juce::StringPairArray& values)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile properties (file, options);

    for (const auto& key : values.getAllKeys())
        properties.setValue (key, values[key]);

    ASSERT_TRUE (properties.save());
}

/** What the file on disk holds now, key by key (empty when the file is missing). */
inline juce::StringPairArray storedPreferences (const juce::File& file)
{
    juce::StringPairArray values;

    if (auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES"))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

    return values;
}

} // namespace settingstest
