#pragma once
#include "kitbase/core/BaseManager.h"

namespace Kelvora::Kitbase {

/// Attribution (which campaign brought the player). Offline there is no measurement partner to
/// report to: the manager is started once the advert SDK is, says so in analytics, and does nothing
/// else. Registers itself as the framework root's `mmpManager` when created.
class MmpManager : public BaseManager {
    ENGINE_COMPONENT(MmpManager)
public:
    /// Starts attribution; later calls do nothing.
    void Init();
    bool isInitialized() const { return _initialized; }

protected:
    void onCreate() override;

private:
    bool _initialized = false;
};

} // namespace Kelvora::Kitbase
