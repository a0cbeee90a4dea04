namespace QV
{
namespace
{
    const juce::String initName ("-init-");
    constexpr float markTolerance = 0.001f;
}

PresetSelector::PresetSelector (const juce::File& folder,
                                juce::AudioProcessorValueTreeState& state,
                                const std::vector<juce::String>& ids,
                                LockedValue<juce::String>& name,
                                LockedValue<juce::String>& path,
                                LockedValue<int>& id,
                                const juce::String& versionText,
                                std::function<void()> presetChanged,
                                const juce::String& prefix)
    : apvts (state),
      paramIds (ids),
      presetName (name),
      presetPath (path),
      presetId (id),
      version (versionText),
      paramPrefix (prefix),
      onPresetChanged (std::move (presetChanged)),
      presetsFolder (folder),
      userFolder (folder.getChildFile ("User"))
{
    resolveParameters();
    loadedValues = valuesFrom (juce::XmlElement ("defaults"));   // until a restore, load or save takes the basis

    // Saving reports a missing folder itself; here a failure only means the dialog opens elsewhere.
    userFolder.createDirectory();

    reportProblem = [this] (const juce::String& message)
    {
        showMessageWindow (juce::MessageBoxIconType::WarningIcon, "Presets", message, { "OK" }, nullptr);
    };

    confirmOverwrite = [this] (const juce::File& file, std::function<void (bool)> answer)
    {
        showMessageWindow (juce::MessageBoxIconType::QuestionIcon, "Replace preset?",
                           "\"" + file.getFileName() + "\" already exists in " + file.getParentDirectory().getFullPathName()
                               + ". Replace it?",
                           { "Replace", "Cancel" }, [answer] (int result) { answer (result != 0); });
    };

    saveButton.setComponentID ("Save");
    saveButton.setLookAndFeel (&saveButtonLook);
    saveButton.onClick = [this] { showSaveDialog(); };

    juce::Path arrow;
    arrow.loadPathFromData (PathDatas::rightArrow, sizeof (PathDatas::rightArrow));
    nextPresetButton.setShape (arrow, false, true, false);
    arrow.applyTransform (juce::AffineTransform::rotation (3.14159f));
    prevPresetButton.setShape (arrow, false, true, false);

    prevPresetButton.onClick = [this] { selectPreviousPreset(); };
    nextPresetButton.onClick = [this] { selectNextPreset(); };

    presetBox.setLookAndFeel (&dropdownLook);
    updatePresetsList();
    // The box never keeps a selection, so choosing the current preset again reloads it. The choice is
    // cleared here, where it is taken, and nowhere else: a choice is delivered a message later, and
    // clearing it anywhere in between (the mark's timer, say) would lose it.
    presetBox.onChange = [this]
    {
        const auto chosen = presetBox.getSelectedId();

        if (chosen == 0)
            return;

        presetBox.setSelectedId (0, juce::dontSendNotification);
        loadPreset (chosen);
    };

    addAndMakeVisible (presetBox);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (prevPresetButton);
    addAndMakeVisible (nextPresetButton);

    startTimer (100);
}

PresetSelector::~PresetSelector()
{
    stopTimer();
    presetBox.setLookAndFeel (nullptr);
    saveButton.setLookAndFeel (nullptr);
}

//==============================================================================
void PresetSelector::updatePresetsList()
{
    presetBox.clear (juce::dontSendNotification);
    presetBox.addItem (initName, 1);

    listedPresets.clear();
    int nextId = 2;

    for (auto& category : PresetFiles::listCategories (presetsFolder))
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (&dropdownLook);

        for (auto& entry : category.presets)
        {
            menu.addItem (nextId++, entry.name);
            listedPresets.push_back (std::move (entry));
        }

        presetBox.getRootMenu()->addSubMenu (category.title, menu, true);
    }

    // IDs follow the list: the current preset keeps pointing at its own file wherever it now lies.
    if (const auto path = presetPath.get(); path.isNotEmpty() && presetId.get() >= 2)
        if (const auto index = listedIndexOf (path); index >= 0)
            presetId = index + 2;
}

