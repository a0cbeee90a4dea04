#ifndef JucePlugin_Name
 #error "QV_Components needs the plug-in's name (PRODUCT_NAME in CMake) for its preferences file"
#endif

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <unistd.h>
#endif

namespace QV
{
namespace
{
    // A preferences file holds a root and its values; anything deeper is not one of ours.
    constexpr int maxPreferencesNesting = 8;

    // Far beyond any real preferences file; a bigger one is not read into memory.
    constexpr juce::int64 maxPreferencesBytes = 1 << 20;

    // A save holds the lock for one small read and write, but JUCE's lock polls, so a waiter may miss
    // several turns while other instances save. A holder stuck far longer (a hung network drive) makes
    // this save fail, shown to the user, rather than freeze the editor.
    constexpr int lockTimeoutMs = 2000;

    // JUCE's PropertiesFile XML form, which older versions of the plug-in wrote through JUCE itself.
    const char* const propertiesTag = "PROPERTIES";
    const char* const valueTag = "VALUE";
    const char* const nameAttribute = "name";
    const char* const valueAttribute = "val";

    juce::String preferencesFileName() { return juce::String (JucePlugin_Name) + ".preferences"; }

    enum class Read { absent, readable, unreadable };

    struct FileContent
    {
        Read result = Read::absent;
        juce::StringPairArray values { true };
    };

    /** What a preferences file holds, read through the screened XML parse. */
    FileContent readPreferences (const juce::File& file)
    {
        if (! file.exists())
            return {};

        // Also a folder, a pipe or a device in its place: opening a pipe would wait for a writer forever.
        juce::MemoryBlock bytes;

        if (SafeFiles::readWhole (file, maxPreferencesBytes, bytes) != SafeFiles::ReadFailure::none)
            return { Read::unreadable, {} };

        const auto xml = parsePlainXml (static_cast<const char*> (bytes.getData()), bytes.getSize(), maxPreferencesNesting);

        if (xml == nullptr || ! xml->hasTagName (propertiesTag))
            return { Read::unreadable, {} };

        FileContent content { Read::readable, {} };

        for (auto* e : xml->getChildWithTagNameIterator (valueTag))
        {
            const auto name = e->getStringAttribute (nameAttribute);

            // JUCE writes a value that is itself XML as a child element.
            if (name.isNotEmpty())
                content.values.set (name, e->getFirstChildElement() != nullptr
                                              ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                              : e->getStringAttribute (valueAttribute));
        }

        return content;
    }

    /** The file's text: every value as an attribute, which JUCE's PropertiesFile reads back as well. */
    juce::MemoryBlock toFileData (const juce::StringPairArray& values)
    {
        juce::XmlElement root (propertiesTag);

        for (int i = 0; i < values.size(); ++i)
        {
            auto* e = root.createNewChildElement (valueTag);
            e->setAttribute (nameAttribute, values.getAllKeys()[i]);
            e->setAttribute (valueAttribute, values.getAllValues()[i]);
        }

        juce::MemoryOutputStream out;
        root.writeTo (out);
        return out.getMemoryBlock();
    }

    /** Keeps an unreadable file beside the user file, replacing an older copy; false when it cannot be
        moved. */
    bool setAside (const juce::File& file)
    {
        return file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable"));
    }

    /** Held while a store reads and replaces the user file, so that no other store of this user (in this
        process or another) changes it in between. JUCE's lock is a record lock on a file in /var/tmp:
        named after the user, so that another user's lock never stands in the way; and since record locks
        do not exclude each other within one process, a process-wide lock comes first. */
    class FileLock
    {
    public:
        FileLock()
            : inProcess (processLock()),
              acrossProcesses (lockName())
        {
            locked = acrossProcesses.enter (lockTimeoutMs);
        }

        ~FileLock()
        {
            if (locked)
                acrossProcesses.exit();
        }

        bool isLocked() const noexcept { return locked; }

