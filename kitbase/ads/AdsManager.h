#pragma once
#include <functional>

#include "kitbase/core/BaseManager.h"

namespace Kelvora::Kitbase {

/// The framework's gateway to adverts. This build has no advert network behind it, so it answers
/// as a manager without adverts does: an interstitial request runs its action at once, a rewarded
/// request reports failure at once (no reward is ever granted without an advert).
class AdsManager : public BaseManager {
    ENGINE_COMPONENT(AdsManager)
public:
    /// Shows an interstitial when one may be shown, then runs `action`; here: runs it at once.
    void ShowInterstitial(std::function<void()> action, float delay = -1.0f, bool force = false);
    /// Shows a rewarded advert and reports whether the reward was earned; here: false at once. Virtual:
    /// the seam through which an advert network (or a test's scripted adverts) gives its answer, which
    /// may come later, when the advert closes.
    virtual void ShowRewarded(std::function<void(bool)> action);
    bool rewardedVisible() const { return false; }
    bool interstitialVisible() const { return false; }

protected:
    void onCreate() override;
};

} // namespace Kelvora::Kitbase
