#pragma once

// Implemented by editors whose controls come from a computed layout, so the pieces that place
// themselves by cell name (the section dice among others) can reach it.

#include "toolkit/layout/LayoutResult.h"

namespace vx::layout
{

class Editor
{
public:
    virtual ~Editor() = default;

    virtual const Result& layout() const = 0;
};

} // namespace vx::layout
