#include "framework/processor/StoredXml.h"

#include <gtest/gtest.h>

namespace
{
std::vector<char> stateBlob(const std::string& xml)
{
    const auto length = static_cast<juce::uint32>(xml.size());
    std::string blob = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        blob += static_cast<char>((length >> shift) & 0xff);
    blob += xml;
    return {blob.begin(), blob.end()};
}

TEST(StoredXml, ValidUtf8IsParsedWithOrWithoutAByteOrderMark)
{
    const std::string xml = "<PARAMS name=\"Caf\xc3\xa9\"/>";
    EXPECT_NE(ambient::parseStoredXmlBytes(xml.data(), xml.size()), nullptr);

    const auto withMark = "\xef\xbb\xbf" + xml;
    EXPECT_NE(ambient::parseStoredXmlBytes(withMark.data(), withMark.size()), nullptr);

    const auto blob = stateBlob(xml);
    EXPECT_NE(ambient::parseStateBlob(blob.data(), (int)blob.size()), nullptr);
}

TEST(StoredXml, BytesThatAreNotUtf8AreRefusedBeforeParsing)
{
    // A lead byte promising more bytes than follow; JUCE's iterator would step past the end.
    for (const auto& xml : {std::string("<?xml \xf0"), std::string("<PARAMS a=\"\xc3\"/>"),
                            std::string("<PARAMS/>\xe2\x82"), std::string("<PARAMS a=\"\xff\"/>")})
    {
        EXPECT_EQ(ambient::parseStoredXmlBytes(xml.data(), xml.size()), nullptr);
        const auto blob = stateBlob(xml);
        EXPECT_EQ(ambient::parseStateBlob(blob.data(), (int)blob.size()), nullptr);
    }
}
TEST(StoredXml, EverythingJuceWritesIsReadBack)
{
    // Every character JUCE escapes in attributes and text: markup, quotes, control characters,
    // non-ASCII (written as character references) up to the last plane.
    // (The reader turns a carriage return in text into a line feed, so that one is left out.)
    juce::String every;
    for (juce::juce_wchar c = 1; c < 0x80; ++c)
        if (c != '\r')
            every += juce::String::charToString(c);
    every += juce::String::fromUTF8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xab\xf4\x8f\xbf\xbf");

    juce::XmlElement root("PARAMS");
    root.setAttribute("presetName", every);
    root.createNewChildElement("EXTRA")->addTextElement(every);

    for (const auto& text : {root.toString(), root.toString(juce::XmlElement::TextFormat().singleLine())})
    {
        const auto parsed = ambient::parseStoredXml(text);
        ASSERT_NE(parsed, nullptr) << text;
        EXPECT_EQ(parsed->getStringAttribute("presetName"), every);
        ASSERT_NE(parsed->getChildByName("EXTRA"), nullptr);
        EXPECT_EQ(parsed->getChildByName("EXTRA")->getAllSubText(), every);
    }
}

TEST(StoredXml, ConstructsTheReaderFinishesAreAccepted)
{
    for (const auto* text : {
             R"(<?xml version="1.0" encoding="UTF-8"?><?app x="1"?><!-- saved --><PARAMS/>)",
             R"(<PARAMS a="&AMP;&Lt;&gT;&quot;&apos;&#0;&#1114111;&#x10FFFF;&#X41;" b='"<'/>)",
             "<PARAMS\r\n\ta = \"1\"b='2'\n/>",
             "<PARAMS>&nbsp;&a.b-c_d:e;<![CDATA[<?x?>&&]]><!-- <?x?> & --></PARAMS>",
             "<PARAMS x=\"&#000000000065;&#x00000041;\"/>",
         })
        EXPECT_NE(ambient::parseStoredXml(text), nullptr) << text;
}

TEST(StoredXml, ConstructsTheReaderCannotFinishAreRefused)
{
    for (const auto* text : {
             "<PARAMS><?x?>a</PARAMS>",           // the reader loops forever
             "<PARAMS/><?x?>",                    // no instruction once the root has started
             "<?><PARAMS/>",                      // "?>" looked for after "<?": never ended
             "<PARAMS><!--></PARAMS>",            // "-->" looked for after "<!--": never ended
             "<PARAMS <!-- x -->/>",              // markup inside a tag
             "<PARAMS a=1/>",                     // an unquoted value: the rest of the tag is text
             "<PARAMS a/>",                       // an attribute without its value
             "<PARAMS @/>",                       // a character no tag holds
             "< PARAMS/>",                        // a space before the name
             "<PARAMS>&</PARAMS>",                // the reader looks for ';' to the end
             "<PARAMS>&a b;</PARAMS>",            // not a name
             "<PARAMS>&#;</PARAMS>",              // no digits
             "<PARAMS>&#x110000;</PARAMS>",       // beyond Unicode
             "<PARAMS>&#1234567890123;</PARAMS>", // more digits than the reader takes
             "<PARAMS>&#x123456789;</PARAMS>",    // more hex digits than the reader takes
             "<PARAMS>&#12a;</PARAMS>",           // the reader skips a character after it
             "<PARAMS a=\"&#x\"/>",               // ... which here is the closing quote
         })
        EXPECT_EQ(ambient::parseStoredXml(text), nullptr) << text;
}
} // namespace
