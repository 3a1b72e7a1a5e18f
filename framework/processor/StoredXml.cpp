#include "framework/processor/StoredXml.h"

#include <cstring>
#include <limits>

namespace ambient
{
namespace
{
class NestingScan
{
public:
    NestingScan(const char* textToScan, size_t numBytes)
        : text(textToScan)
        , size(numBytes)
    {
    }

    // Follows tags the way the reader will: comments, CDATA and processing instructions are skipped,
    // quoted attribute values may hold '>' or "/>". The reader accepts a document cut off inside a
    // tag (a truncated "<PARAMS" reads as an empty root), so every element must also be closed.
    bool isAcceptable()
    {
        int depth = 0;

        while (position < size)
        {
            if (text[position] != '<')
            {
                ++position;
                continue;
            }

            auto complete = true;

            if (startsWith("<!--"))
                complete = skipPast("-->");
            else if (startsWith("<![CDATA["))
                complete = skipPast("]]>");
            else if (startsWith("<!"))
                return false; // a document type or entity declaration
            else if (startsWith("<?"))
                complete = skipPast("?>");
            else if (startsWith("</"))
            {
                complete = --depth >= 0 && skipPast(">");
            }
            else
            {
                if (++depth > maxStoredXmlNesting)
                    return false;

                const auto end = skipOpeningTag();
                complete = end != TagEnd::none;

                if (end == TagEnd::selfClosing)
                    --depth;
            }

            if (!complete)
                return false;
        }

        return depth == 0;
    }

private:
    bool startsWith(const char* prefix) const
    {
        const auto length = std::strlen(prefix);
        return size - position >= length && std::memcmp(text + position, prefix, length) == 0;
    }

    bool skipPast(const char* terminator)
    {
        const auto length = std::strlen(terminator);

        for (; position + length <= size; ++position)
        {
            if (std::memcmp(text + position, terminator, length) == 0)
            {
                position += length;
                return true;
            }
        }

        position = size;
        return false;
    }

    enum class TagEnd
    {
        none,
        open,
        selfClosing
    };

    TagEnd skipOpeningTag()
    {
        char quote = 0;

        for (++position; position < size; ++position)
        {
            const auto c = text[position];

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
            {
                ++position;
                return text[position - 2] == '/' ? TagEnd::selfClosing : TagEnd::open;
            }
        }

        return TagEnd::none;
    }

    const char* text;
    size_t size;
    size_t position = 0;
};
} // namespace

std::unique_ptr<juce::XmlElement> parseStoredXml(const juce::String& text)
{
    if (!NestingScan(text.toRawUTF8(), text.getNumBytesAsUTF8()).isAcceptable())
        return {};

    // Parsed from text, not from a file, so the reader has no way to open other files.
    return juce::parseXML(text);
}

std::unique_ptr<juce::XmlElement> parseStateBlob(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt(data) != magic)
        return {};

    const auto length =
        static_cast<int>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(data) + 4));

    if (length <= 0)
        return {};

    return parseStoredXmlBytes(static_cast<const char*>(data) + headerSize,
                               static_cast<size_t>(std::min(sizeInBytes - headerSize, length)));
}

std::unique_ptr<juce::XmlElement> parseStoredXmlBytes(const char* data, size_t size)
{
    if (data == nullptr || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return {};

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark(data))
    {
        data += 3;
        size -= 3;
    }

    if (!juce::CharPointer_UTF8::isValidString(data, static_cast<int>(size)))
        return {};

    return parseStoredXml(juce::String::fromUTF8(data, static_cast<int>(size)));
}

} // namespace ambient
