#pragma once
// The home screen's gesture layer: over the song pages it turns a quick horizontal swipe into a
// page turn and a short touch into a tap at a point. Positions are view positions (design points,
// origin top left). The swipe speed is measured with the layer's own elapsed time, advanced by
// the frame time, never by reading a clock.

#include "engine/base/FastDelegate.h"
#include "engine/math/Point.h"
#include "engine/scene/Layer.h"

class HomeSongItemPanel : public engine::Layer {
  public:
    ENGINE_CREATE_FUNC(HomeSongItemPanel)

    // Where a swipe has to begin (view coordinates).
    static constexpr float kAreaX = 155.0f, kAreaY = 240.0f, kAreaWidth = 655.0f, kAreaHeight = 315.0f;

    // swipe(toRight) for a swipe, tap(x, y) (view coordinates) for a tap.
    void setGesture(FastDelegate<void(bool)> swipe, FastDelegate<void(float, float)> tap);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void onTouchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void onTouchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void onTouchesCancelled(const engine::TouchList& touches, engine::Event* event) override;

    bool isTracking() const { return mTracking; }

  protected:
    HomeSongItemPanel() = default;

  private:
    bool mTracking = false;
    engine::Point mStart;
    double mElapsed = 0.0;
    FastDelegate<void(bool)> mSwipe;
    FastDelegate<void(float, float)> mTap;
};
