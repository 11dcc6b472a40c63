/*
 * Checks SaveLoadManager on a real data folder: which record it holds, what it writes and what it
 * does with files it cannot use. LoadPlayer puts a record into statics.latestData, and SavePlayer
 * changes that record and hands it to a writer, so a test reads the file back only after a flush.
 * Play time is counted from statics.gameStartTime, and a save also tells the cloud component. The
 * last tests cover the lookup of that component and the internet probe.
 */
#include "progress/save_load_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "dialogue/language_setting.h"
#include "platform/nrbf/nrbf_fixture.h"
#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"
#include "progress/google_play_cloud_save.h"
#include "progress/player_data_codec.h"
#include "save_fixture.h"

namespace dv::test {
namespace {

using Type = PlayerData::DataType;

// Adds ways to read the save back as a record and to make the bytes of a save to start from.
class SaveLoadManagerTest : public SaveTest {
protected:
    // Waits for pending writes through saveBytes before decoding. If the file cannot be decoded
    // the test is marked as failed and a fresh record is returned, so the caller has something to
    // compare.
    PlayerData savedRecord() const {
        std::string error;
        std::optional<PlayerData> data = PlayerDataCodec::decode(saveBytes(), error);
        EXPECT_TRUE(data) << error;
        return data ? std::move(*data) : PlayerData();
    }
    // Stamp 2 is set besides the given values, as a mark by which a test can tell that the arrays
    // came from the file too.
    static std::vector<std::uint8_t> recordBytes(int stage, int language) {
        PlayerData data;
        data.puzzleStage = stage;
        data.language = language;
        data.collectedStamps.set(2);
        return PlayerDataCodec::encode(data);
    }
};

TEST_F(SaveLoadManagerTest, TheSaveFileIsTheDataFolderFollowedBySpMrtumnil) {
    EXPECT_EQ(SaveLoadManager::SavePath(), folder.string() + "/sp.mrtumnil");
}

TEST_F(SaveLoadManagerTest, FirstStartWithoutAFileHoldsAFreshRecordAndLogsLoaded) {
    // A fresh record says language 0, which is EN. Starting from CN shows that a missing file does
    // not apply it.
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    SaveLoadManager::LoadPlayer(Type::All);
    ASSERT_TRUE(SaveLoadManager::statics.latestData);
    EXPECT_EQ(*SaveLoadManager::statics.latestData, PlayerData());
    EXPECT_EQ(log().texts(), std::vector<std::string>{"Loaded"});
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
    // Loading alone creates no file; only a save does.
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(SaveLoadManagerTest, AnEmptyFileHoldsAFreshRecordWithoutALogLine) {
    // Makes a file of zero bytes. It is treated neither as damaged, so nothing is moved aside, nor
    // as a first start, so Loaded is not logged.
    writeSave({});
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    SaveLoadManager::LoadPlayer(Type::All);
    ASSERT_TRUE(SaveLoadManager::statics.latestData);
    EXPECT_EQ(*SaveLoadManager::statics.latestData, PlayerData());
    EXPECT_TRUE(log().texts().empty());
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
    EXPECT_TRUE(otherFiles().empty());
}

TEST_F(SaveLoadManagerTest, OnlyAllAndLanguageLoadsSetTheLanguageFromTheFile) {
    writeSave(recordBytes(6, 1));
    const struct {
        Type type;
        LanguageSetting::Language after;
    } cases[] = {
        {Type::PuzzleStage, LanguageSetting::Language::EN},
        {Type::Stamps, LanguageSetting::Language::EN},
        {Type::Language, LanguageSetting::Language::CN},
        {Type::All, LanguageSetting::Language::CN},
    };
    for (const auto& c : cases) {
        // Set back before each load, because a CN left by one case would hide a load that failed
        // to apply it.
        LanguageSetting::statics.language = LanguageSetting::Language::EN;
        SaveLoadManager::LoadPlayer(c.type);
        EXPECT_EQ(LanguageSetting::statics.language, c.after) << dataTypeName(c.type);
        // The type decides only whether the language is applied; the whole record is read
        // whichever type is given.
        EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 6);
        EXPECT_TRUE(SaveLoadManager::statics.latestData->collectedStamps[2]);
    }
    EXPECT_TRUE(log().texts().empty());
}

TEST_F(SaveLoadManagerTest, EachLoadReplacesTheHeldRecordAndDropsChangesMadeOnlyInMemory) {
    writeSave(recordBytes(6, 0));
    SaveLoadManager::LoadPlayer(Type::All);
    // Holding on to the old record keeps its address in use, so the pointer comparison below
    // cannot be fooled by a new record placed there.
    const std::shared_ptr<PlayerData> first = SaveLoadManager::statics.latestData;
    // Changed in memory and not saved, so the next load must bring back the 6 from the file.
    first->puzzleStage = 11;
    SaveLoadManager::LoadPlayer(Type::PuzzleStage);
    EXPECT_NE(SaveLoadManager::statics.latestData, first);
    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 6);
}

TEST_F(SaveLoadManagerTest, SavingTheSameStampTwiceSetsOneFlagAndWritesTheSameBytes) {
    SaveLoadManager::LoadPlayer(Type::All);
    SaveLoadManager::SavePlayer(Type::Stamps, 3);
    const std::vector<std::uint8_t> once = saveBytes();
    SaveLoadManager::SavePlayer(Type::Stamps, 3);
    // The clock has not moved between the two saves, so no play time is added and the bytes can be
    // equal.
    EXPECT_EQ(saveBytes(), once);
    std::vector<bool> expected(20);
    expected[3] = true;
    EXPECT_EQ(savedRecord().collectedStamps.values(), expected);
    EXPECT_EQ(SaveLoadManager::statics.latestData->collectedStamps.values(), expected);
}

TEST_F(SaveLoadManagerTest, SavingNoneStillRewritesTheFileAndAsksTheCloudToSave) {
    auto* cloud = engine.createNode("Cloud")->add<GooglePlayCloudSave>();
    SaveLoadManager::LoadPlayer(Type::All);
    // Written straight into the held record, so the 4 can reach the file only if None writes the
    // record as it stands.
    SaveLoadManager::statics.latestData->puzzleStage = 4;
    ASSERT_EQ(cloud->currentCloudStat, GooglePlayCloudSave::CurrentCloudStat::None);
    SaveLoadManager::SavePlayer(Type::None);
    EXPECT_EQ(cloud->currentCloudStat, GooglePlayCloudSave::CurrentCloudStat::Saving);
    EXPECT_EQ(savedRecord().puzzleStage, 4);
}

TEST_F(SaveLoadManagerTest, SavingWithNoRecordHeldHoldsAFreshOneWithoutTheChange) {
    // Nothing was loaded before, so there is no record to change. The save makes a fresh one and
    // writes it, but stamp 3 is not set in it; a load has to come first for a change to count.
    SaveLoadManager::SavePlayer(Type::Stamps, 3);
    EXPECT_EQ(log().texts(), std::vector<std::string>{"New player data Stamps"});
    ASSERT_TRUE(SaveLoadManager::statics.latestData);
    EXPECT_EQ(*SaveLoadManager::statics.latestData, PlayerData());
    EXPECT_EQ(savedRecord(), PlayerData());
}

TEST_F(SaveLoadManagerTest, TwoAllSavesInARowTheSecondAddsOnlyTheTimeSinceTheFirst) {
    SaveLoadManager::statics.gameStartTime = clock_->nowUtc();
    SaveLoadManager::LoadPlayer(Type::All);
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    clock_->advance(100);
    SaveLoadManager::SavePlayer(Type::All);
    EXPECT_EQ(SaveLoadManager::statics.latestData->playTime, TimeSpan::fromSeconds(100));
    clock_->advance(0.25);
    SaveLoadManager::SavePlayer(Type::All);
    // The first save moved the start of the interval. Had it stayed, the second would have added
    // 100.25 seconds to the 100 and given 200.25.
    EXPECT_EQ(SaveLoadManager::statics.latestData->playTime, TimeSpan::fromSeconds(100.25));
    EXPECT_EQ(savedRecord().playTime, TimeSpan::fromSeconds(100.25));
    // All stores the current language as well, and CN is kept as 1.
    EXPECT_EQ(savedRecord().language, 1);
}

// The cloud keeps the copy with the longest play time, so every save counts it; a clock set
// back counts nothing and never takes play time away.
TEST_F(SaveLoadManagerTest, EverySaveCountsThePlayTimeAndAClockSetBackCountsNothing) {
    SaveLoadManager::statics.gameStartTime = clock_->nowUtc();
    SaveLoadManager::LoadPlayer(Type::All);
    std::int64_t expected = 0;
    for (Type type :
         {Type::Stamps, Type::Tutorial, Type::Language, Type::PuzzleStage, Type::CompleteGame,
          Type::FoundMrTumnil, Type::StampAchievement, Type::None}) {
        clock_->advance(100);
        // The sum is kept in ticks: 100 seconds are 1,000,000,000, so it stands at 8,000,000,000
        // after the eight types.
        expected += 100 * TimeSpan::ticksPerSecond;
        // 1 is a valid index in the flag arrays and a valid stage, so the same argument does for
        // the whole list.
        SaveLoadManager::SavePlayer(type, 1);
        EXPECT_EQ(savedRecord().playTime.ticks, expected) << dataTypeName(type);
    }
    // The clock now stands an hour before the start of the interval. The save must add nothing,
    // but it must move the start back as well; otherwise the next 10 seconds would still lie
    // before it and be lost.
    clock_->advance(-3600);
    SaveLoadManager::SavePlayer(Type::Stamps, 2);
    EXPECT_EQ(savedRecord().playTime.ticks, expected);
    clock_->advance(10);
    SaveLoadManager::SavePlayer(Type::Stamps, 3);
    EXPECT_EQ(savedRecord().playTime.ticks, expected + 10 * TimeSpan::ticksPerSecond)
        << "the interval starts again where the clock was set back to";
}

TEST_F(SaveLoadManagerTest, ResettingProgressSavesStageZeroAndKeepsEverythingElse) {
    SaveLoadManager::LoadPlayer(Type::All);
    SaveLoadManager::SavePlayer(Type::Stamps, 4);
    SaveLoadManager::SavePlayer(Type::Tutorial, 0);
    SaveLoadManager::SavePlayer(Type::FoundMrTumnil, 12);
    SaveLoadManager::SavePlayer(Type::StampAchievement, 4);
    SaveLoadManager::SavePlayer(Type::PuzzleStage, 20);
    SaveLoadManager::SavePlayer(Type::CompleteGame);
    // Taken from the file before the reset, as the state that everything but the stage is compared
    // with.
    const PlayerData before = savedRecord();

    SaveLoadManager::SavePlayer(Type::PuzzleStage, 0);
    // There is no flush between this load and the save before it, so the load must give stage 0
    // even if the writer has not finished yet, and not the 20 already on disk.
    SaveLoadManager::LoadPlayer(Type::All);
    // Refers to the record now held and is good only until another load replaces it.
    const PlayerData& after = *SaveLoadManager::statics.latestData;
    EXPECT_EQ(after.puzzleStage, 0);
    EXPECT_EQ(after.collectedStamps, before.collectedStamps);
    EXPECT_EQ(after.tutorial, before.tutorial);
    EXPECT_TRUE(after.gameCompleted);
    EXPECT_EQ(after.foundMrTumnilAchievement, before.foundMrTumnilAchievement);
    EXPECT_EQ(after.stampAchievement, before.stampAchievement);
    // Makes sure that the comparisons above were between arrays with flags set, not between empty
    // ones.
    EXPECT_TRUE(after.collectedStamps[4] && after.foundMrTumnilAchievement[12]);
}

TEST_F(SaveLoadManagerTest, AnIndexOutsideTheRecordIsLoggedAndTheRecordStillSaved) {
    SaveLoadManager::LoadPlayer(Type::All);
    // There are 5 tutorial flags, so 9 is refused. The refusal does not stop the save: the file is
    // written with the record unchanged.
    SaveLoadManager::SavePlayer(Type::Tutorial, 9);
    EXPECT_EQ(log().lines().back().level, LogLevel::Error);
    EXPECT_EQ(savedRecord(), PlayerData());
}

// Whatever cannot be read is kept under another name; play goes on with a fresh record.
TEST_F(SaveLoadManagerTest, AnUnreadableFileIsMovedAsideWithAWarningAndAFreshRecordHeld) {
    // A well-formed NRBF record under another class name: it can be parsed, but it is not player
    // data.
    nrbf::Class other = *nrbf::read(nrbf::testing::fixtureBytes("fresh")).value;
    other.name = "Settings";
    std::vector<std::uint8_t> truncated = recordBytes(3, 1);
    // Cuts the bytes in half, so the record begins correctly and then breaks off.
    truncated.resize(truncated.size() / 2);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"text", {'h', 'i', '\n'}},
        {"truncated", truncated},
        {"another class", nrbf::write(other)},
    };
    // The time in the name comes from the test clock, which stands still here, so the name can be
    // written out in advance.
    const std::string aside = savePath().string() + ".unreadable-20260101T120000Z";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets the same name because the clock does not move; a file left by the case
        // before would make the next one take a numbered name.
        std::filesystem::remove(aside);
        writeSave(c.bytes);
        LanguageSetting::statics.language = LanguageSetting::Language::CN;
        SaveLoadManager::LoadPlayer(Type::All);
        ASSERT_TRUE(SaveLoadManager::statics.latestData);
        EXPECT_EQ(*SaveLoadManager::statics.latestData, PlayerData());
        EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
        EXPECT_FALSE(std::filesystem::exists(savePath()));
        // The file is moved and not rewritten, so its contents must be found byte for byte under
        // the new name.
        EXPECT_EQ(bytesOf(aside), c.bytes);
        const LogCapture::Line& line = log().lines().back();
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find(aside), std::string::npos) << line.text;
    }
}

