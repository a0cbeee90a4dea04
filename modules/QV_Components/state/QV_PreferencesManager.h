#pragma once

namespace QV
{

/** The user's interface preferences (window width, theme, refresh rate, curve animation, custom theme
    colours), kept in one XML properties file per user and read by every editor that opens.

    The user file is "<display name>.preferences" in the maker's folder of the user's settings folder
    (UserFolders::configHome); a file of the same name in the machine-wide settings folder
    (UserFolders::systemConfigFolder) is read as the fallback for keys the user file lacks and is never
    written. Keys are compared without regard to case; every change is written at once.

    Files come from outside: a user may edit them by hand. Before JUCE parses one it is screened like a
    host state (plain XML only), because JUCE's XML parser trusts its input. A user file that fails the
    screen reads as defaults; it is renamed to "<name>.unreadable" so that the next save replaces it
    without losing what it held. A machine-wide file that fails is ignored.

    Message thread only.
*/
class PreferencesManager
{
public:
    PreferencesManager();
    ~PreferencesManager();

    /** The user settings, opening (and screening) both files on the first call. Never null. */
    juce::PropertiesFile* getUserSettings();

    /** Writes anything unsaved; false when the file could not be written. */
    bool saveIfNeeded();

    /** True while a change could not be written to the user file (a full disk, a read-only folder). The
        values stay in memory for this editor; the settings panel tells the user. */
    bool saveFailed() const;

    /** Where the files are, whether or not they exist. */
    static juce::File getUserFile();
    static juce::File getMachineFile();

    /** The fixed storage options: display name, suffix, maker's folder, XML, keys without case,
        saved at once. */
    static juce::PropertiesFile::Options makeOptions();

private:
    void openFiles();

    std::unique_ptr<juce::PropertySet> machineSettings;
    std::unique_ptr<juce::PropertiesFile> userSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesManager)
};

} // namespace QV
