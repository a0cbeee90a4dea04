/*
 * Reads and replaces files from outside without trusting them. readWhole refuses anything but a
 * plain file and caps how much it reads. replaceContent writes to a hidden file beside the target,
 * checks its size, can sync it to disk, and then renames it over the target, so the target is
 * never left half-written. On Linux, BSD and macOS it calls stat, fsync and rename directly;
 * elsewhere JUCE's file calls stand in and errors carry a fixed message.
 */
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <cerrno>
 #include <cstdio>
 #include <cstring>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace QV::SafeFiles
{
namespace
{
    juce::String describeErrno()
    {
       #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        // strerror reads errno, so callers take this right after the failing call and before any
        // other call, such as deleting the temporary file, can overwrite it.
        return juce::String (std::strerror (errno));
       #else
        return "the system refused";
       #endif
    }
}

bool isRegularFile (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info;
    // stat follows symbolic links, so a link to a plain file passes and a link to a folder or a
    // pipe does not.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #else
    return file.existsAsFile();
   #endif
}

ReadFailure readWhole (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data, juce::String* openError)
{
    data.reset();

    if (! isRegularFile (file))
        return ReadFailure::notRegularFile;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
    {
        if (openError != nullptr)
            *openError = in.getStatus().getErrorMessage();

        return ReadFailure::cannotOpen;
    }

    // Asking for one byte past the limit tells an oversized file apart from one exactly at it.
    // With maxBytes 100, a 100-byte file yields 100 bytes and passes, while a 150-byte file yields
    // 101 and is refused.
    in.readIntoMemoryBlock (data, maxBytes + 1);

    if ((juce::int64) data.getSize() > maxBytes)
    {
        data.reset();
        return ReadFailure::tooLarge;
    }

    return ReadFailure::none;
}

juce::Result replaceContent (const juce::File& target, const juce::MemoryBlock& data, bool flushToDisk)
{
    const auto fail = [] (const juce::String& reason) { return juce::Result::fail (reason); };
    const auto folder = target.getParentDirectory();

    // Hidden, so a listing made meanwhile (or after a crash) never shows it.
    const auto temporary = folder.getNonexistentChildFile ("." + target.getFileName() + "-saving", {}, false);

    {
        // The stream lives in its own block so that the file is closed before its size is checked
        // and before it is renamed.
        juce::FileOutputStream out (temporary);

        if (out.failedToOpen())
            return fail (out.getStatus().getErrorMessage());

        const bool written = out.write (data.getData(), data.getSize());
        out.flush();

        if (! written || out.getStatus().failed())
        {
            const auto reason = out.getStatus().failed() ? out.getStatus().getErrorMessage() : juce::String ("the write was cut short");
            temporary.deleteFile();
            return fail (reason);
        }
    }

    // Comparing the size on disk with what was meant to be written catches a short write that the
    // stream did not report.
    if (temporary.getSize() != (juce::int64) data.getSize())
    {
        temporary.deleteFile();
        return fail ("the file was cut short (is the disk full?)");
    }

   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    if (flushToDisk)
    {
        // When the temporary file cannot be reopened, no sync is attempted and the rename still
        // goes ahead.
        if (const int fd = ::open (temporary.getFullPathName().toRawUTF8(), O_RDONLY); fd >= 0)
        {
            const bool synced = ::fsync (fd) == 0;
            ::close (fd);

            if (! synced)
            {
                // The reason is taken before deleteFile, whose own system calls could change
                // errno.
                const auto reason = describeErrno();
                temporary.deleteFile();
                return fail (reason);
            }
        }
    }

    // rename() replaces the target in one step; JUCE's own move would delete it first.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        const auto reason = describeErrno();
        temporary.deleteFile();
        return fail (reason);
    }
   #else
    juce::ignoreUnused (flushToDisk);

    if (! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return fail (describeErrno());
    }
   #endif

    return juce::Result::ok();
}

} // namespace QV::SafeFiles
