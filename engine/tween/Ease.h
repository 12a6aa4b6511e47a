#pragma once
#include <functional>
#include <string_view>

namespace engine {

/// Easing curves: map linear progress t in [0, 1] to eased progress (0 at 0, 1 at 1). Back and
/// elastic curves leave [0, 1] on the way (overshoot); every curve hits 0 and 1 exactly at the ends.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Overshoot of the back curves (about 10 % past the end value).
inline constexpr float kDefaultBackOvershoot = 1.70158f;
/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// A caller-supplied curve; should return 0 at 0 and 1 at 1.
using EaseFunction = std::function<float(float)>;

/// Eased progress of `t` (clamped to [0, 1]). `overshoot` is used by the back curves only.
float evaluateEase(Ease ease, float t, float overshoot = kDefaultBackOvershoot);

/// Name as written in content ("OutQuad"); "Unknown" for values outside the enumeration.
const char* easeName(Ease ease);
/// Looks up an ease by its name; false when there is no such ease.
bool easeFromName(std::string_view name, Ease& out);

} // namespace engine
