// What makes hits and rewards felt: a short number over each unit hit (by side, bigger for a power
// hit, few at a time, never over the cards) and a kill's coins flying to the money counter.
#include "RewardsFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "game/powers/ZoneAttack.h"
#include "game/screens/CoinFlight.h"
#include "game/screens/DamageNumbers.h"

namespace {

using kelvora_test::RewardsFixture;

// Fetches the two feedback layers from the in-game screen by object name, so the names "Numbers"
// and "Coins" must match those in menuGameJson. The step starts empty, which leaves each test with
// just the units it places.
class Feel : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        startPlaying();
        clearStep();
        numbers = menu().gameObject().findChild("Numbers")->getComponent<Kelvora::DamageNumbers>();
        coins = menu().gameObject().findChild("Coins")->getComponent<Kelvora::CoinFlight>();
        ASSERT_NE(numbers, nullptr);
        ASSERT_NE(coins, nullptr);
        world_->services().get<engine::ui::UiService>().updateLayout();
    }
    Kelvora::DamageNumbers* numbers = nullptr;
    Kelvora::CoinFlight* coins = nullptr;
};

TEST_F(Feel, EachHitShowsAShortNumberInTheColourOfTheSideHitBiggerForAPower) {
    auto& foe = enemyAt({0, 0, 8}, 100.0f);
    auto& hero = heroAt({1, 0, 7});
    // The text carries no decimals: 12.4 is shown as 12. The foe keeps 87.6 of its 100 hit points,
    // so it is still there for the power hit below.
    foe.TakeDamages(12.4f);
    hero.TakeDamages(3.0f);
    auto shown = numbers->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text, "12");
    EXPECT_EQ(shown[0]->color, numbers->enemyHitColor) << "dealt by the heroes";
    EXPECT_EQ(shown[1]->text, "3");
    EXPECT_EQ(shown[1]->color, numbers->heroHitColor) << "dealt by the enemies";
    // The foe stands about 1.4 from the hero, well inside the range of 5. The list grows from 2 to
    // 3, so the power adds a single number.
    fire<Kelvora::ZoneAttack>(hero, "Powers/Zone", R"({"components": [{"type": "ZoneAttack", "focusHero": true, "range": 5, "forceMultiplier": 4}]})");
    shown = numbers->shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2]->color, numbers->powerHitColor);
    run(0.3);
    EXPECT_GT(shown[2]->transform().localScale().x, shown[0]->transform().localScale().x * 1.4f) << "a power hit is bigger";
    run(numbers->lifetime);
    EXPECT_TRUE(numbers->shown().empty()) << "gone after their lifetime";
}

TEST_F(Feel, AFewNumbersAtATimeAndNoneOverTheCards) {
    auto& foe = enemyAt({0, 0, 8}, 1000.0f);
    // No frame runs inside the loop, so no number can expire between hits. The 1000 hit points
    // outlast all 20 hits, which leaves the cap as what limits the list.
    for (int i = 0; i < 20; ++i) foe.TakeDamages(1.0f);
    EXPECT_EQ(int(numbers->shown().size()), numbers->maxShown);
    run(numbers->lifetime + 0.1);
    // Far to the left the unit shows behind the column of hero cards: no number there.
    auto& beside = enemyAt({-2.6f, 0, 9}, 100.0f);
    beside.TakeDamages(5.0f);
    EXPECT_TRUE(numbers->shown().empty());
    // The counterpart of the hit at the left: the same damage on the unit in the middle does show
    // a number, so the empty list above comes from the position.
    foe.TakeDamages(5.0f);
    EXPECT_EQ(numbers->shown().size(), 1u);
}

TEST_F(Feel, AKillsCoinsFlyFromTheBodyToTheMoneyCounter) {
    auto& foe = enemyAt({0, 0, 8}, 1.0f);
    foe.TakeDamages(5.0f);
    ASSERT_EQ(coins->coinsInFlight(), coins->coinsPerDrop);
    // Takes the layer's last child as one of the coins in flight. It is measured at 0.25 s and
    // 0.65 s, and after the landing only the count is read.
    const engine::GameObject& coin = coins->gameObject().child(coins->gameObject().childCount() - 1);
    const auto* counter = coins->target.get();
    world_->services().get<engine::ui::UiService>().updateLayout();
    // Lays the canvas out again before each measurement, so both centres belong to the current
    // frame.
    const auto distanceToCounter = [&] {
        world_->services().get<engine::ui::UiService>().updateLayout();
        return glm::length(coin.getComponent<engine::ui::RectTransform>()->screenCenter() - counter->screenCenter());
    };
    run(0.25);
    const float early = distanceToCounter();
    run(0.4);
    EXPECT_LT(distanceToCounter(), early * 0.6f) << "flying to the counter";
    run(0.6);
    EXPECT_EQ(coins->coinsInFlight(), 0) << "gone once they land";
}

} // namespace
