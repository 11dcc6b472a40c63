#include "platform/node_list.h"

#include <algorithm>

#include "platform/scene_node.h"

namespace dv {

void NodeList::takeOutDestroyed() const {
    std::erase_if(items_, [](const Entry& node) { return node->isDestroyed(); });
    leaving_ = 0;
}

}  // namespace dv
