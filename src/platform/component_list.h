#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"

namespace dv {

/// Components in the order they were registered, for one of the engine's passes over them.
/// Taking one out leaves a hole that the passes step over, so it costs O(1) and never moves the
/// others under a pass that is running; `compact` closes the holes once they are half the list,
/// which costs O(1) per removal over time.
class ComponentList {
public:
    /// `slot`: which of a component's list slots holds its place in this list.
    explicit ComponentList(std::size_t slot) : slot_(slot) {}

    /// Entries, holes included.
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    /// The component at `i`, or null where one was taken out.
    [[nodiscard]] Component* operator[](std::size_t i) const { return entries_[i]; }
    [[nodiscard]] bool contains(const Component& c) const;

    /// Calls `hook` on each component that is started, enabled and on an active node, up to the
    /// end the list had when the pass began: a component added meanwhile waits for the next one.
    template <class Hook>
    void runPass(Hook hook) const {
        // The components lie scattered in memory: each is fetched a few calls ahead of its own.
        constexpr std::size_t fetchAhead = 8;
        for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
            if (i + fetchAhead < n) {
                if (const Component* ahead = entries_[i + fetchAhead])
                    __builtin_prefetch(ahead);
            }
            if (Component* c = entries_[i]; c && c->runsPassHooks())
                hook(*c);
        }
    }

    /// Appends `c`, unless it is on the list already.
    void add(Component& c);
    /// Takes `c` out, if it is on the list.
    void remove(Component& c);
    /// Closes the holes once they are half the list or more. Never during a pass.
    void compact();

private:
    std::vector<Component*> entries_;
    std::size_t slot_;
    std::size_t holes_ = 0;
};

}  // namespace dv
