// The band stage runs the bands side by side in vector lanes; these tests hold it, bit for bit, against the
// band rule written out plainly with the curve library's own lookup and a separate crossover.
#include "AudioPathTestRig.h"

using namespace AudioPathTest;

namespace
{
float blendPlain (float a, float b, float k)
{
    const auto weight = std::min (k, 1.0f);
    return a * (1.0f - weight) + b * weight;
}

struct BandSetting
{
    const char* curve;
    float drive, mix;
    bool attack = false, release = false;
};
}

TEST (BandStage, EveryLaneMatchesThePlainBandRule)
{
    constexpr double rate = 48000.0;
    constexpr int length = 4096;

    // Four different curves, drives and mixes, one per lane; mixes below and at 1 exercise both blends.
    const std::vector<std::vector<BandSetting>> cases {
        { { "Fat", 0.6f, 1.0f }, { "Neat Fold", 1.0f, 0.5f }, { "Hard Clip", 0.2f, 1.0f }, { "Pixelated", 0.9f, 0.25f } },
        { { "Linear", 0.0f, 1.0f }, { "Gorge", 0.4f, 1.0f }, { "Soft Clip", 0.7f, 0.75f }, { "Brickwall", 1.0f, 1.0f } },
        { { "Zig Zag", 1.0f, 1.0f }, { "Bars", 0.3f, 0.9f }, { "Invert", 0.5f, 1.0f }, { "Stinger", 0.8f, 0.1f } },
        // Dynamics in some lanes: attack, release, both (attack wins) and none.
        { { "Fat", 0.6f, 1.0f, true }, { "Amp", 0.5f, 1.0f, false, true }, { "Wavy", 0.8f, 0.7f, true, true },
          { "Hook", 0.3f, 1.0f } },
    };

    for (const auto& bands : cases)
    {
        Rig rig (rate, 512);
        rig.processor.hardClipOut = false;

        for (int b = 0; b < 4; ++b)
        {
            const auto suffix = "Band" + juce::String (b + 1);
            rig.set ("distIndex" + suffix, curveIndex (bands[(size_t) b].curve));
            rig.set ("drive" + suffix, bands[(size_t) b].drive);
            rig.set ("mix" + suffix, bands[(size_t) b].mix);
            rig.set ("processAttack" + suffix, bands[(size_t) b].attack ? 1.0f : 0.0f);
            rig.set ("processRelease" + suffix, bands[(size_t) b].release ? 1.0f : 0.0f);
        }

        // The values as the parameters hold them (snapped to their interval), not as typed above.
        std::vector<BandSetting> stored;

        for (int b = 0; b < 4; ++b)
        {
            const auto suffix = "Band" + juce::String (b + 1);
            stored.push_back ({ bands[(size_t) b].curve, rig.processor.apvts.getRawParameterValue ("drive" + suffix)->load(),
                                rig.processor.apvts.getRawParameterValue ("mix" + suffix)->load(),
                                bands[(size_t) b].attack, bands[(size_t) b].release });
        }

        const auto input = noise (2, length, 0.8f, 7);
        const auto output = rig.process (input, 512);

        // The reference: the same crossover at the defaults, then the band rule with scalar lookups.
        BandSplitter splitter;
        splitter.reset ((float) rate, (float) rate, 2);
        const auto& range = QV::ParamTypes::fullFrequencyRange;
        splitter.updateParameters (range.convertFrom0to1 (0.25f), range.convertFrom0to1 (0.5f),
                                   range.convertFrom0to1 (0.75f), 4, true, false);

        BandTransient detectors[4][2];
        for (auto& band : detectors)
            for (auto& detector : band)
                detector.setUp (DynamicsCoefficients::forRate ((float) rate));

        const auto sensitivity = BandDynamics::sensitivityFor (BandDynamics::makeSensitivityRange(), 0.0f);

        for (int i = 0; i < length; ++i)
        {
            alignas (16) float frames[2][4] {};
            float inputs[2] { input[0][(size_t) i], input[1][(size_t) i] };
            float* framePointers[2] { frames[0], frames[1] };
            splitter.processFrame (inputs, framePointers);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto* split = frames[channel];

                auto wet = 0.0f;

                for (int b = 0; b < 4; ++b)
                {
                    const auto& curve = *allDistortionFunctions[(size_t) curveIndex (bands[(size_t) b].curve) - 1];
                    const auto driveFactor = 4.0f * stored[(size_t) b].drive + 1.0f;
                    const auto shaped = curve.processSample (driveFactor * split[b]) * curve.makeupGain (driveFactor);
                    const auto amount = detectors[b][channel].dynamicsAmount (split[b], sensitivity, stored[(size_t) b].attack,
                                                                              stored[(size_t) b].release);
                    wet += blendPlain (split[b], shaped, amount * stored[(size_t) b].mix);
                }

                ASSERT_EQ (output[(size_t) channel][(size_t) i], wet)
                    << bands[0].curve << " case, channel " << channel << ", sample " << i;
            }
        }
    }
}
