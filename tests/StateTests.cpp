/*
 * Tests how the audio processor saves and restores its state as an XML text wrapped in a binary
 * block. A save must round-trip every parameter and preset field. Damaged or foreign input must
 * leave the processor as it was, and old one- and three-band states must migrate into the numbered
 * bands exactly once. The helpers in the anonymous namespace do the shared work: Snapshot captures
 * every parameter value and preset field, setNonDefaults moves them all away from their defaults,
 * and wrapText or loadFixture build the blocks that restore feeds in. Most tests set non-defaults,
 * take a snapshot, restore a block and compare snapshots, so both an unwanted reset and a partly
 * applied state show up.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
/** Everything a saved state carries, read back from a processor. */
struct Snapshot
{
    // Keyed by parameter ID in a std::map, so two snapshots compare equal whatever order the
    // processor lists its parameters in.
    std::map<juce::String, float> values;
    juce::String presetName, presetPath;
    int presetId = 0;
    bool hardClipOut = false;

    // Compares every field exactly, float values included, with ==. Tests that expect rounding or
    // clamping check single values with a tolerance instead.
    bool operator== (const Snapshot& other) const
    {
        return values == other.values && presetName == other.presetName && presetPath == other.presetPath
               && presetId == other.presetId && hardClipOut == other.hardClipOut;
    }
};

// GoogleTest finds this by argument-dependent lookup, since it shares Snapshot's namespace. It
// uses it to print both sides when an EXPECT_EQ on snapshots fails.
void PrintTo (const Snapshot& s, std::ostream* os)
{
    *os << "preset \"" << s.presetName << "\" \"" << s.presetPath << "\" " << s.presetId << ", hard clip "
        << s.hardClipOut;

    for (const auto& [id, value] : s.values)
        *os << ", " << id << "=" << value;
}

// Keeps the processor's own parameter order. setNonDefaults derives its offsets from that order,
// so the saved fixture only matches while the order stays the same.
juce::Array<juce::RangedAudioParameter*> parametersOf (ZontrelAudioProcessor& processor)
{
    juce::Array<juce::RangedAudioParameter*> result;

    for (auto* p : processor.getParameters())
        result.add (dynamic_cast<juce::RangedAudioParameter*> (p));

    return result;
}

Snapshot snapshot (ZontrelAudioProcessor& processor)
{
    Snapshot s;

    for (auto* p : parametersOf (processor))
        s.values[p->paramID] = processor.apvts.getRawParameterValue (p->paramID)->load();

    s.presetName = processor.presetName.get();
    s.presetPath = processor.presetPath.get();
    s.presetId = processor.presetId.get();
    s.hardClipOut = processor.hardClipOut.load();
    return s;
}

// Returns NaN for an unknown ID, so any EXPECT_NEAR or EXPECT_EQ against it fails instead of
// passing on a made-up value.
float valueOf (ZontrelAudioProcessor& processor, const juce::String& id)
{
    auto* raw = processor.apvts.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : std::numeric_limits<float>::quiet_NaN();
}

float defaultOf (ZontrelAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.apvts.getParameter (id);
    // getDefaultValue is normalized, so it is converted back into the parameter's range to be
    // comparable with valueOf.
    return p->convertFrom0to1 (p->getDefaultValue());
}

/** Moves every parameter well away from its default, and the other saved fields too. */
void setNonDefaults (ZontrelAudioProcessor& processor)
{
    int i = 0;

    for (auto* p : parametersOf (processor))
    {
        // Offsets cycle through 0, 0.05 and so on up to 0.30, so neighbouring parameters get
        // different normalized values and a mix-up of IDs is more likely to show.
        const auto offset = 0.05f * (float) (i++ % 7);
        // A default below 0.5 gives a value between 0.63 and 0.93; any other default gives one
        // between 0.07 and 0.37. Each value therefore lands on the other side of 0.5 from its
        // default. For example, the seventh parameter (offset 0.30) with a default of 0 goes to
        // 0.63.
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.93f - offset : 0.07f + offset);
    }

    // Each preset field also differs from what a restore falls back to when the attribute is
    // missing: "-init-", an empty path, id 1 and hard clip on. A wrongly applied fallback
    // therefore shows in a snapshot.
    processor.presetName = "Grit*";
    processor.presetPath = "/presets/Drums/Grit.qvpreset";
    processor.presetId = 7;
    processor.hardClipOut = false;
}