// Another version's save with other array lengths: read, held at the game's lengths, and every
// later change kept.
TEST_F(SaveLoadManagerTest, ShorterArraysOfAnotherVersionArePaddedAndLongerOnesKept) {
    // The arrays have 3, 0, 40 and 1 flags, where a fresh record has 20, 5, 30 and 30. Three must
    // grow on loading and one is already longer.
    PlayerData other;
    other.collectedStamps = FlagArray(std::vector<bool>{false, false, true});
    other.tutorial = FlagArray(std::vector<bool>{});
    other.foundMrTumnilAchievement = FlagArray(std::vector<bool>(40));
    other.foundMrTumnilAchievement.set(35);
    other.stampAchievement = FlagArray(std::vector<bool>{true});
    writeSave(PlayerDataCodec::encode(other));
    SaveLoadManager::LoadPlayer(Type::All);
    // Stamps 9, tutorial 2 and stamp achievement 9 lie past the ends of the arrays in the file.
    // Unless the load had padded them, these saves would be refused with an error.
    SaveLoadManager::SavePlayer(Type::Stamps, 9);
    SaveLoadManager::SavePlayer(Type::Tutorial, 2);
    SaveLoadManager::SavePlayer(Type::FoundMrTumnil, 29);
    SaveLoadManager::SavePlayer(Type::StampAchievement, 9);
    // The text after the check is evaluated only when the check fails, and then there is a first
    // line to show.
    EXPECT_TRUE(log().texts().empty()) << log().texts().front();

    const PlayerData saved = savedRecord();
    EXPECT_EQ(saved.collectedStamps.size(), 20u);
    EXPECT_EQ(saved.tutorial.size(), 5u);
    // Keeps its 40 flags; cutting it to 30 would lose flag 35, which the other version had set.
    EXPECT_EQ(saved.foundMrTumnilAchievement.size(), 40u);
    EXPECT_EQ(saved.stampAchievement.size(), 30u);
    EXPECT_TRUE(saved.collectedStamps[2] && saved.collectedStamps[9]);
    EXPECT_TRUE(saved.tutorial[2]);
    EXPECT_TRUE(saved.foundMrTumnilAchievement[35] && saved.foundMrTumnilAchievement[29]);
    EXPECT_TRUE(saved.stampAchievement[0] && saved.stampAchievement[9]);
}

