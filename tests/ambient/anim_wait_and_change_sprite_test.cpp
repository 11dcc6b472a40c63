/*
 * Checks the component that swaps an Image between two pictures, or steps it through a list, on a
 * timer. The fixture puts `open` on the image and gives the component `shut` as its alternative
 * while the node is inactive, then activates it. watch() runs frames and records the picture that
 * each one leaves, while other tests call Reset() to move on to the next phase at once.
 */
#include "ambient/anim_wait_and_change_sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// The name is what watch() records, so the pictures of one test need different names.
SpriteRef sprite(const char* name) {
    return std::make_shared<const Sprite>(Sprite{name, "", {1, 1}});
}

// Frames of a tenth of a second keep the phases easy to count; no phase ends on a frame's edge.
constexpr float tenth = 0.1f;

class AnimWaitAndChangeSpriteTest : public EngineTest {
protected:
    // setUp runs after the defaults and before activation, so a test can replace them and the
    // component starts with its final fields.
    AnimWaitAndChangeSprite& make(const std::function<void(AnimWaitAndChangeSprite&)>& setUp) {
        SceneNode* n = engine.createNode("Eyes");
        n->setActive(false);
        img = n->add<Image>();
        img->sprite = open;
        auto* c = n->add<AnimWaitAndChangeSprite>();
        c->img = img;
        c->sprite = shut;
        setUp(*c);
        n->setActive(true);
        return *c;
    }
    /// The picture shown after each of `frames` frames of a tenth of a second.
    std::vector<std::string> watch(int frames, float dt = tenth) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            step(1, dt);
            seen.push_back(img->sprite ? img->sprite->name : "none");
        }
        return seen;
    }
    SpriteRef open = sprite("open");
    SpriteRef shut = sprite("shut");
    Image* img = nullptr;
};

TEST_F(AnimWaitAndChangeSpriteTest, AFixedBlinkShowsTheAlternativeForTheBaseLessTheSpeed) {
    auto& c = make([](AnimWaitAndChangeSprite& x) {
        x.waitFor = 0.45f;
        x.isBlink = true;
        x.isFixedSpeed = true;
        x.blinkMutiplierSpeed = 0.8f;
    });
    // In frames of 0.08 s: open for 0.45 s, shut for 1 - 0.8 = 0.2 s, open again for 0.45 s.
    const std::vector<std::string> expected{"open", "open", "open", "open", "open",
                                            "shut", "shut", "shut", "open", "open"};
    // The sixth frame ends at 0.48 s, the first past 0.45 s, and the ninth at 0.72 s, the first
    // past the 0.2 s blink that follows; shut therefore shows for three frames.
    EXPECT_EQ(watch(10, 0.08f), expected);
    // Ten frames end inside the second normal phase, so Reset() begins another blink, again of 1 -
    // 0.8 = 0.2 s.
    c.Reset();
    EXPECT_EQ(img->sprite, shut);
    EXPECT_FLOAT_EQ(c.waitTime, 0.2f);
}

TEST_F(AnimWaitAndChangeSpriteTest, WithoutBlinkTheTwoPicturesAlternateEveryPhase) {
    make([](AnimWaitAndChangeSprite& x) { x.waitFor = 0.25f; });
    // The frame that ends a phase already shows the next picture: the third frame, at 0.3 s, is
    // the first past 0.25 s. A later phase spans three frames, counted from the change.
    const std::vector<std::string> expected{"open", "open", "shut", "shut", "shut", "open", "open"};
    EXPECT_EQ(watch(7), expected);
}

TEST_F(AnimWaitAndChangeSpriteTest, ARandomBlinkPhaseLastsOnePointOneToOnePointFourSeconds) {
    auto& c = make([](AnimWaitAndChangeSprite& x) {
        x.waitFor = 0.25f;
        x.isBlink = true;
    });
    step(3, tenth);  // the normal phase ends in the third frame
    EXPECT_EQ(img->sprite, shut);
    EXPECT_GE(c.waitTime, 1.1f);
    EXPECT_LE(c.waitTime, 1.4f);
    // The flag is already cleared when the blink phase begins.
    EXPECT_FALSE(c.willBlink);
}

TEST_F(AnimWaitAndChangeSpriteTest, ASequenceOfAnEmptyListAlternatesBeginningWithTheAlternative) {
    auto& c = make([](AnimWaitAndChangeSprite& x) {
        x.isSequenceSprite = true;
        x.waitFor = 0.15f;
    });
    step(1, tenth);
    // Asserted, because the next lines index the list. The empty list was filled with the image's
    // own picture and then the alternative.
    ASSERT_EQ(c.spriteMultiple.size(), 2u);
    EXPECT_EQ(c.spriteMultiple[0], open);
    EXPECT_EQ(c.spriteMultiple[1], shut);
    EXPECT_EQ(img->sprite, shut) << "the first picture shown is entry 1";
    // The first frame used 0.1 s of the 0.15 s phase, so the first watched frame changes the
    // picture; after that a phase takes two frames.
    const std::vector<std::string> expected{"open", "open", "shut", "shut", "open", "open"};
    EXPECT_EQ(watch(6), expected);
}

TEST_F(AnimWaitAndChangeSpriteTest, ASequenceStepsThroughTheContentsEntriesAndThenTheTwoPictures) {
    const SpriteRef half = sprite("half");
    auto& c = make([&](AnimWaitAndChangeSprite& x) {
        x.isSequenceSprite = true;
        x.spriteMultiple = {half};
        // Long enough that no phase runs out here, which leaves the steps to Reset().
        x.waitFor = 100;
    });
    step(1, 0);
    // The list is (half, open, shut), starting at entry 1.
    std::vector<std::string> seen{img->sprite->name};
    // The entries shown are 1, 2, 0 and 1: after the last one the sequence wraps round to the
    // content's own entry.
    for (int i = 0; i < 3; ++i) {
        c.Reset();
        seen.push_back(img->sprite->name);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "shut", "half", "open"}));
}

TEST_F(AnimWaitAndChangeSpriteTest, ARandomPictureComesFromTheListAfterReseedingFromTheObjectTime) {
    clock_->set(DateTime::fromCivil(2026, 3, 4, 5, 6, 7, 40, true));
    const SpriteRef half = sprite("half");
    auto& c = make([&](AnimWaitAndChangeSprite& x) {
        x.isRandomSprite = true;
        x.isSequenceSprite = true;
        x.spriteMultiple = {half};
        x.waitFor = 10;
    });
    step(1, 0);
    // The seed is the instance id times the millisecond, 40, multiplied unsigned so that a large
    // id wraps.
    RandomSource expected(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(c.node().instanceId()) * 40u));
    EXPECT_EQ(img->sprite, c.spriteMultiple[static_cast<std::size_t>(expected.range(0, 3))]);
    EXPECT_EQ(c.sequence, 0) << "random takes precedence over the sequence";
    EXPECT_EQ(engine.random().value(), expected.value());
}

TEST_F(AnimWaitAndChangeSpriteTest, ChangeSpritePutsTheGivenPictureOnTheImage) {
    auto& c = make([](AnimWaitAndChangeSprite& x) { x.waitFor = 10; });
    step(1, tenth);
    const SpriteRef half = sprite("half");
    c.ChangeSprite(half);
    EXPECT_EQ(img->sprite, half);
    // Without an argument the image is left with no picture; `open` does not come back.
    c.ChangeSprite();
    EXPECT_EQ(img->sprite, nullptr);
}

}  // namespace
}  // namespace dv::test
