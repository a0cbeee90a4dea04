#include "DistortionFunctions.h"

const std::vector<juce::String> distortionCategories {
    "Aggressive", "Asymmetric", "Clean", "Experimental", "Rectify", "Saturation", "Utility"
};

const std::vector<std::vector<juce::String>> distortionNames {
    { "Linear", "Invert" },
    { "Fat", "Shy", "Circle", "Stressed", "Slide", "Fresh", "Sabertooth", "Brickwall" },
    { "Crisp", "Loose", "Ripple", "Dented", "Lifted", "Stinger", "Abrupt", "Rough" },
    { "Amp", "Razor", "Neat Fold", "Bumpy", "Wavy", "Hook" },
    { "Wobbly", "Pixelated", "Mountains", "Comb", "Winding", "Zig Zag", "Bars" },
    { "Triangle-", "Triangle+", "Samurai", "Horns", "Manta", "Gorge", "Spring" },
    { "Pinch", "Cultured", "Plain", "Sharp", "Worn", "Dome" },
    { "Gate", "Rev Gate", "Hard Clip", "Soft Clip" },
};

std::vector<juce::String> getDistortionDisplayNames()
{
    std::vector<juce::String> names;

    for (const auto& group : distortionNames)
        names.insert (names.end(), group.begin(), group.end());

    return names;
}
