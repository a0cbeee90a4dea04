/*
 * Checks the processor's parameter list against a table of expected identities, classes, ranges
 * and defaults, then checks how values turn into text and typed text back into normalised values.
 * Each test gets a fresh processor from Fixture and looks parameters up by ID in its value tree
 * state. textAt and valueFor go through getText and getValueForText, so they exercise each
 * parameter's own formatting and parsing. The last group builds parameter types from
 * QV::ParamTypes directly, with no processor, to check their range mapping and text rules alone.
 */
#include "PluginProcessor.h"
#include "DistortionFunctions.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
// The parameter class a row expects; hasKind turns each one into a dynamic_cast check.
enum class Kind { frequency, integer, boolean, option, percent, linear };

struct ParamRow
{
    const char* id;
    const char* name;
    Kind kind;
    // min and max are the ends of the normalisable range, and defaultValue is in the same plain
    // units, not normalised.
    float min, max, defaultValue;
};

// What a host sees: the list index, identity, class and range of every parameter.
const std::vector<ParamRow> globalRows {
    { "lowBandCutoff", "Crossover Low", Kind::frequency, 0, 1, 0.25f },
    { "midBandCutoff", "Crossover Mid", Kind::frequency, 0, 1, 0.5f },
    { "highBandCutoff", "Crossover High", Kind::frequency, 0, 1, 0.75f },
    { "numBands", "Num Bands", Kind::integer, 1, 4, 4 },
    { "softerMultibandSlope", "Softer Multiband Slope", Kind::boolean, 0, 1, 0 },
    { "linearPhase", "Linear Phase", Kind::boolean, 0, 1, 0 },
    { "bandLock", "Band Lock", Kind::boolean, 0, 1, 0 },
    { "oversampleRate", "Oversample Rate", Kind::option, 0, 3, 0 },
    { "masterMix", "Master Mix", Kind::percent, 0, 1, 1 },
    { "masterInput", "Master Input", Kind::linear, -1, 1, 0 },
    { "masterInputAutoComp", "Master Input Auto Compensation", Kind::boolean, 0, 1, 0 },
    { "masterOutput", "Master Output", Kind::linear, -1, 1, 0 },
};

// Names end in a space, so appending "Band " and the number gives "Mix Band 1", while IDs gain
// "Band1" with no space, as in "mixBand1".
const std::vector<ParamRow> bandRows {
    { "mix", "Mix ", Kind::percent, 0, 1, 0 },
    { "drive", "Drive ", Kind::percent, 0, 1, 0 },
    { "input", "Input ", Kind::linear, -1, 1, 0 },
    { "inputAutoComp", "Input Auto Compensation ", Kind::boolean, 0, 1, 0 },
    { "output", "Output ", Kind::linear, -1, 1, 0 },
    { "dynamicsSensitivity", "Dynamics Sensitivity ", Kind::linear, -1, 1, 0 },
    { "distIndex", "Distortion Function ", Kind::option, 1, 48, 1 },
    { "solo", "Solo ", Kind::boolean, 0, 1, 0 },
    { "bypass", "Bypass ", Kind::boolean, 0, 1, 0 },
    { "processAttack", "Process Attack ", Kind::boolean, 0, 1, 0 },
    { "processRelease", "Process Release ", Kind::boolean, 0, 1, 0 },
};

// Rows come in host order: 12 global rows, then the 11 band rows for band 1, band 2 and so on,
// then bypassAll, which gives 12 + 4 * 11 + 1 = 57.
std::vector<ParamRow> allRows()
{
    // ParamRow holds raw char pointers, so the built strings have to outlive every returned row;
    // making the vector static keeps them for the whole run.
    static std::vector<std::string> strings; // keeps the built IDs and names alive
    // Each call adds 88 strings. Reserving room for 200 stops the vector from reallocating over
    // two calls, because moving short strings would change the c_str pointers already stored in
    // earlier rows.
    strings.reserve (200);
    auto rows = globalRows;

    for (int band = 1; band <= 4; ++band)
    {
        // Each row is taken by value, so rewriting id and name leaves bandRows unchanged for the
        // next band.
        for (auto row : bandRows)
        {
            strings.push_back (std::string (row.id) + "Band" + std::to_string (band));
            row.id = strings.back().c_str();
            strings.push_back (std::string (row.name) + "Band " + std::to_string (band));
            row.name = strings.back().c_str();
            rows.push_back (row);
        }
    }

    rows.push_back ({ "bypassAll", "Bypass All", Kind::boolean, 0, 1, 0 });
    return rows;
}

