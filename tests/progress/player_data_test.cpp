/*
 * Checks how a PlayerData record changes in memory, without reading or writing a file. SaveData
 * stores one kind of progress, taking an index or value from its argument or else the current
 * language or clock time from static state; LoadData carries the saved language back to
 * LanguageSetting; ReplaceWith takes over another record's progress. Bad values must leave the
 * state as it was, or stop at a limit, and leave a line in the log.
 */
#include "progress/player_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "dialogue/language_setting.h"
#include "progress/save_load_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using Type = PlayerData::DataType;

// Brings in clock_ and log() from EngineTest: the tests move the time by hand and read what was
// logged.
class PlayerDataTest : public EngineTest {};

TEST_F(PlayerDataTest, ARecordIsConstructedWithTheSaveFilesLengthsAndZeroes) {
    const PlayerData data;
    // Comparing with a vector of 20 false flags checks the length and the contents at once.
    EXPECT_EQ(data.collectedStamps.values(), std::vector<bool>(20));
    EXPECT_EQ(data.tutorial.values(), std::vector<bool>(5));
    EXPECT_EQ(data.foundMrTumnilAchievement.values(), std::vector<bool>(30));
    EXPECT_EQ(data.stampAchievement.values(), std::vector<bool>(30));
    EXPECT_FALSE(data.gameCompleted);
    EXPECT_EQ(data.puzzleStage, 0);
    EXPECT_EQ(data.language, 0);
    EXPECT_EQ(data.playTime.ticks, 0);
}

// Each save type changes exactly its own field; everything else stays as constructed.
TEST_F(PlayerDataTest, EachSaveTypeChangesOnlyItsOwnField) {
    // Saving Type::Language stores the current language, not i. CN is stored as 1, which can be
    // told from the 0 of a fresh record.
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    const struct {
        Type type;
        // An index for the array types and the value itself for PuzzleStage; the other types do
        // not show it in their result.
        int i;
        void (*expect)(PlayerData& changed);
    } cases[] = {
        {Type::Stamps, 10, [](PlayerData& d) { EXPECT_TRUE(d.collectedStamps[10]); }},
        {Type::Tutorial, 2, [](PlayerData& d) { EXPECT_TRUE(d.tutorial[2]); }},
        {Type::Language, 0, [](PlayerData& d) { EXPECT_EQ(d.language, 1); }},
        {Type::PuzzleStage, 17, [](PlayerData& d) { EXPECT_EQ(d.puzzleStage, 17); }},
        {Type::CompleteGame, 0, [](PlayerData& d) { EXPECT_TRUE(d.gameCompleted); }},
        {Type::FoundMrTumnil, 29,
         [](PlayerData& d) { EXPECT_TRUE(d.foundMrTumnilAchievement[29]); }},
        {Type::StampAchievement, 0, [](PlayerData& d) { EXPECT_TRUE(d.stampAchievement[0]); }},
        {Type::None, 3, [](PlayerData&) {}},
        {static_cast<Type>(42), 3, [](PlayerData&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dataTypeName(c.type));
        PlayerData changed;
        changed.SaveData(c.type, c.i);
        c.expect(changed);
        PlayerData fresh;
        // Each comparison adds 0 or 1, so the sum is the number of fields that differ. A field
        // added to PlayerData has to be added here, or a stray change to it goes unseen.
        int differences =
            (changed.collectedStamps != fresh.collectedStamps) +
            (changed.tutorial != fresh.tutorial) + (changed.gameCompleted != fresh.gameCompleted) +
            (changed.puzzleStage != fresh.puzzleStage) + (changed.language != fresh.language) +
            (changed.playTime != fresh.playTime) +
            (changed.foundMrTumnilAchievement != fresh.foundMrTumnilAchievement) +
            (changed.stampAchievement != fresh.stampAchievement);
        // None and the undefined value 42 must change nothing; the other types must change exactly
        // one field. Play time stays equal too, because SaveData by itself counts it only for the
        // types that ask for it.
        EXPECT_EQ(differences, c.type == Type::None || c.type == static_cast<Type>(42) ? 0 : 1);
    }
}

TEST_F(PlayerDataTest, AnIndexOutsideItsArrayChangesNothingAndLogsAnError) {
    // The indices sit right at the edge: 20 is the first one past 20 stamps, 5 past 5 tutorial
    // flags, and -1 lies before the start.
    const struct {
        Type type;
        int i;
        const char* field;
    } cases[] = {
        {Type::Stamps, 20, "collectedStamps"},
        {Type::Stamps, -1, "collectedStamps"},
        {Type::Tutorial, 5, "tutorial"},
        {Type::FoundMrTumnil, 30, "foundMrTumnil"},
        {Type::StampAchievement, 30, "stampAchievement"},
    };
    for (const auto& c : cases) {
        PlayerData data;
        data.SaveData(c.type, c.i);
        EXPECT_EQ(data, PlayerData()) << c.field << " " << c.i;
        // Stops the test when nothing was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(log().lines().empty());
        const LogCapture::Line& line = log().lines().back();
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(c.field), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(std::to_string(c.i)), std::string::npos) << line.text;
    }
}

