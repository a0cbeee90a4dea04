// The preferences file shared by several instances: each store writes only what it changed, merged into
// what the file holds when it saves.

#include "PluginEditor.h"
#include "SettingsTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Values = std::vector<std::pair<juce::String, juce::String>>;

struct PreferencesFixture : ::testing::Test
{
    editortest::TempHome home;

    juce::File userFile() const { return settingstest::userPreferencesFile (home); }
    juce::StringPairArray stored() const { return settingstest::storedPreferences (userFile()); }

    /** Writes the file directly, as a hand edit or another program would, behind every store's back. */
    void writeDirectly (const juce::String& text) const
    {
        ASSERT_TRUE (userFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (userFile().replaceWithText (text));
    }

    static juce::String fileText (const Values& values)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");

        for (const auto& [key, value] : values)
            text << "  <VALUE name=\"" << key << "\" val=\"" << value << "\"/>\n";

        return text + "</PROPERTIES>\n";
    }

    void expectStored (const Values& expected) const
    {
        const auto values = stored();
        EXPECT_EQ (values.size(), (int) expected.size()) << values.getDescription();

        for (const auto& [key, value] : expected)
        {
            EXPECT_TRUE (values.containsKey (key)) << key;
            EXPECT_EQ (values[key], value) << key;
        }
    }
};

/** One store's change: which store, the key and the value. */
struct Change
{
    int store;
    const char* key;
    juce::String value;
};
} // namespace