juce::MemoryBlock saveState (ZontrelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (ZontrelAudioProcessor& processor, const juce::MemoryBlock& block)
{
    // The block's size is passed as int, the type setStateInformation takes.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** A state block as JUCE writes one, around any text, well-formed or not. */
juce::MemoryBlock wrapText (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // Writes a header word, then the UTF-8 byte count, then the bytes themselves and a terminating
    // zero: the layout that getXmlFromBinary reads back.
    out.writeInt ((int) 0x21324356);
    // The count leaves out the terminating zero written after the text, so an empty string gives a
    // count of 0 followed by that single zero byte.
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    // Makes block hold exactly the bytes written before it is returned.
    out.flush();
    return block;
}

juce::MemoryBlock loadFixture (const char* name)
{
    juce::MemoryBlock block;
    // Fixtures are read from a "state" folder under the test data directory that the macro names.
    const auto file = juce::File (ZONTREL_TEST_DATA_DIR).getChildFile ("state").getChildFile (name);
    // EXPECT rather than ASSERT: a missing fixture is reported, and the empty block it leaves is
    // then restored like the "nothing" case.
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    return block;
}

juce::String param (const char* id, const char* value)
{
    // Builds one PARAM child in the form the saved text uses. The id and value go in unescaped, so
    // callers pass only plain text.
    return juce::String ("<PARAM id=\"") + id + "\" value=\"" + value + "\"/>";
}

void expectValues (ZontrelAudioProcessor& processor, const std::vector<std::pair<juce::String, float>>& expected)
{
    // Each ID is checked within 1e-6, and the ID is printed with any failure.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (valueOf (processor, id), value, 1e-6f) << id;
}
} // namespace

//==============================================================================
TEST (HostState, RoundTripRestoresEveryFieldExactly)
{
    ZontrelAudioProcessor source;
    setNonDefaults (source);
    // Taken before any save, so the comparison does not depend on saving itself.
    const auto saved = snapshot (source);

    ZontrelAudioProcessor target;
    // target starts from defaults and setNonDefaults moved every field away from them, so any
    // field the restore skips shows as a mismatch.
    restore (target, saveState (source));
    EXPECT_EQ (snapshot (target), saved);

    // The saved text carries the fields as root attributes.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (source).getData(), (int) saveState (source).getSize());
    // ASSERT stops the test before a failed parse could be dereferenced.
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Params");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Grit*");
    EXPECT_EQ (xml->getStringAttribute ("presetPath"), "/presets/Drums/Grit.qvpreset");
    EXPECT_EQ (xml->getStringAttribute ("presetId"), "7");
    // A false hardClipOut is written as "0".
    EXPECT_EQ (xml->getStringAttribute ("hardClipOut"), "0");
}

TEST (HostState, StateSavedByThisVersionStillRestores)
{
    // Written once by getStateInformation after setNonDefaults; a change of the saved format or of a
    // parameter's ID or range shows here.
    ZontrelAudioProcessor expected;
    // setNonDefaults is deterministic, so a processor rebuilt the same way holds the values the
    // fixture was saved from.
    setNonDefaults (expected);

    ZontrelAudioProcessor restored;
    restore (restored, loadFixture ("saved-current.bin"));
    EXPECT_EQ (snapshot (restored), snapshot (expected));
}

TEST (HostState, RestoringTheSameStateTwiceChangesNothingMore)
{
    // Both legacy fixtures go through migration. Restoring the same block twice checks that the
    // second pass neither migrates on top of the first result nor drifts.
    for (auto* fixture : { "v1-one-band.bin", "v1-three-band.bin" })
    {
        SCOPED_TRACE (fixture);
        const auto state = loadFixture (fixture);

        ZontrelAudioProcessor processor;
        restore (processor, state);
        const auto once = snapshot (processor);
        restore (processor, state);
        EXPECT_EQ (snapshot (processor), once);
    }
}

TEST (HostState, StatesThatAreNotOursChangeNothing)
{
    // Only the first bytes of this block are used below, to build the cut-short "header only" and
    // "four bytes" cases.
    const auto wellFormed = wrapText ("<Params presetName=\"x\">" + param ("mixBand1", "0.5") + "</Params>");

    // Several cases carry a mixBand1 child of 0.5 or a presetName. If such a block were wrongly
    // accepted, the comparison with the non-default snapshot would catch both a partial apply and
    // a reset.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "another root tag", wrapText ("<Other presetName=\"x\">" + param ("mixBand1", "0.5") + "</Other>") },
        { "root tag with a prefix", wrapText ("<ParamsX>" + param ("mixBand1", "0.5") + "</ParamsX>") },
        { "another root after a byte-order mark", wrapText (juce::String::fromUTF8 ("\xef\xbb\xbf") + "<Other>" + param ("mixBand1", "0.5") + "</Other>") },
        { "broken XML", wrapText ("<Params><PARAM id=\"mixBand1\" value=\"0.5\"") },
        { "unclosed root", wrapText ("<Params>" + param ("mixBand1", "0.5")) },
        { "empty text", wrapText ({}) },
        { "text that is not XML", wrapText ("mixBand1 = 0.5") },
        { "no JUCE block header", juce::MemoryBlock ("<Params/>", 9) },
        { "header only", juce::MemoryBlock (wellFormed.getData(), 8) },
        { "four bytes", juce::MemoryBlock (wellFormed.getData(), 4) },
        { "nothing", juce::MemoryBlock() },
        { "random bytes", []
          {
              juce::MemoryBlock block (4096);
              // A fixed seed keeps the 4096 random bytes the same on every run.
              juce::Random random (99);
              random.fillBitsRandomly (block.getData(), block.getSize());
              return block;
          }() },
    };

    for (const auto& [name, block] : cases)
    {
        // Names the case in any failure raised inside this loop iteration.
        SCOPED_TRACE (name);
        ZontrelAudioProcessor processor;
        setNonDefaults (processor);
        const auto before = snapshot (processor);

        restore (processor, block);
        EXPECT_EQ (snapshot (processor), before);
    }

    // A null pointer with a size, as a careless host might pass.
    ZontrelAudioProcessor processor;
    const auto before = snapshot (processor);
    // Called directly because restore always passes a real pointer. Even with a nonzero size, a
    // null pointer must leave the processor as it was.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshot (processor), before);
}

