// libFuzzer target for preset files: any bytes lying in a presets folder must either be refused, changing
// nothing, or load as a preset that leaves every parameter finite and in its range, the global bypass and
// the hard clip untouched, and saves and loads back to itself. Built with clang and AddressSanitizer in
// build-fuzz/ by scripts/sanitize.sh.

#include "FuzzSupport.h"
#include "TopBar.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "preset fuzzer: %s\n", what);
    std::abort();
}

std::vector<float> valuesOf (ZontrelAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
        values.push_back (processor.apvts.getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (p)->paramID)->load());

    return values;
}

struct Fixture
{
    Fixture()
    {
        // The selector makes its "User" folder; keep it out of the real home.
        home.createDirectory();
        setenv ("XDG_DATA_HOME", home.getFullPathName().toRawUTF8(), 1);
        selector = std::make_unique<TopBar::PresetSelector> (processor, ids);
        selector->reportProblem = [] (const juce::String&) {};
    }

    ~Fixture()
    {
        selector.reset();
        home.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File home = juce::File::createTempFile ("zontrel-preset-fuzz");
    ZontrelAudioProcessor processor;
    std::vector<juce::String> ids = TopBar::createPresetParamIds();
    std::unique_ptr<TopBar::PresetSelector> selector;
};

Fixture* fixture = nullptr;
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
    auto& processor = fixture->processor;
    auto& selector = *fixture->selector;

    processor.setParamValue ("bypassAll", 1.0f);
    processor.hardClipOut = false;

    const auto element = QV::PresetFiles::parse (data, size);

    if (element == nullptr)
        return 0;   // refused: the selector loads nothing

    selector.loadParamsFromXML (*element);

    if (! fuzzsupport::parametersInRange (processor))
        fail ("a parameter left its range");

    if (processor.apvts.getRawParameterValue ("bypassAll")->load() != 1.0f || processor.hardClipOut.load())
        fail ("loading a preset touched the global bypass or the hard clip");

    // What was loaded saves and loads back to itself.
    const auto loaded = valuesOf (processor);
    const auto saved = QV::PresetFiles::toFileData (selector.createPresetElement ("fuzz"));
    const auto reread = QV::PresetFiles::parse (saved.getData(), saved.getSize());

    if (reread == nullptr)
        fail ("a saved preset was refused");

    selector.loadParamsFromXML (*reread);

    if (valuesOf (processor) != loaded)
        fail ("a saved preset loaded back differently");

    return 0;
}
