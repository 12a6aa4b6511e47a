// The hostage: who it is (three draws, the rich fallback), the map's hand-over to it, the normal and
// the rich timetables, the suitcase, and its load rules.
#include "RewardsFixture.h"

#include "game/core/DataManager.h"

namespace {

using kelvora_test::RewardsFixture;
using kelvora_test::stateOf;

// Helpers for timetables: the tests take the moment the bonds fall as their zero and step to
// absolute game times counted from it.
class HostageRescue : public RewardsFixture {
protected:
    /// Frames until the hostage is freed (its bonds fall); the game time it happened.
    double runUntilFreed() {
        // -1 means not freed yet. If the signal doesn't come within 3 s the expectation fails and
        // -1 is returned, so the times a test derives from it mean nothing after that failure.
        double freedAt = -1;
        const auto freed = Kelvora::Hostage::OnFreed.connect([&](const Kelvora::Hero&) { freedAt = now(); });
        EXPECT_TRUE(runUntil([&] { return freedAt >= 0; }, 3.0));
        return freedAt;
    }
    void runTo(double t) {
        while (now() < t - 1e-9) run(kFrame);
    }
};

TEST_F(HostageRescue, ThreeDrawsOfOwnedHeroesFallBackToTheRichHostage) {
    startPlaying();
    struct Case {
        const char* what;
        std::vector<std::string> owned;
        bool forceRich;
        const char* expected;
    };
    const Case cases[] = {
        {"every candidate owned", {"Vex", "Tarn"}, false, "Goldie"},
        {"forceRich with a locked candidate", {}, true, "Goldie"},
        {"the only candidate locked", {"Tarn"}, false, "Vex"},
    };
    for (const Case& c : cases) {
        for (const std::string& nick : c.owned) data().UnlockHero(nick);
        // With forceRich, or with one hero owned, the candidate is Vex, who is locked in both
        // cases. With two owned heroes the candidates are those two, so no draw can find a locked
        // one and the rich hostage steps in.
        const std::vector<std::string> candidates = c.forceRich ? std::vector<std::string>{"Vex"}
                                                   : c.owned.size() == 2 ? c.owned
                                                                         : std::vector<std::string>{"Vex"};
        auto& h = hostageWith(candidates, false, c.forceRich);
        ASSERT_NE(h.currentHero(), nullptr) << c.what;
        EXPECT_EQ(h.currentHero()->nickName, c.expected) << c.what;
        EXPECT_EQ(h.currentHero()->gameObject().transform().position(), h.transform().position()) << c.what;
        // Undoes the unlocks before the next case. The first case unlocks Vex, and the later ones
        // need Vex locked again.
        for (const std::string& nick : c.owned) data().LoseHero(nick);
    }
}

TEST_F(HostageRescue, OneLockedCandidateAmongThreeIsFoundOnlyWhenOneOfTheThreeDrawsHitsIt) {
    startPlaying();
    data().UnlockHero("Tarn");
    data().UnlockHero("Brock");
    // With three draws about 0.70 * 150 = 105 trials find Vex. The bounds below are 87 and 124,
    // wide enough for chance, yet far from the 50 of a single draw and the 150 of drawing until
    // found.
    constexpr int kTrials = 150;
    int found = 0;
    for (int i = 0; i < kTrials; ++i) {
        auto& h = hostageWith({"Vex", "Tarn", "Brock"});
        found += h.currentHero()->nickName == "Vex" ? 1 : 0;
        world_->destroy(h.gameObject());
    }
    // 1 - (2/3)^3 = 0.70 with three draws (one draw: 0.33, drawing until found: 1).
    EXPECT_GT(found, kTrials * 58 / 100) << found;
    EXPECT_LT(found, kTrials * 83 / 100) << found;
}

TEST_F(HostageRescue, ANormalHostageJoinsAtOnceWhenFreedAndTheLevelIsWonFourSecondsLater) {
    startPlaying();
    auto& h = hostageWith({"Vex"});
    Kelvora::Hero& captive = *h.currentHero();
    // The captive gets an animator that knows these triggers, so its state name tells which one it
    // took last.
    auto& heroAnimator = animatorWithTriggers(captive.gameObject(), {"Deliver", "Yes", "No"});
    std::vector<std::string> recruited;
    const auto joined = Kelvora::Hostage::OnRecruited.connect([&](const Kelvora::Hero& hero) { recruited.push_back(hero.nickName); });
    h.DeliverHostage();
    EXPECT_FALSE(player().isControllable());
    const double freedAt = runUntilFreed();
    EXPECT_NEAR(freedAt, 1.0 + 2 * kFrame, 3 * kFrame) << "the avatar's 1 s jump to camPos comes first";
    EXPECT_LT(engine::distance(avatar().transform().position(), h.camPos->transform().position()), 0.01f);
    EXPECT_EQ(stateOf(&heroAnimator), "Deliver");
    // Looks one frame before and one frame after the due time. This pins the unlock to 1 s after
    // the bonds fell, where a single later check would also accept an earlier unlock.
    runTo(freedAt + 1.0 - kFrame);
    EXPECT_FALSE(data().IsHeroUnlocked("Vex"));
    runTo(freedAt + 1.0 + kFrame);
    EXPECT_TRUE(data().IsHeroUnlocked("Vex")) << "unlocked at once, 1 s after the bonds fell";
    EXPECT_EQ(recruited, std::vector<std::string>{"Vex"});
    run(kFrame);
    EXPECT_EQ(stateOf(avatarAnimator), "ComeOn");
    runTo(freedAt + 3.0 + 2 * kFrame);
    EXPECT_EQ(stateOf(&heroAnimator), "Yes");
    runTo(freedAt + 5.0 - kFrame);
    EXPECT_EQ(game().state(), Kelvora::Game::States::Playing);
    // 5 s after the bonds fell is the 1 s until the hero joins plus the 4 s until the win.
    runTo(freedAt + 5.0 + kFrame);
    EXPECT_EQ(game().state(), Kelvora::Game::States::Win) << "won 4 s after the hero joined";
}

TEST_F(HostageRescue, TheRichHostagePaysThreeBundlesAtFourAndAHalfToFiveSecondsAndTheLevelIsWonAtEight) {
    // The starting 40 shows that the payment is added to what the player owns: 40, then 140, 240
    // and 340, which is 100 for each bundle.
    data().AddMoney(40);
    startPlaying();
    auto& h = hostageWith({"Vex"}, false, true);
    Kelvora::Hero& rich = *h.currentHero();
    auto& richAnimator = animatorWithTriggers(rich.gameObject(), {"Deliver", "Yes"});
    h.DeliverHostage();
    const double start = runUntilFreed() + 1.0; // the payment starts 1 s after the bonds fell
    runTo(start + kFrame);
    EXPECT_EQ(stateOf(avatarAnimator), "TakeSuitcase");
    runTo(start + 1.5 + 2 * kFrame);
    EXPECT_EQ(stateOf(&richAnimator), "Yes");
    struct Mark {
        double at;
        int money;
        std::vector<bool> bundles;
    };
    // Times count from the start of the payment. The first bundle lands at 4.5 s and the others
    // 0.25 s apart, and the money and the shown bundle change together. The row just before 4.5 s
    // proves that nothing is paid early.
    const Mark marks[] = {{4.5 - kFrame, 40, {false, false, false}},
                          {4.5 + kFrame, 140, {true, false, false}},
                          {4.75 + kFrame, 240, {true, true, false}},
                          {5.0 + kFrame, 340, {true, true, true}}};
    for (const Mark& m : marks) {
        runTo(start + m.at);
        EXPECT_EQ(data().GetMoney(), m.money) << "at " << m.at;
        EXPECT_EQ(bundles(), m.bundles) << "at " << m.at;
    }
    runTo(start + 6.0 + 2 * kFrame);
    EXPECT_EQ(stateOf(avatarAnimator), "PutAway");
    runTo(start + 8.0 - kFrame);
    EXPECT_EQ(game().state(), Kelvora::Game::States::Playing);
    runTo(start + 8.0 + kFrame);
    EXPECT_EQ(game().state(), Kelvora::Game::States::Win);
    EXPECT_FALSE(data().IsHeroUnlocked("Goldie")) << "the rich hostage never joins";
}

TEST_F(HostageRescue, TheSuitcaseShowsBundlesInOrderHidesThemFromTheLastAndThrowsWholeOnesToAHero) {
    startPlaying();
    Kelvora::Character& a = avatar();
    using B = std::vector<bool>;
    // The fourth entry repeats the third: adding to a full case changes nothing.
    for (const B& expected : {B{true, false, false}, B{true, true, false}, B{true, true, true}, B{true, true, true}}) {
        a.AddSuitcaseMoney();
        EXPECT_EQ(bundles(), expected);
    }
    run(0.6);
    EXPECT_EQ(a.moneyPlaces->child(2).transform().localScale(), engine::Vec3(1.0f)) << "each pops in to full size";
    a.RemoveSuitcaseMoney();
    EXPECT_EQ(bundles(), (B{true, true, false}));
    a.ClearSuitcase();
    EXPECT_EQ(bundles(), (B{false, false, false}));
    a.RemoveSuitcaseMoney();
    EXPECT_EQ(bundles(), (B{false, false, false})) << "nothing to hide";

    a.AddSuitcaseMoney();
    a.AddSuitcaseMoney();
    run(0.6);
    auto& hero = heroAt({0, 0, 6});
    engine::GameObject& first = a.moneyPlaces->child(0);
    engine::GameObject& second = a.moneyPlaces->child(1);
    // Copies of the resting places, taken before the throw because the flight moves these same
    // bundle objects. They are local, so they stay comparable whatever the avatar does, while
    // secondAt is in world space to show that the second bundle has not moved at all.
    const engine::Vec3 firstHome = first.transform().localPosition(), secondHome = second.transform().localPosition();
    const engine::Vec3 secondAt = second.transform().position();
    a.GiveMoney(hero);
    run(0.1);
    EXPECT_NE(first.transform().localPosition(), firstHome) << "the first bundle leaves at once";
    EXPECT_EQ(second.transform().position(), secondAt) << "the next one leaves after it";
    // Now 0.4 s after the throw, when the second bundle is on its way too. The next 0.5 s brings
    // the total to 0.9 s, by which both have landed.
    run(0.3);
    EXPECT_NE(second.transform().localPosition(), secondHome);
    run(0.5);
    EXPECT_EQ(bundles(), (B{false, false, false})) << "hidden on landing";
    EXPECT_EQ(first.transform().localPosition(), firstHome) << "and put back in the case";
    EXPECT_EQ(second.transform().localPosition(), secondHome);
    EXPECT_TRUE(first.child(0).activeSelf()) << "a bundle flies whole, so it comes back whole";
    EXPECT_NE(stateOf(avatarAnimator), "PutAway");
    // Brings the total to 0.1 + 0.3 + 0.5 + 1.3 = 2.2 s, just past the 2.1 s at which the case is
    // put away.
    run(1.3);
    EXPECT_EQ(stateOf(avatarAnimator), "PutAway") << "the case is put away 2.1 s after the throw";
}

// Has the hostage come from the map template instead of being built in code, so the map finds it
// by itself. The map has a single step, which makes the first NextStep the one past the last.
class MapWithHostage : public HostageRescue {
protected:
    std::string mapTemplate() const override {
        std::string map = kelvora_test::mapJson(1);
        // Inserts before the last ']' of the map's JSON, so the hostage becomes the final entry of
        // the array that closes last. The leading comma needs that array to hold an entry already.
        map.insert(map.rfind(']'), R"(, {"name": "Hostage", "position": [0, 0, 30], "components": [{"type": "Hostage",
            "camPos": "./Hostage/CamPos", "hostageRich": "Heroes/Goldie", "possibleHeroes": ["Heroes/Vex"]}],
            "children": [{"name": "CamPos", "position": [0, 0, -4]}]})");
        return map;
    }
    std::map<std::string, std::string> extraContent() const override {
        // The hostage names both heroes, and each hero names Fx/Ball as its death effect, so all
        // three templates have to exist for the map.
        return {{"Heroes/Vex", heroJson("Vex")}, {"Heroes/Goldie", heroJson("Goldie", 0, true)}, {"Fx/Ball", "{}"}};
    }
};

