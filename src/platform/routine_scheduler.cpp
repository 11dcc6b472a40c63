/*
 * Runs components' coroutines and delayed calls against the engine's frame count and clock.
 * start() runs a routine to its first wait, afterSuspend() records that wait, and resumeDue()
 * picks the routine up in a later frame. Stopping marks an entry but leaves it in routines_ until
 * removeStopped() ends the pass, so indexes stay valid while routines start and stop others.
 */
#include "platform/routine_scheduler.h"

#include <algorithm>
#include <utility>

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
    // On refusal the Routine parameter still owns the coroutine and frees it unrun.
    if (owner.isDestroyed() || !owner.node().activeInHierarchy()) {
        logError("Routine not started: node " + owner.node().name + " is inactive");
        return {};
    }
    const std::uint64_t id = nextRoutineId_++;
    // The raw pointer serves only as the key into owners_, which removeStopped() needs even when
    // the owner is gone and the Ref is empty.
    routines_.push_back({id, Ref<Component>(&owner), &owner, routine.release()});
    OwnedRoutines& owned = owners_[&owner];
    ++owned.entries;
    owned.ids.push_back(id);
    // Ids of routines that ended on their own pile up until the owner's routines are stopped;
    // dropping them when they outnumber the owner's entries keeps a start cheap on average.
    if (owned.ids.size() > 2 * owned.entries + 8)
        std::erase_if(owned.ids, [this](std::uint64_t i) { return find(i) == routines_.size(); });
    resume(routines_.size() - 1);
    return {id};
}

// Ids start at 1, so an empty handle, with id 0, is never found.
std::size_t RoutineScheduler::find(std::uint64_t id) const {
    const auto it =
        std::lower_bound(routines_.begin(), routines_.end(), id,
                         [](const RunningRoutine& r, std::uint64_t i) { return r.id < i; });
    return it != routines_.end() && it->id == id ? static_cast<std::size_t>(it - routines_.begin())
                                                 : routines_.size();
}

void RoutineScheduler::resume(std::size_t index) {
    // The list may grow while the routine runs, so the entry is found again by its place: no
    // entry leaves the list before the end of a pass.
    [[maybe_unused]] const std::uint64_t id = routines_[index].id;
    Routine::Handle handle = routines_[index].handle;
    // While this is set, stopAt() does not free the executing frame and removeStopped() keeps the
    // entry.
    routines_[index].running = true;
    handle.resume();
    RunningRoutine& r = routines_[index];
    DV_ASSERT(r.id == id, "a routine left the scheduler while it ran");
    r.running = false;
    afterSuspend(r);
}

void RoutineScheduler::afterSuspend(RunningRoutine& r) {
    // A routine stopped during its own run could not be freed then; now that it has suspended, it
    // can.
    if (r.stopped || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        markStopped(r);
        return;
    }
    const auto& promise = r.handle.promise();
    // resumeDue() wants a later frame than this one, so even Seconds{0} waits for the next frame.
    // Seconds{0.5} at time 12.0 wakes at 12.5: a frame at 12.48 passes it by, one at 12.51 resumes
    // it.
    r.waitFrame = engine_.frameCount();
    r.waitsForTime = promise.wait == Routine::promise_type::Wait::Seconds;
    r.wakeTime = engine_.time() + promise.seconds;
}

void RoutineScheduler::markStopped(RunningRoutine& r) {
    // A routine stopped while running comes through here twice, from stopAt() and afterSuspend(),
    // but must count once.
    if (!r.stopped)
        ++stoppedEntries_;
    r.stopped = true;
}

void RoutineScheduler::stopAt(std::size_t index) {
    RunningRoutine& r = routines_[index];
    if (r.stopped)
        return;
    markStopped(r);
    // The entry's handle is emptied before the frame is destroyed, because destructors in the
    // frame may call back into the scheduler.
    if (!r.running && r.handle)
        std::exchange(r.handle, {}).destroy();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (const std::size_t index = find(handle.id); index < routines_.size())
        stopAt(index);
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    const auto it = owners_.find(&owner);
    if (it == owners_.end())
        return;
    // Taken out first: a routine's frame freed here may start or stop routines.
    const std::vector<std::uint64_t> ids = std::exchange(it->second.ids, {});
    for (const std::uint64_t id : ids) {
        if (const std::size_t index = find(id); index < routines_.size())
            stopAt(index);
    }
}

void RoutineScheduler::resumeDue() {
    const long frame = engine_.frameCount();
    const double time = engine_.time();
    // Fixed before the loop: routines started during the pass have already run to their first wait
    // and are not visited.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RunningRoutine& r = routines_[i];
        if (r.stopped || r.waitFrame >= frame)
            continue;
        if (r.waitsForTime && time < r.wakeTime)
            continue;
        // The owner is checked only when the wait is over, so this pass does not stop a routine
        // whose node was inactive just for part of the wait.
        Component* owner = r.owner.get();
        if (!owner || !owner->node().activeInHierarchy()) {
            stopAt(i);
            continue;
        }
        resume(i);
    }
    removeStopped();
}

void RoutineScheduler::removeStopped() {
    if (stoppedEntries_ == 0)
        return;
    std::erase_if(routines_, [this](const RunningRoutine& r) {
        if (!r.stopped || r.running)
            return false;
        // start() counted each entry under its owner, so the lookup succeeds; the owner's record
        // goes with its last entry.
        const auto owned = owners_.find(r.ownerRaw);
        if (--owned->second.entries == 0)
            owners_.erase(owned);
        --stoppedEntries_;
        return true;
    });
}

// ---- Delayed calls ----------------------------------------------------------------------------

void RoutineScheduler::invokeLater(Component& owner, const std::string& entry, float seconds) {
    delayed_.push_back(
        {Ref<Component>(&owner), entry, engine_.time() + seconds, nextDelayedOrder_++});
}

void RoutineScheduler::callDue() {
    const double time = engine_.time();
    std::vector<DelayedCall> due;
    // Due calls are moved out before any is made, so a call may use invokeLater() freely; what it
    // adds waits for the next callDue(), even with a delay of 0.
    std::erase_if(delayed_, [&](DelayedCall& d) {
        if (time < d.time)
            return false;
        due.push_back(std::move(d));
        return true;
    });
    // Stable, so calls due at the same time keep the order in which they were requested.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (auto& d : due) {
        // Read just before the call, since an earlier call in this loop may have destroyed the
        // owner. Unlike a routine, a delayed call is also made on an inactive node.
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
