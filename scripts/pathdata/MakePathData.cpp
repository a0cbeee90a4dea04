// Writes data/QV_PathDatas.h and data/QV_PathDatas.cpp from the artwork in IconArtwork.cpp.
// Usage: zontrel_make_path_data <output folder>   (normally the repository's data/ folder)
#include "IconArtwork.h"

#include <iostream>

// Exit codes are 2 for a wrong argument count, 1 when the files cannot be written, and 0 on
// success.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }

    // JUCE's GUI subsystem is initialised for the rest of main, before any icon is built.
    juce::ScopedJuceInitialiser_GUI juce;

    // A relative argument is resolved against the current working directory; getChildFile also
    // accepts an absolute path.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto icons = IconArtwork::buildAll();

    const juce::File header = folder.getChildFile ("QV_PathDatas.h");
    const juce::File source = folder.getChildFile ("QV_PathDatas.cpp");

    // The checks short-circuit, so the source is written only once the folder exists and the
    // header was written; both files are written with plain newline line endings.
    if (! folder.createDirectory()
        || ! header.replaceWithText (IconArtwork::generateHeader (icons), false, false, "\n")
        || ! source.replaceWithText (IconArtwork::generateSource (icons), false, false, "\n"))
    {
        std::cerr << "could not write into " << folder.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << header.getFullPathName() << " and " << source.getFullPathName() << "\n";
    return 0;
}
