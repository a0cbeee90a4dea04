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

/** Up arrow of a band's attack-only toggle. */
extern const unsigned char processAttack[328];

/** Down arrow of a band's release-only toggle. */
extern const unsigned char processRelease[328];

/** Band-count button with one band: a single crossover response. */
extern const unsigned char bandLayout1[764];

/** Band-count button with two bands: two responses crossing in the middle. */
extern const unsigned char bandLayout2[1524];

/** Band-count button with three bands. */
extern const unsigned char bandLayout3[2284];

/** Band-count button with four bands. */
extern const unsigned char bandLayout4[3044];

/** Two arrows chasing each other round a circle: the randomize button. */
extern const unsigned char randomize[446];

/** Gear of the settings button and of the settings panel's theme edit button. */
extern const unsigned char settingsButton[768];

} // namespace QV::PathDatas
