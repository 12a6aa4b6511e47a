#pragma once
#include <functional>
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

class UnitCharacter;

/// A bot that plays the game the way a player does: it only sends taps and drags through the input
/// service (never calls game operations), reading the screen state to decide. It presses Play,
/// turns the view toward the step's enemies, deploys heroes from the buttons, presses refill and the
/// result buttons, and after `attempts` finished attempts asks the run to stop. Each finished attempt
/// is reported as one line (level, map, won/lost, game seconds, money), then the totals.
class AutoPlayer : public KVBehaviour {
    ENGINE_COMPONENT(AutoPlayer)
public:
    struct Attempt {
        int level = 0;
        std::string map;
        bool won = false;
        double gameSeconds = 0;
        int money = 0;
        std::string line() const;
    };

    int attempts = 3;
    /// Where report lines go (standard output by default).
    std::function<void(const std::string&)> report;

    const std::vector<Attempt>& results() const { return _results; }
    std::string totalsLine() const;

protected:
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void PlayFrame();
    bool Tap(const engine::ui::Button* button);
    UnitCharacter* ChooseTarget() const;
    /// Drags so the aim moves toward `point`; true when the aim is already close enough.
    bool AimAt(const engine::Vec3& point);
    void OnStateChange(int state);

    std::vector<Attempt> _results;
    engine::Connection _stateListener;
    double _attemptStart = 0;
    int _attemptLevel = 0;
    std::string _attemptMap;
    int _cooldownFrames = 0;
    bool _stopping = false;
};

} // namespace Kelvora
