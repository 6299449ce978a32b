/*
 * Reshapes the pace of an interval action. ActionEase is an interval action too and inherits step
 * and isDone, so its own elapsed time gives linear progress, and its update override is where the
 * curve comes in. Two macros generate a subclass for each everyday curve, with create and clone
 * returning that subclass, and are undefined at the end so they do not reach including files.
 */
#pragma once
// Eases: wrap an interval action and bend its progress through a curve (see Easing.h).
//
//     node->runAction(EaseOut::create(MoveTo::create(0.4f, target), 5.0f));

#include "engine/action/Action.h"
#include "engine/action/Easing.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Because an ease is an ActionInterval, it can go into a Sequence or a RepeatForever, or be
// wrapped by another ease. Instant actions do not fit as the inner action, since they are not
// ActionIntervals.
class ActionEase : public ActionInterval {
  public:
    // Takes the curve as a value, which also reaches Linear and Instant, the two types with no
    // named class below.
    static ActionEase* create(ActionInterval* action, EaseType type, float parameter = 0.0f);
    ActionEase(ActionInterval* action, EaseType type, float parameter);
    ~ActionEase() override;
    ActionEase* clone() const override;

    void startWithTarget(Node* target) override;
    // Must reach the inner action as well: an inner Animate, for example, keeps a frame retained
    // while it runs.
    void stop() override;
    // Takes linear progress. With RateIn and rate 2, t = 0.5 becomes 0.25 for the inner action.
    // Elastic and back curves leave 0..1, so the inner update has to accept such values.
    void update(float t) override;

    // Borrowed pointer: retain it to keep it beyond the ease's life.
    ActionInterval* getInnerAction() const { return mInner; }
    EaseType getEaseType() const { return mType; }
    float getParameter() const { return mParameter; }

  protected:
    RefPtr<ActionInterval> mInner;
    EaseType mType;
    // Rate or period, depending on mType; the named eases without a parameter pass 0.
    float mParameter;
};

// The named eases of everyday use. Each is an ActionEase with its curve fixed.
#define ENGINE_DECLARE_EASE(Name, Type)                                                                \
    class Name : public ActionEase {                                                                   \
      public:                                                                                          \
        static Name* create(ActionInterval* action) {                                                  \
            return action ? finishCreate(new Name(action), true) : nullptr;                            \
        }                                                                                              \
        explicit Name(ActionInterval* action) : ActionEase(action, EaseType::Type, 0.0f) {}            \
        Name* clone() const override { return create(static_cast<ActionInterval*>(mInner->clone())); } \
    };

// Type must be an EaseType enumerator, as it is pasted after the scope. The clone passes
// mParameter on explicitly; without it, a copy of an EaseIn made with rate 3 would fall back to 2.
// The cast is needed because clone on an ActionInterval returns a plain Action pointer.
#define ENGINE_DECLARE_EASE_WITH_PARAMETER(Name, Type, Default)                                          \
    class Name : public ActionEase {                                                                     \
      public:                                                                                            \
        static Name* create(ActionInterval* action, float parameter = Default) {                         \
            return action ? finishCreate(new Name(action, parameter), true) : nullptr;                   \
        }                                                                                                \
        Name(ActionInterval* action, float parameter) : ActionEase(action, EaseType::Type, parameter) {} \
        Name* clone() const override {                                                                   \
            return create(static_cast<ActionInterval*>(mInner->clone()), mParameter);                    \
        }                                                                                                \
    };

// Rate eases: in is t^rate, out its mirror, in-out both halves.
ENGINE_DECLARE_EASE_WITH_PARAMETER(EaseIn, RateIn, 2.0f)
ENGINE_DECLARE_EASE_WITH_PARAMETER(EaseOut, RateOut, 2.0f)
ENGINE_DECLARE_EASE_WITH_PARAMETER(EaseInOut, RateInOut, 2.0f)
ENGINE_DECLARE_EASE(EaseExponentialIn, ExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut, ExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut, ExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn, SineIn)
ENGINE_DECLARE_EASE(EaseSineOut, SineOut)
ENGINE_DECLARE_EASE(EaseSineInOut, SineInOut)
// The parameter is the period.
ENGINE_DECLARE_EASE_WITH_PARAMETER(EaseElasticIn, ElasticIn, 0.3f)
ENGINE_DECLARE_EASE_WITH_PARAMETER(EaseElasticOut, ElasticOut, 0.3f)
ENGINE_DECLARE_EASE_WITH_PARAMETER(EaseElasticInOut, ElasticInOut, 0.3f)
ENGINE_DECLARE_EASE(EaseBounceIn, BounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut, BounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut, BounceInOut)
ENGINE_DECLARE_EASE(EaseBackIn, BackIn)
ENGINE_DECLARE_EASE(EaseBackOut, BackOut)
ENGINE_DECLARE_EASE(EaseBackInOut, BackInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_EASE_WITH_PARAMETER

}  // namespace engine
