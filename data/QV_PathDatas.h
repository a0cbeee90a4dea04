// Written by the zontrel_make_path_data tool from scripts/pathdata/IconArtwork.cpp: edit the
// artwork there and run the tool, never this file.
#pragma once

#include <cstddef>

/** Icons in JUCE's path stream format: load them with juce::Path::loadPathFromData. */
namespace QV::PathDatas
{

/** Up and down arrows drawn at the right end of a dropdown box. */
extern const unsigned char dropdownArrows[228];

/** Right-pointing triangle: sub-menu items, previous/next buttons (turned for previous). */
extern const unsigned char rightArrow[116];

/** Chain link of the band-lock toggle. */
extern const unsigned char lockLink[624];

/** The brand mark: the wave with its two dots (filled in the accent colour). */
extern const unsigned char logoFull[1584];

/** The wave of the brand mark alone (filled over logoFull in the text colour). */
extern const unsigned char logoWave[1364];

} // namespace QV::PathDatas
