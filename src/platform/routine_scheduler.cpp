#include "platform/routine_scheduler.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/scene_node.h"

namespace dv {

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : routines_) {
        if (r.handle)
            r.handle.destroy();
    }
}

// ---- Timed routines ---------------------------------------------------------------------------

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (owner.isDestroyed() || !owner.node().activeInHierarchy()) {
        logError("Routine not started: node " + owner.node().name + " is inactive");
        return {};
    }
    const std::uint64_t id = nextRoutineId_++;
    routines_.push_back({id, Ref<Component>(&owner), &owner, routine.release()});
    resume(routines_.back());
    return {id};
}

void RoutineScheduler::resume(RunningRoutine& r) {
    // The list may grow while the routine runs, so work through its id, not the reference.
    const std::uint64_t id = r.id;
    Routine::Handle handle = r.handle;
    r.running = true;
    handle.resume();
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const auto& e) { return e.id == id; });
    DV_ASSERT(it != routines_.end(), "a routine left the scheduler while it ran");
    it->running = false;
    afterSuspend(*it);
}

void RoutineScheduler::afterSuspend(RunningRoutine& r) {
    if (r.stopped || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        r.stopped = true;
        return;
    }
    const auto& promise = r.handle.promise();
    r.waitFrame = engine_.frameCount();
    r.waitsForTime = promise.wait == Routine::promise_type::Wait::Seconds;
    r.wakeTime = engine_.time() + promise.seconds;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.id != handle.id || r.stopped)
            continue;
        r.stopped = true;
        if (!r.running && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    for (auto& r : routines_) {
        if (r.ownerRaw == &owner && !r.stopped)
            stop({r.id});
    }
}

void RoutineScheduler::resumeDue() {
    const long frame = engine_.frameCount();
    const double time = engine_.time();
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped || routines_[i].waitFrame >= frame)
            continue;
        if (routines_[i].waitsForTime && time < routines_[i].wakeTime)
            continue;
        Component* owner = routines_[i].owner.get();
        if (!owner || !owner->node().activeInHierarchy()) {
            stop({routines_[i].id});
            continue;
        }
        resume(routines_[i]);
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped && !r.running; });
}

// ---- Delayed calls ----------------------------------------------------------------------------

void RoutineScheduler::invokeLater(Component& owner, const std::string& entry, float seconds) {
    delayed_.push_back(
        {Ref<Component>(&owner), entry, engine_.time() + seconds, nextDelayedOrder_++});
}

void RoutineScheduler::callDue() {
    const double time = engine_.time();
    std::vector<DelayedCall> due;
    std::erase_if(delayed_, [&](DelayedCall& d) {
        if (time < d.time)
            return false;
        due.push_back(std::move(d));
        return true;
    });
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (auto& d : due) {
        Component* owner = d.owner.get();
        if (!owner)
            continue;
        const EntryPoint* entry = owner->type().entry(d.entry);
        if (!entry || entry->takesArgument) {
            logError("Delayed call " + owner->type().name + "." + d.entry + " could not be made");
            continue;
        }
        NullResolver resolver;
        if (auto call = entry->bind(nullptr, resolver))
            (*call)(*owner);
    }
}

}  // namespace dv
