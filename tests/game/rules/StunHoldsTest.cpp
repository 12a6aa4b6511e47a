// Stacked stuns and the cancel rule the grab relies on: a unit is freed when its last real hold ends.
#include "UnitFixture.h"

using namespace kelvora_test;

namespace {

struct StunOp {
    double at;      // seconds after the start of the case
    float stun;     // > 0 or -1: a stun of that duration; 0: a cancel
    int cancel = 0; // with stun 0: CancelStunCount(cancel)
};
struct StunCase {
    const char* name;
    std::vector<StunOp> ops;
    double freeAt; // when the unit moves again
};

class StunHolds : public UnitFixture, public ::testing::WithParamInterface<StunCase> {};

TEST_P(StunHolds, TheUnitIsFreedWhenItsLastRealHoldEnds) {
    auto& e = enemyAt({0, 0, 10});
    double now = 0.0;
    for (const StunOp& op : GetParam().ops) {
        run(op.at - now);
        now = op.at;
        if (op.stun != 0.0f)
            e.Stun(op.stun, nullptr);
        else
            e.CancelStunCount(op.cancel);
    }
    run(GetParam().freeAt - 0.05 - now);
    EXPECT_FALSE(e.isActive) << "still held just before " << GetParam().freeAt << " s";
    run(0.1);
    EXPECT_TRUE(e.isActive) << "free just after " << GetParam().freeAt << " s";
    EXPECT_EQ(e.stunsApplied(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StunHolds,
    ::testing::Values(
        StunCase{"TwoStunsTheLongerCancelled", {{0, 5.0f}, {0, 3.0f}, {0, 0.0f, 1}}, 3.0},
        // The grab's 100 s hold with a real stun landing before its catch: the hold is what goes.
        StunCase{"GrabHoldThenAStunThenTheCatch", {{0, 100.0f}, {0, 3.0f}, {0, 0.0f, 1}, {0, 2.0f}}, 3.0},
        StunCase{"GrabHoldWithoutAnEnd", {{0, -1.0f}, {0.5, 3.0f}, {1, 0.0f, 1}}, 3.5},
        StunCase{"TheGrabAlone", {{0, 100.0f}, {0.2, 0.0f, 1}, {0.2, 1.0f}}, 1.2},
        StunCase{"CancelTakesTheLatestEndNotTheNewest", {{0, 3.0f}, {1, 1.0f}, {1.5, 0.0f, 1}}, 2.0},
        StunCase{"OverlappingStunsWithoutCancel", {{0, 2.0f}, {0, 3.0f}}, 3.0}),
    [](const ::testing::TestParamInfo<StunCase>& c) { return std::string(c.param.name); });

} // namespace
