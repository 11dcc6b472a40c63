/*
 * Removes entries from a node list, either one node handed to the caller or the destroyed ones in
 * a single order-keeping pass.
 */
#include "platform/node_list.h"

#include <algorithm>

#include "platform/scene_node.h"

namespace dv {

NodeList::Entry NodeList::take(const SceneNode& node) {
    std::vector<Entry>& list = items();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&node](const Entry& n) { return n.get() == &node; });
    if (it == list.end())
        return nullptr;
    // Moved out before the erase, so the caller's pointer keeps the node alive.
    Entry taken = std::move(*it);
    list.erase(it);
    return taken;
}

void NodeList::takeOutDestroyed() const {
    std::erase_if(items_, [](const Entry& node) { return node->isDestroyed(); });
    leaving_ = 0;
}

}  // namespace dv
