#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Kelvora {

/// The first level's aiming lesson. When play first starts in a run that began on level 1 it shows
/// "MOVE TO AIM" with a finger tracing a figure of eight over a faint figure-of-eight sign, on real
/// time, until the player's first drag (the player controller calls StopTutorial). That drag brings
/// the second hint, "TAP A HERO" with a pointer at the first deployment button, until a hero is on the
/// field or play ends.
///
/// A lesson the player never answered with a drag stays up across a win or a loss, waiting for the
/// next attempt's drag (it never starts twice in a run); it is drawn only while playing (`lesson`), so
/// it never covers the result and home screens.
class TutorialManager : public KVBehaviour {
    ENGINE_COMPONENT(TutorialManager)
public:
    static inline engine::Handle<TutorialManager> Instance;
    /// Declared for step notifications; nothing raises or listens to it.
    static inline engine::Event<int> OnNextStep;

    engine::Handle<engine::ui::Text> tTutorial;
    engine::Handle<engine::ui::Image> iFinger;
    engine::Handle<engine::ui::Image> iInfinite;
    /// Parent of the lesson's widgets: shown while the game is playing, hidden otherwise.
    engine::Handle<engine::GameObject> lesson;
    float infiniteShapeWidth = 100.0f;  ///< half the figure's width, canvas units
    float infiniteShapeHeight = 50.0f;  ///< half its height
    float infiniteShapeDuration = 2.0f; ///< seconds for one figure
    /// The second hint: its root follows the first deployment button shown.
    engine::Handle<engine::ui::RectTransform> tapHint;
    /// Pointer of the second hint; it bobs toward the button.
    engine::Handle<engine::ui::RectTransform> tapFinger;
    bool isActive = false; ///< the aiming lesson is showing

    /// Starts the lesson on the first Playing; any other state is ignored.
    void UpdateTutorial(int gameState);
    /// Hides the lesson and stops its animations; after a lesson that was showing, the tap hint comes.
    void StopTutorial();
    bool tapHintShown() const { return _tapHintShown; }
    /// The figure-of-eight's points around `centre` (the path runs from the centre through them and
    /// back).
    static std::vector<engine::Vec2> FigureOfEight(engine::Vec2 centre, float width, float height);

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void InfiniteShapeAnimation();
    void ShowTapHint();
    void HideTapHint();
    /// Puts the tap hint over the first deployment button shown; false when there is none.
    bool PlaceTapHint();
    /// The in-game screen's "leave the level?" question is up.
    bool LeaveQuestionOpen() const;
    engine::Vec2 _initialPosition{0, 0};
    engine::Sequence currentSeq1, currentSeq2;
    engine::Connection _stateListener;
    bool _tapHintShown = false;
};

} // namespace Kelvora
