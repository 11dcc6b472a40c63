/*
 * Checks how the engine learns which of the two per-pass hooks, frame and fixed step, a component
 * class overrides. Small classes cover the cases at compile time through static assertions. The
 * test then adds recorders by class and through the registry, and the journal shows whether both
 * get their hooks.
 */
#include "platform/component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// Overrides a hook that belongs to neither pass, so both flags must stay false.
struct NoPassHook : Component {
    void onTap(const PointerEvent&) override {}
};
struct FrameOnly : Component {
    void onFrame() override {}
};
struct FixedStepOnly : Component {
    // Since C++17 noexcept is part of a function's type, so this override differs in type from a
    // plain one and must still be recognised.
    void onFixedStep() noexcept override {}
};
// Inherits its hook from a base between it and Component.
struct FrameThroughItsBase : FrameOnly {};
// The using-declaration names the hook in this class without overriding it, which must not count.
struct HidesNoHook : Component {
    using Component::onFrame;
};

template <class C>
constexpr bool hooks(bool frame, bool fixedStep) {
    return passHooksOf<C>().frame == frame && passHooksOf<C>().fixedStep == fixedStep;
}
static_assert(hooks<NoPassHook>(false, false));
static_assert(hooks<FrameOnly>(true, false));
static_assert(hooks<FixedStepOnly>(false, true));
static_assert(hooks<FrameThroughItsBase>(true, false));
static_assert(hooks<HidesNoHook>(false, false));
static_assert(hooks<HookRecorder>(true, true));

// A recorder that overrides nothing itself.
class InheritingRecorder : public HookRecorder {};

class ComponentTest : public EngineTest {};

TEST_F(ComponentTest, HooksInheritedFromABaseAndTypesFromTheRegistryRunInTheirPasses) {
    HookRecorder::journal().clear();
    engine.setFixedStepLength(0.02f);
    engine.createNode("Inherits")->add<InheritingRecorder>();
    const ComponentType* registered = ComponentRegistry::instance().find("HookRecorder");
    ASSERT_NE(registered, nullptr);
    engine.createNode("Registered")->add(*registered);
    // Each 0.02 s frame holds exactly one fixed step, so fixed and frame lines alternate.
    step(2, 0.02f);
    EXPECT_THAT(HookRecorder::journal(),
                ::testing::ElementsAre("Inherits create", "Registered create", "Inherits first",
                                       "Registered first", "Inherits fixed", "Registered fixed",
                                       "Inherits frame", "Registered frame", "Inherits fixed",
                                       "Registered fixed", "Inherits frame", "Registered frame"));
}

}  // namespace
}  // namespace dv::test
