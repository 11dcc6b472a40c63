#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "content/scene_loader.h"
#include "platform/component_type.h"
#include "platform/engine.h"

namespace dv {
namespace {

// A component with a per-frame hook and a fixed-step hook that do a little work each.
class Ticker : public Component {
public:
    void onFrame() override { ++frames; }
    void onFixedStep() override { ++steps; }
    long frames = 0;
    long steps = 0;
};

void populate(Engine& engine, long count) {
    SceneNode* root = engine.createNode("Root");
    for (long i = 0; i < count; ++i)
        engine.createNode("N", root)->add<Ticker>();
    engine.step(1.0f / 60);  // runs the first-frame hooks
}

void frameCost(benchmark::State& state) {
    Engine engine;
    engine.setFixedStepLength(1000);  // frames only
    populate(engine, state.range(0));
    for (auto _ : state)
        engine.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameCost)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void fixedStepCost(benchmark::State& state) {
    Engine engine;
    populate(engine, state.range(0));
    engine.setFixedStepLength(0.02f);
    // One frame of exactly one fixed step, its frame hooks included.
    for (auto _ : state)
        engine.step(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(fixedStepCost)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void loadMainScene(benchmark::State& state) {
    Engine engine;
    SceneLoader loader(DV_SOURCE_DIR "/content");
    for (auto _ : state) {
        Scene staging;
        staging.name = "Compile";
        const std::string error = loader.build("Compile", engine, staging);
        if (!error.empty())
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(staging.roots.size());
    }
}
BENCHMARK(loadMainScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dv