TEST_F(SaveLoadManagerTest, AFileFarTooLargeForASaveIsMovedAsideUnread) {
    writeSave({});
    // Stretches the empty file to one byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(savePath(), PlayerDataCodec::maxFileBytes + 1);
    SaveLoadManager::LoadPlayer(Type::All);
    EXPECT_EQ(*SaveLoadManager::statics.latestData, PlayerData());
    const std::string aside = savePath().string() + ".unreadable-20260101T120000Z";
    EXPECT_EQ(std::filesystem::file_size(aside), PlayerDataCodec::maxFileBytes + 1);
    EXPECT_NE(log().lines().back().text.find("more than a save can be"), std::string::npos);
}

TEST_F(SaveLoadManagerTest, ASecondUnreadableFileInTheSameSecondDoesNotReplaceTheFirst) {
    writeSave({1, 2, 3});
    SaveLoadManager::LoadPlayer(Type::All);
    // The clock has not moved, so this file would get the same name as the first. It must take the
    // suffix -2 instead of replacing it.
    writeSave({4, 5, 6});
    SaveLoadManager::LoadPlayer(Type::All);
    const std::string aside = savePath().string() + ".unreadable-20260101T120000Z";
    EXPECT_EQ(bytesOf(aside), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(bytesOf(aside + "-2"), (std::vector<std::uint8_t>{4, 5, 6}));
}

TEST_F(SaveLoadManagerTest, AFailedWriteIsLoggedAndLeavesThePreviousFileIntact) {
    SaveLoadManager::LoadPlayer(Type::All);
    SaveLoadManager::SavePlayer(Type::PuzzleStage, 5);
    const std::vector<std::uint8_t> before = saveBytes();
    // The temporary file cannot be made where a folder stands in its way.
    const std::filesystem::path blocker =
        savePath().string() + ".tmp-" + std::to_string(::getpid());
    // Uses the name the writer will want for its temporary file, which holds the id of this
    // process.
    std::filesystem::create_directory(blocker);
    SaveLoadManager::SavePlayer(Type::PuzzleStage, 6);
    // The write must have failed before the folder is removed; without this wait it could run
    // afterwards and succeed.
    SaveLoadManager::Flush();
    std::filesystem::remove(blocker);
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(log().lines().back().level, LogLevel::Error);
    // The failed write does not undo the change in memory, so the next save, even one of type
    // None, brings stage 6 to the file.
    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 6);
    SaveLoadManager::SavePlayer(Type::None);
    EXPECT_EQ(savedRecord().puzzleStage, 6);
}

