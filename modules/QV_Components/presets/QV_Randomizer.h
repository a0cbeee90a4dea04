#pragma once

namespace QV
{

/** Gives a set of parameters new random values in one action.

    Each entry is drawn uniformly from its own normalised interval. An entry may name neighbours it must
    stay above or below (crossover positions, say): their current values narrow its interval first, and
    a gap is kept from them when the narrowed interval has room for it. Entries are drawn in order, so
    later ones see the values earlier ones were just given. Values are set without change gestures, each
    one heard by the host and every listener before the next is drawn.

    Message thread only.
*/
class Randomizer
{
public:
    struct RandomizableParam
    {
        juce::String paramId;
        float minValue = 0.0f;                    // normalised
        float maxValue = 1.0f;                    // normalised
        std::vector<juce::String> mustStayAbove;  // neighbours whose current value bounds this one below
        std::vector<juce::String> mustStayBelow;  // ... and above
        float minGap = 0.0f;                      // kept from a neighbour that narrowed the interval
        bool constrainsNeighbours = true;         // whether other entries may name this one as a neighbour
    };

    /** The generator starts from a random seed; tests fix it with setSeed. */
    Randomizer (juce::AudioProcessorValueTreeState& apvts, std::vector<RandomizableParam> params,
                std::function<void()> onRandomized);

    /** Draws and sets every entry, then calls onRandomized. */
    void randomize();

    void setSeed (juce::int64 seed) { random.setSeed (seed); }

    const std::vector<RandomizableParam>& getParams() const noexcept { return params; }

private:
    /** The neighbour's parameter when it may bound others, else nullptr. */
    juce::RangedAudioParameter* neighbour (const juce::String& paramId) const;

    juce::AudioProcessorValueTreeState& apvts;
    const std::vector<RandomizableParam> params;
    juce::Random random;
    std::function<void()> onRandomized;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Randomizer)
};

} // namespace QV
