/*
 * Checks how AnimRandomFrameStart chooses the point at which an animation begins: a fixed
 * fraction, a random one, or a start held back by a wait. make() builds the node inactive, so that
 * the controller's data and the component's fields are in place before activation. Each test then
 * runs frames and reads the controller's state, time and speed.
 */
#include "ambient/anim_random_frame_start.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/animation_controller_data.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// "Run", the default state, lasts 2 seconds and loops.
constexpr const char* machine = R"({
  "default": "Run",
  "states": [{"name": "Run", "length": 2, "loop": true},
             {"name": "Sway", "length": 4, "loop": true}]})";

class AnimRandomFrameStartTest : public EngineTest {
protected:
    AnimRandomFrameStart& make(const std::function<void(AnimRandomFrameStart&)>& setUp) {
        node = engine.createNode("Bird");
        node->setActive(false);
        anim = node->add<AnimationController>();
        std::string error;
        auto data = AnimationControllerData::parse(nlohmann::json::parse(machine), "test", error);
        anim->controller = std::make_shared<const AnimationControllerData>(std::move(*data));
        auto* start = node->add<AnimRandomFrameStart>();
        setUp(*start);
        node->setActive(true);
        return *start;
    }
    SceneNode* node = nullptr;
    AnimationController* anim = nullptr;
};

TEST_F(AnimRandomFrameStartTest, AFixedStartOfATwoSecondStateByFourStartsHalfWay) {
    auto& start = make([](AnimRandomFrameStart& s) {
        s.fixedNumber = true;
        s.pickAnumber = 4;
        s.animName = "Sway";
    });
    // A frame of zero length runs the start without moving the animation on, so the time read
    // below is the chosen start itself.
    step(1, 0);
    // The component overwrites pickAnumber with the length divided by it: 2 / 4 = 0.5. Sway's own
    // 4 seconds would have given 1.
    EXPECT_FLOAT_EQ(start.pickAnumber, 0.5f) << "the length is the current state's, Run's";
    EXPECT_EQ(anim->currentStateName(), "Sway");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(anim->speed, 1);
}

TEST_F(AnimRandomFrameStartTest, ARandomStartLiesBetweenTheBoundAndTheLengthAndReseedsTheSource) {
    clock_->set(DateTime::fromCivil(2026, 3, 4, 5, 6, 7, 321, true));
    auto& start = make([](AnimRandomFrameStart& s) {
        s.pickAnumber = 0.5f;
        s.isNegative = true;
    });
    step(1, 0);
    // A generator seeded alike, with the millisecond 321 times the instance id, repeats the draw.
    // The product is unsigned because overflow then wraps instead of being undefined.
    RandomSource expected(
        static_cast<std::int32_t>(321u * static_cast<std::uint32_t>(node->instanceId())));
    EXPECT_FLOAT_EQ(start.pickAnumber, expected.range(0.5f, 2.0f));
    EXPECT_EQ(engine.random().value(), expected.value()) << "the shared source was reseeded";
    EXPECT_FLOAT_EQ(anim->normalizedTime(), start.pickAnumber);
    EXPECT_FLOAT_EQ(anim->speed, -1) << "played backwards";
}

TEST_F(AnimRandomFrameStartTest, AWaitHoldsTheAnimationThenPlaysItForwardFromTheStart) {
    make([](AnimRandomFrameStart& s) {
        s.waitTime = 2;
        s.isNegative = true;
        s.animName = "Sway";
    });
    // 1.9 s stops short of the 2 s wait and the next 0.2 s passes it, so neither check sits on the
    // boundary.
    run(1.9f);
    EXPECT_FALSE(anim->enabled);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0) << "held still";
    run(0.2f);
    EXPECT_TRUE(anim->enabled);
    EXPECT_EQ(anim->currentStateName(), "Sway");
    EXPECT_FLOAT_EQ(anim->speed, 1) << "a held start is never reversed";
    EXPECT_GT(anim->normalizedTime(), 0) << "and it plays";
}

}  // namespace
}  // namespace dv::test
