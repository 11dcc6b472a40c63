#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace dv {

class SceneNode;

/// The children of a node, or the roots of a scene, in their order. A destroyed node is gone
/// from the list for everyone who reads it, but it is taken out only when the list is next read
/// (or at the end of the frame), so destroying many siblings costs one pass over the list rather
/// than one each.
class NodeList {
public:
    using Entry = std::shared_ptr<SceneNode>;
    using Iterator = std::vector<Entry>::const_iterator;

    [[nodiscard]] std::size_t size() const { return items().size(); }
    [[nodiscard]] bool empty() const { return items().empty(); }
    [[nodiscard]] const Entry& operator[](std::size_t i) const { return items()[i]; }
    [[nodiscard]] const Entry& front() const { return items().front(); }
    [[nodiscard]] const Entry& back() const { return items().back(); }
    [[nodiscard]] Iterator begin() const { return items().begin(); }
    [[nodiscard]] Iterator end() const { return items().end(); }

private:
    friend class Engine;
    friend class SceneNode;

    [[nodiscard]] const std::vector<Entry>& items() const {
        settle();
        return items_;
    }
    /// The entries to change, with the destroyed ones taken out.
    [[nodiscard]] std::vector<Entry>& items() {
        settle();
        return items_;
    }
    void add(Entry node) { items_.push_back(std::move(node)); }
    /// Takes `node` out of the list and hands it over; null when it is not on the list.
    Entry take(const SceneNode& node);
    void clear() {
        items_.clear();
        leaving_ = 0;
    }
    /// A node of the list was destroyed; it leaves at the next read. Returns true when it is the
    /// first to wait.
    bool leave() { return leaving_++ == 0; }
    /// Takes out the destroyed nodes, if any wait.
    void settle() const {
        if (leaving_ > 0)
            takeOutDestroyed();
    }
    void takeOutDestroyed() const;

    mutable std::vector<Entry> items_;
    mutable std::size_t leaving_ = 0;
};

}  // namespace dv
