#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine_object.h"
#include "platform/routine.h"

namespace dv {

class Component;
class Engine;

/// The timed routines and delayed calls of an engine's components. The engine resumes the due
/// routines and makes the due calls once a frame, after the per-frame hooks.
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

    void resume(RunningRoutine& r);
    void afterSuspend(RunningRoutine& r);

    const Engine& engine_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<DelayedCall> delayed_;
    std::uint64_t nextDelayedOrder_ = 0;
};

}  // namespace dv
