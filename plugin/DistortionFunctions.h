#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The seven curve categories, in menu order. */
extern const std::vector<juce::String> distortionCategories;

/** The curves' display names in eight groups: the first without a category ("Linear", "Invert"), then
    one group per entry of distortionCategories. Read group after group they are the menu order. */
extern const std::vector<std::vector<juce::String>> distortionNames;

/** The display names in menu order: "distIndex" value n shows entry n - 1. */
std::vector<juce::String> getDistortionDisplayNames();
