/*
 * Turns positions and sizes written in a layout into the parent's coordinates, whose y grows
 * upwards: percentages scale with the parent, corner types measure inwards from their corner.
 */
#include "engine/layout/LayoutGeometry.h"

namespace engine {

Point LayoutGeometry::resolvePosition(const LayoutPoint& v, PositionType type, const Size& parent) {
    switch (type) {
        case PositionType::Points:
            return Point(v.x, v.y);
        case PositionType::Percent:
            return Point(v.x * parent.width / 100.0f, v.y * parent.height / 100.0f);
        case PositionType::TopLeft:
            // With a parent 320 high, a y of 20 becomes 300.
            return Point(v.x, parent.height - v.y);
        case PositionType::TopRight:
            return Point(parent.width - v.x, parent.height - v.y);
        case PositionType::BottomRight:
            return Point(parent.width - v.x, v.y);
    }
    return Point(v.x, v.y);
}

Size LayoutGeometry::resolveSize(const LayoutPoint& v, SizeType type, const Size& parent) {
    switch (type) {
        case SizeType::Points:
            return Size(v.x, v.y);
        case SizeType::Percent:
            return Size(v.x * parent.width / 100.0f, v.y * parent.height / 100.0f);
        case SizeType::Inset:
            // The value is the total taken off, not the margin per side: (40, 20) in a 480x320
            // parent gives 440x300.
            return Size(parent.width - v.x, parent.height - v.y);
    }
    return Size(v.x, v.y);
}

}  // namespace engine
