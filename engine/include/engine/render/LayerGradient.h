#pragma once
// A colour layer shading from a start colour to an end colour along a direction. The default
// direction (0, -1) runs from the top (start) to the bottom (end).

#include "engine/render/LayerColor.h"

namespace engine {

class LayerGradient : public LayerColor {
  public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Point& direction);
    bool init() override;
    // The plain colour layer's initialisers stay callable beside the gradient's own.
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& start, const Color4B& end, const Point& direction);

    void setStartColor(const Color3B& color) { mStartColor = color; }
    const Color3B& getStartColor() const { return mStartColor; }
    void setEndColor(const Color3B& color) { mEndColor = color; }
    const Color3B& getEndColor() const { return mEndColor; }
    void setStartOpacity(std::uint8_t opacity) { mStartOpacity = opacity; }
    std::uint8_t getStartOpacity() const { return mStartOpacity; }
    void setEndOpacity(std::uint8_t opacity) { mEndOpacity = opacity; }
    std::uint8_t getEndOpacity() const { return mEndOpacity; }
    // Any non-zero direction; only its direction counts.
    void setVector(const Point& direction) { mVector = direction; }
    const Point& getVector() const { return mVector; }

  protected:
    LayerGradient() = default;
    void cornerColors(Color4B corners[4]) const override;

    Color3B mStartColor, mEndColor;
    std::uint8_t mStartOpacity = 255, mEndOpacity = 255;
    Point mVector = Point(0, -1);
};

}  // namespace engine
