#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/trigger_contacts.h"

namespace dv {
namespace {

enum Layout { sparse, overlapping, overlappingMoving };

// `count` areas of 10 × 10 scattered over a square sized for about 0.05 contacts an area
// (sparse) or 2 (overlapping). A moving layout has a second scatter that the steps alternate
// with, so every step ends and begins contacts.
void contactSteps(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto layout = static_cast<Layout>(state.range(1));
    const double perArea = layout == sparse ? 0.05 : 2.0;
    // Two centres closer than 10 on both axes overlap: 400 / side² is the chance for a pair.
    const auto side = static_cast<float>(std::sqrt(static_cast<double>(count) * 400 / perArea));
    Engine engine;
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0, side);
    std::vector<TriggerArea*> areas;
    std::vector<Vec2> places[2];
    for (std::size_t i = 0; i < count; ++i) {
        SceneNode* n = engine.createNode("Area", scene);
        n->size = {10, 10};
        areas.push_back(n->add<TriggerArea>());
        for (auto& p : places)
            p.push_back({along(random), along(random)});
    }
    TriggerContacts contacts;
    std::size_t turn = 0;
    for (auto _ : state) {
        if (layout == overlappingMoving || turn == 0) {
            const auto& to = places[turn % 2];
            for (std::size_t i = 0; i < count; ++i)
                areas[i]->node().localPosition = to[i];
        }
        ++turn;
        contacts.update(areas);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(contactSteps)
    ->ArgNames({"areas", "layout"})
    ->ArgsProduct({{1'000, 10'000, 100'000}, {sparse, overlapping, overlappingMoving}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dv
