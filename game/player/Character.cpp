/*
 * Runs the avatar's visible figure and the money bundles in its suitcase. The bundles are children
 * of one object, and their active flags are the only record of how many are shown: adding,
 * removing, counting and giving all read or change those flags. Giving sends the shown bundles
 * flying to a hero, then hides them and puts them back for reuse. Each frame the figure is also
 * turned upright after the rig has moved.
 */
#include "game/player/Character.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameSound.h"
#include "game/units/Hero.h"

namespace Kelvora {

using engine::GameObject;

ENGINE_DEFINE_COMPONENT(Character, KVBehaviour, "Character") {
    fields.field("model", &Character::model)
        .field("moneyPlaces", &Character::moneyPlaces)
        .field("sfxJump", &Character::sfxJump)
        .field("sfxBundle", &Character::sfxBundle)
        .field("sfxGiveMoney", &Character::sfxGiveMoney);
}

engine::Animator* Character::animator() const { return gameObject().getComponentInChildren<engine::Animator>(true); }

// Shows the first hidden bundle in child order, so the case fills from the front. A full case
// changes nothing and plays no sound.
void Character::AddSuitcaseMoney() {
    GameObject* places = moneyPlaces.get();
    if (!places) return;
    for (std::size_t i = 0; i < places->childCount(); ++i) {
        GameObject& bundle = places->child(i);
        if (bundle.activeSelf()) continue;
        bundle.setActive(true);
        GameSound::Play(sfxBundle);
        if (auto* tweens = world().services().find<engine::TweenManager>()) {
            // The scale drops to zero first so the bundle grows from nothing. Without a tween
            // manager this is skipped, as nothing would bring the scale back up.
            bundle.transform().setLocalScale(engine::Vec3(0.0f));
            engine::tweenScale(*tweens, bundle.transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack);
        }
        return;
    }
}

void Character::RemoveSuitcaseMoney() {
    GameObject* places = moneyPlaces.get();
    if (!places) return;
    // The index is unsigned, so it is tested before being lowered: 3 children give 2, 1, 0 and
    // then stop, and an empty case never enters the loop. Going backwards takes the last shown
    // bundle first.
    for (std::size_t i = places->childCount(); i-- > 0;) {
        GameObject& bundle = places->child(i);
        if (!bundle.activeSelf()) continue;
        bundle.setActive(false);
        return;
    }
}

void Character::ClearSuitcase() {
    if (GameObject* places = moneyPlaces.get())
        for (std::size_t i = 0; i < places->childCount(); ++i) places->child(i).setActive(false);
}

// A bundle in flight from GiveMoney still counts until it lands, because only landing hides it.
int Character::shownBundles() const {
    const GameObject* places = moneyPlaces.get();
    int n = 0;
    if (places)
        for (std::size_t i = 0; i < places->childCount(); ++i) n += places->child(i).activeSelf() ? 1 : 0;
    return n;
}

void Character::GiveMoney(Hero& hero) {
    GameObject* places = moneyPlaces.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (places && tweens) {
        GameSound::Play(sfxGiveMoney);
        // The landing point is fixed now, one unit above the hero's position; bundles do not
        // follow a hero who moves afterwards.
        const engine::Vec3 landing = hero.transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f);
        // Whole bundles fly, each with what it is made of: hiding the parts one by one would leave a
        // bundle that comes back empty the next time it is shown. They leave one after another.
        int rank = 0;
        // The rank counts shown bundles only, so hidden ones leave no gap: if children 0 and 2 are
        // shown, they start after 0 and 1 times the stagger.
        for (std::size_t i = 0; i < places->childCount(); ++i) {
            GameObject& bundle = places->child(i);
            if (!bundle.activeSelf()) continue;
            // Put back where it sits in the case (the arm carrying it moves meanwhile).
            const engine::Vec3 home = bundle.transform().localPosition();
            // The bundle can be destroyed in mid-flight, so the callback goes through a handle. It
            // hides the bundle before moving it home, ready for AddSuitcaseMoney.
            engine::Handle<GameObject> handle(bundle);
            engine::tweenJump(*tweens, bundle.transform(), landing, 1.0f, 1, kGiveMoneyFlight)
                .setDelay(kGiveMoneyStagger * float(rank++))
                .onComplete([handle, home] {
                    if (GameObject* b = handle.get()) {
                        b->setActive(false);
                        b->transform().setLocalPosition(home);
                    }
                });
        }
    }
    // This stands outside the check above, so the put-away animation is triggered even when no
    // bundle flew. The call is dropped if this component is destroyed first, so the captured
    // pointer is not used after that.
    InvokeCallback(2.1f, [this] {
        if (engine::Animator* a = animator()) a->setTrigger("PutAway");
    });
}

void Character::onLateUpdate() {
    // The rig pitches with the aim; the figure keeps only the yaw so it stands naturally.
    if (GameObject* m = model.get()) {
        // A rig turned to pitch 30 and yaw 90 leaves the figure at pitch 0 and yaw 90.
        const engine::Vec3 e = transform().eulerAngles();
        m->transform().setRotation(engine::quatFromEuler({0.0f, e.y, 0.0f}));
    }
}

} // namespace Kelvora
