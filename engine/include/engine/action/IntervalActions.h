/*
 * Changes a node's position, scale, rotation, skew, opacity or colour as progress runs from 0 to
 * 1. Where the result depends on the node's state, startWithTarget records the starting value and
 * update works from that record, so it has to run before the first update. The end value or change
 * is given at construction, which lets one action start afresh from wherever the node then is.
 * Inside an elastic or back ease, progress can leave 0..1 for a while.
 */
#pragma once
// Actions that change one property of a node over a duration. "To" actions go from the value
// the node has when the action starts to the given one; "By" actions add the given change.

#include "engine/action/Action.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"

namespace engine {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Point& position);
    MoveTo(float duration, const Point& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // mEnd is given by the caller; mStart and mDelta belong to the current run. Going from x = 10
    // to x = 110 gives a delta of 100, so a quarter of the way is x = 35.
    Point mEnd, mStart, mDelta;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Point& delta);
    MoveBy(float duration, const Point& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // The end point is not stored, since it depends on where the run starts: a delta of 100 ends
    // at 110 from x = 10, and at 210 when started again from there.
    Point mDelta, mStart;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // The start of 1 is unscaled and only holds until startWithTarget reads the node's own scale.
    float mEndX, mEndY, mStartX = 1, mStartY = 1;
};

class ScaleBy : public ActionInterval {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float mFactorX, mFactorY, mStartX = 1, mStartY = 1;
};

// Turns the shorter way round to the given angle (degrees, clockwise).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // mDelta is signed, since the shorter way may run against the clock. From 350 to 10 degrees
    // the turn is 20 clockwise, not 340 back.
    float mEnd, mStart = 0, mDelta = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float mDelta, mStart = 0;
};

class SkewTo : public ActionInterval {
  public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float mEndX, mEndY, mStartX = 0, mStartY = 0;
};

class SkewBy : public ActionInterval {
  public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float mDeltaX, mDeltaY, mStartX = 0, mStartY = 0;
};

// Opacity from 0 to 255, whatever it was before.
class FadeIn : public ActionInterval {
  public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration);
    FadeIn* clone() const override;
    // There is no startWithTarget override because both ends are fixed and nothing is read from
    // the node. A node at opacity 128 therefore jumps to 0 when the fade begins; FadeTo starts
    // from the current value instead.
    void update(float t) override;
};

// Opacity from 255 to 0, whatever it was before.
class FadeOut : public ActionInterval {
  public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration);
    FadeOut* clone() const override;
    void update(float t) override;
};

// Opacity from its current value to the given one.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // 255 is a placeholder until the action starts on a node.
    std::uint8_t mEnd, mStart = 255;
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    TintTo(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Color3B mEnd, mStart;
};

class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    TintBy(float duration, short deltaRed, short deltaGreen, short deltaBlue);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // Signed and wider than a colour channel, because a change can be negative and span the full
    // -255..255. A red of 200 with a delta of -80 ends at 120.
    short mDeltaR, mDeltaG, mDeltaB;
    Color3B mStart;
};

// Does nothing for its duration (a pause inside a sequence).
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration);
    DelayTime* clone() const override;
    // Empty on purpose: only the duration matters. In a sequence of a 1 s move, a 0.5 s delay and
    // a 1 s fade, the parts end at 1, 1.5 and 2.5 s, so the fade waits half a second.
    void update(float t) override {}
};

}  // namespace engine
