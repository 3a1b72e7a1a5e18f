#include "toolkit/Typefaces.h"

#include "BinaryData.h"

#include <array>
#include <mutex>

namespace vx
{
namespace
{
struct FontData
{
    const char* data;
    int size;
};

// Indexed by Face.
const std::array<FontData, numFaces> fontFiles{{
    {BinaryData::ArchivoRegular_ttf, BinaryData::ArchivoRegular_ttfSize},
    {BinaryData::ArchivoMedium_ttf, BinaryData::ArchivoMedium_ttfSize},
    {BinaryData::ArchivoItalic_ttf, BinaryData::ArchivoItalic_ttfSize},
    {BinaryData::ArchivoExpandedSemiBold_ttf, BinaryData::ArchivoExpandedSemiBold_ttfSize},
    {BinaryData::SoraLight_ttf, BinaryData::SoraLight_ttfSize},
    {BinaryData::SoraRegular_ttf, BinaryData::SoraRegular_ttfSize},
    {BinaryData::SoraMedium_ttf, BinaryData::SoraMedium_ttfSize},
    {BinaryData::SoraSemiBold_ttf, BinaryData::SoraSemiBold_ttfSize},
    {BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize},
    {BinaryData::JetBrainsMonoMedium_ttf, BinaryData::JetBrainsMonoMedium_ttfSize},
}};

struct LazyTypeface
{
    std::once_flag once;
    juce::Typeface::Ptr face;
};

// A TrueType or OpenType signature and a table directory whose tables all lie inside the data.
// The system loader dereferences a face it failed to open, so bytes that are not a whole font
// must never reach it.
bool looksLikeFontFile(const void* data, size_t size)
{
    constexpr size_t headerSize = 12;
    constexpr size_t tableRecordSize = 16;
    if (data == nullptr || size < headerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    const auto signature = juce::ByteOrder::bigEndianInt(bytes);
    if (signature != 0x00010000 && signature != juce::ByteOrder::bigEndianInt("true") &&
        signature != juce::ByteOrder::bigEndianInt("OTTO"))
        return false;

    const size_t tables = juce::ByteOrder::bigEndianShort(bytes + 4);
    if (tables == 0 || size < headerSize + tables * tableRecordSize)
        return false;

    for (size_t i = 0; i < tables; ++i)
    {
        const auto* record = bytes + headerSize + i * tableRecordSize;
        const size_t offset = juce::ByteOrder::bigEndianInt(record + 8);
        const size_t length = juce::ByteOrder::bigEndianInt(record + 12);
        if (offset > size || length > size - offset)
            return false;
    }
    return true;
}
} // namespace

juce::Typeface::Ptr loadTypeface(const void* data, size_t size)
{
    if (!looksLikeFontFile(data, size))
        return nullptr;

    // The system loader may still hand back a typeface it could not read; such a typeface has no
    // family name.
    auto face = juce::Typeface::createSystemTypefaceFor(data, size);
    if (face == nullptr || face->getName().isEmpty())
        return nullptr;
    return face;
}

juce::Typeface::Ptr typeface(Face face)
{
    static std::array<LazyTypeface, numFaces> slots;

    const auto index = static_cast<size_t>(face);
    auto& slot = slots[index];
    std::call_once(slot.once,
                   [&slot, index]
                   {
                       const auto& file = fontFiles[index];
                       slot.face = loadTypeface(file.data, static_cast<size_t>(file.size));
                   });
    return slot.face;
}

} // namespace vx
