/*
 * Computes and writes the values of a tween of numbers, vectors, colours or rotations. begin()
 * settles the start and the end, show() turns a time into a progress, and write() passes the
 * blended value to the setter. TweenTraits supplies the arithmetic of each type, so the class
 * template needs one body for them all. setStartValue() and changeEndValue() replace the stored
 * ends, but change nothing when the given value does not fit the type.
 */
#include "engine/tween/ValueTween.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {

template <>
struct TweenTraits<float> {
    static float lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
    static float distance(float a, float b) { return std::abs(b - a); }
    static float offset(float start, float by) { return start + by; }
};

template <>
struct TweenTraits<int> {
    static int lerp(int a, int b, float t) {
        // Blends in double, since a float cannot hold every large int. Halves round away from
        // zero: 0 to 10 at t = 0.25 gives 2.5, so 3.
        return int(std::lround(double(a) * (1.0 - double(t)) + double(b) * double(t)));
    }
    // Subtracting as double keeps ends that are far apart from overflowing int.
    static float distance(int a, int b) { return float(std::abs(double(b) - double(a))); }
    static int offset(int start, int by) { return start + by; }
};

template <class V>
struct VectorTraits {
    static V lerp(const V& a, const V& b, float t) { return a * (1.0f - t) + b * t; }
    static float distance(const V& a, const V& b) { return glm::length(b - a); }
    static V offset(const V& start, const V& by) { return start + by; }
};
template <>
struct TweenTraits<Vec2> : VectorTraits<Vec2> {};
template <>
struct TweenTraits<Vec3> : VectorTraits<Vec3> {};
template <>
struct TweenTraits<Vec4> : VectorTraits<Vec4> {};

template <>
struct TweenTraits<Color> {
    static Color lerp(const Color& a, const Color& b, float t) {
        const Vec4 v = a.vec4() * (1.0f - t) + b.vec4() * t;
        return {v.x, v.y, v.z, v.w};
    }
    static float distance(const Color& a, const Color& b) { return glm::length(b.vec4() - a.vec4()); }
    static Color offset(const Color& s, const Color& by) { return {s.r + by.r, s.g + by.g, s.b + by.b, s.a + by.a}; }
};

template <>
struct TweenTraits<Quat> {
    /// Shortest way round; overshooting eases (t outside [0, 1]) extrapolate along the same arc.
    static Quat lerp(const Quat& a, const Quat& b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return glm::normalize(glm::slerp(a, b, t));
    }
    /// Angle between the two rotations, in degrees.
    static float distance(const Quat& a, const Quat& b) {
        // q and -q are the same rotation, so the absolute value picks the shorter angle. The cap
        // stops rounding from pushing the dot product above 1, where acos gives NaN. A dot of
        // 0.7071 gives 45 degrees, doubled to 90.
        const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return degrees(2.0f * std::acos(d));
    }
    /// A relative rotation is applied in the target's own frame, after its start rotation.
    static Quat offset(const Quat& start, const Quat& by) { return glm::normalize(start * by); }
};

// Takes an exact type match first, then converts only between int and float: 2.6 becomes 3 for an
// int tween. On any other mismatch it returns false and leaves `out` untouched.
template <class T>
bool tweenValueAs(const TweenValue& value, T& out) {
    if (const T* v = std::get_if<T>(&value)) {
        out = *v;
        return true;
    }
    if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&value)) {
            out = float(*i);
            return true;
        }
    }
    if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::get_if<float>(&value)) {
            out = int(std::lround(*f));
            return true;
        }
    }
    return false;
}

template <class T>
ValueTween<T>::ValueTween(Log& log, Getter getter, Setter setter, const T& end, float seconds)
    : TweenCore(log), get_(std::move(getter)), set_(std::move(setter)), end_(end), endInput_(end) {
    duration = seconds;
}

template <class T>
bool ValueTween<T>::begin() {
    if (!startGiven_) start_ = get_();
    // endInput_ stays as given, so the end can be derived again from another start: a relative 3
    // from start 5 ends at 8.
    end_ = relative ? TweenTraits<T>::offset(start_, endInput_) : endInput_;
    return true;
}

template <class T>
float ValueTween<T>::distance() const {
    return TweenTraits<T>::distance(start_, end_);
}

template <class T>
void ValueTween<T>::write(float progress) {
    // The ends are written as given, not recomputed, so a finished tween sits exactly on its value.
    if (progress == 0.0f)
        set_(start_);
    else if (progress == 1.0f)
        set_(end_);
    else
        set_(TweenTraits<T>::lerp(start_, end_, progress));
}

template <class T>
void ValueTween<T>::show(double, double to, bool, bool) {
    // The value depends on the position reached alone, so the other arguments are not needed.
    write(progressAt(to));
}

template <class T>
bool ValueTween<T>::setStartValue(const TweenValue& value, bool applyNow) {
    T v;
    if (!tweenValueAs(value, v)) return false;
    start_ = v;
    startGiven_ = true;
    if (applyNow && target.alive()) set_(start_);
    return true;
}

template <class T>
bool ValueTween<T>::changeEndValue(const TweenValue& value, bool snapStart) {
    T v;
    if (!tweenValueAs(value, v)) return false;
    endInput_ = v;
    // The current value becomes the start, and startGiven_ keeps begin() from reading the getter
    // again.
    if (snapStart && target.alive()) {
        start_ = get_();
        startGiven_ = true;
    }
    // Before the start this can wait, because begin() derives end_ from endInput_.
    if (started()) {
        end_ = relative ? TweenTraits<T>::offset(start_, endInput_) : endInput_;
        rewindPlay();
    }
    return true;
}

// The member bodies live in this source file, so a new value type needs its TweenTraits and an
// instantiation here.
template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Vec4>;
template class ValueTween<Quat>;
template class ValueTween<Color>;

} // namespace engine::detail
