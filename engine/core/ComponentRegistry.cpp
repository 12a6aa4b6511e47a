/*
 * Maps type names to borrowed ComponentType pointers, so a registered type must outlive the
 * registry.
 */
#include "engine/core/ComponentRegistry.h"

#include <cassert>

namespace engine {

void ComponentRegistry::add(const ComponentType& type) {
    auto [it, inserted] = types_.emplace(type.name(), &type);
    // Adding the same type again changes nothing, since emplace keeps the entry already stored
    // under that name.
    assert((inserted || it->second == &type) && "two component types share one name");
    (void)it;
    (void)inserted;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

} // namespace engine
