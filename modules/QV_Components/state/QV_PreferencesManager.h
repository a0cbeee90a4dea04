#pragma once

namespace QV
{

/** The user's interface preferences (window width, theme, refresh rate, curve animation, custom theme
    colours), kept in one XML properties file per user (JUCE's PropertiesFile XML form) and read by every
    editor that opens.

    The user file is "<display name>.preferences" in the maker's folder of the user's settings folder
    (UserFolders::configHome); a file of the same name in the machine-wide settings folder
    (UserFolders::systemConfigFolder) is read as the fallback for keys the user file lacks and is never
    written. Keys are compared without regard to case; every change is written at once.

    Several instances share the user file, in one process or several (some hosts run each plug-in in a
    process of its own), each through a store of its own. A store reads the file once, when it opens,
    and from then on reads what it read plus its own changes: another instance's later change is seen
    by the next editor that opens, never under the user's hands in a running one. Each save writes only
    what this store changed: under a lock shared by all processes of the user it reads the file again,
    sets the keys whose values this store changed since it last read or wrote them (and removes the ones
    it removed), and replaces the file in one step, so what other instances stored meanwhile stays.

    Files come from outside: a user may edit them by hand. They are read through the screened XML parse
    (QV::parsePlainXml), because JUCE's XML parser trusts its input. A user file that fails it reads as
    defaults; it is renamed to "<name>.unreadable" so that the next save replaces it without losing what
    it held. A machine-wide file that fails is ignored.

    Message thread only.
*/
class PreferencesManager
{
public:
    PreferencesManager();
    ~PreferencesManager();

    /** The user settings, opening (and screening) both files on the first call. Never null. Every
        change made through it is merged into the user file at once. */
    juce::PropertySet* getUserSettings();

    /** Writes anything still unsaved (a change whose save failed); false when the file could not be
        written. */
    bool saveIfNeeded();

    /** True while a change could not be written to the user file (a full disk, a read-only folder). The
        values stay in memory for this editor; the settings panel tells the user. */
    bool saveFailed() const;

    /** Where the files are, whether or not they exist. */
    static juce::File getUserFile();
    static juce::File getMachineFile();

private:
    class UserSettings;

    void openFiles();

    // Where this store saves; none when the file could neither be read safely nor moved aside.
    juce::File userFile;

    // What the user file held as far as this store knows: as read when it opened, then as last written.
    // The keys whose values differ from it in the user settings are this store's unsaved changes.
    juce::StringPairArray known { true };

    std::unique_ptr<juce::PropertySet> machineSettings;
    std::unique_ptr<UserSettings> userSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesManager)
};

} // namespace QV
