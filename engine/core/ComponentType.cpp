/*
 * Answers questions about a component class by following its base links: field lookup climbs
 * towards the root, while listing and checking recurse to the root first.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Component.h"

namespace engine {

std::unique_ptr<Component> ComponentType::create() const {
    return factory_ ? factory_() : nullptr;
}

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
    // Starting at this type lets its own field hide a base's field of the same name.
    for (const ComponentType* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == fieldName) return &f;
    return nullptr;
}

void ComponentType::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base_) base_->forEachField(fn);
    for (const auto& f : fields_) fn(f);
}

std::string ComponentType::check(const Component& component) const {
    if (base_)
        if (std::string problem = base_->check(component); !problem.empty()) return problem;
    for (const auto& c : checks_)
        if (std::string problem = c(component); !problem.empty()) return problem;
    return {};
}


} // namespace engine