TEST (HostState, RootTagIsMatchedIgnoringCaseAndSavedAsParams)
{
    ZontrelAudioProcessor processor;
    // A lowercase "params" root is accepted, and both its attribute and its child are applied.
    restore (processor, wrapText ("<params presetName=\"Lower\">" + param ("mixBand1", "0.25") + "</params>"));

    EXPECT_NEAR (valueOf (processor, "mixBand1"), 0.25f, 1e-6f);
    EXPECT_EQ (processor.presetName.get(), "Lower");

    const auto saved = saveState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // The next save writes "Params", whatever case the restored root tag had.
    EXPECT_EQ (xml->getTagName(), "Params");
}

TEST (HostState, AStateStartingWithAByteOrderMarkRestores)
{
    const auto bom = juce::String::fromUTF8 ("\xef\xbb\xbf");

    // Runs once with the byte-order mark straight before the root, and once with it before an XML
    // declaration.
    for (const auto& declaration : { juce::String(), juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") })
    {
        SCOPED_TRACE (declaration);
        ZontrelAudioProcessor processor;
        restore (processor, wrapText (bom + declaration + "<Params presetName=\"Marked\">" + param ("mixBand1", "0.25") + "</Params>"));

        EXPECT_NEAR (valueOf (processor, "mixBand1"), 0.25f, 1e-6f);
        EXPECT_EQ (processor.presetName.get(), "Marked");
    }
}

TEST (HostState, RootAttributesFallBackWhenMissingOrOdd)
{
    struct Case
    {
        const char* attributes;
        const char* name;
        const char* path;
        int id;
        bool hardClip;
    };

    // Each row gives the root attributes, then the name, path, id and hard-clip flag expected. An
    // id is read from its leading number, so "12abc" gives 12, "abc" 0 and "  -3" -3. Ids beyond
    // int saturate at its limits, and an empty presetId reads as 0 while a missing one gives 1.
    // For hard clip, "0" and "false" give off; "yes", " T" and a missing attribute give on.
    const Case cases[] = {
        { "", "-init-", "", 1, true },
        { "presetName=\"A*\" presetPath=\"/p/A.qvpreset\" presetId=\"9\" hardClipOut=\"0\"", "A*", "/p/A.qvpreset", 9, false },
        { "presetId=\"12abc\" hardClipOut=\"yes\"", "-init-", "", 12, true },
        { "presetId=\"abc\" hardClipOut=\"false\"", "-init-", "", 0, false },
        { "presetId=\"  -3\" hardClipOut=\" T\"", "-init-", "", -3, true },
        { "presetId=\"99999999999999999999\"", "-init-", "", std::numeric_limits<int>::max(), true },
        { "presetId=\"-2147483648\"", "-init-", "", std::numeric_limits<int>::min(), true },
        { "presetId=\"-99999999999999999999\"", "-init-", "", std::numeric_limits<int>::min(), true },
        { "presetName=\"\" presetId=\"\"", "", "", 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ZontrelAudioProcessor processor;
        setNonDefaults (processor);

        // mixBand1 rides along in every case to show the parameters are still applied when the
        // attributes are odd.
        restore (processor, wrapText (juce::String ("<Params ") + c.attributes + ">" + param ("mixBand1", "0.5") + "</Params>"));

        EXPECT_EQ (processor.presetName.get(), c.name);
        EXPECT_EQ (processor.presetPath.get(), c.path);
        EXPECT_EQ (processor.presetId.get(), c.id);
        EXPECT_EQ (processor.hardClipOut.load(), c.hardClip);
        EXPECT_NEAR (valueOf (processor, "mixBand1"), 0.5f, 1e-6f);
    }
}

TEST (HostState, ParameterValuesFallBackWhenMissingOddOrOutOfRange)
{
    // value text, then what "mixBand1" (0 to 1, default 0) and "inputBand2" (-1 to 1, default 0) become,
    // starting from values away from their defaults. nullptr means a child without a value attribute.
    struct Case
    {
        const char* text;
        float mix, input;
    };

    // Worked example: "7" clamps to the top of each range, 1 for both. "-7" meets the two
    // different lower ends, 0 for mixBand1 and -1 for inputBand2. Non-finite or missing values
    // give the default 0.
    const Case cases[] = {
        { "nan", 0.0f, 0.0f },
        { "NaN", 0.0f, 0.0f },
        { "inf", 0.0f, 0.0f },
        { "-inf", 0.0f, 0.0f },
        { "1e999", 0.0f, 0.0f },   // no finite float
        { nullptr, 0.0f, 0.0f },   // no value at all
        { "7", 1.0f, 1.0f },       // clamped into the range
        { "-7", 0.0f, -1.0f },
        { "0.5junk", 0.5f, 0.5f }, // the number at the start, as JUCE reads it
        { "junk", 0.0f, 0.0f },    // reads as 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text != nullptr ? c.text : "(no value)");
        ZontrelAudioProcessor processor;
        setNonDefaults (processor);
        const auto before = snapshot (processor);

        // Builds the child with the case's value text, or with no value attribute at all when the
        // text is nullptr.
        const auto child = [&] (const char* id)
        {
            return c.text != nullptr ? param (id, c.text) : juce::String ("<PARAM id=\"") + id + "\"/>";
        };

        restore (processor, wrapText ("<Params>" + child ("mixBand1") + child ("inputBand2") + "</Params>"));

        EXPECT_EQ (valueOf (processor, "mixBand1"), c.mix);
        EXPECT_EQ (valueOf (processor, "inputBand2"), c.input);

        // Every parameter the state does not mention keeps its value.
        auto after = snapshot (processor);
        // Puts back the two restored values, so the comparison covers only parameters the state
        // did not name.
        after.values["mixBand1"] = before.values.at ("mixBand1");
        after.values["inputBand2"] = before.values.at ("inputBand2");
        EXPECT_EQ (after.values, before.values);

        // Nothing non-finite survives into the next save.
        const auto saved = saveState (processor);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);

        for (auto* e : xml->getChildIterator())
        {
            if (e->hasAttribute ("value"))
            {
                // Reads each saved value back as a float, so one that overflows to infinity, as
                // "1e999" would, fails here too.
                EXPECT_TRUE (std::isfinite ((float) e->getDoubleAttribute ("value"))) << e->getStringAttribute ("id");
            }
        }
    }
}

TEST (HostState, SavedTextCarriesTheValuesTheParametersHold)
{
    // JUCE only writes a value back into the tree when the parameter changes, so a value that clamps or
    // rounds to what the parameter already holds would otherwise be saved again as it came.
    ZontrelAudioProcessor processor;
    // These are the values the restore below settles on: numBands 2.4 becomes 2, mixBand1 7 clamps
    // to 1, and driveBand2 ends at its last entry, 0.6. No parameter therefore changes, which is
    // the case the note above describes.
    processor.setParamValue ("numBands", 2.0f);
    processor.setParamValue ("mixBand1", 1.0f);
    processor.setParamValue ("driveBand2", 0.6f);

    restore (processor, wrapText ("<Params>" + param ("numBands", "2.4") + param ("mixBand1", "7")
                                  + param ("driveBand2", "0.2") + param ("driveBand2", "0.6") + "</Params>"));

    const auto saved = saveState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);

    for (const auto& [id, expected] : { std::pair<const char*, double> { "numBands", 2.0 }, { "mixBand1", 1.0 }, { "driveBand2", 0.6 } })
    {
        int children = 0;

        for (auto* e : xml->getChildIterator())
        {
            if (e->getStringAttribute ("id") == id)
            {
                ++children;
                EXPECT_NEAR (e->getDoubleAttribute ("value"), expected, 1e-6) << id;
            }
        }

        // A duplicated ID in the restored text leaves a single child in the save, holding the
        // value the parameter holds.
        EXPECT_EQ (children, 1) << id;
        EXPECT_NEAR (valueOf (processor, id), expected, 1e-6) << id;
    }
}

TEST (HostState, UnknownChildrenAreKeptAndWrittenAgain)
{
    ZontrelAudioProcessor processor;
    // The text holds a root attribute, a PARAM for an ID the processor lacks and a child with
    // another tag. All three must come back out in the next save, while driveBand2 is still
    // applied.
    restore (processor, wrapText ("<Params custom=\"kept\">" + param ("someFutureParam", "0.5") + "<Extra note=\"x\"/>"
                                  + param ("driveBand2", "0.4") + "</Params>"));

    EXPECT_NEAR (valueOf (processor, "driveBand2"), 0.4f, 1e-6f);

    const auto saved = saveState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("custom"), "kept");
    EXPECT_NE (xml->getChildByAttribute ("id", "someFutureParam"), nullptr);
    EXPECT_NE (xml->getChildByName ("Extra"), nullptr);

    // And every parameter has its child.
    for (auto* p : parametersOf (processor))
        EXPECT_NE (xml->getChildByAttribute ("id", p->paramID), nullptr) << p->paramID;
}

