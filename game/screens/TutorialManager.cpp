/*
 * Teaches aiming, then deploying, as two hints run one after the other. onStart listens for state
 * changes only when the stored level is 1; the first Playing event starts two looping sequences,
 * one for the finger and one for the sign. StopTutorial ends them and, if the lesson was really
 * showing, hands over to the tap hint. From then on onUpdate moves that hint to its button every
 * frame until it is no longer needed. The finger's resting position, saved in onCreate, is the
 * centre of the whole figure, so it must be read before anything moves the finger.
 */
#include "game/screens/TutorialManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/BHero.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/MenuGame.h"
#include "kitbase/localisation/LocalizedText.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(TutorialManager, KVBehaviour, "TutorialManager") {
    fields.field("tTutorial", &TutorialManager::tTutorial)
        .field("iFinger", &TutorialManager::iFinger)
        .field("iInfinite", &TutorialManager::iInfinite)
        .field("lesson", &TutorialManager::lesson)
        .field("infiniteShapeWidth", &TutorialManager::infiniteShapeWidth)
        .field("infiniteShapeHeight", &TutorialManager::infiniteShapeHeight)
        .field("infiniteShapeDuration", &TutorialManager::infiniteShapeDuration)
        .field("tapHint", &TutorialManager::tapHint)
        .field("tapFinger", &TutorialManager::tapFinger)
        .check([](const TutorialManager& t) -> std::string {
            if (!t.tTutorial || !t.iFinger || !t.iInfinite) return "needs tTutorial, iFinger and iInfinite";
            // Written as a negated comparison so that NaN is rejected along with zero and negative
            // durations.
            if (!(t.infiniteShapeDuration > 0.0f))
                return "needs an infiniteShapeDuration above 0, got " + std::to_string(t.infiniteShapeDuration);
            return {};
        });
}

namespace {
constexpr float kFade = 0.5f;
constexpr float kTilt = 35.0f;
// Highest opacity the sign reaches, so that it stays fainter than the finger, which fades in
// fully.
constexpr float kSignAlpha = 0.5f;
/// The tap hint's pointer bobs this far toward the button and back, canvas units, one way per period.
constexpr float kTapBob = 40.0f;
// Seconds for one way, so a full bob toward the button and back takes 0.9 s.
constexpr float kTapBobPeriod = 0.45f;

engine::TweenManager* tweensOf(engine::World& w) { return w.services().find<engine::TweenManager>(); }

// Takes a pointer so callers can pass an unset reference straight from a handle; null is ignored.
void setShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().setActive(shown);
}
} // namespace

std::vector<engine::Vec2> TutorialManager::FigureOfEight(engine::Vec2 p, float w, float h) {
    // Left lobe, centre, right lobe. Around (0, 0) with w = 100 and h = 50 this gives (-50, -50),
    // (-100, 0), (-50, 50), (0, 0), (50, -50), (100, 0), (50, 50). The centre is listed in the
    // middle so that the curve crosses itself there; the caller adds it once more as the starting
    // point.
    return {{p.x - 0.5f * w, p.y - h}, {p.x - w, p.y},        {p.x - 0.5f * w, p.y + h}, {p.x, p.y},
            {p.x + 0.5f * w, p.y - h}, {p.x + w, p.y},        {p.x + 0.5f * w, p.y + h}};
}

void TutorialManager::onCreate() {
    KVBehaviour::onCreate();
    Instance = this;
    if (auto* finger = iFinger.get())
        if (auto* rect = finger->getComponent<engine::ui::RectTransform>()) _initialPosition = rect->anchoredPosition;
}

void TutorialManager::onStart() {
    const DataManager* d = dataManager();
    // The level is read once, here. With any other level nothing is connected, so the lesson
    // cannot start later in the run. The callback captures this, which is why onDestroy has to
    // disconnect it.
    if (d && d->GetLevel() == 1)
        if (Game* g = game()) _stateListener = g->onStateChange().connect([this](Game::States s) { UpdateTutorial(int(s)); });
    // isActive is still false at this point, so this only hides the lesson's widgets and does not
    // bring up the tap hint. The tap hint has its own root and is hidden separately.
    StopTutorial();
    HideTapHint();
}

void TutorialManager::onDestroy() {
    _stateListener.disconnect();
    // Cleared only while it still refers to this object, so that another manager that has since
    // registered itself keeps its place.
    if (Instance.get() == this) Instance.reset();
    KVBehaviour::onDestroy();
}

