// Host states and preset files from outside: damaged, cut off or crafted. Each variant is either
// applied or ignored; the processor stays consistent and its audio finite either way.

#include "ProcessorTestSupport.h"

#include "framework/processor/StoredXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

// Garbage that gets past a first look: right header, hostile content.
std::vector<juce::String> craftedDocuments()
{
    return {
        juce::String::repeatedString("<PARAMS>", 100000),
        R"(<!DOCTYPE PARAMS [<!ENTITY a "&a;&a;">]><PARAMS x="&a;"/>)",
        R"(<!DOCTYPE PARAMS [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
        R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]><PARAMS x="&d;"/>)",
        R"(<!DOCTYPE PARAMS SYSTEM "/dev/zero"><PARAMS x="&e;"/>)",
        R"(<PARAMS><PARAM id="count" value="nan"/><PARAM id="size" value="inf"/><PARAM id="spray" value="-1e308"/></PARAMS>)",
        R"(<PARAMS><PARAM id="count"/><PARAM value="3"/><PARAM id="" value="1"/><PARAM id="count" value="64"/></PARAMS>)",
        R"(<PARAMS randomAmount="1e999"><VARY size="9" count="-4" vx_rate="99999999999"/><EXTRA><a><b/></a></EXTRA></PARAMS>)",
        R"(<PARAMS><![CDATA[<PARAMS>]]><!-- <PARAM id="size" value="1"/> --><PARAM id="size" value="999" x='/>'/></PARAMS>)",
        juce::String::fromUTF8("<PARAMS \xff\xfe><PARAM id=\"size\xc3\" value=\"\xf0\x9f\"/></PARAMS>"),
    };
}