TEST (HostState, DeeplyNestedStatesAreRefusedBeforeParsing)
{
    // Builds a Params root with one mixBand1 child, followed by depth levels of empty nested <a>
    // elements.
    auto nested = [] (int depth)
    {
        return "<Params>" + param ("mixBand1", "0.5") + juce::String::repeatedString ("<a>", depth)
               + juce::String::repeatedString ("</a>", depth) + "</Params>";
    };

    {
        // Deep enough to overflow an 8 MB stack in the parser if it got that far.
        ZontrelAudioProcessor processor;
        setNonDefaults (processor);
        const auto before = snapshot (processor);
        restore (processor, wrapText (nested (200000)));
        EXPECT_EQ (snapshot (processor), before);
    }

    {
        // Unknown children a few levels deep are still ordinary data.
        ZontrelAudioProcessor processor;
        // With 20 levels the text is accepted and mixBand1 applied, so the depth limit lies
        // between these two depths.
        restore (processor, wrapText (nested (20)));
        EXPECT_NEAR (valueOf (processor, "mixBand1"), 0.5f, 1e-6f);
    }
}

TEST (HostState, ProcessingInstructionInsideTheStateIsRefused)
{
    // JUCE 7's parser never returns from this one.
    ZontrelAudioProcessor processor;
    setNonDefaults (processor);
    const auto before = snapshot (processor);
    // The instruction follows a valid child, so applying part of the state before refusing it
    // would show as mixBand1 at 0.5.
    restore (processor, wrapText ("<Params>" + param ("mixBand1", "0.5") + "<?pi?>x</Params>"));
    EXPECT_EQ (snapshot (processor), before);
}

