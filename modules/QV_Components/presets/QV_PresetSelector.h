#pragma once

namespace QV
{

/** The preset chooser: a box listing "-init-" and one sub-menu per category folder, a "Save" button and
    previous/next arrows. Choosing an item loads it; a 100 ms timer appends "*" to the shown name while
    the saved parameters differ from the preset last loaded or saved.

    The selector keeps the processor's preset fields (name, path and item ID) current, so the host's
    saved state remembers the preset and a new editor shows it again (restoreSelectedPreset).

    Every ID refers to the list the box was last built from: loading by ID never looks at the disk
    again to find which file an ID means, so files added or removed meanwhile cannot swap one preset for
    another. Files that cannot be read (not XML, damaged, gone) change nothing and are reported.

    Message thread only.
*/
class PresetSelector : public juce::Component,
                       private juce::Timer
{
public:
    /** paramIds must outlive the selector and name parameters of apvts; they are looked up here, once.
        The user's folder "User" is created inside presetsFolder. */
    PresetSelector (const juce::File& presetsFolder,
                    juce::AudioProcessorValueTreeState& apvts,
                    const std::vector<juce::String>& paramIds,
                    LockedValue<juce::String>& presetName,
                    LockedValue<juce::String>& presetPath,
                    LockedValue<int>& presetId,
                    const juce::String& version,
                    std::function<void()> onPresetChanged,
                    const juce::String& paramPrefix);

    ~PresetSelector() override;

    //==============================================================================
    /** Rebuilds the box and the list of files behind its IDs from the presets folder. */
    void updatePresetsList();

    /** Adds or removes the trailing "*" of the preset name and shows the name, shortened to the box. */
    void updatePresetName (bool addMark, bool removeMark);

    /** Re-derives the selection and the basis of the modified mark from the processor's preset fields,
        as the host's state left them. Changes no parameter. The mark is compared only once this has run
        (or a preset was loaded or saved), and again only after it has run for each state set later. */
    void restoreSelectedPreset();

    /** Sets every saved parameter from a preset element (converted to the current format first); a
        parameter the element lacks, or holds no finite number for, takes its default. */
    void loadParamsFromXML (const juce::XmlElement& preset);

    //==============================================================================
    /** What choosing an item does: 1 resets to "-init-", 2 and up load that listed file, 0 does nothing. */
    void loadPreset (int itemId);

    /** The arrows: select the next or previous listed preset, wrapping round; load it a message later.
        With no preset file listed they do nothing. */
    void selectNextPreset();
    void selectPreviousPreset();

    /** Opens the save dialog (asynchronous); its result goes to saveToChosenFile. */
    void showSaveDialog();

    /** Saves the current values to the file a save dialog returned. The extension is appended when the
        name lacks it; if the file so named exists and the dialog has not asked about that very file,
        confirmOverwrite asks before it is replaced. */
    void saveToChosenFile (const juce::File& chosen, bool dialogConfirmedOverwrite);

    /** Writes the current values to target (replacing it) and, when the file is listed, selects it.
        A failed write is reported and leaves any old file as it was. Returns whether it was written. */
    bool savePreset (const juce::File& target);

    /** The preset element of the current values, named name. */
    juce::XmlElement createPresetElement (const juce::String& name) const;

    /** One tick of the modified mark. */
    void checkModifiedMark();

    /** True while a saved parameter differs from the preset last loaded or saved by more than 0.001. */
    bool differsFromLoadedPreset() const;

    //==============================================================================
    const juce::File& getPresetsFolder() const noexcept { return presetsFolder; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }

    /** The files behind item IDs 2, 3, ... in this order, as the box was last built. */
    const std::vector<PresetFiles::Entry>& getListedPresets() const noexcept { return listedPresets; }

    /** Tells the user about a preset that could not be read or saved. Shows an alert window unless the
        owner (or a test) replaces it; the last message is also kept in lastProblem. */
    std::function<void (const juce::String& message)> reportProblem;
    juce::String lastProblem;

    /** Asks whether an existing file may be replaced and calls back with the answer (asynchronously in
        the default, a dialog). */
    std::function<void (const juce::File& file, std::function<void (bool replace)> answer)> confirmOverwrite;

    /** The number of states the host has set so far (the owner's count, read on the message thread). A
        state set after the basis of the mark was taken holds other values and other preset fields, so
        the mark waits until restoreSelectedPreset has run for it. Unset: no state is ever set. */
    std::function<juce::uint32()> stateGeneration;

    /** The message or question window this selector has open, or nullptr. It is owned here and closes
        when the selector goes; an answer that arrives after that is ignored. */
    juce::AlertWindow* getMessageWindow() const noexcept { return messageWindow.get(); }

    //==============================================================================
    void resized() override;
    void paint (juce::Graphics&) override {}

    juce::Colour textColour { 0xff0d0c0d };        // arrows, normal and hover
    juce::Colour backgroundColour { 0xfff1f1f1 };  // kept by the owner; not read here
    juce::Colour accentColour { 0xffbd3b3b };      // arrows, pressed

    float boxInsetDivisor = 23.0f;        // box margin at each side = width left of the save button / it
    float saveButtonWidthDivisor = 6.0f;  // save button width = selector width / it
    float arrowsWidthDivisor = 5.5f;      // width of the arrow pair = box width / it
    float arrowsInsetDivisor = 4.0f;      // arrow margin at top and bottom = box height / it
    float arrowsOffsetX = 0.0f;           // horizontal shift of the arrow pair in pixels

    SimpleDropdownLook dropdownLook { SimpleDropdownLook::outlined, juce::Justification::left, false };
    juce::ComboBox presetBox;
    SimpleButtonLook saveButtonLook;
    juce::TextButton saveButton;
    juce::ShapeButton prevPresetButton { "prevPresetButton", textColour, textColour, accentColour };
    juce::ShapeButton nextPresetButton { "nextPresetButton", textColour, textColour, accentColour };

protected:
    /** The element in the current format: a subclass converts presets of older versions here. The base
        returns a copy. */
    virtual juce::XmlElement toCurrentFormat (const juce::XmlElement& preset) const;

    juce::AudioProcessorValueTreeState& apvts;
    const std::vector<juce::String>& paramIds;
    std::vector<juce::String> excludedParamIds;   // skipped by the reader; empty here

private:
    void timerCallback() override;

    /** Parameter pointers and values for paramIds, looked up once at construction. */
    void resolveParameters();

    /** The plain value each saved parameter takes from a current-format element, as the parameter will
        hold it (clamped and snapped); defaults for missing or non-finite values. */
    std::vector<float> valuesFrom (const juce::XmlElement& preset);

    /** Makes element the preset the mark compares with (an element without attributes: the defaults). */
    void setLastLoadedPreset (const juce::XmlElement& element);
    void clearLastLoadedPreset();

    void report (const juce::String& message);

    /** Opens an owned alert window (replacing one still open) and hands its result to onResult once it
        is answered, while this selector still exists. */
    void showMessageWindow (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                            const juce::StringArray& buttons, std::function<void (int result)> onResult);

    juce::uint32 currentStateGeneration() const;

    /** Where the file with this full path stands in the listing (0 for the first listed preset, ID 2), or
        -1 when it is not listed. A path from a host's state may be anything, so it is compared as text. */
    int listedIndexOf (const juce::String& fullPath) const;

    LockedValue<juce::String>& presetName;
    LockedValue<juce::String>& presetPath;
    LockedValue<int>& presetId;
    const juce::String version;
    const juce::String paramPrefix;
    std::function<void()> onPresetChanged;

    juce::Rectangle<int> localArea, boxArea, saveArea;

    const juce::File presetsFolder;
    const juce::File userFolder;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> messageWindow;

    std::vector<PresetFiles::Entry> listedPresets;

    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<std::atomic<float>*> currentValues;
    std::vector<float> loadedValues;   // the basis of the mark: plain values of the preset last loaded or saved
    std::optional<juce::uint32> basisGeneration;   // the state the basis belongs to; none until a restore, load or save

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};

} // namespace QV
