#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace engine::ads {

/// What an advert on screen shows of its progress, as the SDK computes it each frame.
struct AdViewState {
    double elapsed = 0;     ///< seconds on screen (real time, the background not counted)
    double countdown = 0;   ///< seconds until the reward (rewarded) or the close button (interstitial)
    bool rewarded = false;  ///< a rewarded advert
    bool rewardEarned = false;
    bool closable = false;  ///< the close button is offered
    std::string countdownLabel; ///< "Reward in 12", "Close in 3", or empty once run out
    std::string statusLabel;    ///< rewarded adverts: what watching gives, then that it was earned
};

/// The root of an advert creative's template (full-screen or banner), drawn by the SDK on its own
/// canvas. Every field is optional: a creative shows what it has. The SDK owns the object: it makes
/// it when the advert is presented and destroys it when the advert closes.
///
/// Animation runs on the advert's own clock (AdViewState::elapsed), so it plays while the game's time
/// scale is 0 and stands still while the application is in the background.
class AdView : public Component {
    ENGINE_COMPONENT(AdView)
public:
    Handle<ui::Button> clickArea;   ///< tapping the creative counts as a click on the advert
    Handle<ui::Button> closeButton; ///< shown once the advert may be closed; closes it
    Handle<ui::Text> countdownText;
    Handle<ui::Image> progress;     ///< a filled image: the share of the countdown that has run
    Handle<ui::Text> statusText;
    Handle<ui::Image> rewardMark;   ///< shown once the reward is earned
    /// Elements that hop in turn (their anchored position moves up and back).
    std::vector<Handle<ui::RectTransform>> hop;
    float hopHeight = 36.0f;  ///< canvas units
    float hopPeriod = 0.9f;   ///< seconds per hop
    /// Elements that breathe (scale in and out around 1).
    std::vector<Handle<ui::RectTransform>> pulse;
    float pulseAmount = 0.06f;
    float pulsePeriod = 1.2f;

    /// Writes the state into the widgets and moves the animated elements to time `state.elapsed`.
    void present(const AdViewState& state);

private:
    void animate(double seconds);

    std::vector<Vec2> hopRest_; ///< anchored positions the hops started from
    bool restTaken_ = false;
};

} // namespace engine::ads
