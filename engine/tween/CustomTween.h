#pragma once
/// Internal: a tween driven by caller-supplied actions (TweenManager::custom).
#include "engine/tween/TweenActions.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

class CustomTween final : public TweenCore {
public:
    CustomTween(Log& log, TweenActions actions, float seconds);

protected:
    bool begin() override;
    float distance() const override;
    void show(double from, double to, bool passStart, bool fire) override;

private:
    TweenActions actions_;
};

} // namespace engine::detail
