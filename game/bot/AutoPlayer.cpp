#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/AdView.h"
#include "engine/ads/MediationSdk.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameConstants.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/powers/Power.h"
#include "game/screens/BHero.h"
#include "game/screens/BPower.h"
#include "game/screens/Display3DModelInUI.h"
#include "game/screens/HeroRecapUI.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"
#include "game/screens/UIHero.h"
#include "game/units/Hero.h"
#include "game/units/Hostage.h"
#include "game/units/UnitCharacter.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace Kelvora {

using engine::Vec2;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(AutoPlayer, KVBehaviour, "AutoPlayer") { fields.field("attempts", &AutoPlayer::attempts); }

namespace {
/// Frames the bot waits after an action so the screen shows its result before the next decision.
constexpr int kSettleFrames = 12;
/// How close the aim must come to the chosen point before a hero is sent (metres).
constexpr float kAimTolerance = 2.0f;
/// A hero's powers are fired once an enemy is this close to it (metres): most reach that far.
constexpr float kPowerReach = 9.0f;
/// Heroes land, and creatures are summoned, this far short of the enemy, toward the avatar (metres).
constexpr float kShortOfEnemy = 2.5f;
/// One rewarded advert in this many is left early, at half its countdown.
constexpr int kLeaveEveryNthRewarded = 3;
/// Home visits: a paid training every this many (when it can pay), the money advert every this many.
constexpr int kPaidTrainingEvery = 4;
constexpr int kMoneyAdvertEvery = 3;
/// Seconds the bot gives a result screen before reading its recap and pressing on: the panel's pop-in
/// (0.5 s) builds the rows; the rest lets three of them pop in, 0.2 s apart, 0.5 s each, on screen.
constexpr double kRecapReadSeconds = 1.7;

engine::InputService* inputOf(engine::World& w) { return w.services().find<engine::InputService>(); }

bool usable(const engine::ui::Button* b) {
    return b && b->gameObject().activeInHierarchy() && b->isInteractable();
}
} // namespace

std::string AutoPlayer::Attempt::line() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "autoplay: level %d map %s %s in %.1f game s, money %d, recap rows=%d", level,
                  map.c_str(), won ? "won" : "lost", gameSeconds, money, recapRows);
    return buf;
}

std::string AutoPlayer::totalsLine() const {
    int won = 0;
    double seconds = 0;
    for (const auto& a : _results) {
        won += a.won ? 1 : 0;
        seconds += a.gameSeconds;
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "autoplay: %zu attempts, %d won, %d lost, %.1f game s, money %d", _results.size(), won,
                  int(_results.size()) - won, seconds, _results.empty() ? 0 : _results.back().money);
    std::string line = buf;
    std::snprintf(buf, sizeof buf, ", ads interstitial=%d rewarded=%d rewarded paid=%d failed=%d", _ads.interstitial,
                  _ads.rewarded, _ads.rewardedPaid, _ads.failed);
    line += buf;
    line += ", powers used:";
    for (std::size_t i = 0; i < kPowerClasses.size(); ++i)
        line += std::string(" ") + kPowerClasses[i] + "=" + std::to_string(_powersUsed[i]);
    std::snprintf(buf, sizeof buf, ", hostages freed=%d recruited=%d rich=%d bosses beaten=%d", _rescues.freed,
                  _rescues.recruited, _rescues.rich, _rescues.bossesBeaten);
    line += buf;
    return line;
}

void AutoPlayer::ListenToRescues() {
    _rescueListeners.push_back(Hostage::OnFreed.connect([this](const Hero& hero) {
        ++_rescues.freed;
        if (hero.isRich) ++_rescues.rich;
    }));
    _rescueListeners.push_back(Hostage::OnRecruited.connect([this](const Hero&) { ++_rescues.recruited; }));
    _rescueListeners.push_back(UnitCharacter::OnDieDarkHero.connect([this](int) { ++_rescues.bossesBeaten; }));
}

void AutoPlayer::PlayDeal(MenuGame& menu) {
    const DataManager* d = dataManager();
    const int budget = std::min(kDealBudget, d ? d->GetMoney() : 0);
    if (Tap(menu.bRecruitReward.get())) {
        ++_recruitAdvertsAsked;
        return;
    }
    // Refused, and the advert that would recruit the hero did not pay: decline.
    if (_recruitAdvertsAsked > 1 && Tap(menu.bNoThanks.get())) return;
    if (menu.proposeDollars() + MenuGame::kProposalStep <= budget && Tap(menu.bAdd.get())) return;
    Tap(menu.bPropose.get());
}

void AutoPlayer::CountPower(const Hero& hero, const Power& power) {
    if (hero.isEnemy) return;
    const std::string& type = power.componentType().name();
    for (std::size_t i = 0; i < kPowerClasses.size(); ++i)
        if (type == kPowerClasses[i]) ++_powersUsed[i];
}

