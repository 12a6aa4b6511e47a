/*
 * Shows an advert's progress on whichever widgets its template has, and moves its animated
 * elements. The SDK passes in a finished state; positions and scales are computed from the elapsed
 * time alone, not added up frame by frame, so skipped or uneven frames cause no drift.
 */
#include "engine/ads/AdView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ads {

ENGINE_DEFINE_COMPONENT(AdView, Component, "AdView") {
    fields.field("clickArea", &AdView::clickArea)
        .field("closeButton", &AdView::closeButton)
        .field("countdownText", &AdView::countdownText)
        .field("progress", &AdView::progress)
        .field("statusText", &AdView::statusText)
        .field("rewardMark", &AdView::rewardMark)
        .field("hop", &AdView::hop)
        .field("hopHeight", &AdView::hopHeight)
        .field("hopPeriod", &AdView::hopPeriod)
        .field("pulse", &AdView::pulse)
        .field("pulseAmount", &AdView::pulseAmount)
        .field("pulsePeriod", &AdView::pulsePeriod);
}

namespace {

// Accepts null for a widget the template lacks, and calls setActive only on a change.
void showObject(Component* c, bool shown) {
    if (c && c->gameObject().activeSelf() != shown) c->gameObject().setActive(shown);
}

} // namespace

void AdView::present(const AdViewState& state) {
    showObject(closeButton.get(), state.closable);
    if (auto* t = countdownText.get()) {
        t->setText(state.countdownLabel);
        showObject(t, !state.countdownLabel.empty());
    }
    if (auto* t = statusText.get()) t->setText(state.statusLabel);
    // Three seconds of a twelve second countdown fill 0.25. Without a countdown the bar is full,
    // which also avoids dividing by zero.
    if (auto* p = progress.get())
        p->fillAmount = state.countdown > 0 ? float(std::min(1.0, state.elapsed / state.countdown)) : 1.0f;
    showObject(rewardMark.get(), state.rewardEarned);
    animate(state.elapsed);
}

void AdView::animate(double seconds) {
    constexpr double kTau = 6.283185307179586;
    // Taken once, before the first write, or a position in mid-hop would become the resting one.
    // Empty handles get a placeholder so that indexes match `hop`.
    if (!restTaken_) {
        for (const auto& h : hop) hopRest_.push_back(h ? h->anchoredPosition : Vec2{0, 0});
        restTaken_ = true;
    }
    // Hops take turns: each element hops during its own share of the cycle, then rests.
    const double cycle = std::max(0.1, double(hopPeriod)) * double(std::max<std::size_t>(hop.size(), 1));
    for (std::size_t i = 0; i < hop.size(); ++i) {
        ui::RectTransform* rt = hop[i].get();
        if (!rt) continue;
        // At 4.0 s in that cycle, 1.3 s have run, or 1.44 hops: element 1 gets 0.44 and is in the
        // air, elements 0 and 2 fall outside 0 to 1 and rest.
        const double local = std::fmod(seconds, cycle) / std::max(0.1, double(hopPeriod)) - double(i);
        // A parabola that is 0 at both ends and 1 in the middle of the hop.
        const double lift = local >= 0 && local < 1 ? 4.0 * local * (1.0 - local) : 0.0;
        rt->anchoredPosition = hopRest_[i] + Vec2{0, float(lift) * hopHeight};
    }
    // Swings between 1 - pulseAmount and 1 + pulseAmount; 0.06 gives 0.94 to 1.06.
    const float breath = 1.0f + pulseAmount * float(std::sin(kTau * seconds / std::max(0.1, double(pulsePeriod))));
    for (const auto& p : pulse)
        if (auto* rt = p.get()) rt->transform().setLocalScale({breath, breath, 1.0f});
}

} // namespace engine::ads
