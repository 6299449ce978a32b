#pragma once
// Easing curves: maps progress t in 0..1 to eased progress, 0 at 0 and 1 at 1 (elastic and
// back curves overshoot in between). Used by the ease actions and by layout timelines.

namespace engine {

enum class EaseType {
    Linear,
    // t^rate; its inverse; both halves.
    RateIn,
    RateOut,
    RateInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    // The parameter is the period (0.3 by default).
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
};

namespace easing {

// The curve of `type` at `t`; `parameter` is the rate or the period where the curve has one.
float apply(EaseType type, float t, float parameter = 0.0f);

float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);

}  // namespace easing
}  // namespace engine
