#include "platform/trigger_contacts.h"

#include <algorithm>
#include <map>

#include "platform/canvas.h"
#include "platform/scene_node.h"
#include "platform/ui_geometry.h"

namespace dv {

void TriggerContacts::update(const std::vector<TriggerArea*>& all) {
    std::vector<TriggerArea*> areas;
    for (TriggerArea* t : all) {
        if (!t->isDestroyed() && t->isActiveAndEnabled())
            areas.push_back(t);
    }
    auto tell = [](SceneNode& node, SceneNode& other, bool enter) {
        const auto components = node.components();
        for (const auto& c : components) {
            if (c->isDestroyed() || !c->isActiveAndEnabled())
                continue;
            if (enter)
                c->onTriggerEnter(other);
            else
                c->onTriggerLeave(other);
        }
    };
    std::set<std::pair<std::int32_t, std::int32_t>> now;
    std::vector<std::pair<Ref<SceneNode>, Ref<SceneNode>>> entered;
    std::map<std::int32_t, Ref<SceneNode>> byId;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        byId[areas[i]->instanceId()] = &areas[i]->node();
        const Rect a = worldRect(areas[i]->node());
        for (std::size_t k = i + 1; k < areas.size(); ++k) {
            if (&areas[i]->node() == &areas[k]->node() || !a.overlaps(worldRect(areas[k]->node())))
                continue;
            const std::int32_t first = areas[i]->instanceId();
            const std::int32_t second = areas[k]->instanceId();
            const std::pair key{std::min(first, second), std::max(first, second)};
            now.insert(key);
            if (!contacts_.contains(key))
                entered.emplace_back(&areas[i]->node(), &areas[k]->node());
        }
    }
    for (const auto& key : contacts_) {
        if (now.contains(key))
            continue;
        auto a = byId.find(key.first);
        auto b = byId.find(key.second);
        if (a == byId.end() || b == byId.end() || !a->second || !b->second)
            continue;
        tell(*a->second, *b->second, false);
        tell(*b->second, *a->second, false);
    }
    contacts_ = std::move(now);
    for (auto& [a, b] : entered) {
        if (a && b)
            tell(*a, *b, true);
        if (a && b)
            tell(*b, *a, true);
    }
}

}  // namespace dv
