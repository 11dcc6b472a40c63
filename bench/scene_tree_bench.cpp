#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/engine.h"

namespace dv {
namespace {

// A component with no per-frame hooks, so a frame costs what the tree's upkeep costs.
class Marker : public Component {
public:
    void onTap(const PointerEvent&) override { ++taps; }
    long taps = 0;
};

// Destroys `count` siblings, first to last, and ends the frame that frees them.
void destroySiblings(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        SceneNode* parent = engine.createNode("Parent");
        std::vector<SceneNode*> children;
        for (long i = 0; i < state.range(0); ++i) {
            children.push_back(engine.createNode("Child", parent));
            children.back()->add<Marker>();
        }
        engine.step(1.0f / 60);
        state.ResumeTiming();
        for (SceneNode* child : children)
            engine.destroy(child);
        engine.step(1.0f / 60);
        state.PauseTiming();
        engine.destroy(parent);
        engine.step(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(destroySiblings)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A tree of `count` nodes, ten children a node, each with a component.
struct Tree {
    explicit Tree(long count) {
        engine.setFixedStepLength(1000);  // frames only
        nodes.push_back(engine.createNode("Root"));
        for (long i = 1; i < count; ++i) {
            nodes.push_back(engine.createNode("Node", nodes[static_cast<std::size_t>(i - 1) / 10]));
            nodes.back()->add<Marker>();
        }
        engine.step(1.0f / 60);
    }
    // A node with no children: one of the last nine tenths.
    SceneNode*& randomLeaf() {
        const std::size_t first = nodes.size() / 10 + 1;
        return nodes[first + random() % (nodes.size() - first)];
    }
    Engine engine;
    std::vector<SceneNode*> nodes;
    std::mt19937 random{11};
};

// Each frame destroys one leaf and grows another in its place.
void destroyOneNodePerFrame(benchmark::State& state) {
    Tree tree(state.range(0));
    for (auto _ : state) {
        SceneNode*& leaf = tree.randomLeaf();
        SceneNode* parent = leaf->parent();
        tree.engine.destroy(leaf);
        leaf = tree.engine.createNode("Node", parent);
        leaf->add<Marker>();
        tree.engine.step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(destroyOneNodePerFrame)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Each frame destroys one component and adds another to the same node.
void destroyOneComponentPerFrame(benchmark::State& state) {
    Tree tree(state.range(0));
    for (auto _ : state) {
        SceneNode* leaf = tree.randomLeaf();
        tree.engine.destroy(leaf->get<Marker>());
        leaf->add<Marker>();
        tree.engine.step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(destroyOneComponentPerFrame)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dv
