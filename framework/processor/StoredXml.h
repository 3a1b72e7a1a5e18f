#pragma once

// Host state blobs and preset files come from outside: a damaged project, a file passed around.
// JUCE's XML reader recurses once per nesting level, expands entities from a document type
// declaration (its own entities recursively, and files named there), loops forever on a processing
// instruction followed by text inside an element, and scans to the end of the text for every '&'
// that no ';' follows, so a small crafted text can exhaust the stack or never finish. Our documents
// are a few levels deep, declare no document type and hold nothing but elements, attributes,
// predefined entities and character references; anything the reader could not finish promptly is
// refused before it reaches the parser.

#include <juce_core/juce_core.h>

#include <memory>

namespace ambient
{

constexpr int maxStoredXmlNesting = 64;

// The parsed document, or null when it is not XML or is refused.
std::unique_ptr<juce::XmlElement> parseStoredXml(const juce::String& text);

// The host's byte form: "VC2!", the text length (positive as a signed 32-bit number; only the bytes
// present are read), the UTF-8 text. Null for anything else.
std::unique_ptr<juce::XmlElement> parseStateBlob(const void* data, int sizeInBytes);

// Stored bytes as UTF-8 XML (a leading byte-order mark is skipped). Bytes that are not valid
// UTF-8 are refused before JUCE sees them: its text iterator trusts a multi-byte lead byte and
// would read past the end of a string that stops in the middle of a character.
std::unique_ptr<juce::XmlElement> parseStoredXmlBytes(const char* data, size_t size);

} // namespace ambient
