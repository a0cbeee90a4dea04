/*
 * Builds the plugin's parameter layout: twelve crossover and master controls, then eleven controls
 * for each of four bands, then a global bypass, in that order. Every ID is a plain string with
 * version 0. The processing code looks up raw values by these same strings, so renaming an ID here
 * breaks the lookup there.
 */
#include "PluginProcessor.h"
#include "DistortionFunctions.h"

juce::AudioProcessorValueTreeState::ParameterLayout ZontrelAudioProcessor::createParamLayout()
{
    using namespace QV::ParamTypes;
    using Bool = QV::MetaParameter<juce::AudioParameterBool>;
    using Int = QV::MetaParameter<juce::AudioParameterInt>;

    // The interval is fine enough to behave as a continuous range. Skew 1 keeps the mapping
    // linear; any curve is left to the parameter types.
    const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, 1e-7f, 1.0f };
    const juce::NormalisableRange<float> bipolarRange { -1.0f, 1.0f, 1e-7f, 1.0f };

    // Shared by every gain control: one decimal, a sign and a dB suffix, so the values read as,
    // for example, "+12.0 dB".
    GenericRange::Options dbText;
    dbText.decimals = 1;
    dbText.showSuffix = true;
    dbText.showPlusSign = true;
    dbText.suffix = " dB";

    GenericRange::Options percentText;
    percentText.decimals = 0;
    percentText.showSuffix = true;
    percentText.showPlusSign = false;
    percentText.suffix = "%";

    auto id = [] (const juce::String& name) { return juce::ParameterID { name, 0 }; };

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;

    // The crossovers are stored as 0 to 1 and turned into hertz only when processing, through
    // frequencyRange. The defaults 0.25, 0.5 and 0.75 keep them in rising order.
    params.push_back (std::make_unique<FullFrequencyRange> (id ("lowBandCutoff"), "Crossover Low", unitRange, 0.25f));
    params.push_back (std::make_unique<FullFrequencyRange> (id ("midBandCutoff"), "Crossover Mid", unitRange, 0.5f));
    params.push_back (std::make_unique<FullFrequencyRange> (id ("highBandCutoff"), "Crossover High", unitRange, 0.75f));
    params.push_back (std::make_unique<Int> (id ("numBands"), "Num Bands", 1, 4, 4));
    params.push_back (std::make_unique<Bool> (id ("softerMultibandSlope"), "Softer Multiband Slope", false));
    params.push_back (std::make_unique<Bool> (id ("linearPhase"), "Linear Phase", false));
    params.push_back (std::make_unique<Bool> (id ("bandLock"), "Band Lock", false));
    // The index 0 to 3 picks the factor 2 to the power of the index, matching the choice names.
    params.push_back (std::make_unique<OptionInt> (id ("oversampleRate"), "Oversample Rate", 0, 3, 0,
                                                   std::vector<juce::String> { "1x", "2x", "4x", "8x" }));
    params.push_back (std::make_unique<Precentage> (id ("masterMix"), "Master Mix", unitRange, 1.0f));
    // The value runs from -1 to 1, while the text spans -24 to +24 dB. The processing multiplies
    // by 24, so 0.5 means +12 dB.
    params.push_back (std::make_unique<LinearRange> (id ("masterInput"), "Master Input", bipolarRange, 0.0f, dbText, -24.0f, 24.0f));
    params.push_back (std::make_unique<Bool> (id ("masterInputAutoComp"), "Master Input Auto Compensation", false));
    params.push_back (std::make_unique<LinearRange> (id ("masterOutput"), "Master Output", bipolarRange, 0.0f, dbText, -24.0f, 24.0f));

    const juce::StringArray idSuffixes { "Band1", "Band2", "Band3", "Band4" };
    const juce::StringArray nameSuffixes { "Band 1", "Band 2", "Band 3", "Band 4" };
    const auto curveNames = getDistortionDisplayNames();

    for (int band = 0; band < 4; ++band)
    {
        const auto& idSuffix = idSuffixes[band];
        const auto& nameSuffix = nameSuffixes[band];
        // Builds the band's ID from the base name and the suffix without a space, for example
        // "mix" becomes "mixBand1". The display names put the suffix after a trailing space, so
        // "Mix " becomes "Mix Band 1".
        auto bandId = [&] (const char* base) { return id (base + idSuffix); };
        auto bandName = [&] (const char* base) { return base + nameSuffix; };

        params.push_back (std::make_unique<Precentage> (bandId ("mix"), bandName ("Mix "), unitRange, 0.0f));
        params.push_back (std::make_unique<Precentage> (bandId ("drive"), bandName ("Drive "), unitRange, 0.0f));
        params.push_back (std::make_unique<LinearRange> (bandId ("input"), bandName ("Input "), bipolarRange, 0.0f, dbText, -24.0f, 24.0f));
        params.push_back (std::make_unique<Bool> (bandId ("inputAutoComp"), bandName ("Input Auto Compensation "), false));
        params.push_back (std::make_unique<LinearRange> (bandId ("output"), bandName ("Output "), bipolarRange, 0.0f, dbText, -24.0f, 24.0f));
        params.push_back (std::make_unique<LinearRange> (bandId ("dynamicsSensitivity"), bandName ("Dynamics Sensitivity "),
                                                         bipolarRange, 0.0f, percentText, 0.5f, 100.0f));
        // Starts at 1 rather than 0. curveNames gives the display name for each choice.
        params.push_back (std::make_unique<OptionInt> (bandId ("distIndex"), bandName ("Distortion Function "),
                                                       1, totalNumDistortionFunctions, 1, curveNames));
        params.push_back (std::make_unique<Bool> (bandId ("solo"), bandName ("Solo "), false));
        params.push_back (std::make_unique<Bool> (bandId ("bypass"), bandName ("Bypass "), false));
        params.push_back (std::make_unique<Bool> (bandId ("processAttack"), bandName ("Process Attack "), false));
        params.push_back (std::make_unique<Bool> (bandId ("processRelease"), bandName ("Process Release "), false));
    }

    params.push_back (std::make_unique<Bool> (id ("bypassAll"), "Bypass All", false));

    // The layout takes the parameters in vector order, which is the order the host sees them in.
    return { params.begin(), params.end() };
}