bool hasKind (juce::AudioProcessorParameter* p, Kind kind)
{
    using namespace QV::ParamTypes;

    switch (kind)
    {
        case Kind::frequency: return dynamic_cast<FullFrequencyRange*> (p) != nullptr;
        // OptionInt is excluded here, so an option parameter counts only as Kind::option and never
        // as a plain integer.
        case Kind::integer:   return dynamic_cast<QV::MetaParameter<juce::AudioParameterInt>*> (p) != nullptr
                                  && dynamic_cast<OptionInt*> (p) == nullptr;
        case Kind::boolean:   return dynamic_cast<QV::MetaParameter<juce::AudioParameterBool>*> (p) != nullptr;
        case Kind::option:    return dynamic_cast<OptionInt*> (p) != nullptr;
        case Kind::percent:   return dynamic_cast<Precentage*> (p) != nullptr;
        case Kind::linear:    return dynamic_cast<LinearRange*> (p) != nullptr;
    }

    // Reached only when kind holds a value outside the enum.
    return false;
}

struct Fixture : public ::testing::Test
{
    ZontrelAudioProcessor processor;

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        // Looks the ID up in the processor's value tree state and puts the ID in the failure
        // message if it is not found.
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // The 1024 length limit is large enough that no parameter text gets cut short.
    juce::String textAt (const juce::String& id, float normalised) { return param (id).getText (normalised, 1024); }
    float valueFor (const juce::String& id, const juce::String& text) { return param (id).getValueForText (text); }
};
} // namespace

//==============================================================================
using ParameterSet = Fixture;

TEST_F (ParameterSet, ListMatchesTheIdentityTable)
{
    const auto rows = allRows();
    const auto& params = processor.getParameters();
    // Both counts are asserted first, so a mismatch stops the test before the loop indexes past
    // the end of either list.
    ASSERT_EQ (params.size(), 57);
    ASSERT_EQ (rows.size(), 57u);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE (rows[i].id);
        // getParameters returns base-class pointers, so every parameter must also be a
        // RangedAudioParameter for its ID and range to be read.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), rows[i].id);
        EXPECT_EQ (ranged->getName (100), rows[i].name);
        EXPECT_EQ (ranged->getVersionHint(), 0);
        EXPECT_TRUE (hasKind (ranged, rows[i].kind));
        EXPECT_TRUE (ranged->isMetaParameter());
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_EQ (ranged->getNormalisableRange().start, rows[i].min);
        EXPECT_EQ (ranged->getNormalisableRange().end, rows[i].max);
        // getDefaultValue and getValue are normalised, so both are mapped back to plain units
        // before the comparison; the second line checks that a fresh processor's current value is
        // its default.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), rows[i].defaultValue);
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getValue()), rows[i].defaultValue);
    }
}

TEST_F (ParameterSet, FloatRangesHaveTheFineIntervalAndNoSkew)
{
    // One float parameter of each range family is sampled, covering global and band parameters.
    for (const auto* id : { "lowBandCutoff", "masterMix", "masterInput", "mixBand3", "dynamicsSensitivityBand4" })
    {
        const auto& range = param (id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.interval, 1e-7f) << id;
        EXPECT_EQ (range.skew, 1.0f) << id;
    }
}

TEST_F (ParameterSet, DefaultsReadBackAsTexts)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { "lowBandCutoff", "112 Hz" }, { "midBandCutoff", "632 Hz" }, { "highBandCutoff", "3.6 kHz" },
        { "numBands", "4" }, { "oversampleRate", "1x" }, { "masterMix", "100%" },
        { "masterInput", "+0.0 dB" }, { "masterOutput", "+0.0 dB" }, { "mixBand1", "0%" },
        { "dynamicsSensitivityBand1", "50%" }, { "distIndexBand1", "Linear" }, { "bypassAll", "Off" },
    };

    for (const auto& [id, text] : cases)
        EXPECT_EQ (param (id).getCurrentValueAsText(), text) << id;
}