TEST_F(PlayerDataTest, AShorterArrayFromAnOlderSaveReadsAsUnsetAndRefusesWritesPastItsEnd) {
    PlayerData data;
    data.collectedStamps = FlagArray(std::vector<bool>(10, true));
    EXPECT_TRUE(data.collectedStamps[9]);
    // Reading past the end gives false, so a flag that the shorter array lacks counts as not set.
    // Writing there is refused and does not grow the array.
    EXPECT_FALSE(data.collectedStamps[10]);
    data.SaveData(Type::Stamps, 10);
    EXPECT_EQ(data.collectedStamps.size(), 10u);
    EXPECT_EQ(log().lines().back().level, LogLevel::Error);
}

TEST_F(PlayerDataTest, PlayTimeAddsTheTimeSinceTheIntervalBeganAndStartsANewOne) {
    // gameStartTime marks where the uncounted interval begins. The 90 seconds that follow are
    // added to the 10 already in the record, which makes 100.
    SaveLoadManager::statics.gameStartTime = clock_->nowUtc();
    clock_->advance(90);
    PlayerData data;
    data.playTime = TimeSpan::fromSeconds(10);
    data.SaveData(Type::PlayTime);
    EXPECT_EQ(data.playTime, TimeSpan::fromSeconds(100));
    // The start moves up to now; if it stayed, the next save would count the same 90 seconds
    // again.
    EXPECT_EQ(SaveLoadManager::statics.gameStartTime.ticks, clock_->nowUtc().ticks);
}

TEST_F(PlayerDataTest, PlayTimeStopsAtItsLimitInsteadOfWrappingRound) {
    SaveLoadManager::statics.gameStartTime = clock_->nowUtc();
    clock_->advance(1);
    PlayerData data;
    // Leaves room for 5 ticks while the elapsed second brings 10,000,000, so a plain addition
    // would overflow the signed 64-bit count.
    data.playTime.ticks = std::numeric_limits<std::int64_t>::max() - 5;
    data.SaveData(Type::All);
    EXPECT_EQ(data.playTime.ticks, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(log().lines().back().level, LogLevel::Error);
}

TEST_F(PlayerDataTest, LoadDataAppliesTheLanguageOnlyForAllAndLanguage) {
    PlayerData data;
    data.language = 1;
    // The record says CN, so a type that wrongly applied the language would move the setting away
    // from EN.
    for (Type type :
         {Type::None, Type::Stamps, Type::PuzzleStage, Type::Tutorial, Type::PlayTime}) {
        data.LoadData(type);
        EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::EN)
            << dataTypeName(type);
    }
    data.LoadData(Type::Language);
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
    // The setting is CN by now, so going back to 0 proves that All applies the language as well.
    data.language = 0;
    data.LoadData(Type::All);
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::EN);
}

TEST_F(PlayerDataTest, LoadDataKeepsTheCurrentLanguageWhenTheSavedOneIsNoLanguage) {
    // Starts from CN, so falling back to EN for an unknown number would be noticed.
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    PlayerData data;
    data.language = 2147483647;
    data.LoadData(Type::All);
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
    EXPECT_EQ(log().lines().back().level, LogLevel::Warning);
}

TEST_F(PlayerDataTest, ReplaceWithTakesTheProgressAndSharesTheStampAndTutorialArrays) {
    PlayerData cloud;
    cloud.language = 1;
    cloud.collectedStamps.set(4);
    cloud.tutorial.set(1);
    cloud.puzzleStage = 9;
    cloud.gameCompleted = true;
    cloud.playTime = TimeSpan::fromSeconds(3600);
    cloud.foundMrTumnilAchievement.set(7);
    cloud.stampAchievement.set(7);
    PlayerData local;
    // Flags 2 and 3 are set only here and flag 7 only in the cloud record, so copying, merging and
    // leaving alone would each give a different result.
    local.foundMrTumnilAchievement.set(2);
    local.stampAchievement.set(3);

    local.ReplaceWith(cloud);
    EXPECT_EQ(local.language, 1);
    EXPECT_EQ(local.puzzleStage, 9);
    EXPECT_TRUE(local.gameCompleted);
    EXPECT_EQ(local.playTime, TimeSpan::fromSeconds(3600));
    EXPECT_TRUE(local.collectedStamps.shares(cloud.collectedStamps));
    EXPECT_TRUE(local.tutorial.shares(cloud.tutorial));
    // The achievement arrays are the receiver's own, untouched.
    EXPECT_TRUE(local.foundMrTumnilAchievement[2]);
    EXPECT_FALSE(local.foundMrTumnilAchievement[7]);
    EXPECT_TRUE(local.stampAchievement[3]);
    EXPECT_FALSE(local.stampAchievement[7]);
    EXPECT_FALSE(local.stampAchievement.shares(cloud.stampAchievement));
    // Shared means one array: a stamp earned afterwards shows in both records.
    local.SaveData(Type::Stamps, 5);
    // The stamp was saved through local alone. Code that changes one record after ReplaceWith must
    // expect the other to change with it.
    EXPECT_TRUE(cloud.collectedStamps[5]);
}

TEST(DataTypeName, IsTheMemberNameOrTheNumber) {
    EXPECT_EQ(dataTypeName(PlayerData::DataType::StampAchievement), "StampAchievement");
    // A value without a name gives its number, so a log line or trace can still tell which type
    // was asked for.
    EXPECT_EQ(dataTypeName(static_cast<PlayerData::DataType>(-3)), "-3");
}

}  // namespace
}  // namespace dv::test