void AutoPlayer::onStart() {
    if (!report) report = [](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); };
    if (Game* g = game()) _stateListener = g->onStateChange().connect([this](Game::States s) { OnStateChange(int(s)); });
    _powerListener = Hero::OnPowerCreated.connect([this](Hero& h, Power& p) { CountPower(h, p); });
    if (auto* input = inputOf(world())) input->synthetic().pointerId = 7;
    ListenToAdverts();
    ListenToRescues();
}

void AutoPlayer::ListenToAdverts() {
    auto* sdk = world().services().find<engine::ads::MediationSdk>();
    if (!sdk) return;
    using engine::ads::AdFormat;
    using engine::ads::AdInfo;
    auto& interstitial = sdk->events(AdFormat::Interstitial);
    auto& rewarded = sdk->events(AdFormat::Rewarded);
    const auto failed = [this](const AdInfo&, const engine::ads::AdError&) { ++_ads.failed; };
    _adListeners.push_back(interstitial.displayed.connect([this](const AdInfo&) { ++_ads.interstitial; }));
    _adListeners.push_back(interstitial.displayFailed.connect(failed));
    _adListeners.push_back(rewarded.displayFailed.connect(failed));
    _adListeners.push_back(rewarded.displayed.connect([this](const AdInfo&) {
        ++_ads.rewarded;
        _rewardEarned = false;
        _leaveThisAdvertEarly = _ads.rewarded % kLeaveEveryNthRewarded == 0;
    }));
    _adListeners.push_back(rewarded.rewardReceived.connect([this](const AdInfo&) { _rewardEarned = true; }));
    _adListeners.push_back(rewarded.hidden.connect([this](const AdInfo&) {
        if (_rewardEarned) ++_ads.rewardedPaid;
        _rewardEarned = false;
    }));
}

bool AutoPlayer::HandleAdvert() {
    auto* sdk = world().services().find<engine::ads::MediationSdk>();
    engine::GameObject* view = sdk ? sdk->fullscreenAdView() : nullptr;
    if (!view) return false;
    const auto* ad = view->getComponent<engine::ads::AdView>();
    const engine::ui::Button* close = ad ? ad->closeButton.get() : nullptr;
    const bool rewarded = sdk->fullscreenAdFormat() == engine::ads::AdFormat::Rewarded;
    const double remaining = sdk->fullscreenRemaining();
    const bool leaveNow = rewarded && _leaveThisAdvertEarly && remaining <= sdk->fullscreenCountdown() / 2;
    if (remaining <= 0 || leaveNow) Tap(close);
    return true;
}

void AutoPlayer::onDestroy() {
    _stateListener.disconnect();
    _powerListener.disconnect();
    _adListeners.clear();
    _rescueListeners.clear();
    KVBehaviour::onDestroy();
}

void AutoPlayer::OnStateChange(int state) {
    const auto s = Game::States(state);
    const DataManager* d = dataManager();
    if (s == Game::States::Home) {
        if (_endedPending) FinishAttempt(0); // left its result screen before the bot read it
        ++_homeVisits;
        _homeDecided = false;
        return;
    }
    if (s == Game::States::Playing) {
        _unlockAskedThisAttempt = false;
        _recruitAdvertsAsked = 0;
        _attemptStart = world().clock().timePrecise();
        _attemptLevel = d ? d->GetLevel() : 0;
        const Game* g = game();
        _attemptMap = g && g->map() ? g->map()->gameObject().name() : "?";
        return;
    }
    if (s != Game::States::Win && s != Game::States::Lose) return;
    Attempt a;
    a.level = _attemptLevel;
    a.map = _attemptMap;
    a.won = s == Game::States::Win;
    a.gameSeconds = world().clock().timePrecise() - _attemptStart;
    a.money = d ? d->GetMoney() : 0;
    // Reported from the result screen, once its recap has listed the heroes.
    _ended = a;
    _endedPending = true;
    _endedAt = world().clock().unscaledTimePrecise();
}

void AutoPlayer::FinishAttempt(int recapRows) {
    _endedPending = false;
    _ended.recapRows = recapRows;
    _results.push_back(_ended);
    report(_ended.line());
    if (int(_results.size()) >= attempts) {
        report(totalsLine());
        _stopping = true;
        world().requestStop(0);
    }
}

