/*
 * Plays clips through ActivePlayClip and reads audioInt, the index the next call will use, to pin
 * the order and the wrap.
 */
#include "puzzles/active_play_clip.h"

#include <gtest/gtest.h>

#include <memory>

#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

using ActivePlayClipTest = GameSceneTest;

TEST_F(ActivePlayClipTest, ListedClipsPlayInTurnAndWrapAround) {
    auto* clip = engine.createNode("Clip")->add<ActivePlayClip>();
    for (const char* name : {"a", "b", "c"})
        clip->audioClipMultiple.push_back(
            std::make_shared<const AudioClip>(AudioClip{name, "", 1}));
    std::vector<int> next;
    // The index is noted before each call, so three clips and four calls give 0, 1, 2, 0.
    for (int i = 0; i < 4; ++i) {
        next.push_back(clip->audioInt);
        clip->PlayAudio();
    }
    EXPECT_EQ(next, (std::vector<int>{0, 1, 2, 0}));
    auto* single = engine.createNode("Single")->add<ActivePlayClip>();
    // Without listed clips there is nothing to step through, and the index stays 0.
    single->PlayAudio();
    single->PlayAudio();
    EXPECT_EQ(single->audioInt, 0);
}

}  // namespace
}  // namespace dv::test
