#pragma once
/// Internal: a tween of one value read and written through a getter and a setter.
#include <functional>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

/// Interpolation, distance and offset of the value types tweens support. Lerps use the
/// a·(1−t) + b·t form so that t = 1 gives b exactly; ints round to the nearest integer.
template <class T>
struct TweenTraits;

/// T is float, int, Vec2, Vec3, Vec4, Quat or Color (instantiated in ValueTween.cpp).
template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Log& log, Getter getter, Setter setter, const T& end, float seconds);

    bool setStartValue(const TweenValue& value, bool applyNow) override;
    bool changeEndValue(const TweenValue& value, bool snapStart) override;

protected:
    bool begin() override;
    float distance() const override;
    void show(double from, double to, bool passStart, bool fire) override;

private:
    void write(float progress);

    Getter get_;
    Setter set_;
    T start_{};
    T end_{};
    T endInput_{};          // the end as given (an offset when relative)
    bool startGiven_ = false; // start value fixed by the caller: not read from the target
};

} // namespace engine::detail
