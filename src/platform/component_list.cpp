/*
 * Stores each component's index in the component itself, so lookup and removal need no search.
 */
#include "platform/component_list.h"

#include "platform/component.h"

namespace dv {

bool ComponentList::contains(const Component& c) const {
    const std::size_t at = c.listSlots_[slot_];
    // The stored index may be stale or still its initial 0, so the entry must also point back to
    // c.
    return at < entries_.size() && entries_[at] == &c;
}

void ComponentList::add(Component& c) {
    if (contains(c))
        return;
    c.listSlots_[slot_] = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(&c);
}

void ComponentList::remove(Component& c) {
    if (!contains(c))
        return;
    entries_[c.listSlots_[slot_]] = nullptr;
    ++holes_;
}

void ComponentList::compact() {
    // Of 10 entries, 4 holes stay and 5 are closed.
    if (holes_ == 0 || holes_ * 2 < entries_.size())
        return;
    std::size_t kept = 0;
    for (Component* c : entries_) {
        if (!c)
            continue;
        c->listSlots_[slot_] = static_cast<std::uint32_t>(kept);
        entries_[kept++] = c;
    }
    entries_.resize(kept);
    holes_ = 0;
}

}  // namespace dv
