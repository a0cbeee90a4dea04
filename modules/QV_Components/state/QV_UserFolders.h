#pragma once

namespace QV::UserFolders
{

/** The folder of the user's own settings: $XDG_CONFIG_HOME on Linux ("~/.config" when the variable is
    unset or not an absolute path), the user's application-data folder elsewhere. */
juce::File configHome();

/** The folder of the user's own data files (presets): $XDG_DATA_HOME on Linux ("~/.local/share" when the
    variable is unset or not an absolute path), the user's application-data folder elsewhere. */
juce::File dataHome();

/** The machine-wide settings folder that is only ever read: the first absolute folder of
    $XDG_CONFIG_DIRS on Linux ("/etc/xdg" when there is none), the common application-data folder
    elsewhere. */
juce::File systemConfigFolder();

} // namespace QV::UserFolders
