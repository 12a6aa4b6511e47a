// The recruitment deal on the in-game screen: the proposal's rules, the proposal accepted or refused,
// the way out of a refusal (recruit for an advert, decline), the reveal, and the bargaining hostage
// that opens it.
#include "RewardsFixture.h"

#include "game/core/DataManager.h"

namespace {

using kelvora_test::RewardsFixture;
using kelvora_test::stateOf;
using Kelvora::Game;

// Bargains for a hostage hero through the screen's own buttons: add or remove hundreds, propose,
// then win the hero, or after a refusal watch an advert or decline. All tests but the one on
// proposing nothing begin with openDeal, which sets the money, starts play and keeps the hero's
// animator for later checks. The wish of 500 decides the answer. Adverts are ended by hand, so a
// test chooses whether one paid.
class Deal : public RewardsFixture {
protected:
    /// Plays with `money`, frees a bargaining Vex (wish 500) and waits until the deal is open.
    Kelvora::Hero& openDeal(int money) {
        // The money is added to an empty purse, which is why a deal opened with 800 leaves 300
        // after paying 500.
        data().AddMoney(money);
        startPlaying();
        auto& h = hostageWith({"Vex"}, true);
        h.DeliverHostage();
        // EXPECT, because the fatal ASSERT form cannot be used in a function that returns a value;
        // after a timeout the test goes on.
        EXPECT_TRUE(runUntil([&] { return menu().MenuSuitcase->activeSelf(); }, 3.0)) << "the deal opens";
        heroAnimator = &animatorWithTriggers(h.currentHero()->gameObject(), {"Deliver", "Yes", "No"});
        return *h.currentHero();
    }
    void add(int times) {
        for (int i = 0; i < times; ++i) tap(menu().bAdd);
    }
    std::string wish() { return menu().tWich->text; }
    engine::Animator* heroAnimator = nullptr;
};

TEST_F(Deal, ABargainingHostageOpensTheDealWithNothingProposedAndAnEmptySuitcase) {
    // Filled beforehand, so that finding no bundles shows the deal emptied the case.
    avatar().AddSuitcaseMoney();
    Kelvora::Hero& vex = openDeal(1000);
    EXPECT_EQ(menu().recruitableHero(), &vex);
    EXPECT_EQ(menu().proposeDollars(), 0);
    EXPECT_EQ(menu().tProposeDollars->text, "0");
    EXPECT_EQ(wish(), "??? $");
    EXPECT_EQ(menu().tWich->color, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(bundles(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(data().IsHeroUnlocked("Vex")) << "a bargaining hostage does not join for free";
    EXPECT_FALSE(menu().MenuControls->activeSelf());
    EXPECT_EQ(stateOf(avatarAnimator), "TakeSuitcase") << "the avatar holds its case out";
}

TEST_F(Deal, ProposingNothingIsAllowedOnlyToAPlayerHoldingAHundredOrLess) {
    for (const auto& [money, allowed] : {std::pair{100, true}, {101, false}}) {
        SCOPED_TRACE(money);
        // Spends everything first, so the player holds exactly 100 or 101 with nothing left from
        // the previous case.
        data().UseMoney(data().GetMoney());
        data().AddMoney(money);
        menu().ResetProposition();
        EXPECT_EQ(menu().bPropose->interactable, allowed) << "at the reset";
        // Forced on, so that with 101 held the false found below must come from Display applying
        // the rule again.
        menu().bPropose->interactable = true;
        menu().Hide();
        game().setState(Game::States::Playing);
        menu().Display(); // the screen is enabled during play
        EXPECT_EQ(menu().bPropose->interactable, allowed) << "when the screen is enabled";
        game().setState(Game::States::Home);
        run(kFrame);
    }
}

TEST_F(Deal, TheAddButtonKeepsTheProposalWithinTheMoneyHeldAndAtMostThreeThousand) {
    openDeal(250);
    EXPECT_FALSE(menu().bRemove->interactable);
    add(3);
    EXPECT_EQ(menu().proposeDollars(), 200) << "200 + 100 is more than 250";
    EXPECT_FALSE(menu().bAdd->interactable);
    EXPECT_TRUE(menu().bRemove->interactable);
    EXPECT_TRUE(menu().bPropose->interactable);
    EXPECT_EQ(menu().tProposeDollars->text, "200");
    EXPECT_EQ(bundles(), (std::vector<bool>{true, true, false}));
    tap(menu().bRemove);
    EXPECT_EQ(menu().proposeDollars(), 100);
    EXPECT_EQ(bundles(), (std::vector<bool>{true, false, false}));
    data().AddMoney(10000);
    menu().UpdateProposition();
    // Starting from 100, 29 taps reach 3000 and the other 6 change nothing.
    add(35);
    EXPECT_EQ(menu().proposeDollars(), 3000);
    EXPECT_FALSE(menu().bAdd->interactable) << "3000 is the most";
    EXPECT_EQ(bundles(), (std::vector<bool>{true, true, true})) << "more adds than bundles: the case shows them all";
}

TEST_F(Deal, AProposalReachingTheWishIsAcceptedPaidAndWonThreeSecondsLater) {
    Kelvora::Hero& vex = openDeal(800);
    add(5);
    tap(menu().bPropose);
    EXPECT_EQ(wish(), "500$");
    EXPECT_EQ(menu().tWich->color, engine::Color(0.0f, 1.0f, 0.0f, 1.0f)) << "exactly the wish: accepted, in green";
    // Payment and unlocking happen at the tap itself, before any time has run; only the show and
    // the win come later.
    EXPECT_EQ(data().GetMoney(), 300);
    EXPECT_TRUE(data().IsHeroUnlocked(vex.nickName));
    EXPECT_FALSE(menu().bAdd->interactable);
    EXPECT_FALSE(menu().bPropose->interactable);
    EXPECT_FALSE(menu().bReveal->gameObject().activeSelf());
    run(kFrame);
    EXPECT_EQ(stateOf(heroAnimator), "Yes");
    run(1.0);
    EXPECT_EQ(bundles(), (std::vector<bool>{false, false, false})) << "the bundles were thrown to the hero";
    // The waits add up to 2.82 s, still short of 3 s; the next 0.3 s passes it.
    run(1.8);
    EXPECT_EQ(game().state(), Game::States::Playing);
    run(0.3);
    EXPECT_EQ(game().state(), Game::States::Win);
}

TEST_F(Deal, ARefusedPlayerMayRecruitForAnAdvertWithoutSpendingAnything) {
    Kelvora::Hero& vex = openDeal(800);
    add(3);
    tap(menu().bPropose);
    EXPECT_EQ(wish(), "500$");
    EXPECT_EQ(menu().tWich->color, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The animator needs an update to act on its trigger, so a frame is run before its state is
    // read.
    run(kFrame);
    EXPECT_EQ(stateOf(heroAnimator), "No");
    EXPECT_FALSE(menu().bRecruitReward->gameObject().activeSelf());
    run(2.1);
    EXPECT_TRUE(menu().bRecruitReward->gameObject().activeSelf()) << "the way out comes 2 s later";
    EXPECT_TRUE(menu().bNoThanks->gameObject().activeSelf());
    // About 3.1 s after the refusal. The decline button has been active since 2 s but stays at
    // scale 0 until 3.5 s.
    run(1.0);
    EXPECT_EQ(menu().bNoThanks->transform().localScale(), engine::Vec3(0.0f)) << "decline pops in after 1.5 s";
    tap(menu().bRecruitReward);
    ads->finish(false);
    run(0.5);
    EXPECT_FALSE(data().IsHeroUnlocked(vex.nickName)) << "an advert that did not pay changes nothing";
    EXPECT_TRUE(menu().bRecruitReward->gameObject().activeSelf());
    tap(menu().bRecruitReward);
    ads->finish(true);
    EXPECT_TRUE(data().IsHeroUnlocked(vex.nickName));
    EXPECT_EQ(data().GetMoney(), 800) << "nothing spent";
    EXPECT_FALSE(menu().bRecruitReward->gameObject().activeSelf());
    EXPECT_FALSE(menu().bNoThanks->gameObject().activeSelf());
    // Checked 1.9 and 2.1 s after the paid advert, as the win follows it by 2 s.
    run(1.9);
    EXPECT_EQ(game().state(), Game::States::Playing);
    run(0.2);
    EXPECT_EQ(game().state(), Game::States::Win);
}

TEST_F(Deal, ARefusedPlayerWhoDeclinesWinsAtOnceAndTheHeroStaysLocked) {
    Kelvora::Hero& vex = openDeal(800);
    add(1);
    tap(menu().bPropose);
    // Covers the 2 s before the way out appears and the 1.5 s more before the decline button pops
    // in.
    run(4.0);
    tap(menu().bNoThanks);
    EXPECT_EQ(game().state(), Game::States::Win);
    EXPECT_FALSE(data().IsHeroUnlocked(vex.nickName));
    EXPECT_EQ(data().GetMoney(), 800);
}

TEST_F(Deal, TheRevealShowsTheWishInGreyAfterAPaidAdvertAndTheNextDealStartsClean) {
    openDeal(800);
    ASSERT_TRUE(menu().bReveal->gameObject().activeSelf()) << "the refresh of the screen shows the reveal button";
    tap(menu().bReveal);
    ads->finish(false);
    EXPECT_EQ(wish(), "??? $");
    tap(menu().bReveal);
    ads->finish(true);
    EXPECT_EQ(wish(), "500$");
    // Grey marks a wish that is only revealed; green and red belong to the answer to a proposal.
    EXPECT_EQ(menu().tWich->color, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(menu().bReveal->gameObject().activeSelf());
    // A refusal whose way out was left on screen (the player went home) is not offered to the next deal.
    add(1);
    tap(menu().bPropose);
    run(4.0);
    ASSERT_TRUE(menu().bNoThanks->gameObject().activeSelf());
    // Setting the hero, even the same one, and resetting the proposal stand for the start of a new
    // deal.
    menu().SetRecruitableHero(*menu().recruitableHero());
    menu().ResetProposition();
    EXPECT_FALSE(menu().bNoThanks->gameObject().activeSelf());
    EXPECT_FALSE(menu().bRecruitReward->gameObject().activeSelf());
}

} // namespace
