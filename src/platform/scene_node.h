#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/engine_object.h"
#include "platform/math.h"
#include "platform/node_list.h"

namespace dv {

class Engine;
struct Scene;

/// An object of the scene tree. The engine owns nodes; parents own their children.
class SceneNode : public EngineObject {
public:
    std::string name;
    /// Position relative to the parent's origin. Under a canvas this is the UI rect's anchored
    /// position, in canvas pixels; elsewhere in world units. Default (0, 0).
    Vec2 localPosition;
    /// Default (1, 1).
    Vec2 localScale{1, 1};
    /// Degrees, counter-clockwise. Default 0.
    float localRotation = 0;
    /// UI rect size, in the same units as the position. Default (100, 100).
    Vec2 size{100, 100};
    /// Where the node's origin sits in its rect, 0..1 on each axis. Default centre.
    Vec2 pivot{0.5f, 0.5f};

    [[nodiscard]] Engine& engine() const { return *engine_; }
    [[nodiscard]] Scene* scene() const { return scene_; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    [[nodiscard]] SceneNode* parent() const { return parent_; }
    [[nodiscard]] const NodeList& children() const { return children_; }
    /// Moves the node under `newParent` (null: a root of its scene). With `keepWorldPlacement`
    /// the local placement is recomputed so the world placement does not change.
    void setParent(SceneNode* newParent, bool keepWorldPlacement = true);
    [[nodiscard]] int siblingIndex() const;
    void setSiblingIndex(int index);
    /// The descendant at a '/'-separated path of child names, or null.
    [[nodiscard]] SceneNode* find(const std::string& path) const;
    /// Path from the scene root, e.g. "Canvas/Menu/Start".
    [[nodiscard]] std::string path() const;

    [[nodiscard]] Affine2 localTransform() const;
    [[nodiscard]] Affine2 worldTransform() const;
    [[nodiscard]] Vec2 worldPosition() const;
    void setWorldPosition(Vec2 world);
    [[nodiscard]] Vec2 worldScale() const;
    /// The rect in local coordinates: origin minus pivot × size.
    [[nodiscard]] Rect localRect() const {
        return {Vec2{-pivot.x * size.x, -pivot.y * size.y}, size};
    }

    template <class T>
    T* add() {
        auto c = std::make_shared<T>();
        T* raw = c.get();
        attach(std::move(c), std::type_index(typeid(T)), passHooksOf<T>());
        return raw;
    }
    /// Attaches a component made by its type's factory (the content loader's way).
    Component* add(const ComponentType& type);

    template <class T>
    [[nodiscard]] T* get() const {
        for (const auto& c : components_) {
            if (c->isDestroyed())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed())
                out.push_back(t);
        }
        return out;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const {
        return components_;
    }

    SceneNode(Engine& engine, std::string nodeName);

private:
    friend class Engine;
    void attach(std::shared_ptr<Component> c, std::type_index type, PassHooks hooks);
    void refreshActiveInHierarchy(std::vector<SceneNode*>& changed);
    void setSceneRecursive(Scene* scene);

    Engine* engine_;
    Scene* scene_ = nullptr;
    SceneNode* parent_ = nullptr;
    NodeList children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

}  // namespace dv