TEST (HostState, DamagedUtf8IsRepairedNotFollowedPastTheText)
{
    {
        // Found by fuzzing: a broken UTF-8 sequence just before a null character, and a state text that
        // goes on after it. JUCE's parser, walking the raw text, stepped over the null and never returned.
        ZontrelAudioProcessor processor;
        // No expectation follows: the test passes if the restore returns at all.
        restore (processor, loadFixture ("damaged-utf8-hang.bin"));
    }

    // A damaged byte in a preset name costs that character, not the state.
    juce::MemoryBlock block;
    // \xff and \xfe cannot start a UTF-8 sequence; each becomes one U+FFFD in the expected name
    // below.
    const char text[] = "<Params presetName=\"Bad \xff\xfe name\"><PARAM id=\"mixBand1\" value=\"0.5\"/></Params>";
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) 0x21324356);
        // The length leaves out the trailing null, which write still copies into the block after
        // the text.
        out.writeInt ((int) sizeof (text) - 1);
        out.write (text, sizeof (text));
    }

    ZontrelAudioProcessor processor;
    restore (processor, block);
    EXPECT_NEAR (valueOf (processor, "mixBand1"), 0.5f, 1e-6f);
    EXPECT_EQ (processor.presetName.get(), juce::String::fromUTF8 ("Bad \xef\xbf\xbd\xef\xbf\xbd name"));
}

TEST (UntrustedText, DamagedUtf8BecomesReplacementCharacters)
{
    // U+FFFD, the replacement character, encoded as UTF-8.
    const juce::String r = juce::String::fromUTF8 ("\xef\xbf\xbd");

    // Literals are split after a hex escape, as in "a\xff" "b", so the escape does not take the
    // next letter as another hex digit. Each damaged byte becomes one replacement character: the
    // cut-short "\xe2\x82" gives two, the surrogate three and the above-range sequence four.
    // Decoding stops at a null, so "<x>" after it is dropped.
    const std::pair<std::string, juce::String> cases[] = {
        { "plain", "plain" },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8", juce::String::fromUTF8 ("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8") },
        { "a\xff" "b", "a" + r + "b" },
        { "a\xc3", "a" + r },                         // cut short at the end
        { "a\xe2\x82" "b", "a" + r + r + "b" },      // cut short before another character
        { "\xc0\xaf", r + r },                       // overlong '/'
        { "\xed\xa0\x80", r + r + r },               // a surrogate
        { "\xf4\x90\x80\x80", r + r + r + r },       // above U+10FFFF
        { "\x80x", r + "x" },                         // a stray continuation byte
        { std::string ("ab\0cd", 5), "ab" },          // ends at a null character
        { std::string ("\xf0\0\0\0<x>", 8), r },   // a lead byte may not swallow the null
    };

    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ (QV::decodeUtf8Leniently (bytes.data(), bytes.size()), expected) << ::testing::PrintToString (bytes);
}

TEST (UntrustedText, PlainXmlNestingDepth)
{
    // Depth counts open elements, and self-closing ones add nothing. So "<a><b/><c></c></a>"
    // reaches 2 through a then c. Declarations, comments, CDATA and quoted '>' inside attributes
    // add no elements.
    const std::pair<const char*, int> cases[] = {
        { "", 0 },
        { "<a/>", 0 },
        { "<a></a>", 1 },
        { "<a><b/><c></c></a>", 2 },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <a><b><c/></b></a>", 2 },
        { "<a x=\"/>\" y='>'><b></b></a>", 2 },   // quoted '>' and "/>" do not end the tag
        { "<a><!-- <b><c><d> --></a>", 1 },         // comments hold no elements
        { "<a><![CDATA[<b><c><d>]]></a>", 1 },
        { "<a><b><c>", 3 },                         // unclosed tags still count
        { "<a></a><b><c></c></b>", 2 },
        { "<a\n x = \"1\"\ty='2' ></a >", 1 },
    };

    for (const auto& [text, depth] : cases)
    {
        // Each text passes at its exact depth and fails one level below, pinning the counted depth
        // from both sides.
        EXPECT_TRUE (QV::isPlainXml (text, depth)) << text;

        if (depth > 0)
        {
            EXPECT_FALSE (QV::isPlainXml (text, depth - 1)) << text;
        }
    }
}

