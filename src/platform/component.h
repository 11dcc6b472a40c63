#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/assert.h"
#include "platform/engine_object.h"
#include "platform/pointer_event.h"
#include "platform/routine.h"

namespace dv {

class Engine;
class SceneNode;
class ComponentType;
class ComponentList;

/// Which of the engine's per-frame passes a kind of component has a hook for: a pass visits
/// only the components that have its hook. Both for a kind nothing is known of.
struct PassHooks {
    bool frame = true;
    bool fixedStep = true;
};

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
    [[nodiscard]] bool isActiveAndEnabled() const { return enabled && nodeActive_; }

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
    friend class ComponentList;
    // What a pass asks of each component it visits. The flags sit next to the vtable pointer,
    // so the test costs a pass no memory beyond what the call reads anyway.
    [[nodiscard]] bool runsPassHooks() const { return started_ & enabled & nodeActive_; }

    bool created_ = false;
    bool started_ = false;
    /// The node's activeInHierarchy, kept by the node.
    bool nodeActive_ = false;
    /// The lists besides the ComponentLists that the component may be on (Engine::SweptList).
    std::uint8_t sweptLists_ = 0;
    PassHooks hooks_;
    SceneNode* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    /// The component's place in each of the engine's ComponentLists.
    std::array<std::uint32_t, 3> listSlots_{};
};

/// The pass hooks that C overrides, itself or through a base between it and Component.
template <class C>
constexpr PassHooks passHooksOf() {
    return {!std::is_same_v<decltype(&C::onFrame), void (Component::*)()>,
            !std::is_same_v<decltype(&C::onFixedStep), void (Component::*)()>};
}

}  // namespace dv