TEST_F(SaveLoadManagerTest, TheStartTimeIsTakenAtFirstUseUnlessSomeoneSetItBefore) {
    // Zero ticks stand for a start time not yet taken; the first load then fills in the present
    // time.
    EXPECT_EQ(SaveLoadManager::statics.gameStartTime.ticks, 0);
    SaveLoadManager::LoadPlayer(Type::All);
    EXPECT_EQ(SaveLoadManager::statics.gameStartTime.ticks, clock_->nowUtc().ticks);

    // Puts the static state back as at program start, so the second half begins again with no
    // start time.
    ProgramStatics::reset();
    // Differs from the present by 30 seconds, so a load that overwrote the time already set would
    // be caught.
    const DateTime earlier = clock_->nowUtc() + TimeSpan::fromSeconds(-30);
    SaveLoadManager::statics.gameStartTime = earlier;
    SaveLoadManager::LoadPlayer(Type::All);
    EXPECT_EQ(SaveLoadManager::statics.gameStartTime.ticks, earlier.ticks);
}

TEST_F(SaveLoadManagerTest, TheCloudSaveIsLookedUpOnceAndAgainAfterItIsDestroyed) {
    EXPECT_EQ(GooglePlayCloudSave::Instance(), nullptr);
    SceneNode* node = engine.createNode("Cloud");
    auto* first = node->add<GooglePlayCloudSave>();
    EXPECT_EQ(GooglePlayCloudSave::Instance(), first);
    engine.destroy(node);
    // The node is gone after this step. Instance must then give null and not the pointer it found
    // before.
    step();
    EXPECT_EQ(GooglePlayCloudSave::Instance(), nullptr);
    auto* second = engine.createNode("Cloud")->add<GooglePlayCloudSave>();
    EXPECT_EQ(GooglePlayCloudSave::Instance(), second);
}

