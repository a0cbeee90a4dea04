// libFuzzer target for the host state: any bytes a host hands back must either be applied as a state or
// change nothing, without crashing or leaking. Built with clang and AddressSanitizer in build-fuzz/
// by scripts/test.sh.

#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "state fuzzer: %s\n", what);
    std::abort();
}

juce::MemoryBlock save (ZontrelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZontrelAudioProcessor processor;
};

Fixture* fixture = nullptr;

/** Checks a processor after a state was applied: every value finite and in range, the root attributes
    taken over, and a save of the result restores to itself. */
void checkApplied (ZontrelAudioProcessor& processor, const juce::XmlElement& element)
{
    if (! fuzzsupport::parametersInRange (processor))
        fail ("a parameter left its range");

    if (processor.presetName.get() != element.getStringAttribute ("presetName", "-init-")
        || processor.presetPath.get() != element.getStringAttribute ("presetPath")
        || processor.hardClipOut.load() != element.getBoolAttribute ("hardClipOut", true))
        fail ("preset fields or hard clip not restored");

    const auto saved = save (processor);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    if (save (processor) != saved)
        fail ("restoring a saved state changed it");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture = new Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& processor = fixture->processor;
    const auto before = save (processor);

    processor.setStateInformation (data, (int) size);

    if (save (processor) == before)
        return 0; // left as it was (or applied without a visible change)

    // Something changed, so this must have been one of our states, and it must have been applied whole.
    // Read it as the processor does: JUCE's own getXmlFromBinary would follow damaged UTF-8 past the text.
    // Any nesting will do here: a state deeper than the processor's own bound would have changed nothing.
    std::unique_ptr<juce::XmlElement> element;

    if (size > 8)
    {
        const auto length = (int) juce::ByteOrder::littleEndianInt (data + 4);

        if (length > 0)
            element = QV::parsePlainXml (reinterpret_cast<const char*> (data) + 8, (size_t) juce::jmin ((int) size - 8, length),
                                         std::numeric_limits<int>::max());
    }

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase ("Params"))
        fail ("a state that is not ours changed something");

    checkApplied (processor, *element);
    return 0;
}
