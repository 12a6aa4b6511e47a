/*
 * Keeps a text in step with the stored money through two game events, one that switches the
 * counter on and off and one that animates it. The text is itself the record of what is shown:
 * each update reads the number back from it, so an interrupted count goes on from what the player
 * sees. Both connections last until onDestroy, so a hidden counter can still be switched on again.
 */
#include "game/screens/UIMoney.h"

#include <charconv>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DataManager.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(UIMoney, KVBehaviour, "UIMoney") {
    fields.field("tMoney", &UIMoney::tMoney).check([](const UIMoney& m) -> std::string {
        return m.tMoney ? "" : "needs tMoney (the Text that shows the amount)";
    });
}

std::optional<std::int64_t> UIMoney::ParseShown(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that does not fit, so "12a" yields 12 with stop before
    // the end and is rejected. A leading plus sign is refused too.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void UIMoney::onStart() {
    if (Game* g = game()) {
        _stateListener = g->onStateChange().connect([this](Game::States s) { ShowMoneyDisplay(s); });
        _moneyListener = g->onMoneyChange.connect([this] { UpdateMoneyDisplay(); });
    }
    const DataManager* d = dataManager();
    // The first amount is written directly, with no count or pop.
    if (engine::ui::Text* t = tMoney.get()) t->setInt(d ? d->GetMoney() : 0);
}

void UIMoney::onDestroy() {
    _stateListener.disconnect();
    _moneyListener.disconnect();
    KVBehaviour::onDestroy();
}

void UIMoney::UpdateMoneyDisplay() {
    engine::ui::Text* text = tMoney.get();
    const DataManager* d = dataManager();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!text || !d) return;
    // A text that is not a plain integer counts up from 0.
    const std::int64_t shown = ParseShown(text->text).value_or(0);
    const int stored = d->GetMoney();
    if (!tweens) {
        text->setInt(stored);
        return;
    }
    // Stops the running count and pop before new ones start, so two counters never write the same
    // text.
    tweens->kill(engine::TweenTarget(*text));
    tweens->kill(engine::TweenTarget(text->gameObject()));
    engine::ui::tweenCounter(*tweens, *text, shown, stored, 0.25f);
    // From scale 1 whatever a pop cut short left: pops in quick succession must not leave it enlarged.
    engine::tweenScale(*tweens, text->transform(), 2.0f, 0.2f)
        .setStartValue(engine::Vec3(1.0f))
        .setLoops(2, engine::LoopType::Yoyo);
}

void UIMoney::ShowMoneyDisplay(Game::States gameState) {
    gameObject().setActive(gameState == Game::States::Home || gameState == Game::States::Playing);
}

} // namespace Kelvora