int PresetSelector::listedIndexOf (const juce::String& fullPath) const
{
    const auto found = std::find_if (listedPresets.begin(), listedPresets.end(),
                                     [&] (const PresetFiles::Entry& e) { return e.file.getFullPathName() == fullPath; });

    return found != listedPresets.end() ? (int) (found - listedPresets.begin()) : -1;
}

void PresetSelector::updatePresetName (bool addMark, bool removeMark)
{
    presetName.modify ([&] (juce::String& name)
    {
        if (addMark && ! name.endsWith ("*"))
            name << "*";

        if (removeMark && name.endsWith ("*"))
            name = name.dropLastCharacters (1);
    });

    auto text = presetName.get();
    SimpleDropdownLook::fitTextToWidth ((int) ((float) presetBox.getWidth() * 0.79f), dropdownLook.menuFont, text);

    if (text != presetBox.getTextWhenNothingSelected())
    {
        presetBox.setTextWhenNothingSelected (text);
        presetBox.repaint();
    }

    // The look draws an empty selection by writing the text above into the box's label, and the box asks
    // it to only while that label is empty: selecting nothing empties it, so the next paint draws the text
    // just fitted. A choice from the menu or the arrows waits in the box until its load a message later,
    // which empties the label itself; clearing it here would lose the choice.
    if (presetBox.getSelectedId() == 0)
        presetBox.setSelectedId (0, juce::sendNotificationAsync);
}

void PresetSelector::restoreSelectedPreset()
{
    // The listing is the one the menu was built from when this selector was made: the editor restores
    // right after, so walking the folder again would only double the cost of opening it.
    const auto generation = currentStateGeneration();
    const auto id = presetId.get();
    const auto path = presetPath.get();

    const auto selectIfReadable = [this] (size_t index)
    {
        juce::String problem;

        if (auto element = PresetFiles::read (listedPresets[index].file, problem))
        {
            presetId = (int) index + 2;
            presetName = listedPresets[index].name;
            setLastLoadedPreset (toCurrentFormat (*element));
            return true;
        }

        return false;
    };

    if (id == 1)
    {
        presetName = initName;
        clearLastLoadedPreset();
    }
    else if (path.isNotEmpty())
    {
        const auto index = listedIndexOf (path);

        // Gone or unreadable: the name stays as the host saved it, and the mark compares with the defaults.
        if (index < 0 || ! selectIfReadable ((size_t) index))
        {
            presetId = 1;
            clearLastLoadedPreset();
        }
    }
    else
    {
        // A state that knows its preset only by ID: trust the ID only while the name still matches.
        const auto index = (size_t) (id - 2);
        const bool matches = id >= 2 && index < listedPresets.size() && listedPresets[index].name == presetName.get()
                             && selectIfReadable (index);

        if (! matches)
        {
            presetId = 1;
            clearLastLoadedPreset();
        }
    }

    // The fields were read for this state; one set meanwhile needs its own restore.
    basisGeneration = generation;
    updatePresetName (false, false);
}

//==============================================================================
void PresetSelector::resolveParameters()
{
    for (const auto& id : paramIds)
    {
        parameters.push_back (apvts.getParameter (id));
        currentValues.push_back (apvts.getRawParameterValue (id));
    }
}

std::vector<float> PresetSelector::valuesFrom (const juce::XmlElement& preset)
{
    std::vector<float> values (paramIds.size(), 0.0f);

    for (size_t i = 0; i < paramIds.size(); ++i)
    {
        auto* parameter = parameters[i];

        if (parameter == nullptr)
            continue;

        // A number that is missing or not finite counts as missing: the default.
        const auto plain = readFiniteNumber (preset, paramPrefix + paramIds[i])
                               .value_or (parameter->convertFrom0to1 (parameter->getDefaultValue()));

        values[i] = parameter->convertFrom0to1 (parameter->convertTo0to1 (plain));
    }

    return values;
}

juce::XmlElement PresetSelector::toCurrentFormat (const juce::XmlElement& preset) const
{
    return preset;
}

void PresetSelector::loadParamsFromXML (const juce::XmlElement& preset)
{
    const auto values = valuesFrom (toCurrentFormat (preset));

    for (size_t i = 0; i < paramIds.size(); ++i)
    {
        auto* parameter = parameters[i];

        if (parameter == nullptr || std::find (excludedParamIds.begin(), excludedParamIds.end(), paramIds[i]) != excludedParamIds.end())
            continue;

        // No gesture: the host and every listener hear of each value before the next is set.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[i]));
    }

    updatePresetName (false, false);
}

