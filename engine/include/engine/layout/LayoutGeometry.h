#pragma once
// Turns a layout's relative positions and sizes into points, given the parent's size.

#include "engine/layout/LayoutDocument.h"
#include "engine/math/Point.h"
#include "engine/math/Size.h"

namespace engine {

class LayoutGeometry {
  public:
    // Points, per cent of the parent, or measured inwards from a corner of the parent.
    static Point resolvePosition(const LayoutPoint& value, PositionType type, const Size& parent);
    // Points, per cent of the parent, or the parent's size minus the value.
    static Size resolveSize(const LayoutPoint& value, SizeType type, const Size& parent);
};

}  // namespace engine
