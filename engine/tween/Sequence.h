#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

/// Handle to a timeline of tweens, intervals and callbacks, made by TweenManager::sequence().
/// Build it in the frame it is made (items are taken until it starts). Each added tween must be a
/// fresh top-level tween (not started, in no other sequence); from then on the sequence drives it.
///
/// Placement: `append` puts an item at the current end; `join` runs it alongside the last appended
/// item (same start); `insert` at an absolute time. Items' own delays and loops count in their
/// length (nested tweens cannot loop for ever nor be speed-based). Start values of nested tweens are
/// read when the playhead first reaches them; later loops of the sequence replay them from those.
///
/// Looping: Restart puts every nested tween back to its start; Yoyo plays odd loops backwards.
/// Callbacks fire each time the playhead passes their time, in either direction; nested tweens'
/// own callbacks fire only when played forwards. Sequences play linearly (their ease is unused).
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& append(const Tween& tween);
    Sequence& join(const Tween& tween);
    Sequence& insert(float atTime, const Tween& tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atTime, std::function<void()> callback);

private:
    friend class TweenManager;
    using Tween::Tween;
};

} // namespace engine
