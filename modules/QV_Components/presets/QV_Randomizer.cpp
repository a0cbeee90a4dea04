/*
 * Gives each listed parameter a new random normalised value within its interval, after narrowing
 * that interval by the current values of the neighbours it must stay above or below. Entries are
 * drawn in list order, and each value reaches the host before the next draw, so later entries are
 * bounded by values just set.
 */
namespace QV
{

Randomizer::Randomizer (juce::AudioProcessorValueTreeState& state, std::vector<RandomizableParam> entries,
                        std::function<void()> randomized)
    : apvts (state), params (std::move (entries)), onRandomized (std::move (randomized))
{
    random.setSeedRandomly();
}

juce::RangedAudioParameter* Randomizer::neighbour (const juce::String& paramId) const
{
    auto* parameter = apvts.getParameter (paramId);

    if (parameter == nullptr)
        return nullptr;

    const auto entry = std::find_if (params.begin(), params.end(),
                                     [&] (const RandomizableParam& p) { return p.paramId == paramId; });

    // A neighbour that is not itself an entry, or one marked as not constraining, bounds nothing.
    return entry != params.end() && entry->constrainsNeighbours ? parameter : nullptr;
}

void Randomizer::randomize()
{
    for (const auto& entry : params)
    {
        auto lo = entry.minValue, hi = entry.maxValue;
        bool raised = false, lowered = false;

        for (const auto& id : entry.mustStayAbove)
        {
            if (auto* other = neighbour (id))
            {
                const auto v = other->getValue();
                // Only a neighbour above the current lower bound counts as raising it: with lo
                // 0.2, a neighbour at 0.1 changes nothing.
                raised = raised || v > lo;
                lo = juce::jmax (v, lo);
            }
        }

        for (const auto& id : entry.mustStayBelow)
        {
            if (auto* other = neighbour (id))
            {
                const auto v = other->getValue();

                if (v < hi)
                {
                    lowered = true;
                    // Kept at or above lo, so a low neighbour collapses the interval to lo instead
                    // of inverting it.
                    hi = juce::jmax (v, lo);
                }
            }
        }

        // The gap only where it fits: a narrow interval may come as close as its neighbours' values.
        const auto gap = entry.minGap;

        if (raised && lowered)
        {
            // With lo 0.3, hi 0.5 and gap 0.1, 0.4 > 0.4 fails, so no gap is kept.
            if (hi - gap > lo + gap)
            {
                lo += gap;
                hi -= gap;
            }
        }
        else if (raised)
        {
            if (hi > lo + gap)
                lo += gap;
        }
        else if (lowered)
        {
            if (hi - gap > lo)
                hi -= gap;
        }

        auto* parameter = apvts.getParameter (entry.paramId);

        if (parameter == nullptr)
            continue;

        // nextFloat lies in [0, 1), so the value falls in [lo, hi), and is exactly lo when the
        // interval has collapsed.
        parameter->setValueNotifyingHost (lo + (hi - lo) * random.nextFloat());
    }

    if (onRandomized != nullptr)
        onRandomized();
}

} // namespace QV
