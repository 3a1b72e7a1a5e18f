/*
 * Checks how the processor stores and restores its state, from the bytes of the blob up to
 * parameter values, vary settings, undo history and host notifications. Most of the work follows
 * one path: a processor is put into a known condition, its state is captured with stateOf or built
 * by blobOf, and restore feeds it to a processor whose values are then read back. Parameter values
 * change during the restore itself, while the history reset and change messages wait for the
 * message loop, so checks on those must come after pumpMessages or ChangeCounter::received. The
 * later tests share helpers that compare normalised values and record what a host listener was
 * told.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

// Wraps the text as it stands, without parsing it, so tests can put malformed or foreign content
// behind a correct header.
juce::MemoryBlock blobOf(const juce::String& xml)
{
    return stateBlobOf(xml);
}

// Goes through JUCE's own writer, for tests that edit a parsed state and need it packed again.
juce::MemoryBlock blobOf(const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    return block;
}

TEST(ProcessorState, FreshInstanceStoresDefaultsInTheHostForm)
{
    DirizAzurovaProcessor processor;
    const auto block = stateOf(processor);
    const auto* bytes = static_cast<const char*>(block.getData());

    // Nine bytes are the fixed cost: four of magic, four of length and one closing zero. The
    // assertion must stop the test here, because the reads below and the unsigned subtraction of 9
    // need a larger block.
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(juce::String(bytes, 4), "VC2!");
    // The length field counts the text alone, so a 109-byte block holds the number 100.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), static_cast<juce::uint32>(block.getSize() - 9));
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    EXPECT_TRUE(juce::String(bytes + 8).startsWith("<?xml"));
    EXPECT_FALSE(juce::String(bytes + 8).containsChar('\n'));

    const auto xml = xmlOf(block);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PARAMS");
    // Only the leading digits are compared, so the check does not depend on how many digits the
    // writer prints.
    EXPECT_TRUE(xml->getStringAttribute("randomAmount").startsWith("0.3000000119")); // 0.3f widened
    EXPECT_EQ(xml->getStringAttribute("preset"), "0");
    EXPECT_EQ(xml->getStringAttribute("presetName"), "Init");

    const auto children = xml->getNumChildElements();
    // Fatal because the loops below index children by this count. The two extra children are the
    // ones checked last.
    ASSERT_EQ(children, diriz_azurova::numParameters + 2);
    // Sets make the comparison independent of the stored order. With exactly numParameters entries
    // read, a repeated ID would leave another one missing and the sets would differ.
    std::set<juce::String> stored,
        expected(diriz_azurova::parameterIDs.begin(), diriz_azurova::parameterIDs.end());
    for (int i = 0; i < diriz_azurova::numParameters; ++i)
    {
        EXPECT_EQ(xml->getChildElement(i)->getTagName(), "PARAM");
        stored.insert(xml->getChildElement(i)->getStringAttribute("id"));
    }
    EXPECT_EQ(stored, expected);

    // Both elements are written even when they have nothing to hold, and they come after the
    // parameters in this order.
    const std::pair<int, juce::String> lastTwo[] = {{children - 2, "EXTRA"}, {children - 1, "VARY"}};
    for (const auto& [index, name] : lastTwo)
    {
        const auto* child = xml->getChildElement(index);
        EXPECT_EQ(child->getTagName(), name);
        EXPECT_EQ(child->getNumAttributes(), 0);
        EXPECT_EQ(child->getNumChildElements(), 0);
    }
}

TEST(ProcessorState, RoundTripRestoresEverything)
{
    DirizAzurovaProcessor source;
    // The program is chosen first because loading one replaces parameter values and would undo the
    // changes made below.
    source.setCurrentProgram(4);

    // Every parameter away from both its default and the program's value.
    for (auto* parameter : source.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            ranged->setValueNotifyingHost(ranged->getValue() > 0.5f ? 0.21f : 0.83f);

    source.setRandomAmount(0.75f);
    // Two ranges are set and the others are left alone, so the checks can tell a restored amount
    // from one that should still be zero.
    source.getVary().setAmount(source.getVary().indexOf("size"), 0.4f);
    source.getVary().setAmount(source.getVary().indexOf("count"), 0.125f);
    source.getVary().setRate(5);

    DirizAzurovaProcessor target;
    restore(target, stateOf(source));

    EXPECT_EQ(allPlainValues(target), allPlainValues(source));
    EXPECT_EQ(target.getCurrentProgram(), 4);
    EXPECT_EQ(target.getCurrentPresetName(), "Fifth Mycelium");
    EXPECT_FLOAT_EQ(target.getRandomAmount(), 0.75f);
    EXPECT_FLOAT_EQ(target.getVary().getAmount(target.getVary().indexOf("size")), 0.4f);
    EXPECT_FLOAT_EQ(target.getVary().getAmount(target.getVary().indexOf("count")), 0.125f);
    // This range was never set in the source, so the restore must not give it an amount.
    EXPECT_EQ(target.getVary().getAmount(target.getVary().indexOf("spray")), 0.0f);
    EXPECT_EQ(target.getVary().getRate(), 5);
    // Storing the target again must give the same bytes, which also covers stored content that the
    // getters above do not read.
    EXPECT_EQ(stateOf(target), stateOf(source));
    // Delivers what the restore posted while the processors are still alive, so nothing is left
    // over for the next test's message counts.
    pumpMessages();
}

TEST(ProcessorState, MissingEntriesTakeTheirDefaults)
{
    DirizAzurovaProcessor source;
    const auto xml = xmlOf(stateOf(source));
    // The true argument deletes the removed element as well as detaching it; the tree would
    // otherwise leave ownership with the caller.
    xml->removeChildElement(xml->getChildByAttribute("id", "size"), true);
    xml->removeAttribute("randomAmount");
    xml->removeAttribute("preset");
    xml->removeAttribute("presetName");

    DirizAzurovaProcessor target;
    setPlain(target, "size", 700.0f);
    // Program 2 and amount 0.9 differ from the expected 0 and 0.3, so a restore that merely
    // skipped absent attributes would fail the checks.
    target.setCurrentProgram(2);
    target.setRandomAmount(0.9f);
    restore(target, blobOf(*xml));

    EXPECT_FLOAT_EQ(plainOf(target, "size"), 160.0f);
    EXPECT_FLOAT_EQ(target.getRandomAmount(), 0.3f);
    EXPECT_EQ(target.getCurrentProgram(), 0);
    EXPECT_EQ(target.getCurrentPresetName(), "Init");
    pumpMessages();
}

TEST(ProcessorState, StoredRandomAmountAndProgramAreKeptAsStored)
{
    DirizAzurovaProcessor processor;
    // The index and name are taken as stored, not looked up: 42 has no program name here, yet both
    // the number and "Gone" survive.
    restore(processor, blobOf(R"(<PARAMS randomAmount="0.55" preset="42" presetName="Gone"/>)"));

    EXPECT_FLOAT_EQ(processor.getRandomAmount(), 0.55f);
    EXPECT_EQ(processor.getCurrentProgram(), 42);
    EXPECT_EQ(processor.getProgramName(42), "");
    EXPECT_EQ(processor.getCurrentPresetName(), "Gone");
    pumpMessages();
}

TEST(ProcessorState, UnusableBlobsChangeNothingAndSendNothing)
{
    // Accepting a damaged copy of this would set size to 900.
    const auto valid = juce::String(R"(<PARAMS><PARAM id="size" value="900"/></PARAMS>)");
    // Builds a bare header in the machine's byte order. On a little-endian machine 0x21324356 lies
    // in memory as 56 43 32 21, which reads "VC2!".
    const auto header = [](juce::uint32 magic, juce::uint32 length)
    {
        juce::MemoryBlock block;
        block.append(&magic, 4);
        block.append(&length, 4);
        return block;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
    };

    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // A complete header that announces one byte of text, with no text after it.
    cases.push_back({"eight bytes", header(0x21324356, 1)});

    // One text byte follows, so the block has more than a header and the zero length is what makes
    // it unusable.
    auto zeroLength = header(0x21324356, 0);
    zeroLength.append("<", 1);
    cases.push_back({"length 0", zeroLength});

    auto topBit = blobOf(valid);
    // Overwrites the length field at offset 4. Read as a signed 32-bit number it is -2147483632,
    // so it has to be refused and not clamped to the data like a merely excessive length.
    const juce::uint32 huge = 0x80000010;
    topBit.copyFrom(&huge, 4, 4);
    cases.push_back({"length with the top bit set", topBit});

    auto wrongMagic = blobOf(valid);
    wrongMagic[3] = 'X';
    cases.push_back({"wrong magic", wrongMagic});

    cases.push_back({"not XML", blobOf("this is no xml")});
    cases.push_back({"other root", blobOf(R"(<PRESET><PARAM id="size" value="900"/></PRESET>)")});
    // The root tag is right and the header matches, so the document type is the only reason for
    // refusal.
    cases.push_back({"document type", blobOf(R"(<!DOCTYPE PARAMS [<!ENTITY a "b">]><PARAMS/>)")});

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        DirizAzurovaProcessor processor;
        // Random values and a nonzero range make an accepted blob visible even if it would only
        // bring back defaults, as the empty PARAMS element would.
        processor.randomize();
        processor.getVary().setAmount(0, 0.3f);
        ChangeCounter changes(processor);
        // Setup has posted messages of its own. They are delivered and the count cleared, so only
        // messages caused by the restore are counted.
        pumpMessages();
        changes.count = 0;

        const auto before = stateOf(processor);
        const auto history = processor.getUndoHistorySize();

        // The empty case passes a null pointer with size 0, whatever pointer an empty block would
        // return.
        processor.setStateInformation(testCase.data.getSize() > 0 ? testCase.data.getData() : nullptr,
                                      static_cast<int>(testCase.data.getSize()));

        EXPECT_EQ(stateOf(processor), before);
        // received() runs the message loop first, so a wrongly posted history reset would already
        // have happened when the history size is read next.
        EXPECT_EQ(changes.received(), 0);
        EXPECT_EQ(processor.getUndoHistorySize(), history);
    }
}

TEST(ProcessorState, RootTagIsComparedWithoutCaseAndShortLengthReadsWhatIsThere)
{
    DirizAzurovaProcessor processor;
    restore(processor, blobOf(R"(<params><PARAM id="size" value="900"/></params>)"));
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 900.0f);

    // A length field beyond the data reads the bytes present.
    auto block = blobOf(R"(<PARAMS><PARAM id="size" value="300"/></PARAMS>)");
    // Far more than the text holds, but positive as a signed number. The stored 300 differs from
    // the 900 restored above, so the value shows that this second blob was read.
    const juce::uint32 tooLong = 100000;
    block.copyFrom(&tooLong, 4, 4);
    restore(processor, block);
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 300.0f);
    pumpMessages();
}

TEST(ProcessorState, RestoreResetsHistoryToTheRestoredStateAndSendsOneMessage)
{
    DirizAzurovaProcessor source;
    setPlain(source, "spray", 80.0f);
    const auto stored = stateOf(source);

    DirizAzurovaProcessor processor;
    processor.randomize();
    processor.randomize();
    // Without an undo step to lose, the checks after the restore would prove nothing.
    ASSERT_TRUE(processor.canUndo());
    ChangeCounter changes(processor);
    pumpMessages();
    changes.count = 0;

    restore(processor, stored);
    // Read before the messages are pumped: the value must be in place as soon as the restore
    // returns.
    EXPECT_FLOAT_EQ(plainOf(processor, "spray"), 80.0f);

    // This call also delivers the deferred history reset, so it has to stay ahead of the history
    // checks. One entry at index 0 then leaves nothing to undo or redo.
    EXPECT_EQ(changes.received(), 1);
    EXPECT_EQ(processor.getUndoHistorySize(), 1);
    EXPECT_EQ(processor.getUndoIndex(), 0);
    EXPECT_FALSE(processor.canUndo());
    EXPECT_FALSE(processor.canRedo());
}

TEST(ProcessorState, DeferredHistoryResetOutlivesNoProcessor)
{
    DirizAzurovaProcessor source;
    const auto stored = stateOf(source);

    {
        DirizAzurovaProcessor processor;
        // The scope ends with the reset still queued, so the processor is destroyed before the
        // message loop reaches it.
        restore(processor, stored);
    }

    pumpMessages(); // the posted reset finds the processor gone and does nothing
    SUCCEED();
}

TEST(ProcessorState, NonNumericStoredValuesBecomeDefaultsAndTheAudioStaysFinite)
{
    DirizAzurovaProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    // Covers both signs of infinity and NaN, a number too large for a double (1e999) and plain
    // text, in parameters, ranges and the random amount.
    restore(processor, blobOf(R"(<PARAMS randomAmount="nan">
        <PARAM id="count" value="nan"/><PARAM id="size" value="-nan"/><PARAM id="spray" value="inf"/>
        <PARAM id="output" value="-inf"/><PARAM id="transpose" value="1e999"/><PARAM id="mix" value="abc"/>
        <VARY size="nan" count="inf" vx_rate="nan"/></PARAMS>)"));

    const std::pair<const char*, float> defaults[] = {
        {"count", 16.0f}, {"size", 160.0f},    {"spray", 35.0f},
        {"output", 0.0f}, {"transpose", 0.0f}, {"mix", 0.0f}}; // text reads as 0, as JUCE reads it
    // The tolerance allows for rounding when a plain value passes through its normalised form.
    for (const auto& [id, value] : defaults)
        EXPECT_NEAR(plainOf(processor, id), value, 1e-4f) << id;
    EXPECT_FLOAT_EQ(processor.getRandomAmount(), 0.3f);
    EXPECT_EQ(processor.getVary().getAmount(processor.getVary().indexOf("size")), 0.0f);

    processor.randomize();
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    // The input is refilled for each block because processing overwrites the buffer. Forty blocks
    // of 256 samples are 10240 samples, about 0.21 seconds at 48 kHz.
    for (int block = 0; block < 40; ++block)
    {
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, i, std::sin(0.05f * static_cast<float>(i)));
        processor.processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE(std::isfinite(buffer.getSample(c, i)));
    }
    pumpMessages();
}

TEST(ProcessorState, SnapshotLeavesOutTheHostOnlyProperties)
{
    DirizAzurovaProcessor processor;
    auto snapshot = processor.createSnapshot();
    EXPECT_FALSE(snapshot.hasProperty("randomAmount"));
    EXPECT_FALSE(snapshot.hasProperty("presetName"));
    EXPECT_FALSE(snapshot.hasProperty("preset"));
    EXPECT_EQ(snapshot.getChild(snapshot.getNumChildren() - 2).getType().toString(), "EXTRA");
    EXPECT_EQ(snapshot.getChild(snapshot.getNumChildren() - 1).getType().toString(), "VARY");

    // After a host restore the tree carries "preset", and so do its snapshots.
    restore(processor, stateOf(processor));
    EXPECT_TRUE(processor.createSnapshot().hasProperty("preset"));
    pumpMessages();
}

TEST(ProcessorState, ApplySnapshotSetsListedValuesDefaultsTheRestAndKeepsNames)
{
    DirizAzurovaProcessor processor;
    processor.setCurrentProgram(3);
    processor.setRandomAmount(0.6f);

    // A deliberately partial snapshot: count and pitchMode are absent and must fall to 16 and 0,
    // while 2.7 for shape must land on 3.
    juce::ValueTree snapshot("PARAMS");
    snapshot.appendChild(juce::ValueTree("PARAM", {{"id", "size"}, {"value", 512.0}}), nullptr);
    snapshot.appendChild(juce::ValueTree("PARAM", {{"id", "shape"}, {"value", 2.7}}), nullptr);
    snapshot.appendChild(juce::ValueTree("VARY", {{"spray", 0.25}, {"vx_rate", 7}}), nullptr);
    processor.applySnapshot(snapshot);

    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 512.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "shape"), 3.0f); // snapped to a legal choice
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 16.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "pitchMode"), 0.0f);
    EXPECT_FLOAT_EQ(processor.getVary().getAmount(processor.getVary().indexOf("spray")), 0.25f);
    EXPECT_EQ(processor.getVary().getRate(), 7);
    // Program, name and random amount keep their values although the snapshot lacks them. A host
    // restore treats the same absence differently and resets them.
    EXPECT_EQ(processor.getCurrentProgram(), 3);
    EXPECT_EQ(processor.getCurrentPresetName(), "Under Moss");
    EXPECT_FLOAT_EQ(processor.getRandomAmount(), 0.6f);
    pumpMessages();
}

// What a validator does: every parameter to a random normalised value (switches and choices between
// their steps too), store, move them all again, restore; every value must read back as stored and
// the host must hear of every one that moved.
struct HostValueRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        // Later calls overwrite earlier ones, so the map holds the last value reported. A missing
        // index means the host heard nothing of that parameter.
        lastNotified[index] = value;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> lastNotified;
};

std::vector<float> normalisedValues(juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

// What a state holds of each value: its plain value, so a switch set to 0.37 is stored "off".
std::vector<float> storedForm(juce::AudioProcessor& processor, std::vector<float> values)
{
    // The trip to plain and back snaps to a legal step: a switch at 0.37 becomes 0. Parameters
    // that are not ranged keep their raw value.
    for (size_t i = 0; i < values.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[(int)i]))
            values[i] = ranged->convertTo0to1(ranged->convertFrom0to1(values[i]));
    return values;
}

// The generator is passed by reference, so successive calls continue one sequence and set
// different values, repeatable from the seed.
void setAllRandomly(juce::AudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(random.nextFloat());
}

void expectValuesBack(juce::AudioProcessor& processor, const std::vector<float>& stored,
                      const HostValueRecorder& host, const std::vector<float>& beforeRestore)
{
    const auto values = normalisedValues(processor);
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto* parameter = processor.getParameters()[static_cast<int>(i)];
        const auto stepped = parameter->isDiscrete() || parameter->isBoolean();
        SCOPED_TRACE(parameter->getName(64));

        // Steps must come back exactly, while continuous values may lose a little in the
        // conversion to plain and back.
        if (stepped)
            EXPECT_EQ(values[i], stored[i]);
        else
            EXPECT_NEAR(values[i], stored[i], 1e-6f);

        // Only values that really moved need a notification, and the last one reported must equal
        // the final value exactly.
        if (values[i] != beforeRestore[i])
        {
            const auto notified = host.lastNotified.find(static_cast<int>(i));
            ASSERT_NE(notified, host.lastNotified.end()) << "the host was not told";
            EXPECT_EQ(notified->second, values[i]);
        }
    }
}

TEST(ProcessorState, EveryParameterReadsBackExactlyWhatWasStored)
{
    for (const auto seed : {1, 7, 42, 2026, 31337})
    {
        SCOPED_TRACE(seed);
        DirizAzurovaProcessor processor;
        juce::Random random(seed);

        // First from a fresh instance's values, then from random ones.
        for (const auto startRandomly : {false, true})
        {
            if (startRandomly)
                setAllRandomly(processor, random);

            const auto block = stateOf(processor);
            const auto stored = storedForm(processor, normalisedValues(processor));

            setAllRandomly(processor, random);
            const auto beforeRestore = normalisedValues(processor);
            HostValueRecorder host;
            // The listener is attached just around the restore. Earlier random changes are not
            // recorded, and notifications must arrive before restore returns because no messages
            // are pumped.
            processor.addListener(&host);
            restore(processor, block);
            processor.removeListener(&host);

            expectValuesBack(processor, stored, host, beforeRestore);
        }
    }
}

TEST(ProcessorState, ProgramsAndPresetsReplaceValuesSetBetweenSteps)
{
    DirizAzurovaProcessor processor;
    TemporaryPresetFolder presets;
    processor.setUserPresetFolder(presets.folder);
    juce::Random random(11);

    setAllRandomly(processor, random);
    // Fatal because front() below needs at least one preset in the list.
    ASSERT_TRUE(processor.saveUserPreset("Stored", ""));
    const auto preset = processor.getUserPresets().front().file;
    processor.setCurrentProgram(7);
    // Reference taken on the first load of program 7; loading it again after other changes must
    // give identical raw values.
    const auto program = normalisedValues(processor);

    // Switches at 0.13 read "off" but keep the raw value until something sets them.
    const std::vector<std::pair<const char*, std::function<void()>>> loads{
        {"program", [&] { processor.setCurrentProgram(7); }},
        {"preset", [&] { ASSERT_TRUE(processor.loadUserPreset(preset)); }},
    };
    for (const auto& [name, load] : loads)
    {
        SCOPED_TRACE(name);
        load();
        // What this load produces becomes the reference for the second one, made after everything
        // has been moved.
        const auto loaded = normalisedValues(processor);
        if (std::string(name) == "program")
        {
            EXPECT_EQ(loaded, program);
        }

        setAllRandomly(processor, random);
        // Each switch stays on its side but leaves the exact step. If the load gives 0 and the
        // switch stands at 0.13, both read "off", yet the load must still write 0 and tell the
        // host.
        for (auto* parameter : processor.getParameters())
            if (parameter->isBoolean())
                parameter->setValueNotifyingHost(parameter->getValue() < 0.5f ? 0.13f : 0.87f);

        const auto beforeLoad = normalisedValues(processor);
        HostValueRecorder host;
        processor.addListener(&host);
        load();
        processor.removeListener(&host);
        expectValuesBack(processor, loaded, host, beforeLoad);
    }
}
} // namespace
