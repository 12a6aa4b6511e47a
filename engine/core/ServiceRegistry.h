#pragma once
#include <cassert>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// Per-world services (physics world, navigation, renderer, audio device ...), one per type.
/// Owned by the world and destroyed after every object, in reverse order of addition, so
/// components may use services in their destruction steps.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { clear(); }

    template <class T>
    T& add(std::unique_ptr<T> service) {
        assert(service && !find<T>() && "service added twice");
        T& ref = *service;
        entries_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// Null when the world has no such service (e.g. no renderer in a headless run).
    template <class T>
    T* find() const {
        for (const auto& e : entries_)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.ptr.get());
        return nullptr;
    }
    template <class T>
    T& get() const {
        T* s = find<T>();
        assert(s && "required service missing");
        return *s;
    }
    void clear() {
        while (!entries_.empty()) entries_.pop_back();
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
