#pragma once
#include <string>

#include "game/screens/ResultScreen.h"

namespace engine::ui {
class Text;
}

namespace Kelvora {

/// The win screen: the money the level earned counting up, the recap of the heroes that levelled, and
/// a next button that leads home.
class MenuWin : public ResultScreen {
    ENGINE_COMPONENT(MenuWin)
public:
    engine::Handle<engine::ui::Button> bNext;
    /// Counts from 0 to the money earned since play started ("+" and the amount).
    engine::Handle<engine::ui::Text> tMoneyEarned;
    /// Clip played when the count starts (empty: none).
    std::string sfxMoneyCount;

    static constexpr float kCountDelay = 0.35f;
    static constexpr float kCountDuration = 1.0f;

    void Display() override;
    /// Money earned by the attempt that ended (0 before any).
    int moneyEarned() const { return _earned; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void CountMoneyEarned();
    engine::Connection _stateListener;
    int _moneyAtStart = 0;
    int _earned = 0;
};

} // namespace Kelvora
