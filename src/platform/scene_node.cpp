/*
 * Keeps the scene tree consistent as nodes are moved, switched on or off and given components.
 * Active state is cached in each node and its components, so changes to it run through
 * refreshActiveInHierarchy and are then reported to the engine. Transforms are not cached: each
 * query multiplies up the parent chain. Sibling order is simply the order of the list that holds
 * the node, either its parent's children or its scene's roots.
 */
#include "platform/scene_node.h"

#include <algorithm>
#include <cmath>

#include "platform/component_type.h"
#include "platform/engine.h"

namespace dv {

SceneNode::SceneNode(Engine& engine, std::string nodeName)
    : name(std::move(nodeName)), engine_(&engine) {}

void SceneNode::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // The whole subtree is updated before the engine hears of it, so its callback sees the final
    // state.
    std::vector<SceneNode*> changed;
    refreshActiveInHierarchy(changed);
    engine_->onActivationChanged(changed);
}

// Stops where the value stays the same, since descendants depend on it alone: below a child whose
// own activeSelf_ is false, switching the parent on changes nothing. Parents precede their
// children in `changed`.
void SceneNode::refreshActiveInHierarchy(std::vector<SceneNode*>& changed) {
    const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    for (const auto& c : components_)
        c->nodeActive_ = now;
    changed.push_back(this);
    for (const auto& child : children_)
        child->refreshActiveInHierarchy(changed);
}

void SceneNode::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_)
        child->setSceneRecursive(scene);
}

void SceneNode::setParent(SceneNode* newParent, bool keepWorldPlacement) {
    // A destroyed node has already left its parent's list; it waits there for the sweep.
    if (newParent == parent_ || newParent == this || isDestroyed())
        return;
    // Checked before anything is touched, so a refused move leaves the tree as it was.
    for (SceneNode* p = newParent; p; p = p->parent_) {
        if (p == this)
            return;  // would make a cycle
    }
    // Must be read while parent_ is still the old parent.
    const Affine2 world = worldTransform();
    // self keeps the node alive while it is in neither list.
    std::shared_ptr<SceneNode> self = (parent_ ? parent_->children_ : scene_->roots).take(*this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.add(self);
        setSceneRecursive(newParent->scene_);
    } else {
        // scene_ is unchanged here, so the node becomes a root of the scene it was already in.
        scene_->roots.add(self);
    }
    if (keepWorldPlacement) {
        const Affine2 local = newParent ? newParent->worldTransform().inverse().then(world) : world;
        localPosition = {local.tx, local.ty};
        // The x scale is a length and so never negative; a mirroring shows in the determinant and
        // goes to y. For a = -2, d = 3 and b = c = 0, sx is 2, the y scale is -6 / 2 = -3 and the
        // rotation is 180 degrees, which gives the same matrix.
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        const float det = local.a * local.d - local.b * local.c;
        localScale = {sx, sx != 0 ? det / sx : 0};
        localRotation = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
    }
    std::vector<SceneNode*> changed;
    refreshActiveInHierarchy(changed);
    engine_->onActivationChanged(changed);
}

int SceneNode::siblingIndex() const {
    const NodeList& list = parent_ ? parent_->children_ : scene_->roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void SceneNode::setSiblingIndex(int index) {
    auto& list = (parent_ ? parent_->children_ : scene_->roots).items();
    const int current = siblingIndex();
    if (current < 0)
        return;
    // This copy keeps the node alive across the erase.
    std::shared_ptr<SceneNode> self = list[static_cast<std::size_t>(current)];
    list.erase(list.begin() + current);
    // The index counts positions in the list without the node: in A, B, C, moving A to 1 gives B,
    // A, C, and 9 is clamped to the end.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), self);
}

// Takes the first live child of each name and never backtracks to a namesake. Inactive nodes are
// found too. An empty part, as in "A/", looks for a child with an empty name.
SceneNode* SceneNode::find(const std::string& path) const {
    const SceneNode* node = this;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneNode* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name == part && !child->isDestroyed()) {
                next = child.get();
                break;
            }
        }
        node = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<SceneNode*>(node == this ? nullptr : node);
}

std::string SceneNode::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

Affine2 SceneNode::localTransform() const {
    return Affine2::trs(localPosition, localRotation, localScale);
}

Affine2 SceneNode::worldTransform() const {
    return parent_ ? parent_->worldTransform().then(localTransform()) : localTransform();
}

Vec2 SceneNode::worldPosition() const {
    const Affine2 w = worldTransform();
    return {w.tx, w.ty};
}

void SceneNode::setWorldPosition(Vec2 world) {
    localPosition = parent_ ? parent_->worldTransform().inverse().apply(world) : world;
}

// Multiplies scales without regard to rotation. Under a parent scaled (2, 1), a child turned 90
// degrees still reports (2, 1), though its x axis is stretched by 1.
Vec2 SceneNode::worldScale() const {
    return parent_ ? parent_->worldScale() * localScale : localScale;
}

Component* SceneNode::add(const ComponentType& type) {
    std::shared_ptr<Component> c = type.create();
    Component* raw = c.get();
    // Set before attach, which searches the registry only when type_ is null.
    c->type_ = &type;
    attach(std::move(c), std::type_index(typeid(*raw)), type.passHooks);
    return raw;
}

void SceneNode::attach(std::shared_ptr<Component> c, std::type_index type, PassHooks hooks) {
    static const ComponentType unregistered = [] {
        ComponentType t;
        t.name = "(unregistered)";
        return t;
    }();
    Component* raw = c.get();
    raw->node_ = this;
    raw->nodeActive_ = activeInHierarchy_;
    raw->hooks_ = hooks;
    if (!raw->type_) {
        const ComponentType* known = ComponentRegistry::instance().find(type);
        raw->type_ = known ? known : &unregistered;
    }
    components_.push_back(std::move(c));
    // In a scene that isn't live the component is only stored. Otherwise it is registered first,
    // and its creation hook runs only if the node is active.
    if (scene_ && scene_->live) {
        engine_->registerComponent(raw);
        if (activeInHierarchy_)
            engine_->runCreationHook(*raw);
    }
}

}  // namespace dv