    private:
        static juce::CriticalSection& processLock()
        {
            static juce::CriticalSection lock;
            return lock;
        }

        static juce::String lockName()
        {
            juce::String name (juce::String (JucePlugin_Manufacturer) + "." + JucePlugin_Name + ".preferences");
           #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
            name << "." << (int) ::getuid();
           #endif
            return name;
        }

        const juce::ScopedLock inProcess;
        juce::InterProcessLock acrossProcesses;
        bool locked = false;

        JUCE_DECLARE_NON_COPYABLE (FileLock)
    };
}

/** The user settings in memory: every change is handed to the store at once, to be merged into the file. */
class PreferencesManager::UserSettings : public juce::PropertySet
{
public:
    explicit UserSettings (PreferencesManager& owner) : juce::PropertySet (true), manager (owner) {}

private:
    void propertyChanged() override { manager.saveIfNeeded(); }

    PreferencesManager& manager;
};

PreferencesManager::PreferencesManager() = default;

PreferencesManager::~PreferencesManager()
{
    saveIfNeeded();
}

juce::File PreferencesManager::getUserFile()
{
    return UserFolders::configHome().getChildFile (JucePlugin_Manufacturer).getChildFile (preferencesFileName());
}

juce::File PreferencesManager::getMachineFile()
{
    return UserFolders::systemConfigFolder().getChildFile (JucePlugin_Manufacturer).getChildFile (preferencesFileName());
}

juce::PropertySet* PreferencesManager::getUserSettings()
{
    if (userSettings == nullptr)
        openFiles();

    return userSettings.get();
}

void PreferencesManager::openFiles()
{
    machineSettings = std::make_unique<juce::PropertySet> (true);

    if (const auto machine = readPreferences (getMachineFile()); machine.result == Read::readable)
        machineSettings->getAllProperties() = machine.values;

    userFile = getUserFile();
    auto user = [this]
    {
        // Locked, so that setting an unreadable file aside never moves away a good one that another
        // store wrote after this read.
        const FileLock lock;
        auto content = readPreferences (userFile);

        // A file that can be neither read safely nor moved aside: the values stay in memory only, and
        // every save reports its failure.
        if (content.result == Read::unreadable && ! (lock.isLocked() && setAside (userFile)))
            userFile = juce::File();

        return content;
    }();

    known = user.values;
    userSettings = std::make_unique<UserSettings> (*this);
    userSettings->getAllProperties() = user.values;
    userSettings->setFallbackPropertySet (machineSettings.get());
}

bool PreferencesManager::saveFailed() const
{
    return userSettings != nullptr && userSettings->getAllProperties() != known;
}

bool PreferencesManager::saveIfNeeded()
{
    // Every change is written at once: only one whose write failed is left to write.
    if (! saveFailed())
        return true;

    if (userFile == juce::File())
        return false;

    const FileLock lock;

    if (! lock.isLocked())
        return false;

    // What the file holds now, with what other instances stored since this store last read or wrote it.
    auto onDisk = readPreferences (userFile);

    if (onDisk.result == Read::unreadable && ! setAside (userFile))
        return false;

    const auto& current = userSettings->getAllProperties();
    auto merged = onDisk.values;

    for (const auto& key : known.getAllKeys())
        if (! current.containsKey (key))
            merged.remove (juce::StringRef (key));

    for (int i = 0; i < current.size(); ++i)
    {
        const auto& key = current.getAllKeys()[i];
        const auto& value = current.getAllValues()[i];

        if (! known.containsKey (key) || known[key] != value)
            merged.set (key, value);
    }

    // Replaced in one step, but not forced to the disk: the width is stored at every step of a window
    // drag, and a preference is not worth a wait on the disk at each.
    if (! userFile.getParentDirectory().createDirectory()
        || SafeFiles::replaceContent (userFile, toFileData (merged), false).failed())
        return false;

    known = current;
    return true;
}

} // namespace QV