void TutorialManager::UpdateTutorial(int gameState) {
    if (Game::States(gameState) != Game::States::Playing) return;
    // Once a run: a retry after a loss without a drag does not bring it again.
    _stateListener.disconnect();
    if (auto* finger = iFinger.get()) {
        if (auto* rect = finger->getComponent<engine::ui::RectTransform>()) rect->anchoredPosition = _initialPosition;
        finger->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    }
    // StopTutorial reads this flag to tell a lesson that was showing from a call made when there
    // was none.
    isActive = true;
    setShown(iFinger.get(), true);
    setShown(iInfinite.get(), true);
    setShown(tTutorial.get(), true);
    if (auto* t = tTutorial.get()) Kitbase::LocalizedText::Show(*t, "MOVE_TO_AIM", {}, "MOVE TO AIM");
    InfiniteShapeAnimation();
}

// Builds both loops with equal length so that they stay in step: the finger takes 0.5 fade in +
// 0.5 tilt + duration + 0.5 fade out, the sign 0.5 + 0.5 + duration + 0.5. With the default
// duration of 2 s each pass lasts 3.5 s. A step lengthened in one sequence needs the same change
// in the other, or they drift apart.
void TutorialManager::InfiniteShapeAnimation() {
    engine::TweenManager* tweens = tweensOf(world());
    engine::ui::Image* finger = iFinger.get();
    engine::ui::Image* sign = iInfinite.get();
    auto* rect = finger ? finger->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!tweens || !finger || !sign || !rect) return;
    const float duration = infiniteShapeDuration;

    // The path begins at the resting position, followed by the seven points of the figure, and is
    // closed, so the finger ends each pass where it began.
    std::vector<engine::Vec3> points{engine::Vec3(_initialPosition, 0.0f)};
    for (const engine::Vec2& p : FigureOfEight(_initialPosition, infiniteShapeWidth, infiniteShapeHeight))
        points.emplace_back(p, 0.0f);
    const auto path = std::make_shared<engine::TweenPath>(std::move(points), engine::PathType::CatmullRom, true, 10);
    // The callbacks below hold handles instead of pointers, so a pass that outlives the finger
    // finds nothing and skips it.
    engine::Handle<engine::ui::RectTransform> fingerRect(rect);
    engine::Handle<engine::ui::Image> fingerImage(finger);

    currentSeq1 = tweens->sequence();
    // Puts the finger upright at the head of each pass, because the tilt step leaves it turned
    // when the pass ends.
    currentSeq1.appendCallback([fingerImage] {
        if (auto* f = fingerImage.get()) f->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    });
    currentSeq1.append(engine::ui::tweenFade(*tweens, *finger, 1.0f, kFade).setStartValue(0.0f).setEase(engine::Ease::Linear));
    currentSeq1.append(engine::tweenLocalRotate(*tweens, finger->transform(), engine::Vec3(0, 0, kTilt), kFade));
    // Animates a plain fraction from 0 to 1 and looks up the matching point on the path. The
    // lambda shares ownership of the path, which keeps it alive after this method returns.
    currentSeq1.append(tweens
                           ->to([] { return 0.0f; },
                                [fingerRect, path](const float& f) {
                                    if (auto* r = fingerRect.get()) r->anchoredPosition = engine::Vec2(path->pointAt(f));
                                },
                                1.0f, duration)
                           .setTarget(engine::TweenTarget(*rect))
                           .setEase(engine::Ease::Linear));
    currentSeq1.append(engine::ui::tweenFade(*tweens, *finger, 0.0f, kFade).setEase(engine::Ease::Linear));
    currentSeq1.setLoops(-1, engine::LoopType::Restart).setRealTime(true);

    currentSeq2 = tweens->sequence();
    // The sign is faded out while the finger fades in, rises while the finger tilts, and then
    // holds for the time the figure is being traced.
    currentSeq2.append(engine::ui::tweenFade(*tweens, *sign, 0.0f, kFade).setEase(engine::Ease::Linear));
    currentSeq2.append(engine::ui::tweenFade(*tweens, *sign, kSignAlpha, kFade).setEase(engine::Ease::Linear));
    currentSeq2.appendInterval(duration);
    currentSeq2.append(engine::ui::tweenFade(*tweens, *sign, 0.0f, kFade).setEase(engine::Ease::Linear));
    currentSeq2.setLoops(-1, engine::LoopType::Restart).setRealTime(true);
}

void TutorialManager::StopTutorial() {
    // Remembered before the flag is cleared. A second call finds it false, so a later drag cannot
    // bring the tap hint back.
    const bool wasShowing = isActive;
    isActive = false;
    currentSeq1.kill();
    currentSeq2.kill();
    currentSeq1 = engine::Sequence();
    currentSeq2 = engine::Sequence();
    // The finger's tweens do not share one target: the fade is made on the image, while the path
    // tween is explicitly registered on the rect. Each target is therefore killed by itself.
    if (engine::TweenManager* tweens = tweensOf(world())) {
        if (auto* finger = iFinger.get()) {
            tweens->kill(engine::TweenTarget(*finger));
            tweens->kill(engine::TweenTarget(finger->gameObject()));
            if (auto* rect = finger->getComponent<engine::ui::RectTransform>()) tweens->kill(engine::TweenTarget(*rect));
        }
        if (auto* sign = iInfinite.get()) tweens->kill(engine::TweenTarget(*sign));
    }
    setShown(iFinger.get(), false);
    setShown(iInfinite.get(), false);
    setShown(tTutorial.get(), false);
    if (wasShowing) ShowTapHint();
}