// Keeps requests instead of sending them, so a test decides when one finishes. Its list also owns
// them, which matters where owners are counted.
struct FakeHttpClient final : HttpClient {
    void send(std::shared_ptr<HttpRequest> request) override { sent.push_back(std::move(request)); }
    std::vector<std::shared_ptr<HttpRequest>> sent;
};

TEST_F(SaveLoadManagerTest, TheProbeIsAGetOfTheProbePageWithAFiveSecondTimeOut) {
    SaveLoadManager::statics.probePage = "https://probe.invalid/";
    const std::shared_ptr<HttpRequest> probe = SaveLoadManager::wwwProbe();
    EXPECT_EQ(probe->url(), "https://probe.invalid/");
    EXPECT_EQ(probe->timeout, 5);
    // The probe returned is the very object kept in the statics, not a copy, so others can follow
    // its progress there.
    EXPECT_EQ(SaveLoadManager::statics.probeSite, probe);
    EXPECT_FALSE(probe->isDone());
}

TEST_F(SaveLoadManagerTest, CheckInternetSendsANewProbeAndWaitsUntilItIsDone) {
    auto client = std::make_shared<FakeHttpClient>();
    SaveLoadManager::statics.httpClient = client;
    // Serves only as a component that can run the routines; nothing of the cloud save is tested
    // here.
    auto* owner = engine.createNode("Owner")->add<GooglePlayCloudSave>();
    owner->startRoutine(SaveLoadManager::CheckInternet());
    owner->startRoutine(SaveLoadManager::CheckInternet());
    // Both requests are there before any step, so a routine sends its probe as soon as it is
    // started.
    ASSERT_EQ(client->sent.size(), 2u);
    EXPECT_NE(client->sent[0], client->sent[1]);
    // The later probe takes the place of the earlier one in the statics, so the first routine has
    // to hold on to its own request.
    EXPECT_EQ(SaveLoadManager::statics.probeSite, client->sent[1]);

    // Only the routine and this test hold the first request once the others let go of it.
    const std::shared_ptr<HttpRequest> request = client->sent[0];
    client->sent.clear();
    SaveLoadManager::statics.probeSite = nullptr;
    step(10);
    // The two owners are this test and the first routine, so after ten steps without an answer the
    // routine is still waiting.
    EXPECT_EQ(request.use_count(), 2);
    request->finish({204, {}});
    step();
    // One step after the request finishes the routine has ended and let go of it, which leaves
    // only the test as owner.
    EXPECT_EQ(request.use_count(), 1);
}

}  // namespace
}  // namespace dv::test
