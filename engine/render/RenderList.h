#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

/// Where an item sits in its RenderList: kept on the item so that removing it finds its entry
/// without a search. A copy of an item (a cloned component) is in no list yet, so copying gives an
/// empty slot.
class RenderListSlot {
public:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);
    RenderListSlot() = default;
    RenderListSlot(const RenderListSlot&) {}
    RenderListSlot& operator=(const RenderListSlot&) { return *this; }

private:
    template <class T>
    friend class RenderList;
    std::uint32_t index_ = kNone;
};

/// The live items of one kind, in the order they were added. Each item keeps a RenderListSlot (a
/// private member `renderSlot_`, with this list a friend), so adding and removing cost O(1): a
/// removal leaves a hole in place, and the holes are squeezed out, keeping the order, before the
/// list is next read or once they outnumber the items. A map start enables and disables thousands
/// of renderers, and a search and a shift of everything behind each one made that quadratic.
///
/// Reads (iteration, size, indexing) see the items only; an iteration must not add or remove
/// (index walks may: an added item comes at the end, as before).
template <class T>
class RenderList {
public:
    void add(T* item) {
        assert(item);
        if (slotOf(*item) != RenderListSlot::kNone) return; // already listed
        setSlot(*item, std::uint32_t(items_.size()));
        items_.push_back(item);
    }

    void remove(T* item) {
        assert(item);
        const std::uint32_t at = slotOf(*item);
        if (at == RenderListSlot::kNone) return;
        items_[at] = nullptr;
        setSlot(*item, RenderListSlot::kNone);
        ++holes_;
        if (holes_ * 2 > items_.size()) squeeze(); // bounded memory where nothing reads the list
    }

    bool contains(const T* item) const { return item && slotOf(*item) != RenderListSlot::kNone; }

    auto begin() const { return live().begin(); }
    auto end() const { return live().end(); }
    std::size_t size() const { return live().size(); }
    bool empty() const { return live().empty(); }
    T* operator[](std::size_t i) const { return live()[i]; }
    T* front() const { return live().front(); }

private:
    static std::uint32_t slotOf(const T& item) { return item.renderSlot_.index_; }
    static void setSlot(T& item, std::uint32_t at) { item.renderSlot_.index_ = at; }

    const std::vector<T*>& live() const {
        if (holes_ != 0) squeeze();
        return items_;
    }

    void squeeze() const {
        std::size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            setSlot(*item, std::uint32_t(kept));
            items_[kept++] = item;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    // Squeezing out holes leaves the items and their order as they are: reads may do it.
    mutable std::vector<T*> items_;
    mutable std::size_t holes_ = 0;
};

} // namespace engine