void TutorialManager::ShowTapHint() {
    engine::ui::RectTransform* hint = tapHint.get();
    // Placed before it is shown, so it does not appear at a stale position. With no button to
    // point at, the hint is given up, since StopTutorial asks for it only once per lesson.
    if (!hint || !PlaceTapHint()) return;
    _tapHintShown = true;
    hint->gameObject().setActive(true);
    if (auto* label = hint->gameObject().getComponentInChildren<engine::ui::Text>(true))
        Kitbase::LocalizedText::Show(*label, "TAP_A_HERO", {}, "TAP A HERO");
    engine::ui::RectTransform* pointer = tapFinger.get();
    engine::TweenManager* tweens = tweensOf(world());
    // Without a pointer or a tween manager the hint still shows, just without the bobbing.
    if (!pointer || !tweens) return;
    tweens->kill(engine::TweenTarget(*pointer));
    // Bobs from wherever the pointer stands now: resting at y = 100, it goes to 60 in 0.45 s and
    // returns in the same time.
    engine::ui::tweenAnchorPos(*tweens, *pointer, pointer->anchoredPosition - engine::Vec2(0.0f, kTapBob), kTapBobPeriod)
        .setEase(engine::Ease::InOutSine)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setRealTime(true);
}

void TutorialManager::HideTapHint() {
    // With the flag down, onUpdate stops placing the hint and leaves its visibility alone.
    _tapHintShown = false;
    if (engine::ui::RectTransform* hint = tapHint.get()) hint->gameObject().setActive(false);
}

bool TutorialManager::PlaceTapHint() {
    const Game* g = game();
    const MenuGame* menu = g ? g->menuGame.get() : nullptr;
    engine::ui::RectTransform* hint = tapHint.get();
    const engine::GameObject* parent = hint ? hint->gameObject().parent() : nullptr;
    const auto* parentRect = parent ? parent->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!menu || !parentRect) return false;
    for (const auto& handle : menu->bHeroes) {
        const BHero* b = handle.get();
        const engine::ui::Button* button = b ? b->bSelect.get() : nullptr;
        const auto* target = button ? button->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
        // Buttons that are hidden or have not been laid out yet are passed over, since they have
        // no usable position on screen; the next one in the list is tried instead.
        if (!target || !button->gameObject().activeInHierarchy() || !target->hasLayout()) continue;
        engine::Vec2 local;
        if (!parentRect->screenToLocal(target->screenCenter(), local)) return false;
        // Goes from the parent's local space to an offset from the hint's anchor. If the anchor
        // lies at (0, -200) in the parent and the button at (30, -150), the result is (30, 50).
        // Only anchorMin is used, so the hint's two anchors are taken to coincide.
        hint->anchoredPosition = local - parentRect->rect().at(hint->anchorMin);
        return true;
    }
    return false;
}

void TutorialManager::onUpdate() {
    const Game* g = game();
    const bool playing = g && g->state() == Game::States::Playing;
    // The leave question is drawn under the lesson (which stands over the whole in-game screen): while
    // it is up, the lesson and the tap hint step aside so they never hide the question, and come back
    // when it closes.
    const bool shown = playing && !LeaveQuestionOpen();
    // Compared first, so setActive is called only when the visibility really changes, not every
    // frame.
    if (engine::GameObject* root = lesson.get(); root && root->activeSelf() != shown) root->setActive(shown);
    if (!_tapHintShown) return;
    const Player* p = player();
    // Done once a hero is on the field, or when play ends without one.
    if (!playing || !p || !p->deployedHeroes.empty() || !PlaceTapHint()) {
        HideTapHint();
        return;
    }
    // The leave question only switches the object off; _tapHintShown stays true, so the hint
    // returns afterwards. It is already in place then, because PlaceTapHint ran above even while
    // it was hidden. Its success also proves tapHint is set, so no null test is needed here.
    if (engine::GameObject& hint = tapHint->gameObject(); hint.activeSelf() != shown) hint.setActive(shown);
}

// A missing game, menu or dialog counts as no open question, which leaves the lesson visible.
bool TutorialManager::LeaveQuestionOpen() const {
    const Game* g = game();
    const MenuGame* menu = g ? g->menuGame.get() : nullptr;
    const ConfirmDialog* question = menu ? menu->leaveConfirm.get() : nullptr;
    return question && question->IsOpen();
}

} // namespace Kelvora
