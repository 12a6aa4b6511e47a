#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class FieldSource;
class FieldReadContext;
class ReferenceRemap;

/// One authored field of a component type: how to read it from content and how to remap the
/// object references it holds when a tree is copied.
struct FieldInfo {
    std::string name;
    std::string expected; ///< what content must give, e.g. "a number", "a list of references"
    std::function<bool(Component&, const FieldSource&, FieldReadContext&)> read;
    std::function<void(Component&, const ReferenceRemap&)> remap; ///< empty when it holds no references
};

/// Immutable description of a component class: its name, its base, its authored fields and a
/// factory (none for abstract classes). Built once per class on first use (like type info), so it
/// is not mutable global state; which names content may use is decided per world by the registry.
class ComponentType {
public:
    using Factory = std::unique_ptr<Component> (*)();

    ComponentType(std::string name, const ComponentType* base, Factory factory)
        : name_(std::move(name)), base_(base), factory_(factory) {
        if (base_) ancestry_ = base_->ancestry_;
        ancestry_.push_back(this);
    }
    ComponentType(const ComponentType& other)
        : name_(other.name_), base_(other.base_), factory_(other.factory_), fields_(other.fields_),
          checks_(other.checks_), creationOrder_(other.creationOrder_) {
        if (base_) ancestry_ = base_->ancestry_;
        ancestry_.push_back(this);
    }

    const std::string& name() const { return name_; }
    const ComponentType* base() const { return base_; }
    bool isAbstract() const { return factory_ == nullptr; }
    std::unique_ptr<Component> create() const;

    /// Finds a field of this type or of one of its bases.
    const FieldInfo* findField(std::string_view fieldName) const;
    /// Fields of the bases first, then this type's, each in registration order.
    void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
    /// True if this is `other` or derives from it. Constant time: lookups ask it every frame.
    bool isA(const ComponentType& other) const {
        const std::size_t depth = other.ancestry_.size() - 1;
        return depth < ancestry_.size() && ancestry_[depth] == &other;
    }

    void addField(FieldInfo field) { fields_.push_back(std::move(field)); }

    /// When a tree of objects becomes active at once (a scene load, an instantiation), components of a
    /// lower creation order run their creation (and enabled) steps before those of a higher one, across
    /// the whole tree; equals keep hierarchy order. Default 0; not inherited by derived types.
    int creationOrder() const { return creationOrder_; }
    void setCreationOrder(int order) { creationOrder_ = order; }

    /// Content rules a loaded template must meet for this type (e.g. "needs an Animator on the same
    /// object"). The check returns an empty string when the component is fine, else what is wrong.
    /// Bases' checks run first. The content library runs them on every template it loads.
    using Check = std::function<std::string(const Component&)>;
    void addCheck(Check check) { checks_.push_back(std::move(check)); }
    /// The first problem found, or an empty string.
    std::string check(const Component& component) const;

private:
    std::string name_;
    const ComponentType* base_;
    Factory factory_;
    std::vector<FieldInfo> fields_;
    std::vector<Check> checks_;
    int creationOrder_ = 0;
    std::vector<const ComponentType*> ancestry_; // the root type first, this type last
};

} // namespace engine
