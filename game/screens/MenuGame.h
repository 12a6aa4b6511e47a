#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace Kelvora {

class BHero;
class ConfirmDialog;
class DarkBossHPBar;
class Hero;
class UIHero;

/// The in-game screen: the controls panel with one deployment button per hero, the hero cards,
/// the refill button (a rewarded advert makes every available button usable again), the back
/// button, which asks `leaveConfirm` before it leaves the level for the home screen, the boss bar,
/// and the suitcase panel of the recruitment deal.
///
/// The deal: the player puts money into the suitcase in steps of 100 (up to what it holds, at most
/// 3000) and proposes it to the freed hostage hero, who accepts when the proposal reaches its
/// `recruitWish` (the money is spent, the hero unlocked, the bundles thrown to it, the level won 3 s
/// later) and refuses otherwise; a refused player may recruit the hero for a rewarded advert (won 2 s
/// later) or decline (won at once, nothing spent). A rewarded advert can reveal the wish beforehand.
/// Proposing nothing is allowed only to a player who holds 100 or less.
class MenuGame : public KVBehaviour {
    ENGINE_COMPONENT(MenuGame)
public:
    engine::Handle<engine::ui::Button> bBack;
    engine::Handle<engine::GameObject> MenuControls;
    engine::Handle<engine::GameObject> MenuSuitcase;
    engine::Handle<engine::GameObject> heroesParent;
    engine::Handle<UIHero> UIHeroTemplate;
    engine::Handle<engine::ui::Button> bRefillReward;
    engine::Handle<engine::ui::Button> bRecruitReward; ///< the deal: recruit the hero for a rewarded advert
    engine::Handle<engine::ui::Button> bNoThanks;      ///< the deal: decline and finish the level
    engine::Handle<engine::ui::Button> bRemove;        ///< the deal: take 100 back from the proposal
    engine::Handle<engine::ui::Button> bAdd;           ///< the deal: add 100 to the proposal
    engine::Handle<engine::ui::Button> bPropose;       ///< the deal: submit the proposal
    engine::Handle<engine::ui::Text> tProposeDollars;  ///< the proposed amount
    engine::Handle<engine::GameObject> bubbleWich;     ///< speech bubble framing tWich (content only)
    engine::Handle<engine::ui::Text> tWich;            ///< the hero's wish ("??? $" until revealed)
    engine::Handle<engine::ui::Button> bReveal;        ///< the deal: reveal the wish for a rewarded advert
    engine::Handle<DarkBossHPBar> darkBossHPBar;
    /// Effects of the deal: a button of it pressed, the hero accepting and refusing (empty: none).
    std::string sfxDealButton;
    std::string sfxDealAccepted;
    std::string sfxDealRefused;
    /// "Leave the level?": the back button leaves only on yes (at once when none is authored).
    engine::Handle<ConfirmDialog> leaveConfirm;
    std::vector<engine::Handle<BHero>> bHeroes; ///< every deployment button below, hierarchy order

    void OpenMenu(engine::GameObject* menu);
    void CloseMenus();
    void SpawnUIHero(Hero& hero);
    /// At least one deployment button has its own object active.
    bool HasHeroLeft() const;
    /// Shows (with a pop-in) or hides the refill button. Showing is refused while the current step
    /// cannot be fought: outside play, after the map's last step was cleared (its end removes every
    /// hero, which must not flash the button before the win), or while a cleared step waits for the
    /// next; in that last case the button comes as soon as the next step starts, if no hero and no
    /// deployment button is left by then.
    void ShowRefillButton(bool show);

    // The deal. SetRecruitableHero and ResetProposition are its entry, with an empty suitcase, before
    // the suitcase panel is opened (OpenMenu(MenuSuitcase)).
    void SetRecruitableHero(Hero& hero);
    void ResetProposition();
    void UpdateProposition();
    Hero* recruitableHero() const { return _recruitableHero.get(); }
    int proposeDollars() const { return _proposeDollars; }
    /// The largest proposal.
    static constexpr int kMaxProposal = 3000;
    static constexpr int kProposalStep = 100;

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void ShowAllAvailableHeroesButtons();
    void ShowRevealButton();
    void AddToProposition();
    void RemoveFromProposition();
    void ValidateProposition();
    void Reveal();
    void RecruitForReward();
    void Decline();
    void OfferWayOut();
    /// The proposal button's settle after the amount changed.
    void SettlePropose();
    /// `tWich` shows `text` in `color` with a pop (twice its size and back).
    void ShowWish(const std::string& text, const engine::Color& color, bool pop);
    void UnlockRecruit();
    /// Playing, the map not finished and its current step holding at least one enemy.
    bool StepCanBeFought() const;
    static void LeaveToHome();
    engine::Connection _backClick, _refillClick;
    engine::Connection _addClick, _removeClick, _proposeClick, _revealClick, _recruitClick, _noThanksClick;
    bool _refillWaitsForStep = false;
    engine::Handle<Hero> _recruitableHero;
    std::int32_t _proposeDollars = 0;
    engine::Vec3 _initialRevealPosition{0.0f};
};

} // namespace Kelvora
