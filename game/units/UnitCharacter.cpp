/*
 * Keeps a unit's agent, animator and isActive flag in step as it is activated, stopped or stunned.
 * Each stun adds a hold with an id and an end time, and its delayed ReleaseStun wakes the unit
 * only when that removal empties the list. CancelStunCount takes holds off the same list but
 * leaves speed, animator and isActive alone.
 */
#include "game/units/UnitCharacter.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(UnitCharacter, EntityDamageable, "UnitCharacter") {
    fields.field("isEnemy", &UnitCharacter::isEnemy).field("speed", &UnitCharacter::speed);
}

void UnitCharacter::onCreate() {
    EntityDamageable::onCreate();
    _agent = gameObject().getComponent<engine::NavMeshAgent>();
    SetAgentSpeed(speed);
    _animator = gameObject().getComponent<engine::Animator>();
    ResetDamageable();
}

void UnitCharacter::SetWalk(bool walk) {
    if (auto* a = _animator.get()) a->setBool("Walk", walk);
}

void UnitCharacter::SetAgentSpeed(float value) {
    if (auto* a = _agent.get()) a->speed = value;
}

void UnitCharacter::Activate() {
    isActive = true;
    if (auto* a = _agent.get()) a->setEnabled(true);
    SearchTarget(nullptr);
    // Needed on every activation, since Stop leaves the agent speed at 0.
    SetAgentSpeed(speed);
    SetWalk(true);
}

void UnitCharacter::Stop() {
    isActive = false;
    if (auto* a = _agent.get()) a->setEnabled(false);
    SetAgentSpeed(0.0f);
    SetWalk(false);
}

void UnitCharacter::SearchTarget(UnitCharacter*) {}

void UnitCharacter::Stun(float duration, const engine::GameObject* fx) {
    // Ids are not reused, so the late callback of a cancelled hold cannot remove a newer one.
    const std::uint64_t hold = _nextHold++;
    // Exactly -1 means no end, and infinity makes such a hold rank as the last to end. Other
    // negative durations count as 0.
    const double endsAt = duration == -1.0f ? std::numeric_limits<double>::infinity()
                                            : world().clock().timePrecise() + double(std::max(0.0f, duration));
    _holds.push_back({hold, endsAt});
    SetAgentSpeed(0.0f);
    if (auto* a = _animator.get()) a->speed = 0.0f;
    isActive = false;
    if (fx) {
        engine::GameObject& copy = world().instantiate(*fx, transform().position() + engine::Vec3(0, 1, 0),
                                                       fx->transform().localRotation(), &gameObject());
        if (duration > 0.0f) world().destroy(copy, duration);
    }
    if (duration == -1.0f) return;
    InvokeCallback(duration, [this, hold] { ReleaseStun(hold); });
}

void UnitCharacter::ReleaseStun(std::uint64_t hold) {
    auto it = std::find_if(_holds.begin(), _holds.end(), [hold](const StunHold& h) { return h.id == hold; });
    if (it == _holds.end()) return; // cancelled: this hold no longer counts
    _holds.erase(it);
    if (!_holds.empty()) return;
    SetAgentSpeed(speed);
    if (auto* a = _animator.get()) a->speed = 1.0f;
    isActive = true;
}

void UnitCharacter::CancelStunCount(int value) {
    if (value < 1) {
        _holds.clear();
        return;
    }
    for (int i = 0; i < value && !_holds.empty(); ++i) {
        // The hold that would end last; on a tie the newest, which is the one a caller just added.
        auto last = _holds.begin();
        // The >= lets a later entry win a tie: with holds ending at 5, 8 and 8, the third is
        // removed first.
        for (auto it = _holds.begin(); it != _holds.end(); ++it)
            if (it->endsAt >= last->endsAt) last = it;
        _holds.erase(last);
    }
}

} // namespace Kelvora
