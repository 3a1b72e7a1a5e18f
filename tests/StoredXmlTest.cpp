#include "framework/processor/StoredXml.h"

#include <gtest/gtest.h>

namespace
{
std::vector<char> stateBlob(const std::string& xml)
{
    std::vector<char> blob{'V', 'C', '2', '!', 0, 0, 0, 0};
    const auto length = static_cast<juce::uint32>(xml.size());
    std::memcpy(blob.data() + 4, &length, 4);
    blob.insert(blob.end(), xml.begin(), xml.end());
    return blob;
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
    for (const std::string xml : {std::string("<?xml \xf0"), std::string("<PARAMS a=\"\xc3\"/>"),
                                  std::string("<PARAMS/>\xe2\x82"), std::string("<PARAMS a=\"\xff\"/>")})
    {
        EXPECT_EQ(ambient::parseStoredXmlBytes(xml.data(), xml.size()), nullptr);
        const auto blob = stateBlob(xml);
        EXPECT_EQ(ambient::parseStateBlob(blob.data(), (int)blob.size()), nullptr);
    }
}
} // namespace
