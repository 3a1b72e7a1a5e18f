#include "effect/DirizAzurovaEditorLayout.h"

#include "effect/DirizAzurovaParameters.h"

namespace diriz_azurova
{
namespace
{
using namespace vx::layout;

Item knob(Param parameter)
{
    return {idOf(parameter), 1, CellType::knob, {}, false};
}

// A knob that gives its place to another one while Sync is on.
Item knobOr(Param parameter, Param synced)
{
    return {idOf(parameter), 1, CellType::knob, {}, false, idOf(synced)};
}

// Lists and switches; a list names itself in a caption of its own, the row's caption.
Item control(Param parameter, int units, int type)
{
    const auto& row = rowOf(parameter);
    return {row.id, units, type, row.kind == ParamKind::choice && row.caption != nullptr ? row.caption : "",
            false};
}
} // namespace

Spec makeEditorSpec()
{
    // The grain field monitor takes the "positions" strip under the Grains header. Sync sits in the
    // small row between the engine and the knobs it changes; the row grows to six units, which band 1
    // has room for without widening the window (band 2 sets the width).
    auto grains = makeSection(
        "grains", "Grains",
        {makeRow(RowKind::large,
                 {knob(Param::count), knobOr(Param::size, Param::sizeNote), knob(Param::spray)}),
         makeRow(RowKind::small,
                 {control(Param::engine, 2, CellType::segmented), control(Param::sync, 1, CellType::toggle),
                  knobOr(Param::density, Param::densityNote), knob(Param::spread), knob(Param::sizeJitter)})},
        "positions");

    auto pitch = makeSection("pitch", "Pitch / Shape",
                             {makeRow(RowKind::medium, {knob(Param::transpose), knob(Param::pitchRand)}),
                              makeRow(RowKind::stretch, {control(Param::lock, 1, CellType::toggle),
                                                         control(Param::freePitch, 1, CellType::toggle)}),
                              makeRow(RowKind::stretch, {control(Param::pitchMode, 2, CellType::segmented)}),
                              makeRow(RowKind::stretch, {control(Param::midiScale, 1, CellType::toggle),
                                                         control(Param::shape, 1, CellType::dropDown)})});

    auto buffer = makeSection("buffer", "Buffer",
                              {makeRow(RowKind::small, {control(Param::freeze, 1, CellType::toggle),
                                                        control(Param::reverse, 1, CellType::toggle),
                                                        knob(Param::feedback), knob(Param::revChance)})});

    auto voidSection = makeSection(
        "void", "Void",
        {makeRow(RowKind::small, {knob(Param::voidSize), knob(Param::voidMix), knob(Param::voidTone)})});

    auto output = makeSection("output-section", "Output",
                              {makeRow(RowKind::small, {knob(Param::mix), knob(Param::output)})});

    Spec spec;
    spec.title = "Diriz Azurova";
    spec.headerWideLeft = true;
    spec.headerWideRight = true;
    spec.bands.push_back(makeAcross({std::move(grains), std::move(pitch)}));
    spec.bands.push_back(makeAcross({std::move(buffer), std::move(voidSection), std::move(output)}));
    return spec;
}

} // namespace diriz_azurova
