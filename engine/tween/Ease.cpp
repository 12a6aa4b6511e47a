/*
 * Turns linear progress into eased progress and translates between eases and their names.
 * evaluateEase settles the two ends itself and passes just the open interval between them to
 * evaluateInterior, whose formulas may therefore be inexact at 0 and 1. The name functions both
 * search one table, kNames.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPiF = 3.14159265358979323846f;

// Four parabolas that meet at height 1, the later ones dipping less and less: to 0.75, 0.9375 and
// 0.984375. At t = 1.5 / 2.75 the second one is at its lowest, 0.75.
float outBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float evaluateInterior(Ease ease, float t, float s) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPiF / 2.0f);
    case Ease::OutSine: return std::sin(t * kPiF / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPiF * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The in-out curves join two mirrored halves at 0.5: here t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    // At t = 0 this would give 2^-10, about 0.001, instead of 0.
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    // Negative while t < s / (s + 1), which is about 0.63 for the default overshoot.
    case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // Each half covers half the height, which would halve the overshoot too. The larger factor
        // makes up for it: 1.70158 becomes about 2.595, whose dip of 0.2 is halved to 0.1 again.
        const float s2 = s * 1.525f;
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((s2 + 1.0f) * 2.0f * t - s2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((s2 + 1.0f) * (t * 2.0f - 2.0f) + s2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: {
        // One full swing takes 0.3 of t. The shift of 10.75 puts the sine at -1 when t = 1, so the
        // curve arrives at 1.
        constexpr float c4 = 2.0f * kPiF / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    }
    case Ease::OutElastic: {
        constexpr float c4 = 2.0f * kPiF / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
    // An in-curve is the out-curve turned round: time and value both run from the other end.
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached for values outside the enumeration, which ease linearly.
    return t;
}

struct NamedEase {
    const char* name;
    Ease ease;
};
// An ease left out of this table still evaluates, but is named "Unknown" and cannot be looked up.
constexpr NamedEase kNames[] = {
    {"Linear", Ease::Linear},       {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo}, {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
};

} // namespace

// NaN progress fails the first test and gives 0.
float evaluateEase(Ease ease, float t, float overshoot) {
    // The ends are pinned so a finished tween lands exactly on its end value whatever the curve's
    // rounding (pow and sin do not give exact 0 and 1).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return evaluateInterior(ease, t, overshoot);
}

const char* easeName(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Unknown";
}

// The match is exact, including case; `out` keeps its value when nothing matches.
bool easeFromName(std::string_view name, Ease& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    return false;
}

} // namespace engine