void AutoPlayer::PlayResult() {
    Game* g = game();
    ResultScreen* screen = g->state() == Game::States::Win ? static_cast<ResultScreen*>(g->menuWin.get())
                                                           : static_cast<ResultScreen*>(g->menuLose.get());
    if (!screen) return;
    if (_endedPending) {
        if (world().clock().unscaledTimePrecise() - _endedAt < kRecapReadSeconds) return;
        const HeroRecapUI* recap = screen->heroRecapUI.get();
        FinishAttempt(recap && recap->gameObject().activeInHierarchy() ? int(recap->slots().size()) : 0);
        if (_stopping) return;
    }
    if (auto* win = dynamic_cast<MenuWin*>(screen)) Tap(win->bNext.get());
    if (auto* lose = dynamic_cast<MenuLose*>(screen)) Tap(lose->bRetry.get());
}

void AutoPlayer::PlayHome() {
    MenuHome* home = game()->menuHome.get();
    if (!home) return;
    // The first visit: every hero of the browser once, back to the first.
    if (MenuHeroUpgrade* browser = home->menuHeroUpgrade.get()) {
        const Display3DModelInUI* view = browser->displayModel.get();
        if (_browsesLeft < 0) _browsesLeft = view ? int(view->heroes.size()) : 0;
        if (_browsesLeft > 0 && Tap(browser->bNext.get())) {
            --_browsesLeft;
            return;
        }
    }
    if (!_homeDecided) {
        _homeDecided = true;
        if (_homeVisits % kMoneyAdvertEvery == 2 && Tap(home->bMoneyReward.get())) return;
    }
    const bool trainingOffered = home->trainingButton && home->trainingButton->activeInHierarchy();
    const bool payTraining = _homeVisits % kPaidTrainingEvery == 0;
    if (trainingOffered && (home->freeTrainingOffered() || payTraining) && Tap(home->bTrain.get())) return;
    Tap(home->bPlay.get());
}

bool AutoPlayer::Tap(const engine::ui::Button* button) {
    auto* input = inputOf(world());
    if (!usable(button) || !input) return false;
    const auto* rect = button->gameObject().getComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    input->synthetic().tap(rect->screenCenter(), 1);
    _cooldownFrames = kSettleFrames;
    return true;
}

double AutoPlayer::ProgressMark() const {
    const Game* g = game();
    if (!g) return 0.0;
    // State and step weigh more than any sum of hit points a field holds, so their changes never
    // cancel out against a hit.
    double mark = double(int(g->state())) * 1e12;
    const Map* m = g->map();
    if (!m) return mark;
    mark += double(m->stepCount) * 1e9;
    if (const Step* step = m->currentStep.get())
        for (const auto& e : step->enemies)
            if (const UnitCharacter* u = e.get()) mark += double(u->currentHP());
    if (const Player* p = player())
        for (const auto& h : p->heroes)
            if (const Hero* hero = h.get()) mark -= double(hero->currentHP());
    return mark;
}

bool AutoPlayer::CheckStuck() {
    const double now = world().clock().unscaledTimePrecise();
    const double mark = ProgressMark();
    if (!_watching || mark != _lastProgressMark) {
        _watching = true;
        _lastProgressMark = mark;
        _lastProgressAt = now;
        return false;
    }
    if (now - _lastProgressAt < kStuckAfterSeconds) return false;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "autoplay: level %d map %s stuck: no kill, no hit and no step change for %.0f game s; stopping the run",
                  _attemptLevel, _attemptMap.empty() ? "?" : _attemptMap.c_str(), kStuckAfterSeconds);
    report(buf);
    report(totalsLine());
    _stopping = true;
    world().requestStop(kStuckExitCode);
    return true;
}

void AutoPlayer::onUpdate() {
    if (_stopping || CheckStuck()) return;
    auto* input = inputOf(world());
    if (!input || !input->synthetic().idle()) return;
    if (_cooldownFrames > 0) {
        --_cooldownFrames;
        return;
    }
    if (HandleAdvert()) return;
    PlayFrame();
}

UnitCharacter* AutoPlayer::ChooseTarget() const {
    const Player* p = player();
    const Character* avatar = p ? p->Character() : nullptr;
    return avatar ? NearestEnemy(avatar->transform().position()) : nullptr;
}

UnitCharacter* AutoPlayer::NearestEnemy(const Vec3& from) const {
    const Game* g = game();
    const Map* m = g ? g->map() : nullptr;
    const Step* step = m ? m->currentStep.get() : nullptr;
    if (!step) return nullptr;
    UnitCharacter* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& e : step->enemies) {
        UnitCharacter* u = e.get();
        if (!u || u->isDead()) continue;
        const float d = engine::distance(u->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    }
    return best;
}

Vec3 AutoPlayer::GroundShortOf(const UnitCharacter& target) const {
    const Vec3 avatarPos = player()->Character()->transform().position();
    Vec3 aim = target.transform().position();
    const Vec3 back = avatarPos - aim;
    if (glm::length(back) > 3.0f) aim += glm::normalize(Vec3(back.x, 0.0f, back.z)) * kShortOfEnemy;
    return aim;
}