// distIndex maps 1..48 to curve names. Parsing ignores case and spaces, so "NeatFold" and "neat
// fold" both give 21, and text it cannot match falls back to 1.
TEST_F (ParameterSet, CurveChoiceShowsAndParsesNames)
{
    auto& p = param ("distIndexBand2");
    p.setValueNotifyingHost (p.convertTo0to1 (48.0f));
    EXPECT_EQ (p.getCurrentValueAsText(), "Soft Clip");

    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText ("hard clip")), 47.0f);
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText ("NeatFold")), 21.0f);
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText ("neat fold")), 21.0f);
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText ("Triangle+")), 33.0f);
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText ("no such curve")), 1.0f);

    const auto names = getDistortionDisplayNames();
    ASSERT_EQ (names.size(), 48u);
    // Value v shows names[v - 1], so the display-name list is indexed from 0 while the parameter
    // starts at 1.
    for (int v = 1; v <= 48; ++v)
        EXPECT_EQ (p.getText (p.convertTo0to1 ((float) v), 0), names[(size_t) v - 1]);
}

//==============================================================================
struct TextCase
{
    const char* id;
    // For formatting cases this is the value passed to getText; for parsing cases it is the value
    // expected back.
    float normalised;
    const char* text;
};

using ParameterTexts = Fixture;

