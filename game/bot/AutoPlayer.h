#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class Button;
}

namespace Kelvora {

class BPower;
class MenuGame;
class Hero;
class Power;
class UnitCharacter;

/// A bot that plays the game the way a player does: it only sends taps and drags through the input
/// service (never calls game operations), reading the screen state to decide. It presses Play,
/// turns the view toward the step's enemies, deploys heroes from the buttons (the hero sent least often
/// first, so a few attempts play the whole squad), presses ready power buttons of the heroes' cards
/// when enemies are near (aiming the view at open ground by the enemies before a summoning), presses
/// refill and the result buttons, and after `attempts` finished attempts
/// asks the run to stop. Each finished attempt is reported as one line (level, map, won/lost, game
/// seconds, money), then the totals, which end with how many adverts it met (interstitials and
/// rewarded adverts shown, rewarded adverts that paid, adverts that failed to display) and how many
/// powers of each class the player's heroes fired (entry and button powers, as the game reports them).
///
/// At home it takes the free training whenever it is offered, pays for a training now and then when it
/// can, browses every hero once (its first visit) and watches the money advert now and then. On a result
/// screen it waits until the recap's rows are in before it presses on, and its line for the attempt
/// ends with how many rows it read ("recap rows=N").
///
/// Bosses are fought like any step. The hostage sequences play themselves; in a recruitment deal the
/// bot puts money into the suitcase in steps of 100 up to what it can afford (at most kDealBudget),
/// proposes it, and when refused recruits the hero for a rewarded advert, declining once such an
/// advert has failed to pay. The totals end with "hostages freed=N recruited=N rich=N bosses beaten=N":
/// hostages freed, heroes who joined from a hostage, rich hostages that paid, bosses killed.
///
/// Adverts: it closes a full-screen advert with its close button once its countdown has run out, and
/// leaves one rewarded advert in three early, at half its countdown (so that advert pays nothing);
/// once per attempt it asks for a rewarded advert to unlock a locked power.
///
/// So that no automated run can hang, an attempt that makes no progress (no kill, no hit, no step
/// change, no change of the game's state) for kStuckAfterSeconds of unscaled game time is reported
/// stuck, and the run stops with exit code kStuckExitCode. This is counted on the unscaled clock, so
/// a game frozen at time scale 0 is caught too.
class AutoPlayer : public KVBehaviour {
    ENGINE_COMPONENT(AutoPlayer)
public:
    struct Attempt {
        int level = 0;
        std::string map;
        bool won = false;
        double gameSeconds = 0;
        int money = 0;
        int recapRows = 0; ///< heroes listed by the result screen's recap
        std::string line() const;
    };

    int attempts = 3;
    static constexpr double kStuckAfterSeconds = 120.0;
    static constexpr int kStuckExitCode = 3;
    /// Where report lines go (standard output by default).
    std::function<void(const std::string&)> report;

    /// The eight power classes, in the order the totals line lists them.
    static constexpr std::array<const char*, 8> kPowerClasses = {
        "ZoneAttack", "Stun", "BouncingShoot", "MultiProjectiles", "Fury", "Grab", "Summoning", "LaserEyes"};

    const std::vector<Attempt>& results() const { return _results; }
    std::string totalsLine() const;
    /// Powers of class kPowerClasses[i] fired by the player's heroes since the bot started.
    int powersUsed(std::size_t i) const { return _powersUsed[i]; }
    /// Adverts met since the bot started, as the advert SDK reported them.
    struct AdCounts {
        int interstitial = 0;  ///< interstitials shown
        int rewarded = 0;      ///< rewarded adverts shown
        int rewardedPaid = 0;  ///< rewarded adverts that granted their reward before closing
        int failed = 0;        ///< full-screen adverts that failed to display
    };
    const AdCounts& ads() const { return _ads; }
    /// Hostages and bosses met since the bot started.
    struct RescueCounts {
        int freed = 0;       ///< hostages freed
        int recruited = 0;   ///< heroes who joined from a hostage (free, bought or for an advert)
        int rich = 0;        ///< rich hostages (they pay instead of joining)
        int bossesBeaten = 0;
    };
    const RescueCounts& rescues() const { return _rescues; }
    /// The most the bot puts into a deal's suitcase: what the dearest hero asks.
    static constexpr int kDealBudget = 1200;

protected:
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void PlayFrame();
    bool Tap(const engine::ui::Button* button);
    /// The live enemy of the current step nearest the avatar.
    UnitCharacter* ChooseTarget() const;
    UnitCharacter* NearestEnemy(const engine::Vec3& from) const;
    /// Open ground a little short of `target`, toward the avatar: where heroes land and creatures appear.
    engine::Vec3 GroundShortOf(const UnitCharacter& target) const;
    /// Presses one ready power button whose hero has an enemy close by; true when it acted (pressed,
    /// or turned the view first for a summoning).
    bool UseReadyPower(const UnitCharacter& target);
    void CountPower(const Hero& hero, const Power& power);
    /// Drags so the aim moves toward `point`; true when the aim is already close enough.
    bool AimAt(const engine::Vec3& point);
    void OnStateChange(int state);
    /// One decision at home: browse, train, watch the money advert or play.
    void PlayHome();
    /// On a result screen: once the recap has had time to list its rows, reports the attempt with them
    /// and presses the screen's button (or stops the run after the last attempt).
    void PlayResult();
    void FinishAttempt(int recapRows);
    void ListenToAdverts();
    void ListenToRescues();
    /// One step of a recruitment deal on screen: add, propose, recruit or decline.
    void PlayDeal(MenuGame& menu);
    /// Deals with a full-screen advert on screen; true while one is (the game underneath waits).
    bool HandleAdvert();
    /// Watches for progress; true once the attempt is declared stuck (and the run asked to stop).
    bool CheckStuck();
    /// A value that changes whenever the game moves on: state, step, hit points on the field.
    double ProgressMark() const;

    std::vector<Attempt> _results;
    Attempt _ended;          ///< the attempt whose result screen is up, not reported yet
    bool _endedPending = false;
    double _endedAt = 0;     ///< unscaled time its result screen came
    int _homeVisits = 0;
    int _browsesLeft = -1;   ///< next taps of the first visit's browse; -1 before it
    bool _homeDecided = false;
    engine::Connection _stateListener, _powerListener;
    std::array<int, kPowerClasses.size()> _powersUsed{};
    std::map<std::string, int> _deployments; ///< by hero nickname, since the bot started
    std::vector<engine::Connection> _adListeners;
    std::vector<engine::Connection> _rescueListeners;
    RescueCounts _rescues;
    int _recruitAdvertsAsked = 0;  ///< this deal's recruit adverts (a second one means the first did not pay)
    AdCounts _ads;
    bool _rewardEarned = false;      ///< the rewarded advert on screen has granted its reward
    bool _leaveThisAdvertEarly = false;
    bool _unlockAskedThisAttempt = false;
    double _attemptStart = 0;
    int _attemptLevel = 0;
    std::string _attemptMap;
    int _cooldownFrames = 0;
    bool _stopping = false;
    bool _watching = false;
    double _lastProgressMark = 0;
    double _lastProgressAt = 0;
};

} // namespace Kelvora
