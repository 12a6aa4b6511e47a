#pragma once
/// Internal: a timeline of tweens, intervals and callbacks (see Sequence).
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    enum class Placement { Append, Join, Insert };

    explicit SequenceCore(Log& log) : TweenCore(log) {}

    /// Nests `child` (a top-level tween not started yet); false with a warning otherwise.
    bool add(const std::shared_ptr<TweenCore>& child, Placement placement, float at);
    void addInterval(float seconds);
    /// At the current end (`at` < 0) or at `at` seconds.
    void addCallback(std::function<void()> callback, float at);
    /// Refuses changes once the sequence has started (with a warning); true when still open.
    bool open(const char* what) const;

    bool involves(const TweenTarget& t) const override;
    double plannedDuration() override { return layout(); }

protected:
    bool begin() override;
    void show(double from, double to, bool passStart, bool fire) override;
    void jumpToPassStart() override;
    void jumpToPassEnd() override;

private:
    enum class Kind { Tween, Interval, Callback };
    struct Item {
        Kind kind;
        Placement placement;
        float at; // insert time, or the interval's length
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double start = 0.0;  // laid out
        double length = 0.0; // delay and all loops of a nested tween
    };
    /// Places the items in order of addition (their settings may change until the sequence starts)
    /// and returns the length of one pass.
    double layout();
    double nestedLength(TweenCore& tween);

    std::vector<Item> items_;
    std::vector<std::size_t> order_; // item indices by start time, ties in order of addition
};

} // namespace engine::detail
