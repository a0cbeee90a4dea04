#pragma once

namespace QV::SafeFiles
{

/** True for a plain file (links followed): not a folder, a named pipe or a device, which would block a
    read or never end it. */
bool isRegularFile (const juce::File& file);

/** Why readWhole gave no data. */
enum class ReadFailure { none, notRegularFile, cannotOpen, tooLarge };

/** The whole content of a plain file (see isRegularFile) of at most maxBytes, into data. Never more than
    maxBytes + 1 bytes are read, even if the file grows meanwhile. On failure data is empty and the result
    says why; when the file would not open, openError (if given) receives the system's reason. */
ReadFailure readWhole (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data, juce::String* openError = nullptr);

/** Replaces a file's content so that it holds either its old content or the whole new one, never a part:
    the data go to a hidden file beside the target, are checked, and are then renamed over the target.
    With flushToDisk the data reach the disk before the rename, so that even a power cut leaves either
    file whole. The target's folder must exist. On failure the target is untouched, the temporary file is
    removed and the result says why. */
juce::Result replaceContent (const juce::File& target, const juce::MemoryBlock& data, bool flushToDisk);

} // namespace QV::SafeFiles
