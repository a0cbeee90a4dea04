#pragma once

#include <JuceHeader.h>

#include <vector>

/** The vector icons compiled into Zontrel, drawn in code.

    The tool zontrel_make_path_data writes them as byte blocks in JUCE's path stream format into
    data/QV_PathDatas.h and data/QV_PathDatas.cpp; a test checks that the committed files are exactly
    what this code produces, so the icons are only ever changed here.
*/
namespace IconArtwork
{

struct Icon
{
    juce::String name;        // C++ name of the byte block in QV::PathDatas
    juce::String description; // doc comment in the generated header
    juce::Path path;
};

/** Every icon, in the order of the generated files. */
std::vector<Icon> buildAll();

/** The path in JUCE's stream format (Path::writePathToStream), followed by two zero bytes of padding. */
juce::MemoryBlock toPathData (const juce::Path& path);

juce::String generateHeader (const std::vector<Icon>& icons);
juce::String generateSource (const std::vector<Icon>& icons);

// Sizes that the drawing code and the tests agree on.
constexpr float lockWidth = 49.6f, lockHeight = 16.9f;
constexpr float logoWidth = 125.6f, logoHeight = 34.5f;
constexpr float dynamicsArrowWidth = 33.0f, dynamicsArrowHeight = 39.9f;
constexpr float bandLayoutWidth = 97.0f, bandLayoutHeight = 28.3f;
constexpr float randomizeWidth = 32.0f, randomizeHeight = 36.3f;
constexpr float gearWidth = 24.3f, gearHeight = 24.2f;

} // namespace IconArtwork
