// libFuzzer target for the animation-controller parser: any text gives a controller or a message,
// never both, and a controller it accepts can be played: every state, every parameter set and a
// few seconds of frames, without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/animation_controller.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded())
        return 0;
    std::string error;
    auto parsed = dv::AnimationControllerData::parse(j, "fuzz.json", error);
    if (parsed.has_value() == !error.empty())
        __builtin_trap();
    if (!parsed)
        return 0;
    dv::Engine engine;
    dv::SceneNode* node = engine.createNode("Animated");
    auto* animator = node->add<dv::AnimationController>();
    animator->controller = std::make_shared<const dv::AnimationControllerData>(std::move(*parsed));
    engine.step(0.1f);
    for (const dv::AnimParam& p : animator->parameters()) {
        animator->setTrigger(p.name);
        animator->setBool(p.name, true);
        animator->setFloat(p.name, 1);
        animator->setInteger(p.name, 1);
        engine.step(0.1f);
    }
    for (const dv::AnimState& s : animator->controller->states) {
        animator->play(s.name, 0.5f);
        engine.step(0.25f);
    }
    return 0;
}
