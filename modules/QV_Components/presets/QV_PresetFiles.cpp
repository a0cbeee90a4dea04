#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <climits>
 #include <cstdlib>
#endif

#include <algorithm>
#include <set>

namespace QV::PresetFiles
{
namespace
{
    // A preset is a few kilobytes and one level deep; anything far larger or deeper is not one of ours.
    constexpr juce::int64 maxFileSize = 1024 * 1024;
    constexpr int maxNesting = 8;

    // Deeper than any sensible category tree, and a bound should the cycle check ever be fooled.
    constexpr int maxFolderDepth = 16;

    /** A folder's path with every symbolic link resolved, so two ways to one folder compare equal. */
    juce::String realPathOf (const juce::File& folder)
    {
       #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        if (char* resolved = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
        {
            const auto path = juce::String::fromUTF8 (resolved);
            std::free (resolved);
            return path;
        }
       #endif

        return folder.getLinkedTarget().getFullPathName();
    }

    struct FoundFile
    {
        Entry entry;
        juce::String path;   // ties between equal names go by path: the same prefix within a category
    };

    bool isPresetFile (const juce::DirectoryEntry& item)
    {
        return item.getFile().getFileName().contains (extension()) && SafeFiles::isRegularFile (item.getFile());
    }

    /** Walks a folder for preset files. ancestors holds the real paths of the folders being walked, so
        a link back to one of them (a cycle) is not followed again; a link elsewhere is. */
    void collectPresets (const juce::File& folder, int depth,
                         std::set<juce::String>& ancestors, std::vector<FoundFile>& found)
    {
        if (depth > maxFolderDepth)
            return;

        const auto realPath = realPathOf (folder);

        if (! ancestors.insert (realPath).second)
            return;

        for (const auto& item : juce::RangedDirectoryIterator (folder, false, "*",
                                                               juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        {
            const auto file = item.getFile();

            if (item.isDirectory())
                collectPresets (file, depth + 1, ancestors, found);
            else if (isPresetFile (item))
                found.push_back ({ { file, displayName (file.getFileName()) }, file.getFullPathName() });
        }

        ancestors.erase (realPath);
    }

    bool namesInOrder (const juce::String& a, const juce::String& b)
    {
        if (const auto c = a.compareIgnoreCase (b); c != 0)
            return c < 0;

        return a.compare (b) < 0;
    }
}

const juce::String& extension()
{
    static const juce::String text (".qvpreset");
    return text;
}

const juce::String& rootTag()
{
    static const juce::String text ("xmlToSave");
    return text;
}

juce::File defaultFolder (const juce::String& maker, const juce::String& product)
{
    return UserFolders::dataHome().getChildFile (maker).getChildFile (product).getChildFile ("Presets");
}

juce::String displayName (const juce::String& fileName)
{
    auto name = fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;

    if (name.endsWith (extension()))
        name = name.dropLastCharacters (extension().length());

    return name;
}

std::vector<Category> listCategories (const juce::File& presetsFolder)
{
    std::vector<Category> categories;
    std::set<juce::String> ancestors { realPathOf (presetsFolder) };

    std::vector<juce::File> folders;

    for (const auto& item : juce::RangedDirectoryIterator (presetsFolder, false, "*",
                                                           juce::File::findDirectories | juce::File::ignoreHiddenFiles))
        folders.push_back (item.getFile());

    std::sort (folders.begin(), folders.end(),
               [] (const juce::File& a, const juce::File& b) { return namesInOrder (a.getFileName(), b.getFileName()); });

    for (const auto& folder : folders)
    {
        std::vector<FoundFile> found;
        collectPresets (folder, 1, ancestors, found);

        std::sort (found.begin(), found.end(), [] (const FoundFile& a, const FoundFile& b)
        {
            if (a.entry.name != b.entry.name)
                return namesInOrder (a.entry.name, b.entry.name);

            return namesInOrder (a.path, b.path);
        });

        Category category { displayName (folder.getFileName()), {} };
        category.presets.reserve (found.size());

        for (auto& f : found)
            category.presets.push_back (std::move (f.entry));

        categories.push_back (std::move (category));
    }

    return categories;
}

std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) maxFileSize)
        return {};

    // Presets written by version 1 or by hand may carry another root: only the attributes count.
    return parsePlainXml (static_cast<const char*> (data), numBytes, maxNesting);
}

std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String& problem)
{
    const auto quoted = "\"" + file.getFileName() + "\"";

    if (! file.existsAsFile())
    {
        problem = "The preset file " + quoted + " is no longer there.";
        return {};
    }

    // Never more than a preset can be, even if the file grows while it is read.
    juce::MemoryBlock data;
    juce::String openError;

    switch (SafeFiles::readWhole (file, maxFileSize, data, &openError))
    {
        case SafeFiles::ReadFailure::notRegularFile:
            problem = quoted + " is not a file that can be read as a preset.";
            return {};

        case SafeFiles::ReadFailure::cannotOpen:
            problem = quoted + " could not be read (" + openError + ").";
            return {};

        case SafeFiles::ReadFailure::tooLarge:
            problem = quoted + " is too large to be a preset.";
            return {};

        case SafeFiles::ReadFailure::none:
            break;
    }

    auto element = parse (data.getData(), data.getSize());

    if (element == nullptr)
        problem = quoted + " is not a preset that can be read (damaged, or some other kind of file); nothing was changed.";

    return element;
}

juce::MemoryBlock toFileData (const juce::XmlElement& preset)
{
    juce::MemoryOutputStream out;
    preset.writeTo (out);
    return out.getMemoryBlock();
}

juce::Result write (const juce::XmlElement& preset, const juce::File& target)
{
    if (target == juce::File())
        return juce::Result::fail ("no file was chosen");

    if (target.isDirectory())
        return juce::Result::fail ("a folder of that name is in the way");

    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        return juce::Result::fail ("the folder " + folder.getFullPathName() + " does not exist");

    // A preset is the user's work: on the disk before it replaces the old file.
    return SafeFiles::replaceContent (target, toFileData (preset), true);
}

} // namespace QV::PresetFiles