TEST_F(MapWithHostage, AfterTheLastStepTheMapHandsOverToItsHostageInsteadOfWinning) {
    startPlaying();
    ASSERT_NE(map().hostage(), nullptr);
    ASSERT_NE(map().hostage()->currentHero(), nullptr) << "the captive is there from the map's first frame";
    auto& hero = heroAt({0, 0, 2});
    clearStep();
    map().NextStep();
    EXPECT_TRUE(hero.isDead()) << "the heroes leave the field";
    run(1.5);
    EXPECT_EQ(game().state(), Kelvora::Game::States::Playing) << "no win 1 s after the last step: the hostage ends it";
    // The landing point is a child at -4 of a hostage at 30, hence 26.
    EXPECT_LT(engine::distance(avatar().transform().position(), engine::Vec3(0, 0, 26)), 0.01f);
    // 6.5 s in all since NextStep: enough for the 1 s jump, the 1 s until the hero joins and the 4
    // s until the win.
    run(5.0);
    EXPECT_EQ(game().state(), Kelvora::Game::States::Win);
    EXPECT_TRUE(data().IsHeroUnlocked("Vex"));
}

TEST_F(HostageRescue, AHostageWithoutCamPosOrCandidatesOrABargainerWithoutAWishIsRefusedAtLoad) {
    fxTemplate("Fx/Ball");
    writeTemplate("Heroes/Goldie", heroJson("Goldie", 0, true));
    writeTemplate("Heroes/Vex", heroJson("Vex", 500));
    // A wish of 0 counts as having none, which is what the last bad case relies on.
    writeTemplate("Heroes/Free", heroJson("Free", 0));
    // Wraps the given fields with the parts that are the same in each case, the rich hero and a
    // CamPos child. A bad case therefore differs from a good one only in its fields.
    auto hostage = [](const std::string& fields) {
        return R"({"components": [{"type": "Hostage", "hostageRich": "Heroes/Goldie", )" + fields +
               R"(}], "children": [{"name": "CamPos"}]})";
    };
    // Also marks the limits of the rules: candidates may be left out when forceRich is set, and a
    // bargainer is accepted when its candidate has a wish.
    const std::pair<const char*, std::string> good[] = {
        {"Hostages/Good", hostage(R"("camPos": "./CamPos", "possibleHeroes": ["Heroes/Vex"])")},
        {"Hostages/Bargainer", hostage(R"("camPos": "./CamPos", "possibleHeroes": ["Heroes/Vex"], "bargains": true)")},
        {"Hostages/RichOnly", hostage(R"("camPos": "./CamPos", "forceRich": true)")},
    };
    for (const auto& [path, json] : good) {
        writeTemplate(path, json);
        EXPECT_EQ(loadError(path), "") << path;
    }
    struct Bad {
        const char* path;
        std::string json;
        const char* says;
    };
    // The index in the last message counts from 0, so Free, second in the list, is reported as
    // possibleHeroes[1].
    const Bad bad[] = {
        {"Hostages/NoCamPos", hostage(R"("possibleHeroes": ["Heroes/Vex"])"), "needs camPos"},
        {"Hostages/NoCandidates", hostage(R"("camPos": "./CamPos", "possibleHeroes": [])"), "no candidates in possibleHeroes"},
        {"Hostages/NoWish", hostage(R"("camPos": "./CamPos", "possibleHeroes": ["Heroes/Vex", "Heroes/Free"], "bargains": true)"),
         "possibleHeroes[1] 'Free' has no recruitWish"},
    };
    // An error has to name both the template's file and the broken rule, so that whoever edits the
    // content can find the place.
    for (const Bad& b : bad) {
        writeTemplate(b.path, b.json);
        const std::string error = loadError(b.path);
        EXPECT_NE(error.find(std::string(b.path) + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

} // namespace