// Documents that JUCE's reader never finishes, or finishes only past the end of the stack or in
// quadratic time, and that an earlier check let through. Each must be refused promptly.
std::vector<std::pair<const char*, juce::String>> hostileDocuments()
{
    // A unit the reader nests one level deeper for, while a scan that ends the quoted value at its
    // closing quote sees an element opened and closed again.
    const auto hiddenNesting = [](const char* unit)
    { return "<PARAMS>" + juce::String::repeatedString(unit, 200000) + "</PARAMS>"; };

    return {
        {"instruction then text", "<PARAMS><?x?>a</PARAMS>"},
        {"instruction ended by its own opener", "<PARAMS><?>?>a</PARAMS>"},
        {"empty instruction", "<PARAMS><?>a?>b</PARAMS>"},
        {"instruction before a child", R"(<PARAMS><?x?>a<PARAM id="size" value="1"/></PARAMS>)"},
        {"instruction after a child", R"(<PARAMS><PARAM id="size" value="1"/><?x?>a</PARAMS>)"},
        {"instruction inside a child",
         R"(<PARAMS><EXTRA><?x?>a</EXTRA><PARAM id="size" value="1"/></PARAMS>)"},
        {"instruction between entities", "<PARAMS>&amp;<?x?>&lt;</PARAMS>"},
        {"instruction between comments", "<PARAMS><!--c--><?x?><!--d-->a</PARAMS>"},
        {"instruction between spaces", "<PARAMS> <?x?> a</PARAMS>"},
        {"instruction after the root", "<PARAMS/><?x?>a"},
        {"instruction inside a tag", R"(<PARAMS <?x "?>><PARAM id="size" value="1"/>"></PARAMS>)"},
        {"comment inside a tag", R"(<PARAMS <!-- " -->><PARAM id="size" value="1"/>"></PARAMS>)"},
        // The reader ends an element at a character it does not expect in its tag and reads the rest
        // of the tag as text: here an instruction the quotes seemed to hold.
        {"stray character in a tag", R"(<PARAMS><P@RAM id="size" value="<?x?>" value="1"/></PARAMS>)"},
        {"unquoted value", R"(<PARAMS><PARAM id=size value="<?x?>" a="1"/></PARAMS>)"},
        {"attribute without a value", R"(<PARAMS><PARAM id value="<?x?>" a="1"/></PARAMS>)"},
        {"entity without its semicolon",
         "<PARAMS>" + juce::String::repeatedString("&", 1 << 20) + "</PARAMS>"},
        {"entity in a value without its semicolon",
         "<PARAMS x=\"" + juce::String::repeatedString("&a", 1 << 19) + "\"/>"},
        {"entity name across a quote", hiddenNesting(R"(<a b="&"></a>;">)")},
        {"character reference across a quote", hiddenNesting(R"(<a b="&#x"></a>">)")},
        {"character reference beyond Unicode", R"(<PARAMS presetName="&#4294967295;"/>)"},
    };
}

// Without JUCE's sync to disk on every write: thousands of variants go through one file.
void writeQuickly(const juce::File& file, const juce::MemoryBlock& bytes)
{
    auto* out = std::fopen(file.getFullPathName().toRawUTF8(), "wb");
    ASSERT_NE(out, nullptr);
    // An empty block has no data pointer, and fwrite must not be handed a null one.
    if (bytes.getSize() > 0)
        std::fwrite(bytes.getData(), 1, bytes.getSize(), out);
    std::fclose(out);
}

struct Checker
{
    Checker()
    {
        processor.prepareToPlay(48000.0, blockSize);
        processor.setUserPresetFolder(presets.folder);
        processor.getVary().setAmount(processor.getVary().indexOf("size"), 0.4f);
        processor.getVary().setRate(3);
        processor.setCurrentProgram(3);
        pumpMessages();
    }

    // Applies one variant, then checks: unchanged when it was refused, consistent and audible
    // either way. Returns whether anything changed.
    bool check(const std::function<bool()>& apply, bool mustBeRefused)
    {
        const auto before = stateOf(processor);
        const auto history = processor.getUndoHistorySize();
        const auto changesBefore = changes.received();

        const auto accepted = apply();
        const auto changed = stateOf(processor) != before;

        if (!accepted || mustBeRefused)
        {
            EXPECT_FALSE(mustBeRefused && accepted);
            EXPECT_FALSE(changed);
            EXPECT_EQ(processor.getUndoHistorySize(), history);
            EXPECT_EQ(changes.received(), changesBefore);
        }

        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << parameter->getName(30);
        }

        juce::AudioBuffer<float> buffer(2, blockSize);
        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, i, 0.5f * std::sin(0.01f * static_cast<float>(i + c)));
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                if (!std::isfinite(buffer.getSample(c, i)))
                {
                    ADD_FAILURE() << "audio not finite";
                    return changed;
                }

        return changed;
    }

    // Thousands of files are written: memory-backed when the system has such a folder.
    static juce::File quickFolder()
    {
        const juce::File memory("/dev/shm");
        return memory.isDirectory() && memory.hasWriteAccess()
                   ? memory
                   : juce::File::getSpecialLocation(juce::File::tempDirectory);
    }

    static constexpr int blockSize = 32;
    TemporaryPresetFolder presets{quickFolder()};
    DirizAzurovaProcessor processor;
    ChangeCounter changes{processor};
};

// Truncations, bit flips and byte garbage of one blob; `apply` returns whether it was accepted.
// Cuts that drop the whole closing tag of the root are never usable.
void mutate(const juce::MemoryBlock& valid, Checker& checker,
            const std::function<bool(const juce::MemoryBlock&)>& apply, size_t closingTag)
{
    juce::Random random(20261215);
    const auto size = valid.getSize();

    for (size_t length = 0; length <= closingTag; length += 3)
    {
        juce::MemoryBlock cut(valid.getData(), length);
        checker.check([&] { return apply(cut); }, true);
    }

    for (int i = 0; i < 2000; ++i)
    {
        auto flipped = valid;
        for (int flips = 1 + random.nextInt(3); --flips >= 0;)
            flipped[random.nextInt(static_cast<int>(size))] ^= static_cast<char>(1 << random.nextInt(8));
        checker.check([&] { return apply(flipped); }, false);
    }

    for (int i = 0; i < 300; ++i)
    {
        auto garbage = valid;
        const auto start = static_cast<size_t>(random.nextInt(static_cast<int>(size)));
        for (auto j = start; j < std::min(size, start + 1 + static_cast<size_t>(random.nextInt(64))); ++j)
            garbage[j] = static_cast<char>(random.nextInt(256));
        checker.check([&] { return apply(garbage); }, false);
    }
}

TEST(UntrustedInput, DamagedHostStatesAreAppliedOrIgnored)
{
    Checker checker;
    const auto valid = stateOf(checker.processor);
    const auto closingTag = valid.getSize() - 1 - static_cast<size_t>(juce::String("</PARAMS>").length());

    const auto apply = [&](const juce::MemoryBlock& blob)
    {
        const auto usable =
            ambient::parseStateBlob(blob.getData(), static_cast<int>(blob.getSize())) != nullptr;
        checker.processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
        pumpMessages();
        return usable;
    };

    mutate(valid, checker, apply, closingTag);

    for (const auto& document : craftedDocuments())
        checker.check([&] { return apply(stateBlobOf(document)); }, false);
}

TEST(UntrustedInput, DamagedPresetFilesAreAppliedOrIgnored)
{
    Checker checker;
    ASSERT_TRUE(checker.processor.saveUserPreset("Valid", ""));
    const auto file = checker.presets.folder.getChildFile("Valid.vxpreset");
    juce::MemoryBlock valid;
    ASSERT_TRUE(file.loadFileAsData(valid));
    const auto closingTag = valid.getSize() - static_cast<size_t>(juce::String("</PARAMS>\r\n").length());

    const auto variant = checker.presets.folder.getChildFile("Variant.vxpreset");
    const auto apply = [&](const juce::MemoryBlock& bytes)
    {
        writeQuickly(variant, bytes);
        const auto loaded = checker.processor.loadUserPreset(variant);
        pumpMessages();
        return loaded;
    };

    mutate(valid, checker, apply, closingTag);

    for (const auto& document : craftedDocuments())
    {
        variant.replaceWithText(document);
        checker.check([&] { return checker.processor.loadUserPreset(variant); }, false);
    }
}

TEST(UntrustedInput, HostileDocumentsChangeNothingAsStateOrPreset)
{
    Checker checker;
    const auto variant = checker.presets.folder.getChildFile("Hostile.vxpreset");
    ASSERT_TRUE(variant.create());

    for (const auto& [name, document] : hostileDocuments())
    {
        SCOPED_TRACE(name);
        const auto blob = stateBlobOf(document);
        checker.check(
            [&]
            {
                checker.processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
                pumpMessages();
                return false;
            },
            true);

        ASSERT_TRUE(variant.replaceWithText(document));
        checker.check([&] { return checker.processor.loadUserPreset(variant); }, true);
    }
}

TEST(UntrustedInput, CraftedDocumentsAreRefusedBeforeParsing)
{
    const auto documents = craftedDocuments();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ambient::parseStoredXml(documents[i]), nullptr) << i;

    const auto nested = [](int levels)
    {
        juce::String text;
        for (int i = 0; i < levels; ++i)
            text << "<a x=\"/>\"><!-- <b> --><b/>";
        for (int i = 0; i < levels - 1; ++i)
            text << "</a>";
        return text + "<c></c></a>";
    };
    EXPECT_NE(ambient::parseStoredXml(nested(ambient::maxStoredXmlNesting - 1)), nullptr)
        << "within the limit";
    EXPECT_EQ(ambient::parseStoredXml(nested(ambient::maxStoredXmlNesting)), nullptr);

    // Cut off or unbalanced: JUCE's reader would take some of these as complete documents.
    for (const auto* cut : {"<PARAMS", "<PARAMS x=\"1", "<PARAMS x=\"1\"", "<PARAMS><PARAM id=\"a\"/>",
                            "<PARAMS><!-- x", "<PARAMS/></PARAMS>", "</PARAMS>"})
        EXPECT_EQ(ambient::parseStoredXml(cut), nullptr) << cut;
    EXPECT_NE(ambient::parseStoredXml("<?xml version=\"1.0\"?>\r\n<PARAMS x='>'/>\r\n"), nullptr);

    // Comments, CDATA and quoted "/>" do not fool the depth count.
    EXPECT_NE(ambient::parseStoredXml(documents[7]), nullptr);
}

} // namespace
