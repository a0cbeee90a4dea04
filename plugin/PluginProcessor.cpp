#include "PluginProcessor.h"
#include "PluginEditor.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>

ZontrelAudioProcessor::ZontrelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Params", createParamLayout())
{
    for (size_t b = 0; b < bandDistortions.size(); ++b)
        bandDistortions[b].params = bandParamPointers[b];

    // The band lanes follow their curves from block to block; any lanes beyond them keep reading "Linear".
    for (auto& pairs : curvePairs)
        pairs.setCurve (uncategorized_linear);

    apvts.addParameterListener ("numBands", this);
    apvts.addParameterListener ("linearPhase", this);
    apvts.addParameterListener ("oversampleRate", this);

    sensitivityRange = BandDynamics::makeSensitivityRange();
}

ZontrelAudioProcessor::~ZontrelAudioProcessor() = default;

const juce::String ZontrelAudioProcessor::getName() const { return "Zontrel"; }

double ZontrelAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ZontrelAudioProcessor::acceptsMidi() const { return false; }
bool ZontrelAudioProcessor::producesMidi() const { return false; }
bool ZontrelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZontrelAudioProcessor::createEditor()
{
    return new ZontrelAudioProcessorEditor (*this);
}

bool ZontrelAudioProcessor::hasEditor() const { return true; }

int ZontrelAudioProcessor::getNumPrograms() { return 1; }
int ZontrelAudioProcessor::getCurrentProgram() { return 0; }
void ZontrelAudioProcessor::setCurrentProgram (int) {}
const juce::String ZontrelAudioProcessor::getProgramName (int) { return {}; }
void ZontrelAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
namespace
{
const juce::Identifier paramIdAttribute { "id" };
const juce::Identifier paramValueAttribute { "value" };

// Per-band parameter IDs of the earlier layout: bare for its single band, or followed by "Low", "Mid"
// or "High" for its three bands.
constexpr const char* legacyBandBaseIds[] { "mix", "drive", "input", "dynamicsSensitivity", "output", "distIndex",
                                            "inputAutoComp", "solo", "bypass", "processAttack", "processRelease" };

bool isLegacyBandBaseId (const juce::String& id)
{
    for (auto* base : legacyBandBaseIds)
        if (id == base)
            return true;

    return false;
}

bool startsWithLegacyBandBaseId (const juce::String& id)
{
    for (auto* base : legacyBandBaseIds)
        if (id.startsWith (base))
            return true;

    return false;
}

juce::String convertThreeBandId (const juce::String& id)
{
    if (id.endsWith ("Low"))
        return id.dropLastCharacters (3) + "Band1";

    if (id.endsWith ("Mid"))
        return id.dropLastCharacters (3) + "Band2";

    if (id.endsWith ("High"))
        return id.dropLastCharacters (4) + "Band3";

    return id;
}

// Our states nest two levels (the root and its parameters); see QV::isPlainXml for why deeper ones
// are refused.
constexpr int maxStateNesting = 64;

/** The XML of a state block, or nothing when it is not JUCE's binary XML block, does not parse, or is
    text that JUCE's parser cannot take safely. */
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    // What juce::AudioProcessor::getXmlFromBinary does, with a screen between reading and parsing: a
    // 4-byte tag, the text's length, then the text.
    constexpr juce::uint32 binaryXmlTag = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlTag)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    return QV::parsePlainXml (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, length), maxStateNesting);
}

/** The plain value a parameter ends up holding when set to value: clamped into its range and snapped to
    its steps.

    The tree must hold exactly that. When a restored value differs from the parameter's current one only
    before clamping or snapping, JUCE leaves the parameter alone and never writes it back, so the next
    save would carry the unclamped text (2.5 bands, say, which another restore rounds differently).
    Conversions can move a float by a step, so this repeats them until the value stands still.
*/
float valueAsHeldBy (const juce::RangedAudioParameter& parameter, float value)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto held = parameter.convertFrom0to1 (parameter.convertTo0to1 (value));

        if (held == value)
            break;

        value = held;
    }

    return value;
}

} // namespace

void ZontrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto xml = apvts.copyState().createXml();

    if (xml == nullptr)
        return;

    xml->setAttribute ("presetName", presetName.get());
    xml->setAttribute ("presetPath", presetPath.get());
    xml->setAttribute ("presetId", presetId.get());
    xml->setAttribute ("hardClipOut", hardClipOut.load() ? 1 : 0);

    copyXmlToBinary (*xml, destData);
}

void ZontrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto element = parseStateBlock (data, sizeInBytes);

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    apvts.replaceState (makeRestoredTree (*element));

    presetName = element->getStringAttribute ("presetName", "-init-");
    presetPath = element->getStringAttribute ("presetPath");
    presetId = element->hasAttribute ("presetId") ? QV::NumberText::readLeadingInt (element->getStringAttribute ("presetId")) : 1;
    hardClipOut = element->getBoolAttribute ("hardClipOut", true);

    migrateLegacyState (*element);
    stateRestoreCount.fetch_add (1);
}

juce::ValueTree ZontrelAudioProcessor::makeRestoredTree (const juce::XmlElement& element) const
{
    auto tree = juce::ValueTree::fromXml (element);

    // A tag that matched in another letter case is saved in the usual one from now on.
    if (tree.getType() != apvts.state.getType())
    {
        juce::ValueTree renamed (apvts.state.getType());
        renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = renamed;
    }

    // JUCE connects each parameter to the last child carrying its ID; earlier ones would linger in the
    // tree with values nobody holds, so they go.
    std::set<juce::RangedAudioParameter*> connected;

    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);
        auto* parameter = apvts.getParameter (child.getProperty (paramIdAttribute).toString());

        if (parameter == nullptr)
            continue;

        if (! connected.insert (parameter).second)
        {
            tree.removeChild (i, nullptr);
            continue;
        }

        if (! child.hasProperty (paramValueAttribute))
            continue;

        // The text parses as a number whatever it holds; a value that is not a finite float counts as
        // missing, so its parameter takes the default instead of NaN or infinity.
        const auto value = (float) (double) child.getProperty (paramValueAttribute);

        if (std::isfinite (value))
            child.setProperty (paramValueAttribute, valueAsHeldBy (*parameter, value), nullptr);
        else
            child.removeProperty (paramValueAttribute, nullptr);
    }

    // A parameter the state does not mention keeps its value (older states have no fourth band): give it
    // a child holding the value it has now, or the tree would reset it to its default.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || tree.getChildWithProperty (paramIdAttribute, ranged->paramID).isValid())
            continue;

        juce::ValueTree child ("PARAM");
        child.setProperty (paramIdAttribute, ranged->paramID, nullptr);
        child.setProperty (paramValueAttribute, apvts.getRawParameterValue (ranged->paramID)->load(), nullptr);
        tree.appendChild (child, nullptr);
    }

    return tree;
}

void ZontrelAudioProcessor::migrateLegacyState (const juce::XmlElement& element)
{
    bool hasMultiband = false, hasNumBands = false;
    int legacyBands = 1;

    for (auto* child : element.getChildIterator())
    {
        const auto id = child->getStringAttribute (paramIdAttribute);

        if (id == "multiband")
        {
            hasMultiband = true;

            if (const auto value = QV::readFiniteNumber (*child, paramValueAttribute); value.has_value() && *value != 0.0f)
                legacyBands = 3;
        }
        else if (id == "numBands")
        {
            hasNumBands = true;
        }
    }

    if (! hasMultiband || hasNumBands)
        return;

    setParamValue ("numBands", (float) legacyBands);

    // The old upper crossover becomes the middle one.
    setParamValue ("midBandCutoff", apvts.getRawParameterValue ("highBandCutoff")->load());
    setParamValue ("highBandCutoff", 0.75f);

    for (auto* child : element.getChildIterator())
    {
        const auto id = child->getStringAttribute (paramIdAttribute);

        // Absent counts as 0; a value that is no finite number gives the parameter its default.
        const auto value = child->hasAttribute (paramValueAttribute)
                               ? QV::readFiniteNumber (*child, paramValueAttribute).value_or (std::numeric_limits<float>::quiet_NaN())
                               : 0.0f;

        if (isLegacyBandBaseId (id))
        {
            if (legacyBands == 1)
                setParamValue (id + "Band1", value);
        }
        else if (startsWithLegacyBandBaseId (id))
        {
            if (legacyBands == 3)
                setParamValue (convertThreeBandId (id), value);
        }
    }
}

void ZontrelAudioProcessor::setParamValue (const juce::String& parameterID, float value)
{
    // Older states can name IDs that no longer exist ("mixer" begins like "mix").
    auto* parameter = apvts.getParameter (parameterID);

    if (parameter == nullptr)
        return;

    const auto normalised = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (value))
                                                  : parameter->getDefaultValue();
    parameter->setValueNotifyingHost (normalised);
}

bool ZontrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}


//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZontrelAudioProcessor();
}
