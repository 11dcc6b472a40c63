#pragma once

#include <string>

#include "platform/assert.h"
#include "platform/engine_object.h"
#include "platform/pointer_event.h"
#include "platform/routine.h"

namespace dv {

class Engine;
class SceneNode;
class ComponentType;

/// Base of all behaviour attached to scene nodes. The engine calls the hooks; a component
/// overrides only the ones it uses.
class Component : public EngineObject {
public:
    /// A disabled component gets no frame, fixed-step or pointer hooks. Default true.
    bool enabled = true;

    [[nodiscard]] SceneNode& node() const {
        DV_ASSERT(node_, "a component used before it was added to a node");
        return *node_;
    }
    [[nodiscard]] Engine& engine() const;
    [[nodiscard]] const ComponentType& type() const { return *type_; }
    /// Enabled and on a node that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    /// Starts a timed routine owned by this component; it runs to its first wait at once.
    /// Refused (logged, empty handle) when the node is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    /// Calls this component's entry point `entry` (no argument) after `seconds`.
    void invokeLater(const std::string& entry, float seconds);

    virtual void onCreate() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onFixedStep() {}
    virtual void onTriggerEnter(SceneNode& /*other*/) {}
    virtual void onTriggerLeave(SceneNode& /*other*/) {}
    virtual void onPress(const PointerEvent& /*event*/) {}
    virtual void onTap(const PointerEvent& /*event*/) {}
    virtual void onDragStart(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& /*event*/) {}
    virtual void onDragEnd(const PointerEvent& /*event*/) {}

protected:
    Component() = default;

private:
    friend class SceneNode;
    friend class Engine;
    SceneNode* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace dv