// Frequencies follow 20 * 1000^v: 0.25 gives 20 * 5.623 = 112.5, shown as "112 Hz", and 0.75 gives
// about 3557, shown as "3.6 kHz". masterInput maps 0..1 onto -24..+24 dB, so 0.51 gives 0.48 dB,
// shown as "+0.5". A value of -0.04 dB keeps its sign as "-0.0". masterMix at 0.005 is a half
// percent and rounds up to "1%".
TEST_F (ParameterTexts, ValuesShowAsTheirKind)
{
    const std::vector<TextCase> cases {
        // frequencies: 20 * 1000^v Hz, whole hertz below 1 kHz, tenths of kilohertz above
        { "lowBandCutoff", 0.0f, "20 Hz" }, { "lowBandCutoff", 0.1f, "40 Hz" },
        { "lowBandCutoff", 0.25f, "112 Hz" }, { "lowBandCutoff", 0.5f, "632 Hz" },
        { "lowBandCutoff", 0.75f, "3.6 kHz" }, { "lowBandCutoff", 0.9f, "10 kHz" },
        { "lowBandCutoff", 1.0f, "20 kHz" }, { "lowBandCutoff", 0.56630f, "1 kHz" },
        { "highBandCutoff", 0.6250204f, "1.5 kHz" },
        // decibels with one decimal and a sign
        { "masterInput", 0.5f, "+0.0 dB" }, { "masterInput", 0.0f, "-24.0 dB" },
        { "masterInput", 1.0f, "+24.0 dB" }, { "masterInput", 0.51f, "+0.5 dB" },
        { "outputBand2", 0.5f - 0.04f / 48.0f, "-0.0 dB" }, { "inputBand1", 0.5625f, "+3.0 dB" },
        { "inputBand1", 0.5f + 3.25f / 48.0f, "+3.3 dB" },
        // dynamics sensitivity: 0.5 .. 100 %, halves away from zero
        { "dynamicsSensitivityBand1", 0.0f, "1%" }, { "dynamicsSensitivityBand1", 0.5f, "50%" },
        { "dynamicsSensitivityBand1", 1.0f, "100%" },
        // whole percentages
        { "masterMix", 0.004f, "0%" }, { "masterMix", 0.005f, "1%" }, { "masterMix", 0.5f, "50%" },
        { "driveBand4", 1.0f, "100%" },
        // options
        { "oversampleRate", 0.0f, "1x" }, { "oversampleRate", 1.0f / 3.0f, "2x" },
        { "oversampleRate", 2.0f / 3.0f, "4x" }, { "oversampleRate", 1.0f, "8x" },
        // JUCE's own texts
        { "numBands", 0.0f, "1" }, { "numBands", 1.0f, "4" }, { "soloBand1", 1.0f, "On" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textAt (c.id, c.normalised), c.text) << c.id << " at " << c.normalised;
}

// Out-of-range input is clamped: "5" Hz gives 0 and "25000" gives 1. "2k" is 2000 Hz, which is 100
// times 20 Hz, so log base 1000 of 100 gives 2/3. Text that cannot be read gives 0 for frequency,
// percent and option parameters, but 0.5 (0 dB) for masterInput.
TEST_F (ParameterTexts, TypedTextsParse)
{
    const std::vector<TextCase> cases {
        { "lowBandCutoff", 0.5663234f, "1 kHz" }, { "lowBandCutoff", 0.6666667f, "2k" },
        { "lowBandCutoff", 0.4474743f, "440 Hz" }, { "lowBandCutoff", 0.6250204f, "1500hz" },
        { "lowBandCutoff", 0.6250204f, " 1.5 KHZ " }, { "lowBandCutoff", 0.0f, "5" },
        { "lowBandCutoff", 0.0f, "abc" }, { "lowBandCutoff", 1.0f, "25000" },
        { "masterInput", 0.625f, "+6 dB" }, { "masterInput", 0.625f, "6dB" },
        { "masterInput", 0.0f, "-30" }, { "masterInput", 0.5f, "abc" }, { "masterInput", 0.5f, "" },
        { "masterInput", 0.75f, "1e2" }, { "masterInput", 1.0f, "+99 dB" },
        { "dynamicsSensitivityBand2", 0.0f, "0%" }, { "dynamicsSensitivityBand2", 1.0f, "100 %" },
        { "masterMix", 0.5f, "50%" }, { "masterMix", 0.5f, "50 %" }, { "masterMix", 1.0f, "150" },
        { "masterMix", 0.0f, "-5" }, { "masterMix", 0.0f, "abc" },
        { "oversampleRate", 1.0f, "8X" }, { "oversampleRate", 0.6666667f, "4 x" },
        { "oversampleRate", 0.0f, "16x" },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (valueFor (c.id, c.text), c.normalised, 1e-6f) << c.id << " from '" << c.text << "'";
}

// Every non-finite reading has to land inside 0..1. The two exact checks below show that "inf" and
// "nan" map to the bottom of the range, not the top.
TEST_F (ParameterTexts, NonFiniteTextsAreUnreadable)
{
    // "nan" and "inf" are readable numbers to JUCE's parser; a parameter must never receive them.
    for (const auto* text : { "nan", "NaN Hz", "inf", "-inf", "infinity", "1e999", "nan%", "inf kHz" })
    {
        for (const auto* id : { "lowBandCutoff", "masterInput", "masterMix", "dynamicsSensitivityBand1", "oversampleRate" })
        {
            const auto value = valueFor (id, text);
            EXPECT_TRUE (std::isfinite (value)) << id << " from '" << text << "'";
            EXPECT_GE (value, 0.0f);
            EXPECT_LE (value, 1.0f);
        }
    }

    EXPECT_EQ (valueFor ("masterMix", "inf"), 0.0f);
    EXPECT_EQ (valueFor ("lowBandCutoff", "nan"), 0.0f);
}

TEST_F (ParameterTexts, NumbersIgnoreTheLocale)
{
    // setlocale returns a pointer to a buffer that the next call may overwrite, so the current
    // name is copied before anything changes.
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);

    // The French locale is tried only when the German one is missing. A failed setlocale leaves
    // the locale unchanged, so skipping needs no restore.
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale (LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    EXPECT_EQ (textAt ("masterInput", 0.51f), "+0.5 dB");
    EXPECT_EQ (textAt ("lowBandCutoff", 0.75f), "3.6 kHz");
    // "+1.5 dB" should read as 0.5 + 1.5 / 48 = 25.5 / 48; under a decimal-comma locale a
    // locale-aware parser would stop at the point.
    EXPECT_NEAR (valueFor ("masterInput", "+1.5 dB"), 25.5f / 48.0f, 1e-6f);
    EXPECT_NEAR (valueFor ("lowBandCutoff", "1.5 kHz"), 0.6250204f, 1e-6f);

    // Restoring the locale keeps later tests in the same process from running under a decimal
    // comma; EXPECT failures do not return early, so this line always runs.
    std::setlocale (LC_NUMERIC, previous.c_str());
}

//==============================================================================
TEST (ParameterTypes, LogNormRangeMapsLikeTheFrequencyFormula)
{
    // The range maps p to 20 * 1000^p. Values outside 0..1 clamp to 20 Hz or 20 kHz, plain values
    // outside 20..20000 clamp to 0 or 1, and snapping lifts 5 Hz to 20 Hz but leaves in-range
    // values unchanged.
    const auto& range = QV::ParamTypes::fullFrequencyRange;

    for (float p : { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f })
        EXPECT_NEAR (range.convertFrom0to1 (p), 20.0 * std::pow (1000.0, (double) p), 20.0 * std::pow (1000.0, (double) p) * 1e-5);

    EXPECT_EQ (range.convertFrom0to1 (-1.0f), 20.0f);
    EXPECT_NEAR (range.convertFrom0to1 (2.0f), 20000.0f, 0.01f);
    EXPECT_EQ (range.convertTo0to1 (1.0f), 0.0f);
    EXPECT_EQ (range.convertTo0to1 (1.0e6f), 1.0f);
    EXPECT_EQ (range.snapToLegalValue (12345.678f), 12345.678f);
    EXPECT_EQ (range.snapToLegalValue (5.0f), 20.0f);
}

TEST (ParameterTypes, GenericRangeFormatsRoundsPadsAndReplacesEnds)
{
    using QV::ParamTypes::GenericRange;

    // Two decimals, no plus sign, a suffix, and words that replace the two range ends.
    GenericRange::Options twoDecimals;
    twoDecimals.decimals = 2;
    twoDecimals.showPlusSign = false;
    twoDecimals.suffix = " s";
    twoDecimals.textAtMin = "off";
    twoDecimals.textAtMax = "max";

    GenericRange p (juce::ParameterID { "t", 0 }, "T", { 0.0f, 10.0f }, 1.0f, twoDecimals);

    EXPECT_EQ (p.formatValueToString (2.0f, 0.2f), "2.00 s");
    // 1.5 stays "1.5 s" because a text that already contains a point is not padded; 2 gets padded
    // to "2.00".
    EXPECT_EQ (p.formatValueToString (1.5f, 0.15f), "1.5 s");     // a text with a point is not padded
    EXPECT_EQ (p.formatValueToString (0.0f, 0.0f), "off");
    EXPECT_EQ (p.formatValueToString (10.0f, 1.0f), "max");
    EXPECT_EQ (p.getText (0.5f, 0), "5.00 s");

    // End words are matched ignoring case and trailing space. "2.5 s" over 0..10 gives 0.25, and
    // "-3" clamps to 0.
    EXPECT_EQ (p.getValueForText ("OFF "), 0.0f);
    EXPECT_EQ (p.getValueForText ("max"), 1.0f);
    EXPECT_NEAR (p.getValueForText ("2.5 s"), 0.25f, 1e-6f);
    EXPECT_EQ (p.getValueForText ("-3"), 0.0f);
}

TEST (ParameterTypes, OptionIntOutsideItsNamesShowsTheNumber)
{
    // Covers the range 0..4 but has only three names.
    QV::ParamTypes::OptionInt p (juce::ParameterID { "o", 0 }, "O", 0, 4, 0, { "a", "b", "c" });

    EXPECT_EQ (p.getText (0.0f, 0), "a");
    EXPECT_EQ (p.getText (0.5f, 0), "c");
    // Value 4 has no name, so its number is shown instead.
    EXPECT_EQ (p.getText (1.0f, 0), "4");
}
