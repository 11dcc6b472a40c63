/*
 * Forwards a component's routine and delayed-call requests to the engine, which it reaches through
 * its node, so the component must be on a node before any of these calls.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene_node.h"

namespace dv {

Engine& Component::engine() const {
    return node_->engine();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    engine().stopRoutine(handle);
}

void Component::stopAllRoutines() {
    engine().stopRoutinesOf(*this);
}

void Component::invokeLater(const std::string& entry, float seconds) {
    engine().invokeLater(*this, entry, seconds);
}

}  // namespace dv
