/*
 * Chooses the folders for per-user settings, per-user data and machine-wide settings on each
 * platform. It uses the XDG environment variables on Linux and BSD, fixed Application Support
 * paths on macOS and JUCE's special locations elsewhere.
 */
namespace QV::UserFolders
{
namespace
{
    /** An environment variable naming an absolute folder, or the fallback. The XDG rules say relative
        paths in these variables are invalid and must be ignored. */
    juce::File absoluteFolderFromEnvironment (const char* name, const juce::String& fallback)
    {
        // An unset variable comes back empty, which is not an absolute path, so the fallback is
        // used.
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});

        if (juce::File::isAbsolutePath (value))
            return juce::File (value);

        return juce::File (fallback);
    }
}

#if JUCE_LINUX || JUCE_BSD
juce::File configHome()         { return absoluteFolderFromEnvironment ("XDG_CONFIG_HOME", "~/.config"); }
juce::File dataHome()           { return absoluteFolderFromEnvironment ("XDG_DATA_HOME", "~/.local/share"); }

juce::File systemConfigFolder()
{
    // Entries are split on ':' and the first absolute one wins: "conf:/opt/xdg:/etc/xdg" gives
    // /opt/xdg. An empty or all-relative list falls back to "/etc/xdg".
    const auto dirs = juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_DIRS", {}),
                                                     ":", {});

    for (const auto& dir : dirs)
        if (juce::File::isAbsolutePath (dir))
            return juce::File (dir);

    return juce::File ("/etc/xdg");
}
#elif JUCE_MAC
// On macOS, settings and data share one folder.
juce::File configHome()         { return juce::File ("~/Library/Application Support"); }
juce::File dataHome()           { return juce::File ("~/Library/Application Support"); }
juce::File systemConfigFolder() { return juce::File ("/Library/Application Support"); }
#else
juce::File configHome()         { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }
juce::File dataHome()           { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }
juce::File systemConfigFolder() { return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory); }
#endif

} // namespace QV::UserFolders
