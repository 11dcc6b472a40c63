#pragma once

#include <cstddef>
#include <vector>

namespace dv {

class Component;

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