void PresetSelector::setLastLoadedPreset (const juce::XmlElement& element)
{
    loadedValues = valuesFrom (element);
    basisGeneration = currentStateGeneration();
}

juce::uint32 PresetSelector::currentStateGeneration() const
{
    return stateGeneration != nullptr ? stateGeneration() : 0;
}

void PresetSelector::clearLastLoadedPreset()
{
    setLastLoadedPreset (juce::XmlElement ("defaults"));
}

//==============================================================================
void PresetSelector::loadPreset (int itemId)
{
    if (itemId <= 0)
        return;

    if (itemId == 1)
    {
        for (auto* parameter : parameters)
            if (parameter != nullptr)
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

        presetId = 1;
        presetName = initName;
        presetPath = juce::String();
        clearLastLoadedPreset();
    }
    else
    {
        const auto index = (size_t) (itemId - 2);

        if (index >= listedPresets.size())
        {
            updatePresetsList();
            return;
        }

        const auto entry = listedPresets[index];
        juce::String problem;
        const auto element = PresetFiles::read (entry.file, problem);

        if (element == nullptr)
        {
            // A file that went away since the list was built: show the list as it is now.
            if (! entry.file.existsAsFile())
                updatePresetsList();

            updatePresetName (false, false);
            report (problem);
            return;
        }

        // The mark compares with the values as loaded, converted from an older format where needed.
        const auto current = toCurrentFormat (*element);
        presetId = itemId;
        presetName = entry.name;
        presetPath = entry.file.getFullPathName();
        setLastLoadedPreset (current);
        loadParamsFromXML (current);
    }

    updatePresetName (false, false);

    if (onPresetChanged != nullptr)
        onPresetChanged();
}

void PresetSelector::selectNextPreset()
{
    if (listedPresets.empty())
        return;

    const auto p = presetId.get();
    const auto n = (int) listedPresets.size() + 1;
    const auto next = p <= 0 ? n : (p < n ? p + 1 : 2);
    presetBox.setSelectedId (next, juce::sendNotificationAsync);
}

void PresetSelector::selectPreviousPreset()
{
    if (listedPresets.empty())
        return;

    const auto p = presetId.get();
    const auto n = (int) listedPresets.size() + 1;
    const auto previous = p < 3 ? n : (p - 1 <= n ? p - 1 : 2);
    presetBox.setSelectedId (previous, juce::sendNotificationAsync);
}

//==============================================================================
void PresetSelector::showSaveDialog()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Save preset", userFolder, "*" + PresetFiles::extension(), true);

    // The dialog asks before it returns an existing file; saveToChosenFile asks when the name changes.
    const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    fileChooser->launchAsync (dialogFlags, [safe = juce::Component::SafePointer<PresetSelector> (this)] (const juce::FileChooser& chooser)
    {
        if (safe != nullptr)
            safe->saveToChosenFile (chooser.getResult(), true);
    });
}

void PresetSelector::saveToChosenFile (const juce::File& chosen, bool dialogConfirmedOverwrite)
{
    if (chosen == juce::File())
        return;   // cancelled

    const auto target = chosen.getFileName().endsWith (PresetFiles::extension())
                            ? chosen
                            : chosen.getSiblingFile (chosen.getFileName() + PresetFiles::extension());

    const bool askedAlready = dialogConfirmedOverwrite && target == chosen;

    if (target.exists() && ! askedAlready)
    {
        confirmOverwrite (target, [safe = juce::Component::SafePointer<PresetSelector> (this), target] (bool replace)
        {
            if (replace && safe != nullptr)
                safe->savePreset (target);
        });
        return;
    }

    savePreset (target);
}

juce::XmlElement PresetSelector::createPresetElement (const juce::String& name) const
{
    juce::XmlElement element (PresetFiles::rootTag());

    for (const auto& id : paramIds)
        if (const auto* value = apvts.getRawParameterValue (id))
            element.setAttribute (paramPrefix + id, (double) value->load());

    element.setAttribute ("preset_name", name);
    element.setAttribute ("plugin_version", version);
    return element;
}