bool AutoPlayer::UseReadyPower(const UnitCharacter& target) {
    const Player* p = player();
    for (const auto& heroHandle : p->heroes) {
        const Hero* h = heroHandle.get();
        const UIHero* card = h ? h->uiHero.get() : nullptr;
        const engine::GameObject* row = card ? card->powersParent.get() : nullptr;
        const UnitCharacter* near = h ? NearestEnemy(h->transform().position()) : nullptr;
        if (!row || !near || engine::distance(near->transform().position(), h->transform().position()) > kPowerReach)
            continue;
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            const BPower* b = row->child(i).getComponent<BPower>();
            const Power* power = b ? b->power.get() : nullptr;
            if (!power || !usable(b->bAction.get())) continue;
            if (!b->isUnlocked()) {
                // A locked button offers a rewarded advert that unlocks the power: once an attempt.
                if (_unlockAskedThisAttempt) continue;
                _unlockAskedThisAttempt = true;
                return Tap(b->bAction.get());
            }
            // Summoned creatures appear at the aim point: put it on the ground before the enemies first.
            if (power->componentType().name() == "Summoning" && !AimAt(GroundShortOf(target))) return true;
            return Tap(b->bAction.get());
        }
    }
    return false;
}

bool AutoPlayer::AimAt(const Vec3& point) {
    Player* p = player();
    Cam* c = cam();
    engine::Camera* camera = c ? c->kvCamera.get() : nullptr;
    Character* avatar = p ? p->Character() : nullptr;
    const auto* screen = world().services().find<engine::Screen>();
    auto* input = inputOf(world());
    if (!p || !camera || !avatar || !screen || !input) return false;
    if (engine::distance(p->_pointerPos(), point) < kAimTolerance && p->canSpawn) return true;

    // Angles the avatar still has to turn: yaw toward the point, and the camera's pitch so its centre
    // ray meets the ground there. Then the drag that turns them: DragPixels inverts the controller's
    // own drag rule (dragging up raises the aim).
    const Vec3 eye = camera->transform().position();
    const Vec3 toPoint = point - avatar->transform().position();
    const Vec3 forward = avatar->transform().forward();
    const float yawNow = engine::degrees(std::atan2(forward.x, forward.z));
    const float yawWanted = engine::degrees(std::atan2(toPoint.x, toPoint.z));
    const float yawError = engine::deltaAngle(yawNow, yawWanted);
    const Vec3 camForward = camera->transform().forward();
    const float pitchNow = engine::degrees(std::asin(std::clamp(-camForward.y, -1.0f, 1.0f)));
    const Vec3 toFromEye = point - eye;
    const float pitchWanted = engine::degrees(std::atan2(-toFromEye.y, std::hypot(toFromEye.x, toFromEye.z)));
    const float pitchError = pitchWanted - pitchNow;

    const float height = float(screen->height);
    const Vec2 drag{DragPixels(yawError, height), DragPixels(-pitchError, height)};
    const Vec2 from{float(screen->width) * 0.5f, float(screen->height) * 0.45f};
    input->synthetic().drag(from, from + Vec2(drag.x, -drag.y), 6); // screen y grows downwards
    input->synthetic().wait(2);
    return false;
}

void AutoPlayer::PlayFrame() {
    Game* g = game();
    if (!g) return;
    switch (g->state()) {
    case Game::States::Home:
        PlayHome();
        return;
    case Game::States::Win:
    case Game::States::Lose:
        PlayResult();
        return;
    case Game::States::Playing:
        break;
    case Game::States::None:
        return;
    }
    MenuGame* menu = g->menuGame.get();
    if (!menu) return;
    if (engine::GameObject* deal = menu->MenuSuitcase.get(); deal && deal->activeInHierarchy()) {
        PlayDeal(*menu);
        return;
    }
    if (Tap(menu->bRefillReward.get())) return;
    Player* p = player();
    if (!p || !p->isControllable()) return;
    UnitCharacter* target = ChooseTarget();
    if (!target) return;
    if (UseReadyPower(*target)) return;
    // Aim a little short of the enemy, toward the avatar, so heroes land in front of it.
    if (!AimAt(GroundShortOf(*target))) return;
    // Among the heroes that may go now, the one sent least often so far (the first in the row on a tie):
    // over a few attempts the whole squad plays, not only the first buttons of the row.
    const BHero* pick = nullptr;
    for (const auto& handle : menu->bHeroes) {
        const BHero* b = handle.get();
        if (!b || !b->hero || !usable(b->bSelect.get())) continue;
        if (!pick || _deployments[b->hero->nickName] < _deployments[pick->hero->nickName]) pick = b;
    }
    if (pick && Tap(pick->bSelect.get())) ++_deployments[pick->hero->nickName];
}

} // namespace Kelvora
