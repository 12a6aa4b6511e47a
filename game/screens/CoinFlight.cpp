/*
 * Answers each reported money drop above zero with a burst of coin copies that pop out around the
 * body and then fly to the counter. Enabling connects the listener, and each drop runs through
 * Fly, which works out both ends of the path in the layer's space, makes the coins and leaves the
 * rest to tweens. The list of coin handles is shared: Fly measures free room by it, and disabling
 * empties it after destroying what is left.
 */
#include "game/screens/CoinFlight.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameSound.h"
#include "game/screens/CanvasPoint.h"
#include "game/units/UnitCharacter.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec2;

ENGINE_DEFINE_COMPONENT(CoinFlight, KVBehaviour, "CoinFlight") {
    fields.field("coinTemplate", &CoinFlight::coinTemplate)
        .field("target", &CoinFlight::target)
        .field("coinsPerDrop", &CoinFlight::coinsPerDrop)
        .field("maxCoins", &CoinFlight::maxCoins)
        .field("flightTime", &CoinFlight::flightTime)
        .field("sfxCoins", &CoinFlight::sfxCoins)
        .check([](const CoinFlight& c) -> std::string {
            if (!c.coinTemplate) return "needs coinTemplate (the image each coin copies)";
            if (!c.target) return "needs target (the money counter the coins fly to)";
            if (!c.gameObject().getComponent<engine::ui::RectTransform>()) return "needs a RectTransform on its object";
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // times.
            if (!(c.flightTime > 0.0f)) return "needs a flightTime above 0";
            return {};
        });
}

namespace {
/// Coins burst from the body's middle, not its feet.
constexpr float kBodyHeight = 1.0f;
/// Canvas units the coins scatter around the body before they fly.
constexpr float kScatter = 60.0f;
/// Seconds between two coins of one kill leaving.
constexpr float kStagger = 0.07f;
} // namespace

void CoinFlight::onEnable() {
    _moneyListener = UnitCharacter::OnMoneyDropped.connect([this](const engine::Vec3& at, int money) {
        if (money > 0) Fly(at);
    });
}

void CoinFlight::onDisable() {
    // Disconnecting comes first, so no drop can add coins while the list is being cleared.
    _moneyListener.disconnect();
    for (const auto& c : _coins)
        if (GameObject* o = c.get()) world().destroy(*o);
    _coins.clear();
}

int CoinFlight::coinsInFlight() const {
    // A coin already marked for destruction can still be reached through its handle, so it is left
    // out explicitly.
    return int(std::count_if(_coins.begin(), _coins.end(),
                             [](const engine::Handle<GameObject>& c) { return c && !c->isPendingDestroy(); }));
}

void CoinFlight::Fly(const engine::Vec3& from) {
    const GameObject* proto = coinTemplate.get();
    const engine::ui::RectTransform* counter = target.get();
    auto* layer = gameObject().getComponent<engine::ui::RectTransform>();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!proto || !counter || !layer || !tweens) return;
    // Landed coins leave the list only here, so this must run before the room under maxCoins is
    // worked out below.
    std::erase_if(_coins, [](const engine::Handle<GameObject>& c) { return !c || c->isPendingDestroy(); });
    const auto start = CanvasPointOf(from + engine::Vec3(0.0f, kBodyHeight, 0.0f), *layer);
    Vec2 end;
    if (!start || !layer->screenToLocal(counter->screenCenter(), end)) return;
    // With the defaults and 13 coins in the air this gives min(3, 15 - 13) = 2; at 15 it gives 0
    // and the loop makes none.
    const int count = std::min(coinsPerDrop, maxCoins - int(_coins.size()));
    auto& rnd = world().random();
    for (int i = 0; i < count; ++i) {
        GameObject& coin = world().instantiate(*proto, &gameObject());
        coin.setActive(true);
        _coins.emplace_back(coin);
        auto* rect = coin.getComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        rect->anchoredPosition = *start;
        const Vec2 scatter(rnd.range(-kScatter, kScatter), rnd.range(0.0f, kScatter));
        // The 0.12 matches the length of the scatter tween, so the flight takes over the position
        // once the scatter is done. The third coin (i = 2) leaves at 0.12 + 0.14 = 0.26 s.
        const float leave = 0.12f + kStagger * float(i);
        coin.transform().setLocalScale(engine::Vec3(0.2f));
        engine::tweenScale(*tweens, coin.transform(), 1.0f, 0.12f).setEase(engine::Ease::OutBack);
        engine::ui::tweenAnchorPos(*tweens, *rect, *start + scatter, 0.12f);
        // Taken from the capped count, so a shortened burst still plays its sound once.
        const bool last = i == count - 1;
        engine::Handle<GameObject> coinHandle(coin);
        // The coin belongs to this layer: destroyed with it (or when play ends), its tweens die too.
        engine::ui::tweenAnchorPos(*tweens, *rect, end, flightTime)
            .setDelay(leave)
            .setEase(engine::Ease::InQuad)
            .onComplete([this, coinHandle, last] {
                if (GameObject* c = coinHandle.get()) world().destroy(*c);
                if (last) GameSound::Play(sfxCoins, 0.6f);
            });
    }
}

} // namespace Kelvora