bool PresetSelector::savePreset (const juce::File& target)
{
    const auto element = createPresetElement (target.getFileNameWithoutExtension());
    const auto result = PresetFiles::write (element, target);

    if (result.failed())
    {
        report ("The preset could not be saved as " + target.getFullPathName() + ": " + result.getErrorMessage()
                + ". Nothing was overwritten.");
        return false;
    }

    updatePresetsList();

    // Saved outside the category folders, the file is not listed and the selection stays as it was.
    if (const auto index = listedIndexOf (target.getFullPathName()); index >= 0)
    {
        presetId = index + 2;
        presetName = listedPresets[(size_t) index].name;
        presetPath = target.getFullPathName();
        setLastLoadedPreset (element);
    }

    updatePresetName (false, false);
    return true;
}

//==============================================================================
bool PresetSelector::differsFromLoadedPreset() const
{
    for (size_t i = 0; i < currentValues.size(); ++i)
        if (currentValues[i] != nullptr && std::abs (currentValues[i]->load() - loadedValues[i]) > markTolerance)
            return true;

    return false;
}

void PresetSelector::checkModifiedMark()
{
    // Until the selection has been restored for the current state, the basis is the defaults or another
    // state's preset: a mark now would be false, and would be written into the name the state restored.
    if (basisGeneration != currentStateGeneration())
        return;

    const bool marked = presetName.get().endsWith ("*");
    const bool differs = differsFromLoadedPreset();

    if (differs && ! marked)
        updatePresetName (true, false);
    else if (! differs && marked)
        updatePresetName (false, true);
}

void PresetSelector::timerCallback()
{
    checkModifiedMark();
}

void PresetSelector::report (const juce::String& message)
{
    lastProblem = message;

    if (reportProblem != nullptr)
        reportProblem (message);
}

void PresetSelector::showMessageWindow (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                        const juce::StringArray& buttons, std::function<void (int)> onResult)
{
    // Held here rather than left to JUCE, so that it closes with the editor instead of outliving it on
    // screen and being torn down later by whoever deletes the plug-in.
    messageWindow.reset (getLookAndFeel().createAlertWindow (title, message, buttons[0], buttons[1], buttons[2],
                                                             icon, buttons.size(), this));

    auto finished = [safe = juce::Component::SafePointer<PresetSelector> (this),
                     window = juce::Component::SafePointer<juce::AlertWindow> (messageWindow.get()),
                     answer = std::move (onResult)] (int result)
    {
        // A window closed by its owner's end (or replaced) still reports, later: nothing is left to act on.
        if (safe == nullptr || window == nullptr)
            return;

        safe->messageWindow.reset();

        if (answer != nullptr)
            answer (result);
    };

    messageWindow->enterModalState (true, juce::ModalCallbackFunction::create (std::move (finished)), false);
}

//==============================================================================
void PresetSelector::resized()
{
    const int w = getWidth(), h = getHeight();
    localArea = { 0, 0, w, h };

    const int s = juce::jmin (w, (int) ((float) w / saveButtonWidthDivisor));
    saveArea = localArea.removeFromRight (s);

    const int m = (int) ((float) (w - s) / boxInsetDivisor);
    boxArea = { m, 0, juce::jmax (0, w - s - 2 * m), juce::jmax (0, h) };

    presetBox.setBounds (boxArea);
    saveButton.setBounds (saveArea);

    const int c = juce::jmax (0, juce::jmin (boxArea.getWidth(), (int) ((float) boxArea.getWidth() / arrowsWidthDivisor)));
    const int v = (int) ((float) boxArea.getHeight() / arrowsInsetDivisor);
    const int x = boxArea.getRight() - c + (int) arrowsOffsetX;
    const int y = boxArea.getY() + v;
    const int arrowHeight = juce::jmax (0, boxArea.getHeight() - 2 * v);
    const int half = juce::jmin (c, (int) ((float) c * 0.5f));

    prevPresetButton.setBounds (x, y, half, arrowHeight);
    nextPresetButton.setBounds (x + half, y, c - half, arrowHeight);

    updatePresetName (false, false);
}

} // namespace QV
