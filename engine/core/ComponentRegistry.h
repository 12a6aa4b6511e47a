#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

/// Which component types content may name, by type name. Each module registers its types once
/// per world (e.g. `registerRenderComponents(world.components())`); the content loader refuses
/// any other name.
class ComponentRegistry {
public:
    template <class T>
    void add() {
        add(T::staticType());
    }
    void add(const ComponentType& type);
    /// Null when no type of that name was registered.
    const ComponentType* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

} // namespace engine
