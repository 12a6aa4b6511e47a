// The map's target queries, run the same way on both sides: the step's enemies and the heroes on the
// field. Distances from a point, ties to the earlier unit, exclusions by identity or by name, dead
// units kept or skipped as each query says, several-unit picks without repeats, and lists left as
// they were.
#include "UnitFixture.h"

#include <set>

using namespace kelvora_test;
using engine::Vec3;
using Kelvora::UnitCharacter;

namespace {

using Units = std::vector<UnitCharacter*>;
using UnitSet = std::set<UnitCharacter*>;

// Chooses which half of the map's queries a parameterised run exercises: the step's enemies when
// the flag is set, otherwise the player's heroes. The name ends up in the test's name and in
// failure messages.
struct Side {
    const char* name;
    bool enemies;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Side;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Side& side, std::ostream* os) { *os << side.name; }

/// A playing game whose current step has none of the test map's own enemies: each test states its units.
class EmptyStep : public UnitFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: clearStep needs the booted world and its current
        // step.
        UnitFixture::SetUp();
        clearStep();
    }
    const Vec3 o{0.0f, 0.0f, 0.0f};
};

class UnitQueries : public EmptyStep, public ::testing::WithParamInterface<Side> {
protected:

    bool enemySide() const { return GetParam().enemies; }
    // Both helpers append to their side's list, so the order of creation is the list order that
    // the tie and list-order expectations rely on.
    UnitCharacter& unitAt(Vec3 at, const std::string& name) {
        if (enemySide()) return enemyAt(at, 10.0f, name);
        return heroAt(at, name);
    }
    // Sets the hit points directly instead of dealing a lethal hit, so the unit keeps its place in
    // the list and the queries have to deal with it.
    UnitCharacter& deadUnitAt(Vec3 at, const std::string& name) {
        UnitCharacter& u = unitAt(at, name);
        u.setCurrentHP(0.0f); // dead but still listed, as between a death and its removal
        return u;
    }
    /// The side's list, as the queries read it.
    Units listed() {
        // A copy of the pointers in order, so comparing two of them reveals a reordering as well
        // as an added or dropped unit.
        Units out;
        if (enemySide())
            for (auto& e : step().enemies) out.push_back(e.get());
        else
            for (auto& h : player().heroes) out.push_back(h.get());
        return out;
    }

    // The side's queries.
    UnitCharacter* closest(Vec3 from, const UnitCharacter* ignored) {
        return enemySide() ? map().FindClosestEnemy(from, ignored) : map().FindClosestHero(from, ignored);
    }
    UnitCharacter* closestExcept(Vec3 from, const Units& ignored) {
        return enemySide() ? map().FindClosestEnemyExcept(from, ignored) : map().FindClosestHeroExcept(from, ignored);
    }
    UnitCharacter* random(const UnitCharacter* ignored) {
        return enemySide() ? map().FindRandomEnemy(ignored) : map().FindRandomHero(ignored);
    }
    UnitCharacter* randomExcept(const Units& ignored) {
        return enemySide() ? map().FindRandomEnemyExcept(ignored) : map().FindRandomHeroExcept(ignored);
    }
    Units closestSeveral(Vec3 from, int n, const UnitCharacter* ignored) {
        return enemySide() ? map().FindClosestEnemies(from, n, ignored) : map().FindClosestHeroes(from, n, ignored);
    }
    Units randomSeveral(int n, const UnitCharacter* ignored) {
        return enemySide() ? map().FindRandomEnemies(n, ignored) : map().FindRandomHeroes(n, ignored);
    }

    /// Everything `draw` returns over many calls (none included when it returns nothing).
    template <class Draw>
    UnitSet drawn(Draw draw) {
        UnitSet out;
        // With four equally likely units, the chance of missing a given one in 200 draws is 0.75
        // to the power 200, so a missing unit means it cannot be drawn.
        for (int i = 0; i < 200; ++i)
            if (UnitCharacter* u = draw()) out.insert(u);
        return out;
    }
};

TEST_P(UnitQueries, TheNearestSkipsTheDeadAndTheExcludedAndTiesGoToTheEarlierUnit) {
    UnitCharacter& a = unitAt({2, 0, 0}, "Twin");
    UnitCharacter& tie = unitAt({0, 0, 2}, "Other");
    UnitCharacter& twin = unitAt({6, 0, 0}, "Twin");
    unitAt({10000, 0, 0}, "Far");
    deadUnitAt({1, 0, 0}, "Dead");
    const Units before = listed();

    EXPECT_EQ(closest(o, nullptr), &a) << "the dead one is nearer; of the two at 2 the earlier wins";
    EXPECT_EQ(closest(o, &a), &tie);
    // Measured from the given point, not the origin: the second twin is 1 away here, while the
    // first is about 4.1 away.
    EXPECT_EQ(closest({6, 0, 1}, nullptr), &twin);
    EXPECT_EQ(closestExcept(o, {}), &a) << "an empty list excludes nothing";
    EXPECT_EQ(closestExcept(o, {&a}), &tie) << "every unit named like a listed one is out: both twins";
    // Both twins are out by name and the dead unit, about 5.1 away, is skipped, which leaves the
    // one at about 6.1.
    EXPECT_EQ(closestExcept({6, 0, 1}, {&a}), &tie);
    EXPECT_EQ(closestExcept(o, {&a, &tie}), nullptr) << "what is left is dead or 10000 away, beyond reach";
    EXPECT_EQ(listed(), before) << "queries never change the lists";
}