TEST (UntrustedText, PlainXmlRefusesWhatJuceCannotParseSafely)
{
    // The limit of 64 is far above any depth here, so only the content decides each case. The five
    // named entities and numeric references up to 0x10FFFF pass; anything else listed is refused.
    const std::pair<const char*, bool> cases[] = {
        { "<a>x &amp; &lt;&gt;&quot;&apos; &#65; &#x1F3B8; &#x10FFFF;</a>", true },
        { "<a v=\"&lt;b&gt; &#10;\"/>", true },
        { "<a><?pi?>x</a>", false },                     // JUCE 7's parser loops forever on this
        { "<?xml version=\"1.0\"?><?other?><a/>", false },
        { "<a/><?pi?>", false },
        { "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false },
        { "<a>&<b><b>;</a>", false },                   // unknown entities are parsed as XML
        { "<a>&unknown;</a>", false },
        { "<a>&#0;</a>", false },
        { "<a>&#x110000;</a>", false },                   // beyond Unicode: JUCE writes broken UTF-8
        { "<a>&#123456789;</a>", false },
        { "<a>&#;</a>", false },
        { "<a>&amp</a>", false },
        { "<a v=\"<\"/>", false },
        { "<a v=unquoted/>", false },
        { "<a v=\"1\"w=\"2\"/>", false },             // attributes must be separated
        { "<a v=\"1\" v=\"2\"/>", false },             // and given once
        { "<a v=\"unterminated/>", false },
        { "< a/>", false },
        { "<a / >", false },
        { "<PARAM\xe2\x96\x9b x=\"<b>\"/>", false },  // JUCE would stop the tag at the odd character
        { "<a></>", false },
        { "</a>", false },                               // closing more than was opened
        { "<![CDATA[x]]>", false },
        { "<a><!-- unterminated</a>", false },
    };

    for (const auto& [text, plain] : cases)
        EXPECT_EQ (QV::isPlainXml (juce::String::fromUTF8 (text), 64), plain) << text;
}

TEST (UntrustedText, ParsePlainXmlSkipsOneLeadingByteOrderMarkAndScreensTheRest)
{
    const std::string bom = "\xef\xbb\xbf";
    juce::String deep;

    // Ten nested elements, more than the limit of 8 passed below, so the deep case fails on depth
    // alone.
    for (int i = 0; i < 10; ++i)
        deep << "<a>";

    const std::vector<std::pair<std::string, bool>> cases {
        { "<a x=\"1\"/>", true },
        { bom + "<a x=\"1\"/>", true },
        { bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a x=\"1\"/>", true },
        { bom + "\r\n  <a x=\"1\"/>", true },
        { bom + "<a x=\"1\" y=\"\xff\"/>", true },                    // damaged UTF-8 is still repaired
        { bom + "<!DOCTYPE a [<!ENTITY e \"x\">]><a x=\"&e;\"/>", false }, // and hostile XML still refused
        { bom + "<a><?pi?>x</a>", false },
        { bom + deep.toStdString(), false },
        { bom + "<a x=\"1\" x=\"2\"/>", false },
        { "\xef\xbb<a x=\"1\"/>", false },                               // a mark cut short is not one
    };

    for (const auto& [bytes, parses] : cases)
    {
        const auto element = QV::parsePlainXml (bytes.data(), bytes.size(), 8);
        // A null element means the bytes were refused; a parsed one must still carry its tag and
        // attribute, checked below.
        EXPECT_EQ (element != nullptr, parses) << ::testing::PrintToString (bytes);

        if (element != nullptr)
        {
            EXPECT_EQ (element->getTagName(), "a");
            EXPECT_EQ (element->getStringAttribute ("x"), "1");
        }
    }
}

//==============================================================================
TEST (LegacyState, OneBandStateMovesIntoTheFirstBand)
{
    ZontrelAudioProcessor processor;
    setNonDefaults (processor);
    const auto before = snapshot (processor);

    restore (processor, loadFixture ("v1-one-band.bin"));

    // The one-band fixture's bare IDs land in band 1, and the globals come through as saved.
    expectValues (processor, {
        { "numBands", 1.0f }, { "lowBandCutoff", 0.2f }, { "midBandCutoff", 0.6f }, { "highBandCutoff", 0.75f },
        { "softerMultibandSlope", 1.0f }, { "linearPhase", 0.0f }, { "bandLock", 0.0f }, { "oversampleRate", 2.0f },
        { "masterMix", 0.8f }, { "masterInput", 0.1f }, { "masterInputAutoComp", 1.0f }, { "masterOutput", -0.2f },
        { "bypassAll", 0.0f },
        // The bare IDs, not the "Low" ones.
        { "mixBand1", 0.5f }, { "driveBand1", 0.35f }, { "inputBand1", -0.25f }, { "inputAutoCompBand1", 1.0f },
        { "outputBand1", 0.125f }, { "dynamicsSensitivityBand1", 0.6f }, { "distIndexBand1", 17.0f },
        { "soloBand1", 0.0f }, { "bypassBand1", 0.0f }, { "processAttackBand1", 1.0f }, { "processReleaseBand1", 0.0f },
    });

    // The other bands keep what they had.
    for (const auto& [id, value] : before.values)
    {
        if (id.endsWith ("Band2") || id.endsWith ("Band3") || id.endsWith ("Band4"))
        {
            EXPECT_EQ (valueOf (processor, id), value) << id;
        }
    }

    // The preset fields come from the fixture's root attributes.
    EXPECT_EQ (processor.presetName.get(), "Warm Bass");
    EXPECT_EQ (processor.presetPath.get(), "/opt/Quorvane/Zontrel/Presets/Bass/Warm Bass.qvpreset");
    EXPECT_EQ (processor.presetId.get(), 3);
    EXPECT_FALSE (processor.hardClipOut.load());
}

TEST (LegacyState, ThreeBandStateMovesIntoTheFirstThreeBands)
{
    ZontrelAudioProcessor processor;
    setNonDefaults (processor);
    const auto before = snapshot (processor);

    restore (processor, loadFixture ("v1-three-band.bin"));

    expectValues (processor, {
        { "numBands", 3.0f }, { "lowBandCutoff", 0.2f }, { "midBandCutoff", 0.6f }, { "highBandCutoff", 0.75f },
        { "oversampleRate", 2.0f }, { "masterMix", 0.8f },
        { "mixBand1", 0.3f }, { "driveBand1", 0.45f }, { "inputBand1", 0.5f }, { "inputAutoCompBand1", 0.0f },
        { "outputBand1", -0.5f }, { "dynamicsSensitivityBand1", -0.3f }, { "distIndexBand1", 5.0f },
        { "soloBand1", 0.0f }, { "bypassBand1", 1.0f }, { "processAttackBand1", 0.0f }, { "processReleaseBand1", 0.0f },
        { "mixBand2", 0.65f }, { "driveBand2", 0.15f }, { "inputBand2", -0.75f }, { "inputAutoCompBand2", 1.0f },
        { "outputBand2", 0.25f }, { "dynamicsSensitivityBand2", 0.9f }, { "distIndexBand2", 48.0f },
        { "soloBand2", 1.0f }, { "bypassBand2", 0.0f }, { "processAttackBand2", 1.0f }, { "processReleaseBand2", 0.0f },
        { "mixBand3", 0.95f }, { "driveBand3", 0.8f }, { "inputBand3", 0.05f }, { "inputAutoCompBand3", 0.0f },
        { "outputBand3", -0.05f }, { "dynamicsSensitivityBand3", -1.0f }, { "distIndexBand3", 23.0f },
        { "soloBand3", 0.0f }, { "bypassBand3", 0.0f }, { "processAttackBand3", 0.0f }, { "processReleaseBand3", 1.0f },
    });

    for (const auto& [id, value] : before.values)
    {
        // Only band 4 lies outside a three-band state, so only its parameters are checked for
        // unchanged values.
        if (id.endsWith ("Band4"))
        {
            EXPECT_EQ (valueOf (processor, id), value) << id;
        }
    }

    EXPECT_EQ (processor.presetName.get(), "Edgy*");
    EXPECT_EQ (processor.presetId.get(), 4);
    EXPECT_TRUE (processor.hardClipOut.load());
}

TEST (LegacyState, MigratedStateIsNotMigratedAgainAfterASave)
{
    for (auto* fixture : { "v1-one-band.bin", "v1-three-band.bin" })
    {
        SCOPED_TRACE (fixture);
        ZontrelAudioProcessor migrated;
        restore (migrated, loadFixture (fixture));

        const auto resaved = saveState (migrated);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (resaved.getData(), (int) resaved.getSize());
        ASSERT_NE (xml, nullptr);
        // The old "multiband" entry is still written. It is the added "numBands" child that marks
        // the save as current and prevents a second migration.
        EXPECT_NE (xml->getChildByAttribute ("id", "multiband"), nullptr) << "the old entries stay";
        EXPECT_NE (xml->getChildByAttribute ("id", "numBands"), nullptr);

        // Migrating again would move "highBandCutoff" (now 0.75) into "midBandCutoff".
        ZontrelAudioProcessor reopened;
        setNonDefaults (reopened);
        restore (reopened, resaved);
        // reopened starts from non-defaults, so any field the second restore skips or migrates
        // again shows as a difference.
        EXPECT_EQ (snapshot (reopened), snapshot (migrated));
    }
}

TEST (LegacyState, CraftedOldStates)
{
    struct Case
    {
        const char* name;
        juce::String children;
        std::vector<std::pair<juce::String, float>> expected;
    };

    // With a numBands child the state counts as current, so "mixLow" is not moved: mixBand1 keeps
    // 0 and midBandCutoff keeps 0.5. When multiband is 1, the "Low", "Mid" and "High" suffixes map
    // to bands 1 to 3. When it is 0, missing or non-finite, bare IDs map to band 1. IDs such as
    // "mixer" that only start like a band ID are left alone.
    const std::vector<Case> cases {
        { "with numBands too: current, not migrated",
          param ("multiband", "1") + param ("numBands", "2") + param ("highBandCutoff", "0.6") + param ("mixLow", "0.3")
              + param ("mix", "0.4"),
          { { "numBands", 2.0f }, { "midBandCutoff", 0.5f }, { "highBandCutoff", 0.6f }, { "mixBand1", 0.0f } } },
        { "IDs that only begin like a band ID are skipped",
          param ("multiband", "1") + param ("mixer", "0.9") + param ("mixerHigh", "0.9") + param ("driveLow", "0.2")
              + param ("drive", "0.7") + param ("inputAutoCompensation", "1"),
          { { "numBands", 3.0f }, { "driveBand1", 0.2f }, { "mixBand1", 0.0f }, { "mixBand3", 0.0f } } },
        { "one band ignores the three-band IDs",
          param ("multiband", "0") + param ("mix", "0.5") + param ("mixLow", "0.3") + param ("mixer", "0.9"),
          { { "numBands", 1.0f }, { "mixBand1", 0.5f } } },
        { "a multiband entry without a value means one band",
          "<PARAM id=\"multiband\"/>" + param ("mix", "0.5") + param ("mixLow", "0.3"),
          { { "numBands", 1.0f }, { "mixBand1", 0.5f } } },
        { "a non-finite multiband value means one band",
          param ("multiband", "nan") + param ("mix", "0.5") + param ("mixLow", "0.3"),
          { { "numBands", 1.0f }, { "mixBand1", 0.5f } } },
        { "old values are clamped into the new ranges; non-finite ones give the default",
          param ("multiband", "1") + param ("inputLow", "5") + param ("distIndexMid", "99") + param ("driveHigh", "inf")
              + param ("mixMid", "nan"),
          { { "inputBand1", 1.0f }, { "distIndexBand2", 48.0f }, { "driveBand3", 0.0f }, { "mixBand2", 0.0f } } },
        { "an old band entry without a value reads as 0",
          param ("multiband", "1") + "<PARAM id=\"inputLow\"/>",
          { { "inputBand1", 0.0f } } },
        { "a global that begins like a band ID keeps its restored value",
          param ("multiband", "1") + param ("bypassAll", "1"),
          { { "bypassAll", 1.0f } } },
        { "no crossover in the state: the middle one takes the upper one's current value",
          param ("multiband", "1"),
          { { "midBandCutoff", 0.75f }, { "highBandCutoff", 0.75f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZontrelAudioProcessor processor;
        // Each case starts from a fresh processor, so values such as highBandCutoff 0.75 are the
        // ones it starts with.
        restore (processor, wrapText ("<Params>" + c.children + "</Params>"));
        expectValues (processor, c.expected);
    }
}

//==============================================================================
TEST (HostState, SetParamValueClampsAndIgnoresUnknownIds)
{
    ZontrelAudioProcessor processor;

    // Counts parameterChanged calls for numBands, to check that one change notifies its listener
    // once.
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        int calls = 0;
        void parameterChanged (const juce::String&, float) override { ++calls; }
    } counter;

    processor.apvts.addParameterListener ("numBands", &counter);

    processor.setParamValue ("numBands", 2.0f);
    EXPECT_EQ (valueOf (processor, "numBands"), 2.0f);
    EXPECT_EQ (counter.calls, 1);

    processor.setParamValue ("numBands", 40.0f);
    // 40 is clamped to the top of numBands' range, 4.
    EXPECT_EQ (valueOf (processor, "numBands"), 4.0f);

    processor.setParamValue ("numBands", std::numeric_limits<float>::quiet_NaN());
    // NaN gives the parameter's default rather than being clamped.
    EXPECT_EQ (valueOf (processor, "numBands"), defaultOf (processor, "numBands"));

    processor.setParamValue ("masterInput", -3.0f);
    EXPECT_EQ (valueOf (processor, "masterInput"), -1.0f);

    const auto before = snapshot (processor);
    processor.setParamValue ("noSuchParameter", 0.5f);
    // Unknown and empty IDs change nothing in the snapshot.
    processor.setParamValue ({}, 0.5f);
    EXPECT_EQ (snapshot (processor), before);

    // Removed before counter, declared after the processor, goes out of scope.
    processor.apvts.removeParameterListener ("numBands", &counter);
}

TEST (HostState, StateCallsWaitForThePresetChooser)
{
    // A host (LV2 on Linux does this) may save or restore on its own thread while the preset chooser
    // rewrites the preset fields on the message thread. Each state call must wait while the chooser holds
    // a field, or it could read a string that the chooser is freeing.
    ZontrelAudioProcessor processor;
    // The state sets all three preset fields, so the restore has to write the very field the
    // chooser is holding.
    const auto state = wrapText ("<Params presetName=\"from host\" presetPath=\"/host\" presetId=\"5\"/>");

    std::atomic<bool> restored { false };
    std::thread restoring;

    // The restoring thread starts inside modify, so it begins while presetName is held. The 100 ms
    // sleep gives a restore that did not wait time to finish first.
    processor.presetName.modify ([&] (juce::String& name)
    {
        restoring = std::thread ([&]
        {
            restore (processor, state);
            restored = true;
        });

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (restored.load()) << "the restore did not wait for the preset name";
        // Written before modify returns. Because the restore only ran afterwards, presetName ends
        // as "from host".
        name = "from chooser";
    });

    restoring.join();
    EXPECT_EQ (processor.presetName.get(), "from host");
    EXPECT_EQ (processor.presetId.get(), 5);

    std::atomic<bool> saved { false };
    juce::MemoryBlock block;
    std::thread saving;

    // The same check for saving: the save starts while presetPath is held, so it must see the path
    // the chooser writes.
    processor.presetPath.modify ([&] (juce::String& path)
    {
        saving = std::thread ([&]
        {
            processor.getStateInformation (block);
            saved = true;
        });

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (saved.load()) << "the save did not wait for the preset path";
        path = "/chooser";
    });

    saving.join();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // The saved path is the chooser's value, showing the save read it only after modify returned.
    EXPECT_EQ (xml->getStringAttribute ("presetPath"), "/chooser");
}
