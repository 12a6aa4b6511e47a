#include "game/screens/MenuWin.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSound.h"
#include "kitbase/core/SaturatingInt.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuWin, ResultScreen, "MenuWin") {
    fields.field("bNext", &MenuWin::bNext).field("tMoneyEarned", &MenuWin::tMoneyEarned).field("sfxMoneyCount", &MenuWin::sfxMoneyCount);
}

void MenuWin::onStart() { WireHomeButton(bNext.get()); }

void MenuWin::onCreate() {
    ResultScreen::onCreate();
    // The attempt's start: what the money was before its first kill (a paid training is already paid).
    // Listened to from creation: the screen is hidden, and so has had no first frame, when play starts.
    if (Game* g = game())
        _stateListener = g->onStateChange().connect([this](Game::States s) {
            if (s != Game::States::Playing) return;
            const DataManager* d = dataManager();
            _moneyAtStart = d ? d->GetMoney() : 0;
        });
}

void MenuWin::onDestroy() {
    _stateListener.disconnect();
    ResultScreen::onDestroy();
}

void MenuWin::Display() {
    ResultScreen::Display();
    CountMoneyEarned();
}

void MenuWin::CountMoneyEarned() {
    const DataManager* d = dataManager();
    _earned = d ? std::max(0, Kitbase::SaturatingSub(d->GetMoney(), _moneyAtStart)) : 0;
    engine::ui::Text* text = tMoneyEarned.get();
    if (!text) return;
    auto* tweens = world().services().find<engine::TweenManager>();
    text->setText("+0");
    if (!tweens) {
        text->setText("+" + std::to_string(_earned));
        return;
    }
    tweens->kill(engine::TweenTarget(*text));
    tweens->kill(engine::TweenTarget(text->gameObject()));
    const std::int64_t earned = _earned;
    engine::ui::tweenCounter(*tweens, *text, 0, earned, kCountDuration)
        .setDelay(kCountDelay)
        .setEase(engine::Ease::OutQuad)
        .onStart([clip = sfxMoneyCount] { GameSound::Play(clip); })
        .onUpdate([handle = engine::Handle<engine::ui::Text>(text)] {
            if (engine::ui::Text* t = handle.get()) t->text.insert(0, "+");
        });
    // The reward moment: the amount pops once the count has run.
    engine::tweenPunchScale(*tweens, text->transform(), engine::Vec3(0.3f), 0.4f).setDelay(kCountDelay + kCountDuration);
}

} // namespace Kelvora
