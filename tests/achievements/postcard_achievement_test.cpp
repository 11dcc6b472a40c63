/*
 * Tests that the postcard shows the collected stamps of the progress record in its slots. Most of
 * the work runs through load, which prepares the record and then the bundled scene, and lit, which
 * reads back the slots showing their stamp picture. The last test builds a card by hand instead,
 * with slots and pictures that do not match. Later changes to the record show up after a call of
 * CheckStamps.
 */
#include "achievements/postcard_achievement.h"

#include <gtest/gtest.h>

#include "platform/scene_node.h"
#include "progress/save_load_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// The bundled postcard, on a canvas of its own.
constexpr const char* postcardScene = R"({"nodes": [{"name": "Canvas", "size": [1920, 1080],
    "components": [{"type": "Canvas"}],
    "children": [{"include": "scenes/compile/postcard.json"}]}]})";

class PostcardAchievementTest : public EngineTest {
protected:
    // Loads the postcard on a progress record holding `collected`.
    PostcardAchievement& load(const std::vector<int>& collected) {
        // The record is loaded and filled before the scene, so the postcard finds the stamps on
        // its first frame, which the step below runs.
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        for (int stamp : collected)
            SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, stamp);
        EXPECT_EQ(loadScene(postcardScene), "");
        step();
        PostcardAchievement* postcard = engine.findComponent<PostcardAchievement>();
        EXPECT_TRUE(postcard);
        return *postcard;
    }
    // The slots that show their collected stamp.
    static std::vector<int> lit(const PostcardAchievement& postcard) {
        // Slots are visited in ascending order, so the result can be compared with a sorted list.
        // An empty slot reference is passed over.
        std::vector<int> out;
        for (std::size_t i = 0; i < postcard.stamps.size(); ++i) {
            const Image* slot = postcard.stamps[i].get();
            if (slot && slot->sprite == postcard.unlockedStamps[i])
                out.push_back(static_cast<int>(i));
        }
        return out;
    }
};

TEST_F(PostcardAchievementTest, StampsOneFourAndTenLightTheirSlotsAndNoOther) {
    const PostcardAchievement& postcard = load({1, 4, 10});
    // Stops the test when slots are missing, since slot 0 is read directly below.
    ASSERT_EQ(postcard.stamps.size(), 11u) << "a slot for each stamp and the lucky find's";
    EXPECT_EQ(lit(postcard), (std::vector<int>{1, 4, 10}));
    EXPECT_EQ(postcard.stamps[0]->sprite->name, "sprites/stamp_slot.png");
    for (const auto& line : log().lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(PostcardAchievementTest, AfterAResetOfProgressThePostcardStillShowsEveryStamp) {
    PostcardAchievement& postcard = load({2, 7});
    // Setting the stage back to 0 must leave stamps 2 and 7 collected; stamp 9 then joins them.
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 0);
    SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, 9);
    postcard.CheckStamps();
    EXPECT_EQ(lit(postcard), (std::vector<int>{2, 7, 9}));
    // A fresh record (another player's) never switches a slot back.
    SaveLoadManager::statics.latestData = std::make_shared<PlayerData>();
    // CheckStamps lights slots but does not clear them, so an empty record changes nothing.
    postcard.CheckStamps();
    EXPECT_EQ(lit(postcard), (std::vector<int>{2, 7, 9}));
}

TEST_F(PostcardAchievementTest, SlotsItCannotFillAreReportedAndLeftAlone) {
    SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, 1);
    SceneNode* card = engine.createNode("Card");
    // Kept inactive until slots and pictures are set, so the first check sees the finished card.
    card->setActive(false);
    auto* postcard = card->add<PostcardAchievement>();
    std::vector<Image*> slots;
    // 22 slots exceed the 20 stamp flags, and the single picture below covers slot 0 alone, so
    // both reports are due.
    for (int i = 0; i < 22; ++i) {
        slots.push_back(engine.createNode("Slot" + std::to_string(i), card)->add<Image>());
        postcard->stamps.emplace_back(slots.back());
    }
    const auto picture = std::make_shared<const Sprite>(Sprite{"stamp", "stamp.png", {}});
    postcard->unlockedStamps = {picture};
    // An empty slot reference among the others must be tolerated.
    postcard->stamps[3] = nullptr;
    card->setActive(true);
    step();
    EXPECT_TRUE(
        log().contains("PostcardAchievement on Card: 22 stamp slots, but only 20 stamps "
                       "are collected; the slots past them stay as they are"));
    EXPECT_TRUE(
        log().contains("PostcardAchievement on Card: unlockedStamps has 1 pictures for "
                       "22 slots; the slots past them stay as they are"));
    // Stamp 1 is collected, so the missing picture is what keeps this slot unchanged.
    EXPECT_EQ(slots[1]->sprite, nullptr) << "no picture for slot 1";
    SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, 0);
    postcard->CheckStamps();
    // The mismatches do not stop the valid slot: stamp 0 has both a flag and a picture and is lit.
    EXPECT_EQ(slots[0]->sprite, picture);
}

}  // namespace
}  // namespace dv::test
