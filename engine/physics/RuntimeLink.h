#pragma once

namespace engine::detail {

/// Non-owning pointer from a component to the record the physics world keeps for it while the
/// component is live. Copies start empty: a copied component (template instantiation) gets a record
/// of its own when it goes live and must never share its original's.
template <class T>
class RuntimeLink {
public:
    RuntimeLink() = default;
    RuntimeLink(const RuntimeLink&) {}
    RuntimeLink& operator=(const RuntimeLink&) { return *this; }

    T* get() const { return ptr_; }
    void set(T* record) { ptr_ = record; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
};

} // namespace engine::detail
