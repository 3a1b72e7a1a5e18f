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
} // namespace

juce::Typeface::Ptr loadTypeface(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;

    // The system loader hands back a typeface even for bytes it cannot read; such a typeface has
    // no family name.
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
