/*
 * Picks one hero template, places a bound copy of it under this object and, once the map hands
 * over, plays the sequence that frees it. Control runs from onStart to PlaceHostage, which fills
 * _currentHero, and later from DeliverHostage through the avatar's jump to FreeHostage, where the
 * outcome splits into paying, bargaining or joining. The stages are chained by a tween completion
 * and InvokeCallback delays, so the later ones look the hero up again through its handle. The
 * bargaining branch schedules no win here: it leaves the end of the level to the suitcase menu.
 */
#include "game/units/Hostage.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/screens/MenuGame.h"
#include "game/units/Hero.h"

namespace Kelvora {

using engine::GameObject;

ENGINE_DEFINE_COMPONENT(Hostage, KVBehaviour, "Hostage") {
    fields.field("forceRich", &Hostage::forceRich)
        .field("hostageRich", &Hostage::hostageRich)
        .field("possibleHeroes", &Hostage::possibleHeroes)
        .field("camPos", &Hostage::camPos)
        .field("bargains", &Hostage::bargains)
        .field("sfxFreed", &Hostage::sfxFreed)
        .check([](const Hostage& h) -> std::string {
            // Without these the end of the map could not play out, and the attempt would never be won.
            if (!h.camPos) return "needs camPos (the point the avatar jumps to when it frees the hostage)";
            if (!h.hostageRich) return "needs hostageRich (the hostage used when every candidate drawn is owned)";
            // FreeHostage reads isRich from the placed hero, so a template without the flag would
            // be sent down the bargaining or joining branch.
            if (!h.hostageRich->isRich) return "needs a hostageRich with isRich set (it pays instead of joining)";
            if (h.possibleHeroes.empty() && !h.forceRich)
                return "has no candidates in possibleHeroes (set them, or forceRich for the rich hostage only)";
            // An empty slot is refused although SelectRandomHero also skips it: at run time it
            // would use up one of the three draws.
            for (std::size_t i = 0; i < h.possibleHeroes.size(); ++i) {
                const Hero* candidate = h.possibleHeroes[i].get();
                if (!candidate) return "has an empty possibleHeroes[" + std::to_string(i) + "]";
                if (h.bargains && candidate->recruitWish <= 0)
                    return "bargains but possibleHeroes[" + std::to_string(i) + "] '" + candidate->nickName +
                           "' has no recruitWish (set it above 0: the money the hero asks)";
            }
            return {};
        });
}

namespace {
engine::Animator* animatorOf(const Hero& hero) { return hero.gameObject().getComponent<engine::Animator>(); }

void trigger(engine::Animator* animator, const char* name) {
    if (animator) animator->setTrigger(name);
}

Character* avatar() {
    Player* p = KVBehaviour::player();
    return p ? p->Character() : nullptr;
}

// Captures nothing and looks the game up when it runs, so it can be handed to InvokeCallback as it
// is.
void winNow() {
    if (Game* g = KVBehaviour::game()) g->Win();
}
} // namespace

void Hostage::onStart() {
    if (forceRich)
        UseRichHostage();
    else
        SelectRandomHero();
}

void Hostage::PlaceHostage(const Hero& hero) {
    const GameObject& proto = hero.gameObject();
    GameObject& copy = world().instantiate(proto, transform().position(), transform().rotation(), &gameObject());
    Hero* captive = copy.getComponent<Hero>();
    // Without a Hero on the copy _currentHero stays null, and FreeHostage then goes straight to
    // its delayed win.
    if (!captive) return;
    _currentHero = captive;
    // A captive stands where it is bound: its agent would let the crowd push it about.
    if (auto* agent = copy.getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    captive->SetHostage();
}

void Hostage::UseRichHostage() {
    if (const Hero* rich = hostageRich.get()) PlaceHostage(*rich);
}

// Draws with replacement, so an owned hero can come up twice and a free one can be missed: with
// one unowned hero among four and even odds, three draws miss it 27 times in 64. Without a
// DataManager ownership cannot be tested, and the first non-null candidate is taken.
void Hostage::SelectRandomHero() {
    const DataManager* d = dataManager();
    for (int drawsLeft = 3; drawsLeft > 0 && !possibleHeroes.empty(); --drawsLeft) {
        const Hero* candidate = possibleHeroes[std::size_t(world().random().range(0, int(possibleHeroes.size())))].get();
        if (candidate && !(d && d->IsHeroUnlocked(candidate->nickName))) {
            PlaceHostage(*candidate);
            return;
        }
    }
    UseRichHostage();
}

void Hostage::DeliverHostage() {
    if (_delivered) return;
    // Set before anything else, so a second call cannot start another jump or another win timer.
    _delivered = true;
    if (Player* p = player()) p->EnableControl(false);
    Character* a = avatar();
    const GameObject* landing = camPos.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    // If the jump cannot be played the hostage is freed at once, because the win depends on
    // FreeHostage being reached.
    if (!a || !landing || !tweens) {
        FreeHostage();
        return;
    }
    // The tween belongs to the world's manager, so the completion goes through a handle that gives
    // null once this component is gone.
    engine::Handle<Hostage> self(this);
    engine::tweenJump(*tweens, a->transform(), landing->transform().position(), 2.0f, 1, 1.0f).onComplete([self] {
        if (Hostage* h = self.get()) h->FreeHostage();
    });
    if (const Hero* captive = _currentHero.get())
        engine::tweenLookAt(*tweens, a->transform(), captive->transform().position(), 1.0f);
}

void Hostage::FreeHostage() {
    Hero* captive = _currentHero.get();
    if (!captive) {
        // No hostage could be placed (no template): the map still ends in a win.
        InvokeCallback(1.0f, winNow);
        return;
    }
    captive->Deliver();
    GameSound::PlayAt(sfxFreed, captive->gameObject());
    OnFreed.invoke(*captive);
    InvokeCallback(1.0f, [this] {
        Hero* h = _currentHero.get();
        if (!h) return;
        // Tested before bargains: a bargaining hostage that fell back to the rich template pays
        // instead of opening a deal.
        if (h->isRich) {
            HostageGiveMoney();
            return;
        }
        const Game* g = game();
        // Without a menu to open, a bargaining hero falls through to the free recruitment, so the
        // level still ends.
        if (bargains && g && g->menuGame) {
            OpenDeal();
            return;
        }
        trigger(avatar() ? avatar()->animator() : nullptr, "ComeOn");
        // Unlocked under nickName, the same key SelectRandomHero tests.
        if (DataManager* d = dataManager()) d->UnlockHero(h->nickName);
        OnRecruited.invoke(*h);
        // These delays count from this callback, which itself runs 1 s after FreeHostage: "Yes"
        // comes 3 s and the win 5 s after the release.
        InvokeCallback(2.0f, [this] {
            if (Hero* freed = _currentHero.get()) trigger(animatorOf(*freed), "Yes");
        });
        InvokeCallback(4.0f, winNow);
    });
}

void Hostage::HostageGiveMoney() {
    engine::Animator* case_ = avatar() ? avatar()->animator() : nullptr;
    trigger(case_, "TakeSuitcase");
    InvokeCallback(1.5f, [this] {
        if (Hero* h = _currentHero.get()) trigger(animatorOf(*h), "Yes");
    });
    // Each payment is booked on its own, 300 in all, and the money is added even when there is no
    // avatar to show the bundle.
    for (const float at : {4.5f, 4.75f, 5.0f})
        InvokeCallback(at, [] {
            if (Character* a = avatar()) a->AddSuitcaseMoney();
            if (DataManager* d = dataManager()) d->AddMoney(100);
        });
    InvokeCallback(6.0f, [] { trigger(avatar() ? avatar()->animator() : nullptr, "PutAway"); });
    // Comes 3 s after the last payment, so all three are booked before Win runs.
    InvokeCallback(8.0f, winNow);
}

// Must only be called once the game, its menu and the captive are known to exist, as FreeHostage
// checks: they are dereferenced here without a test.
void Hostage::OpenDeal() {
    MenuGame* menu = game()->menuGame.get();
    Hero* h = _currentHero.get();
    if (Character* a = avatar()) {
        a->ClearSuitcase();
        // The avatar holds its case out: the bundles the player puts in show there.
        trigger(a->animator(), "TakeSuitcase");
    }
    // The hero and the proposal are set first, so the suitcase screen opens with this deal already
    // in place.
    menu->SetRecruitableHero(*h);
    menu->ResetProposition();
    menu->OpenMenu(menu->MenuSuitcase.get());
}

} // namespace Kelvora
