#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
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

// ---- Two kinds of component in a shuffled order, as a scene has them --------------------------

// A component with none of the frame or fixed-step hooks, like most of a scene's.
class Still : public Component {
public:
    void onTap(const PointerEvent&) override { ++taps; }
    long taps = 0;
};

// Builds `count` leaves, half with a Ticker and half with a Still in a shuffled order, under 64
// groups. The leaves join their groups in a random order, so the engine's list (the tree's
// order) differs from the nodes' order in memory; the components are made in yet another
// order, so their memory order is unrelated to both.
class ShuffledScene : public SceneSource {
public:
    explicit ShuffledScene(long count) : count_(count) {}

    std::string build(const std::string&, Engine& engine, Scene& staging) override {
        std::mt19937 random(11);
        SceneNode* root = engine.createNode("Root", staging);
        std::vector<SceneNode*> groups;
        for (int i = 0; i < 64; ++i)
            groups.push_back(engine.createNode("Group", root));
        std::vector<SceneNode*> leaves;
        for (long i = 0; i < count_; ++i)
            leaves.push_back(engine.createNode("Leaf", groups[random() % groups.size()]));
        std::vector<bool> ticks(static_cast<std::size_t>(count_));
        std::fill(ticks.begin(), ticks.begin() + count_ / 2, true);
        std::shuffle(ticks.begin(), ticks.end(), random);
        std::vector<std::size_t> order(leaves.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t i : order) {
            if (ticks[i])
                leaves[i]->add<Ticker>();
            else
                leaves[i]->add<Still>();
        }
        return {};
    }

private:
    long count_;
};

// The Tickers of the loaded scene in the engine's order (the tree's).
std::vector<Component*> tickersInOrder(const SceneNode& node) {
    std::vector<Component*> out;
    for (const auto& c : node.components()) {
        if (dynamic_cast<Ticker*>(c.get()))
            out.push_back(c.get());
    }
    for (const auto& child : node.children()) {
        const auto below = tickersInOrder(*child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

struct ShuffledEngine {
    explicit ShuffledEngine(long count) : scene(count) {
        engine.setSceneSource(&scene);
        engine.loadScene("Shuffled");
        engine.step(1.0f / 60);  // loads the scene
        engine.step(1.0f / 60);  // runs the first-frame hooks
        tickers = tickersInOrder(*engine.activeScene()->roots[0]);
    }
    ShuffledScene scene;
    Engine engine;
    std::vector<Component*> tickers;
};

// Per-frame hooks, items counted per Ticker (the Stills have no frame hook).
void shuffledFrameHooks(benchmark::State& state) {
    ShuffledEngine bench(state.range(0));
    bench.engine.setFixedStepLength(1000);  // frames only
    for (auto _ : state)
        bench.engine.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(bench.tickers.size()));
}
BENCHMARK(shuffledFrameHooks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// One fixed step and one frame: each Ticker gets two hook calls, both counted.
void shuffledFixedStepHooks(benchmark::State& state) {
    ShuffledEngine bench(state.range(0));
    bench.engine.setFixedStepLength(0.02f);
    for (auto _ : state)
        bench.engine.step(0.02f);
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<long>(bench.tickers.size()));
}
BENCHMARK(shuffledFixedStepHooks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The floor for both: the same objects in the same order, a plain loop calling the hook.
void shuffledBareVirtualCall(benchmark::State& state) {
    ShuffledEngine bench(state.range(0));
    for (auto _ : state) {
        for (Component* c : bench.tickers)
            c->onFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(bench.tickers.size()));
}
BENCHMARK(shuffledBareVirtualCall)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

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
