#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Kelvora::Kitbase {

class KVManager;

/// Base of the framework's managers (analytics, adverts, sound, settings). Its class-wide slot gives
/// the framework root; managers register themselves with the root in their creation step.
class BaseManager : public engine::Component {
    ENGINE_COMPONENT(BaseManager)
public:
    /// The framework root, filled when the root is created; a dead handle after it is destroyed.
    static inline engine::Handle<KVManager> KVMANAGER;
};

} // namespace Kelvora::Kitbase
