/*
 * Fills a layer with a linear blend from one colour to another along a direction. Setup goes
 * through LayerColor for size and node state, while both end colours, their alphas and the
 * direction are kept apart. On drawing, cornerColors works out the blend at the four corners, and
 * interpolation across the quad fills in the rest.
 */
#include "engine/render/LayerGradient.h"

#include <cmath>

namespace engine {

// The default direction points down, so the top edge gets the start colour and the bottom edge the
// end colour.
LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    LayerGradient* layer = new LayerGradient();
    return finishCreate(layer, layer->initWithColor(start, end, Point(0, -1)));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Point& direction) {
    LayerGradient* layer = new LayerGradient();
    return finishCreate(layer, layer->initWithColor(start, end, direction));
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Point(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Point& direction) {
    // The node opacity starts at 255 because cornerColors multiplies both stored alphas by it;
    // passing start.a here would apply it twice.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    mStartColor = Color3B(start.r, start.g, start.b);
    mEndColor = Color3B(end.r, end.g, end.b);
    mStartOpacity = start.a;
    mEndOpacity = end.a;
    mVector = direction;
    return true;
}

void LayerGradient::cornerColors(Color4B corners[4]) const {
    float length = std::hypot(mVector.x, mVector.y);
    // A zero vector has no direction and would divide by zero, so it falls back to pointing down.
    Point u = length > 0 ? Point(mVector.x / length, mVector.y / length) : Point(0, -1);
    // Corners at (-1, -1) .. (1, 1); their projection on the direction gives how far along the
    // gradient each lies, scaled so the farthest corners reach the start and end colours.
    const Point corners01[4] = {Point(-1, -1), Point(1, -1), Point(-1, 1), Point(1, 1)};
    // For direction (1, 1), u is about (0.707, 0.707) and reach 1.414. Corner (-1, -1) then gets t
    // = 0, (1, -1) gets 0.5 and (1, 1) gets 1. As u has length 1, reach is at least about 1.
    float reach = std::fabs(u.x) + std::fabs(u.y);
    float opacity = getDisplayedOpacity() / 255.0f;
    for (int i = 0; i < 4; ++i) {
        float along = (corners01[i].x * u.x + corners01[i].y * u.y) / reach;
        float t = (along + 1.0f) / 2.0f;  // 0 at the start, 1 at the end
        auto mix = [t](float a, float b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
        corners[i] =
            Color4B(mix(mStartColor.r, mEndColor.r), mix(mStartColor.g, mEndColor.g),
                    mix(mStartColor.b, mEndColor.b), mix(mStartOpacity * opacity, mEndOpacity * opacity));
    }
}

}  // namespace engine
