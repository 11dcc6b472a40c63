#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine_object.h"
#include "platform/routine.h"

namespace dv {

class Component;
class Engine;

/// The timed routines and delayed calls of an engine's components. The engine resumes the due
/// routines and makes the due calls once a frame, after the per-frame hooks.
///
/// Routines are kept in the order they were started, which is the order of their ids, so a
/// handle is found by a binary search; each owner keeps the ids of its routines. A stopped
/// routine's frame is freed at once (or when it next suspends, if it is running) and its entry
/// leaves the list at the end of the next pass.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine to its first wait at once. Refused (logged, empty handle) when the
    /// owner's node is inactive.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component& owner);
    /// Resumes every routine whose wait is over; stops those whose owner is gone or inactive.
    void resumeDue();

    /// Calls the owner's entry point `entry` (no argument) after `seconds`.
    void invokeLater(Component& owner, const std::string& entry, float seconds);
    /// Makes the calls that are due, earliest first.
    void callDue();

private:
    struct RunningRoutine {
        std::uint64_t id;
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine::Handle handle;
        long waitFrame = 0;
        double wakeTime = 0;
        bool waitsForTime = false;
        bool running = false;
        bool stopped = false;
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::string entry;
        double time;
        std::uint64_t order;
    };

    // The routines of one owner that may still be in the list: the ids of those not known to
    // be stopped (some may have ended since), and how many entries of the owner's are left.
    struct OwnedRoutines {
        std::vector<std::uint64_t> ids;
        std::size_t entries = 0;
    };

    // Where the routine `id` is in the list, or the list's size when it is not there.
    [[nodiscard]] std::size_t find(std::uint64_t id) const;
    void resume(std::size_t index);
    void afterSuspend(RunningRoutine& r);
    void stopAt(std::size_t index);
    void markStopped(RunningRoutine& r);
    void removeStopped();

    const Engine& engine_;
    std::vector<RunningRoutine> routines_;  // in the order started, so by id
    std::uint64_t nextRoutineId_ = 1;
    std::size_t stoppedEntries_ = 0;
    std::unordered_map<const Component*, OwnedRoutines> owners_;
    std::vector<DelayedCall> delayed_;
    std::uint64_t nextDelayedOrder_ = 0;
};

}  // namespace dv