TEST_P(UnitQueries, RandomPicksKeepOrSkipTheDeadAsEachQuerySaysAndExcludeByIdentity) {
    UnitCharacter& a = unitAt({1, 0, 0}, "Twin");
    UnitCharacter& b = unitAt({2, 0, 0}, "Other");
    UnitCharacter& dead = deadUnitAt({3, 0, 0}, "Dead");
    UnitCharacter& twin = unitAt({4, 0, 0}, "Twin");
    const Units before = listed();

    EXPECT_EQ(drawn([&] { return random(nullptr); }), (UnitSet{&a, &b, &dead, &twin})) << "the single pick keeps the dead";
    EXPECT_EQ(drawn([&] { return random(&a); }), (UnitSet{&b, &dead, &twin}));
    EXPECT_EQ(drawn([&] { return randomExcept({}); }), (UnitSet{&a, &b, &twin})) << "the list form skips the dead";
    // Unlike the closest query with a list, which drops namesakes, this one compares the units
    // themselves, so the second twin stays in.
    EXPECT_EQ(drawn([&] { return randomExcept({&a}); }), (UnitSet{&b, &twin})) << "the same unit only, not its namesake";
    EXPECT_EQ(randomExcept({&a, &b, &twin}), nullptr);
    EXPECT_EQ(listed(), before);
}

TEST_P(UnitQueries, SeveralNearestComeNearestFirstOrAsTheWholeListWhenThereAreNoMore) {
    UnitCharacter& u0 = unitAt({5, 0, 0}, "U0");
    UnitCharacter& u1 = unitAt({0, 0, 1}, "U1");
    UnitCharacter& u2 = unitAt({3, 0, 0}, "U2");
    deadUnitAt({0.5f, 0, 0}, "Dead");
    UnitCharacter& ignored = unitAt({2, 0, 0}, "Ignored");
    const Units before = listed();

    // The dead unit at 0.5 and the excluded one at 2 would both come before U2 at 3 if they were
    // not filtered out.
    EXPECT_EQ(closestSeveral(o, 2, &ignored), (Units{&u1, &u2}));
    EXPECT_EQ(closestSeveral(o, 3, &ignored), (Units{&u1, &u2, &u0}));
    EXPECT_EQ(closestSeveral(o, 4, &ignored), (Units{&u1, &u2, &u0})) << "only three are eligible: a shorter list";
    // The count is compared with the full list of five, before any filtering: asking for 4 filters
    // and sorts, asking for 5 returns the list unsorted.
    EXPECT_EQ(closestSeveral(o, 5, &ignored), before) << "no more units than asked: the list as it is, dead and excluded too";
    EXPECT_EQ(closestSeveral(o, 0, nullptr), Units{});
    EXPECT_EQ(listed(), before);
}

TEST_P(UnitQueries, SeveralRandomAreDifferentLiveUnitsOrAllOfThemInListOrder) {
    UnitCharacter& a = unitAt({1, 0, 0}, "A");
    UnitCharacter& b = unitAt({2, 0, 0}, "B");
    deadUnitAt({3, 0, 0}, "Dead");
    UnitCharacter& c = unitAt({4, 0, 0}, "C");
    UnitCharacter& d = unitAt({5, 0, 0}, "D");
    UnitCharacter& ignored = unitAt({6, 0, 0}, "Ignored");
    const Units before = listed();

    UnitSet seen;
    for (int i = 0; i < 100; ++i) {
        // Four units are eligible and three are asked for, so one is left out per call and the
        // pick is really random.
        const Units three = randomSeveral(3, &ignored);
        ASSERT_EQ(three.size(), 3u);
        const UnitSet distinct(three.begin(), three.end());
        ASSERT_EQ(distinct.size(), 3u) << "no repeats";
        seen.insert(distinct.begin(), distinct.end());
    }
    EXPECT_EQ(seen, (UnitSet{&a, &b, &c, &d})) << "every live, not excluded unit comes up, and no other";
    // Here the count is compared with the eligible units, not with the six listed, so the dead and
    // the excluded stay out even when all are returned.
    EXPECT_EQ(randomSeveral(4, &ignored), (Units{&a, &b, &c, &d})) << "as many as asked for: all, in list order";
    // With no exclusion the fifth live unit joins, and asking for more than exist gives a shorter
    // result.
    EXPECT_EQ(randomSeveral(10, nullptr), (Units{&a, &b, &c, &d, &ignored}));
    EXPECT_EQ(listed(), before);
}

// Runs the whole suite once per side. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothSides, UnitQueries,
                         ::testing::Values(Side{"StepEnemies", true}, Side{"FieldHeroes", false}),
                         [](const ::testing::TestParamInfo<Side>& side) { return std::string(side.param.name); });

TEST_F(EmptyStep, TheSeveralUnitEnemyQueriesSkipUnitsOfTheHeroSideListedAmongTheEnemies) {
    UnitCharacter& near = enemyAt({1, 0, 0}, 10.0f, "Near");
    UnitCharacter& turned = enemyAt({2, 0, 0}, 10.0f, "Turned");
    UnitCharacter& far = enemyAt({3, 0, 0}, 10.0f, "Far");
    enemyAt({4, 0, 0}, 10.0f, "Farthest");
    // Flipped after creation because enemyAt sets the flag; the unit stays in the step's enemy
    // list, and just its side changes.
    turned.isEnemy = false;
    // Two out of four listed units, so the whole-list shortcut does not apply and the side filter
    // is what removes the unit at 2.
    EXPECT_EQ(map().FindClosestEnemies(o, 2, nullptr), (Units{&near, &far}));
    UnitSet seen;
    for (int i = 0; i < 100; ++i)
        for (UnitCharacter* u : map().FindRandomEnemies(2, nullptr)) seen.insert(u);
    // Near, Far and Farthest: one more than a call asks for, so repeated calls are needed to see
    // them all.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen.count(&turned));
    EXPECT_EQ(map().FindClosestEnemy(o, &near), &turned) << "the single queries do not look at the side";
}

} // namespace
