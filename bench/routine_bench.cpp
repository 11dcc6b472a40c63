#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "platform/engine.h"

namespace dv {
namespace {

Routine everyFrame() {
    for (;;)
        co_await NextFrame{};
}

Routine waitsLong() {
    co_await Seconds{1e9f};
}

class Owner : public Component {};

// `count` components, one routine each, on nodes of a scene that is never made live: the
// engine's frame costs little more than its routines.
struct Owners {
    explicit Owners(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            components.push_back(engine.createNode("Owner", scene)->add<Owner>());
    }
    template <class MakeRoutine>
    std::vector<RoutineHandle> start(MakeRoutine make) {
        std::vector<RoutineHandle> handles;
        for (Component* c : components)
            handles.push_back(engine.startRoutine(*c, make()));
        return handles;
    }
    Engine engine;
    Scene scene;
    std::vector<Component*> components;
};

// A frame in which no routine is due, or in which every routine resumes.
void routineFrame(benchmark::State& state) {
    Owners owners(static_cast<std::size_t>(state.range(0)));
    const bool allDue = state.range(1) != 0;
    owners.start(allDue ? everyFrame : waitsLong);
    for (auto _ : state)
        owners.engine.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(routineFrame)
    ->ArgNames({"routines", "allDue"})
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Stopping every routine by its handle, in a shuffled order, and the frame that follows.
void stopByHandle(benchmark::State& state) {
    Owners owners(static_cast<std::size_t>(state.range(0)));
    std::mt19937 random(3);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<RoutineHandle> handles = owners.start(waitsLong);
        std::shuffle(handles.begin(), handles.end(), random);
        state.ResumeTiming();
        for (const RoutineHandle h : handles)
            owners.engine.stopRoutine(h);
        owners.engine.step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(stopByHandle)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Destroying every owner of a routine, and the frame that follows.
void destroyOwners(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto owners = std::make_unique<Owners>(count);
        owners->start(waitsLong);
        state.ResumeTiming();
        for (Component* c : owners->components)
            owners->engine.destroy(c);
        owners->engine.step(1.0f / 60);
        state.PauseTiming();
        owners.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(destroyOwners)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dv
