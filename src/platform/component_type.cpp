/*
 * Holds the one registry of component types and answers lookups with null for unknown types.
 */
#include "platform/component_type.h"

namespace dv {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so static registrations in other source files can run in whatever order.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : byName_)
        out.push_back(name);
    return out;
}

}  // namespace dv