//==============================================================================
TEST_F (PreferencesFixture, TwoStoresOnOneFileKeepEachOthersChanges)
{
    struct Case
    {
        const char* name;
        std::vector<Change> changes;
        Values expected;
    };

    const std::vector<Case> cases {
        { "theme, then the other's width", { { 0, "theme", "5" }, { 1, "width", "1000" } },
          { { "theme", "5" }, { "width", "1000" } } },
        { "width, then the other's theme", { { 0, "width", "1000" }, { 1, "theme", "5" } },
          { { "theme", "5" }, { "width", "1000" } } },
        { "every key of one, then a resize of the other",
          { { 0, "theme", "11" }, { 0, "fps", "3" }, { 0, "animDistFuncs", "0" },
            { 0, "custom_theme_background", "ff102030" }, { 0, "custom_theme_text", "ffa0b0c0" },
            { 0, "custom_theme_dimmed", "ff405060" }, { 0, "custom_theme_accent", "ff708090" },
            { 1, "width", "600" }, { 1, "width", "700" } },
          { { "theme", "11" }, { "fps", "3" }, { "animDistFuncs", "0" }, { "custom_theme_background", "ff102030" },
            { "custom_theme_text", "ffa0b0c0" }, { "custom_theme_dimmed", "ff405060" },
            { "custom_theme_accent", "ff708090" }, { "width", "700" } } },
        // The same key from both: the later change wins, whichever store it came from.
        { "one key from both", { { 0, "theme", "3" }, { 1, "theme", "4" }, { 0, "width", "900" }, { 0, "theme", "6" } },
          { { "theme", "6" }, { "width", "900" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        userFile().deleteFile();

        // Both open before either writes, as two editors of two instances.
        std::array<QV::PreferencesManager, 2> stores;

        for (auto& s : stores)
            s.getUserSettings();

        for (const auto& change : c.changes)
        {
            auto& s = stores[(size_t) change.store];
            s.getUserSettings()->setValue (change.key, change.value);
            EXPECT_TRUE (s.saveIfNeeded());
            EXPECT_FALSE (s.saveFailed());
        }

        expectStored (c.expected);

        // A store opened now reads every change.
        QV::PreferencesManager next;

        for (const auto& [key, value] : c.expected)
            EXPECT_EQ (next.getUserSettings()->getValue (key), value) << key;
    }
}

TEST_F (PreferencesFixture, ARunningStoreKeepsWhatItReadUntilTheNextOneOpens)
{
    writeDirectly (fileText ({ { "theme", "2" } }));
    QV::PreferencesManager first, second;
    first.getUserSettings();
    second.getUserSettings()->setValue ("theme", "7");

    // Nothing changes under a running editor: its theme box and colours stay as they were built.
    EXPECT_EQ (first.getUserSettings()->getIntValue ("theme", 1), 2);

    // Its own later change of another key does not take the other's theme back.
    first.getUserSettings()->setValue ("fps", "1");
    expectStored ({ { "theme", "7" }, { "fps", "1" } });

    // Choosing its old value again is a change, and stored.
    first.getUserSettings()->setValue ("theme", "3");
    first.getUserSettings()->setValue ("theme", "2");
    expectStored ({ { "theme", "2" }, { "fps", "1" } });
}

TEST_F (PreferencesFixture, AFileChangedBehindAnOpenStoresBackKeepsItsKeys)
{
    struct Case
    {
        const char* name;
        juce::String written;   // directly into the file after the store opened; empty: the file is deleted
        Values expected;        // after the store stored width 900
        bool setAside;          // the written file was kept as ".unreadable"
    };

    const std::vector<Case> cases {
        { "other keys changed", fileText ({ { "theme", "7" }, { "fps", "3" }, { "custom_theme_accent", "ff123456" } }),
          { { "theme", "7" }, { "fps", "3" }, { "custom_theme_accent", "ff123456" }, { "width", "900" } }, false },
        // The store never changed the theme, so the file's removal of it stands.
        { "a key removed", fileText ({ { "fps", "3" } }), { { "fps", "3" }, { "width", "900" } }, false },
        { "the same key in capitals", fileText ({ { "WIDTH", "1200" }, { "theme", "4" } }),
          { { "WIDTH", "900" }, { "theme", "4" } }, false },
        { "a value written by JUCE as XML", "<PROPERTIES><VALUE name=\"theme\" val=\"9\"/><VALUE name=\"layout\"><a b=\"1\"/></VALUE></PROPERTIES>",
          { { "theme", "9" }, { "layout", "<a b=\"1\"/>" }, { "width", "900" } }, false },
        { "a byte-order mark", juce::String::fromUTF8 ("\xef\xbb\xbf") + fileText ({ { "theme", "8" } }), { { "theme", "8" }, { "width", "900" } }, false },
        { "deleted", {}, { { "width", "900" } }, false },
        { "damaged", "<PROPERTIES><VALUE name=\"theme\" val=\"7\"/>", { { "width", "900" } }, true },
        { "hostile", "<!DOCTYPE p [<!ENTITY e \"<a>\">]><PROPERTIES><VALUE name=\"x\" val=\"&e;\"/></PROPERTIES>",
          { { "width", "900" } }, true },
        { "another root", "<OTHER><VALUE name=\"theme\" val=\"7\"/></OTHER>", { { "width", "900" } }, true },
    };

    const auto setAsideFile = userFile().getSiblingFile ("Zontrel.preferences.unreadable");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeDirectly (fileText ({ { "theme", "2" }, { "width", "800" } }));
        setAsideFile.deleteFile();

        QV::PreferencesManager store;
        store.getUserSettings();

        if (c.written.isEmpty())
            ASSERT_TRUE (userFile().deleteFile());
        else
            writeDirectly (c.written);

        store.getUserSettings()->setValue ("width", 900);
        EXPECT_FALSE (store.saveFailed());

        expectStored (c.expected);
        EXPECT_EQ (setAsideFile.exists(), c.setAside);

        if (c.setAside)
        {
            EXPECT_EQ (setAsideFile.loadFileAsString(), c.written);
        }
    }
}

TEST_F (PreferencesFixture, AFailedSaveIsReportedAndItsChangesMergedLater)
{
    // The maker's folder is a file: nothing can be written below it (not even by root).
    const auto makersFolder = userFile().getParentDirectory();
    makersFolder.getParentDirectory().createDirectory();
    ASSERT_TRUE (makersFolder.replaceWithText ("not a folder"));

    QV::PreferencesManager store;
    store.getUserSettings()->setValue ("theme", 4);
    EXPECT_FALSE (store.saveIfNeeded());
    EXPECT_TRUE (store.saveFailed());
    EXPECT_EQ (store.getUserSettings()->getIntValue ("theme", 1), 4);   // kept in memory for this editor

    // Once the folder can be written, another instance stores its width first; the failed change is
    // merged into that file by the next save, which keeps the width.
    ASSERT_TRUE (makersFolder.deleteFile());
    {
        QV::PreferencesManager other;
        other.getUserSettings()->setValue ("width", 1100);
        ASSERT_FALSE (other.saveFailed());
    }

    EXPECT_TRUE (store.saveIfNeeded());
    EXPECT_FALSE (store.saveFailed());
    expectStored ({ { "width", "1100" }, { "theme", "4" } });
}

TEST_F (PreferencesFixture, StoresInSeveralProcessesLoseNoChange)
{
    // Each process stores keys of its own, all at once; without the lock between processes, a save that
    // read the file before another's rename would put back the older file and lose that process's keys.
    constexpr int numChildren = 3, numKeys = 20;
    userFile().getParentDirectory().createDirectory();

    const auto storeKeys = [] (int process)
    {
        QV::PreferencesManager store;

        for (int i = 0; i < numKeys; ++i)
        {
            store.getUserSettings()->setValue ("key_" + juce::String (process) + "_" + juce::String (i), i);

            if (store.saveFailed())
                return false;

            // No user changes a preference back to back; the lock need not be fair to a process that does.
            juce::Thread::sleep (2);
        }

        return true;
    };

    std::vector<pid_t> children;

    for (int p = 1; p <= numChildren; ++p)
    {
        const auto pid = ::fork();
        ASSERT_GE (pid, 0);

        if (pid == 0)
            ::_exit (storeKeys (p) ? 0 : 1);   // the child runs nothing of the test framework

        children.push_back (pid);
    }

    EXPECT_TRUE (storeKeys (0));

    for (const auto pid : children)
    {
        int status = 0;
        ASSERT_EQ (::waitpid (pid, &status, 0), pid);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "a child's save failed";
    }

    const auto values = stored();
    EXPECT_EQ (values.size(), (numChildren + 1) * numKeys);

    for (int p = 0; p <= numChildren; ++p)
        for (int i = 0; i < numKeys; ++i)
            EXPECT_EQ (values["key_" + juce::String (p) + "_" + juce::String (i)], juce::String (i)) << p << " " << i;
}

//==============================================================================
TEST_F (PreferencesFixture, TwoEditorsKeepTheThemeOfOneAndTheWidthOfTheOther)
{
    for (const bool themeFirst : { true, false })
    {
        SCOPED_TRACE (themeFirst ? "theme first" : "width first");
        userFile().deleteFile();

        ZontrelAudioProcessor firstProcessor, secondProcessor;
        auto first = std::make_unique<ZontrelAudioProcessorEditor> (firstProcessor);
        auto second = std::make_unique<ZontrelAudioProcessorEditor> (secondProcessor);
        editortest::pumpMessages (30);

        const auto chooseTheme = [&] { first->settingsPanel.themeBox.setSelectedId (6); editortest::pumpMessages (20); };
        const auto resize = [&] { second->setSize (1100, 550); };

        if (themeFirst) { chooseTheme(); resize(); }
        else            { resize(); chooseTheme(); }

        first.reset();
        second.reset();

        // The next editor opens at the second one's width, in the first one's theme.
        ZontrelAudioProcessor thirdProcessor;
        ZontrelAudioProcessorEditor third (thirdProcessor);
        editortest::pumpMessages (30);

        EXPECT_EQ (third.getWidth(), 1100);
        EXPECT_EQ (third.settingsPanel.themeBox.getSelectedId(), 6);
        EXPECT_EQ (third.settingsPanel.themeBox.getText(), thirdProcessor.themes[5].name);
        EXPECT_EQ ((int) thirdProcessor.themeIndex, 5);
    }
}
