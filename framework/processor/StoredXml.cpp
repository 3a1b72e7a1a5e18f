#include "framework/processor/StoredXml.h"

#include <cstring>
#include <limits>

namespace ambient
{
namespace
{
// Reads stored text construct by construct the way JUCE's reader will, and accepts only what the
// reader is known to finish in linear time with bounded recursion. Every construct is read exactly
// as the reader reads it (an instruction's "?>" is looked for after its "<?", a comment's "-->" after
// its "<!--"), since a scan that ends a construct elsewhere than the reader can be made to miss the
// elements the reader then recurses into.
class StoredXmlScan
{
public:
    StoredXmlScan(const char* textToScan, size_t numBytes)
        : text(textToScan)
        , size(numBytes)
    {
    }

    bool isAcceptable()
    {
        while (position < size)
        {
            const auto c = text[position];

            if (c == '&')
            {
                if (!skipEntity())
                    return false;
            }
            else if (c == '<')
            {
                if (!skipMarkup())
                    return false;
            }
            else
            {
                ++position;
            }
        }

        // The reader accepts a document cut off inside an element (a truncated "<PARAMS" reads as an
        // empty root), so every element must also be closed.
        return rootStarted && depth == 0;
    }

private:
    bool skipMarkup()
    {
        if (startsWith("<!--"))
            return skipPast("<!--", "-->");

        if (startsWith("<![CDATA["))
            return skipPast("<![CDATA[", "]]>");

        // A document type may declare entities that expand without bound or name files to read.
        if (startsWith("<!"))
            return false;

        // Inside an element the reader takes an instruction for white space and then, finding text
        // after it, rolls back to before it and stops at its '<' again: it never finishes. Nothing
        // this system writes has an instruction after the prolog.
        if (startsWith("<?"))
            return !rootStarted && skipPast("<?", "?>");

        if (startsWith("</"))
            return --depth >= 0 && skipPast("</", ">");

        rootStarted = true;

        if (++depth > maxStoredXmlNesting)
            return false;

        return skipOpeningTag();
    }

    // A tag exactly as the reader takes it: a name, then name="value" or name='value' pairs, then
    // '>' or "/>". Where the reader meets anything else inside a tag (an unquoted value, a stray
    // character, a comment) it ends the element there and reads the rest of the tag as text, with
    // whatever markup that text holds, so this scan would no longer see what the reader sees.
    bool skipOpeningTag()
    {
        ++position;

        if (!skipName())
            return false;

        for (;;)
        {
            skipSpace();

            if (startsWith("/>"))
            {
                --depth;
                position += 2;
                return true;
            }

            if (startsWith(">"))
            {
                ++position;
                return true;
            }

            if (!skipName())
                return false;

            skipSpace();

            if (!startsWith("="))
                return false;

            ++position;
            skipSpace();

            if (!skipQuotedValue())
                return false;
        }
    }

    // Quoted values may hold '<', '>' or "/>"; '&' starts an entity.
    bool skipQuotedValue()
    {
        if (position == size || (text[position] != '"' && text[position] != '\''))
            return false;

        const auto quote = text[position++];

        while (position < size)
        {
            if (text[position] == quote)
            {
                ++position;
                return true;
            }

            if (text[position] == '&')
            {
                if (!skipEntity())
                    return false;
            }
            else
            {
                ++position;
            }
        }

        return false;
    }

    bool skipName()
    {
        const auto start = position;

        while (position < size && isNameCharacter(text[position]))
            ++position;

        return position > start;
    }

    void skipSpace()
    {
        while (position < size && (text[position] == ' ' || text[position] == '\t' ||
                                   text[position] == '\r' || text[position] == '\n'))
            ++position;
    }

    // The reader ends an entity it does not know at the next ';' wherever that is (past a closing
    // quote or tag, or scanning to the end of the text for every '&' when there is none), and skips a
    // character after a malformed numeric one. So only complete entities are accepted: the five
    // predefined ones, character references within Unicode's range, and plain names.
    bool skipEntity()
    {
        ++position;

        for (const auto* predefined : {"amp;", "quot;", "apos;", "lt;", "gt;"})
        {
            if (startsWithIgnoringCase(predefined))
            {
                position += std::strlen(predefined);
                return true;
            }
        }

        if (position < size && text[position] == '#')
            return skipCharacterReference();

        const auto nameStart = position;

        while (position < size && isNameCharacter(text[position]))
            ++position;

        if (position == nameStart || position == size || text[position] != ';')
            return false;

        ++position;
        return true;
    }

    bool skipCharacterReference()
    {
        ++position;
        const auto hex = position < size && (text[position] == 'x' || text[position] == 'X');
        position += hex ? 1 : 0;

        // The reader's own limits on the number of digits.
        const auto maxDigits = hex ? 8 : 12;
        long long codePoint = 0;
        int digits = 0;

        for (; position < size && text[position] != ';'; ++position)
        {
            const auto digit = digitValue(text[position], hex);

            if (digit < 0 || ++digits > maxDigits)
                return false;

            codePoint = codePoint * (hex ? 16 : 10) + digit;
        }

        if (position == size || digits == 0)
            return false;

        ++position;

        // Beyond Unicode's last code point the reader would put bytes into a string that are not
        // UTF-8, and the next state written from it could not be read back.
        return codePoint <= 0x10ffff;
    }

    static int digitValue(char c, bool hex)
    {
        if (c >= '0' && c <= '9')
            return c - '0';

        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    static bool isNameCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.' || c == ':';
    }

    bool startsWith(const char* prefix) const
    {
        const auto length = std::strlen(prefix);
        return size - position >= length && std::memcmp(text + position, prefix, length) == 0;
    }

    bool startsWithIgnoringCase(const char* prefix) const
    {
        const auto length = std::strlen(prefix);

        if (size - position < length)
            return false;

        for (size_t i = 0; i < length; ++i)
            if (juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(text[position + i])) !=
                static_cast<juce::juce_wchar>(prefix[i]))
                return false;

        return true;
    }

    // Steps over the opener, then looks for the terminator after it, as the reader does.
    bool skipPast(const char* opener, const char* terminator)
    {
        position += std::strlen(opener);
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

    const char* text;
    size_t size;
    size_t position = 0;
    int depth = 0;
    bool rootStarted = false;
};
} // namespace

std::unique_ptr<juce::XmlElement> parseStoredXml(const juce::String& text)
{
    if (!StoredXmlScan(text.toRawUTF8(), text.getNumBytesAsUTF8()).isAcceptable())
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
