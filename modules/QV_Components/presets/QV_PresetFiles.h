#pragma once

namespace QV::PresetFiles
{

/** The extension that marks a preset file; a file whose name contains it anywhere counts as a preset. */
const juce::String& extension();

/** The root tag of a preset document as this program writes it. Reading ignores the root's tag: presets
    written by version 1 or by hand may carry another. */
const juce::String& rootTag();

/** Where one product's presets live: the user's data folder (QV::UserFolders::dataHome), then the maker,
    the product and "Presets". Every category is a sub-folder of it. */
juce::File defaultFolder (const juce::String& maker, const juce::String& product);

/** The text a file or folder is listed under: its name without the last extension, and without a
    ".qvpreset" that is still left at the end after that ("Lead.qvpreset.bak" lists as "Lead"). */
juce::String displayName (const juce::String& fileName);

/** One preset file as listed: the file and the text it is shown under. */
struct Entry
{
    juce::File file;
    juce::String name;
};

/** One category folder and the presets found below it, at any depth. */
struct Category
{
    juce::String title;
    std::vector<Entry> presets;
};

/** Every category below a presets folder, sorted by title, each with its presets sorted by name (both
    ignoring case; ties broken by the exact text and then the path), so the list is the same whatever
    order the file system returns.

    Hidden files and folders (editors' swap and lock files) are skipped, and so are files lying directly
    in the presets folder. Symbolic links to folders are followed, except a link back to a folder that
    is being walked (a cycle), which would never end; the walk also stops at a fixed depth.
*/
std::vector<Category> listCategories (const juce::File& presetsFolder);

/** A preset document read from bytes that may be anything, through QV::parsePlainXml: damaged UTF-8 is
    repaired, a leading byte-order mark skipped, and text that JUCE's parser cannot take safely refused.
    Any root element is a preset (its attributes are the values). Returns nothing when the bytes are not
    XML that can be read. */
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);

/** Reads a preset file; on failure returns nothing and sets problem to a sentence for the user. */
std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String& problem);

/** The text of a preset file: XML declaration, the element with its attributes, CR LF line ends. */
juce::MemoryBlock toFileData (const juce::XmlElement& preset);

/** Writes a preset so that the target holds either its old content or the whole new one, never a part:
    the text goes to a hidden file beside the target, is checked and flushed to the disk, and is then
    renamed over the target. On failure the target is untouched, the temporary file is removed and the
    result says why. */
juce::Result write (const juce::XmlElement& preset, const juce::File& target);

} // namespace QV::PresetFiles
