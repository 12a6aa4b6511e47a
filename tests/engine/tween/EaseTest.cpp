/*
 * Checks the easing curves in two ways. A table of expected values, computed here in double
 * precision, is compared with evaluateEase at two points inside the range. Loops over the enum
 * then check what the curves share: exact ends, clamping outside 0 to 1 and names that convert
 * back to the same curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    double expected;
};

constexpr double kPi = 3.14159265358979323846;
// c3 is c1 plus 1, so InBack ends at c3 - c1 = 1.
constexpr double c1 = 1.70158, c3 = c1 + 1.0;

// Four parabolas joined end to end, each later one a lower bounce. For x = 0.5 the second applies:
// 7.5625 * (0.5 - 0.5455)^2 + 0.75 = 0.765625.
double outBounce(double x) {
    if (x < 1 / 2.75) return 7.5625 * x * x;
    if (x < 2 / 2.75) return 7.5625 * (x - 1.5 / 2.75) * (x - 1.5 / 2.75) + 0.75;
    if (x < 2.5 / 2.75) return 7.5625 * (x - 2.25 / 2.75) * (x - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (x - 2.625 / 2.75) * (x - 2.625 / 2.75) + 0.984375;
}

// Reference values written from the textbook formulas, independently of the implementation.
std::vector<EaseCase> easeTable() {
    std::vector<EaseCase> cases;
    // Both values are exact in binary, so widening them to double adds no error of its own.
    for (float t : {0.25f, 0.5f}) {
        const double x = t;
        cases.push_back({Ease::Linear, t, x});
        cases.push_back({Ease::InQuad, t, x * x});
        cases.push_back({Ease::OutQuad, t, x * (2 - x)});
        // At 0.25 the first half gives 0.125. At 0.5 the second formula is used and gives 0.5.
        cases.push_back({Ease::InOutQuad, t, x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x)});
        cases.push_back({Ease::InSine, t, 1 - std::cos(x * kPi / 2)});
        cases.push_back({Ease::OutSine, t, std::sin(x * kPi / 2)});
        cases.push_back({Ease::InOutSine, t, 0.5 * (1 - std::cos(kPi * x))});
        cases.push_back({Ease::InCubic, t, x * x * x});
        cases.push_back({Ease::OutCubic, t, 1 - (1 - x) * (1 - x) * (1 - x)});
        cases.push_back({Ease::InBack, t, c3 * x * x * x - c1 * x * x});
        cases.push_back({Ease::OutBack, t, 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2)});
        cases.push_back({Ease::OutElastic, t, std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * (2 * kPi / 3)) + 1});
        cases.push_back({Ease::OutBounce, t, outBounce(x)});
    }
    return cases;
}

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

} // namespace

TEST_P(EaseValues, MatchTheirFormula) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5) << easeName(c.ease) << " at " << c.t;
}

// Thirteen curves at two points make 26 tests.
INSTANTIATE_TEST_SUITE_P(Ease, EaseValues, ::testing::ValuesIn(easeTable()));

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsOutsideTheRange) {
    // Relies on the enum running without gaps from 0 to InOutBounce; a curve added after that one
    // would not be visited.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        const Ease e = Ease(i);
        EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f) << easeName(e);
        // Exact on purpose: the OutElastic formula alone gives about 1.0005 at 1, because its sine
        // is 0.5 there and is scaled by 2^-10.
        EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f) << easeName(e);
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f) << easeName(e);
        EXPECT_EQ(evaluateEase(e, 1.5f), 1.0f) << easeName(e);
        Ease back;
        ASSERT_TRUE(easeFromName(easeName(e), back)) << easeName(e);
        EXPECT_EQ(back, e);
    }
    Ease unused;
    EXPECT_FALSE(easeFromName("OutWobble", unused));
}

TEST(Ease, OutBackOvershootsByAboutTenPercentAndTheOvershootIsAdjustable) {
    float peak = 0.0f;
    // Searches for the highest value in steps of a thousandth, fine enough for the tolerance of
    // 0.005.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, evaluateEase(Ease::OutBack, float(i) / 1000.0f));
    EXPECT_NEAR(peak, 1.1, 0.005);
    // With no overshoot the formula shrinks to 1 + (0.5 - 1)^3 = 0.875.
    EXPECT_NEAR(evaluateEase(Ease::OutBack, 0.5f, 0.0f), 1 - 0.125, 1e-6); // overshoot 0 = OutCubic
}
