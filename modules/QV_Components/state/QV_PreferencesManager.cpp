#ifndef JucePlugin_Name
 #error "QV_Components needs the plug-in's name (PRODUCT_NAME in CMake) for its preferences file"
#endif

namespace QV
{
namespace
{
    // A preferences file holds a root and its values; anything deeper is not one of ours.
    constexpr int maxPreferencesNesting = 8;

    // Far beyond any real preferences file; a bigger one is not read into memory.
    constexpr juce::int64 maxPreferencesBytes = 1 << 20;

    enum class Screen { absent, readable, unreadable };

    /** Whether JUCE's PropertiesFile may load this file: its own binary form, or plain XML in valid UTF-8. */
    Screen screenFile (const juce::File& file)
    {
        if (! file.existsAsFile())
            return file.exists() ? Screen::unreadable : Screen::absent;

        if (file.getSize() > maxPreferencesBytes)
            return Screen::unreadable;

        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
            return Screen::unreadable;

        // JUCE's binary properties format starts with one of two magic numbers; its reader only reads
        // counted strings, which is safe on any bytes.
        if (bytes.getSize() >= 4)
        {
            const auto magic = (juce::uint32) juce::ByteOrder::littleEndianInt (bytes.getData());

            if (magic == (juce::uint32) juce::ByteOrder::littleEndianInt ("PROP")
                || magic == (juce::uint32) juce::ByteOrder::littleEndianInt ("CPRP"))
                return Screen::readable;
        }

        const auto* data = static_cast<const char*> (bytes.getData());
        const auto text = decodeUtf8Leniently (data, bytes.getSize());

        // JUCE reads the file's bytes as UTF-8 without checking them: only text that decodes cleanly
        // (the same bytes back, no null inside) is handed to it.
        const auto clean = text.getNumBytesAsUTF8() == bytes.getSize()
                        && std::memcmp (text.toRawUTF8(), data, bytes.getSize()) == 0;

        return clean && isPlainXml (text, maxPreferencesNesting) ? Screen::readable : Screen::unreadable;
    }
}

PreferencesManager::PreferencesManager() = default;
PreferencesManager::~PreferencesManager() = default;

juce::PropertiesFile::Options PreferencesManager::makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".preferences";
    options.folderName = JucePlugin_Manufacturer;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = true;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 0;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File PreferencesManager::getUserFile()
{
    const auto options = makeOptions();
    return UserFolders::configHome().getChildFile (options.folderName)
                                    .getChildFile (options.applicationName + options.filenameSuffix);
}

juce::File PreferencesManager::getMachineFile()
{
    const auto options = makeOptions();
    return UserFolders::systemConfigFolder().getChildFile (options.folderName)
                                            .getChildFile (options.applicationName + options.filenameSuffix);
}

juce::PropertiesFile* PreferencesManager::getUserSettings()
{
    if (userSettings == nullptr)
        openFiles();

    return userSettings.get();
}

void PreferencesManager::openFiles()
{
    auto options = makeOptions();

    const auto machineFile = getMachineFile();

    if (screenFile (machineFile) == Screen::readable)
    {
        auto readOnly = options;
        readOnly.doNotSave = true;
        machineSettings = std::make_unique<juce::PropertiesFile> (machineFile, readOnly);
    }
    else
    {
        machineSettings = std::make_unique<juce::PropertySet> (options.ignoreCaseOfKeyNames);
    }

    auto userFile = getUserFile();

    if (screenFile (userFile) == Screen::unreadable)
    {
        const auto keep = userFile.getSiblingFile (userFile.getFileName() + ".unreadable");

        if (! userFile.moveFileTo (keep))   // replaces an older one
        {
            // The file can be neither read safely nor moved aside: keep the values in memory only, and
            // let every save report its failure.
            options.doNotSave = true;
            userFile = juce::File();
        }
    }

    userSettings = std::make_unique<juce::PropertiesFile> (userFile, options);
    userSettings->setFallbackPropertySet (machineSettings.get());
}

bool PreferencesManager::saveIfNeeded()
{
    return userSettings == nullptr || userSettings->saveIfNeeded();
}

bool PreferencesManager::saveFailed() const
{
    return userSettings != nullptr && userSettings->needsToBeSaved();
}

} // namespace QV
