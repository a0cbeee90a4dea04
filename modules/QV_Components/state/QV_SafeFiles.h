#pragma once

namespace QV::SafeFiles
{

/** True for a plain file (links followed): not a folder, a named pipe or a device, which would block a
    read or never end it. */
bool isRegularFile (const juce::File& file);

/** Replaces a file's content so that it holds either its old content or the whole new one, never a part:
    the data go to a hidden file beside the target, are checked, and are then renamed over the target.
    With flushToDisk the data reach the disk before the rename, so that even a power cut leaves either
    file whole. The target's folder must exist. On failure the target is untouched, the temporary file is
    removed and the result says why. */
juce::Result replaceContent (const juce::File& target, const juce::MemoryBlock& data, bool flushToDisk);

} // namespace QV::SafeFiles
