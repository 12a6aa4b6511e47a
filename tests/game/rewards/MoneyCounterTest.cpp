// The money counter: counts to each new amount with a pop, from what it shows (0 for a text that is no
// integer), and shows itself at home and in play only.
#include "RewardsFixture.h"

#include "game/core/DataManager.h"
#include "game/screens/UIMoney.h"

namespace {

using kelvora_test::RewardsFixture;
using Kelvora::Game;

// Reads the counter through its text object, the way a player sees it. The game is already in
// play, since the counter hides in some other states.
class MoneyCounter : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        startPlaying();
        counter = menu().gameObject().findChild("Money")->getComponent<Kelvora::UIMoney>();
        ASSERT_NE(counter, nullptr);
    }
    // A reference to the live text, so it changes as frames run. Tests that need an earlier value
    // keep the parsed number.
    const std::string& shown() { return counter->tMoney->text; }
    float scale() { return counter->tMoney->transform().localScale().x; }
    Kelvora::UIMoney* counter = nullptr;
};

TEST_F(MoneyCounter, CountsFromTheAmountShownToTheNewOneWithAPopToTwiceItsSize) {
    EXPECT_EQ(shown(), "0");
    data().AddMoney(120);
    run(0.3);
    ASSERT_EQ(shown(), "120");
    data().AddMoney(70);
    // Half of the 0.25 s count, so the number lies strictly between 120 and 190.
    run(0.125 + kFrame);
    const int halfway = std::stoi(shown());
    EXPECT_GT(halfway, 120);
    EXPECT_LT(halfway, 190);
    EXPECT_GT(scale(), 1.5f) << "growing toward 2 over 0.2 s";
    EXPECT_LT(scale(), 2.0f);
    // About 0.29 s after the change: the count is over, while the pop has turned at 0.2 s and is
    // still shrinking.
    run(0.15);
    EXPECT_EQ(shown(), "190") << "the count takes 0.25 s";
    EXPECT_GT(scale(), 1.5f);
    run(0.15);
    EXPECT_NEAR(scale(), 1.0f, 0.02f) << "and back to 1 at 0.4 s";
}

TEST_F(MoneyCounter, ASecondChangeCountsOnFromTheNumberShownAndThePopStartsAgainFromItsSize) {
    data().AddMoney(1000);
    run(0.1);
    const int shownThen = std::stoi(shown());
    ASSERT_GT(shownThen, 0);
    ASSERT_LT(shownThen, 1000);
    data().UseMoney(400); // 600: counts down from what is shown, not from 1000
    int previous = shownThen;
    for (int i = 0; i < 20; ++i) {
        run(kFrame);
        const int now = std::stoi(shown());
        // Compares distances to 600, so the check holds whether the number shown was below or
        // above it. The 1 allows for rounding to whole numbers.
        EXPECT_LE(std::abs(now - 600), std::abs(previous - 600) + 1) << "never back past the number shown";
        previous = now;
    }
    EXPECT_EQ(shown(), "600");
    run(0.3);
    EXPECT_NEAR(scale(), 1.0f, 0.02f) << "pops cut short never leave it enlarged";
}

TEST_F(MoneyCounter, ATextThatIsNoIntegerCountsFromZero) {
    // Digits at the start are not enough, as "12x" shows, and twenty nines do not fit a 64-bit
    // integer.
    for (const char* text : {"1 200 $", "", "12x", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Kelvora::UIMoney::ParseShown(text).has_value());
    }
    EXPECT_EQ(Kelvora::UIMoney::ParseShown("-35"), -35);
    counter->tMoney->setText("1 200 $");
    data().AddMoney(1250);
    // Two frames are a small part of the 0.25 s count, so a start from 0 is still far below 600,
    // while a start from 1200 could not be.
    run(2 * kFrame);
    EXPECT_LT(std::stoi(shown()), 600) << "from 0, not from 1200";
    run(0.3);
    EXPECT_EQ(shown(), "1250");
}

TEST_F(MoneyCounter, ItShowsItselfAtHomeAndInPlayOnly) {
    game().Win();
    EXPECT_FALSE(counter->gameObject().activeSelf());
    // The counter comes back although its own object is inactive, so it has to hear of state
    // changes while hidden.
    game().setState(Game::States::Home);
    EXPECT_TRUE(counter->gameObject().activeSelf());
    game().setState(Game::States::Playing);
    EXPECT_TRUE(counter->gameObject().activeSelf());
    game().Lose();
    EXPECT_FALSE(counter->gameObject().activeSelf());
}

} // namespace
