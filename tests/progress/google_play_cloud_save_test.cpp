/*
 * Runs the cloud save component in a small scene against a LocalGamesService on a folder of the
 * test. A second service on the same folder plays another device, which plants cloud bytes before
 * the scene starts and reads them back afterwards. The order matters: install the service, fill
 * the cloud, call start(), then step frames so that the asynchronous answers arrive. Results are
 * read from the component's state, the held record in SaveLoadManager, the local file and the log.
 */
#include "progress/google_play_cloud_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "dialogue/language_setting.h"
#include "platform/local_games_service.h"
#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"
#include "save_fixture.h"

namespace dv::test {
namespace {

using Type = PlayerData::DataType;
using Stat = GooglePlayCloudSave::CurrentCloudStat;

// The one component here is what cloud() reaches through Instance().
constexpr const char* cloudScene =
    R"({"nodes": [{"name": "CloudSave", "components": [{"type": "GooglePlayCloudSave"}]}]})";

// Enough frames for a request and the requests it leads to to be answered.
constexpr int settle = 30;
// A time-out answers after 120 frames.
constexpr int settleAfterTimeout = 400;

// The stage also picks the stamp that is set, so a record made with stage 3 can be told from one
// with stage 5 by its stamps as well.
PlayerData recordWith(std::int64_t seconds, int stage, int language) {
    PlayerData data;
    data.playTime = TimeSpan{seconds * TimeSpan::ticksPerSecond};
    data.puzzleStage = stage;
    data.language = language;
    data.collectedStamps.set(static_cast<std::size_t>(stage));
    return data;
}

class CloudSaveTest : public SaveTest {
protected:
    /// A games service on a folder of the test's own, with `faults` injected.
    LocalGamesService& useService(const std::string& faults = "") {
        LocalGamesServiceSettings settings;
        // otherDevice() uses the same folder, which is how bytes committed there become visible to
        // the game.
        settings.folder = folder / "games-service";
        std::string error;
        std::optional<GamesFaults> parsed = GamesFaults::parse(faults, error);
        // A malformed list fails the test here, yet the service is still built, without faults, so
        // the helper can return a reference.
        EXPECT_TRUE(parsed) << error;
        settings.faults = parsed.value_or(GamesFaults{});
        auto service = std::make_unique<LocalGamesService>(std::move(settings));
        // Taken before the move: ownership passes to the engine, and the reference is good only
        // while the engine keeps this service.
        LocalGamesService& kept = *service;
        engine.setGamesService(std::move(service));
        return kept;
    }

    /// Another device on the same service folder, signed in.
    std::unique_ptr<LocalGamesService> otherDevice() {
        LocalGamesServiceSettings settings;
        // No faults are set on this side, so a list such as "read=timeout" hits the game's service
        // but not cloudHolds() or cloudBytes().
        settings.folder = folder / "games-service";
        auto other = std::make_unique<LocalGamesService>(std::move(settings));
        other->activate();
        // The callback ignores the status because the loop below polls isAuthenticated() instead.
        other->authenticate([](SignInStatus) {});
        runUntil(*other, [&] { return other->isAuthenticated(); });
        return other;
    }
    /// Drives `service` until `done` holds, a few frames at most.
    void runUntil(LocalGamesService& service, const std::function<bool()>& done) {
        // The condition is tested before each update, so one that already holds costs no frame.
        // After 30 updates the loop ends without reporting anything, and callers that care must
        // check their own flag. Only this service advances; the engine is not stepped.
        for (int i = 0; i < settle && !done(); ++i)
            service.update(engine, engine.input());
    }
    /// Opens the saved game "default" on `service` and hands it to `use`.
    static void openDefault(LocalGamesService& service,
                            std::function<void(GamesStatus, SavedGame)> use) {
        service.openSavedGame("default", SavedGameSource::ReadCacheOrNetwork,
                              ConflictPolicy::LongestPlaytime, std::move(use));
    }

    /// Another device wrote `bytes` as the saved game "default".
    void cloudHolds(const std::vector<std::uint8_t>& bytes) {
        const std::unique_ptr<LocalGamesService> other = otherDevice();
        bool written = false;
        openDefault(*other, [&](GamesStatus status, SavedGame game) {
            // A failed ASSERT leaves just this lambda; written then stays false and the check at
            // the end of the helper fails too.
            ASSERT_EQ(status, GamesStatus::Success);
            other->commitSavedGame(game, {}, bytes, [&](GamesStatus s, SavedGame) {
                written = s == GamesStatus::Success;
            });
        });
        runUntil(*other, [&] { return written; });
        // This returns from the helper, not from the calling test, which carries on after the
        // recorded failure.
        ASSERT_TRUE(written);
    }

    /// The bytes of the saved game "default" as the service keeps them, read by another device.
    std::vector<std::uint8_t> cloudBytes() {
        // A new device is signed in for each call, so the result comes from the shared folder and
        // not from the state of the game's service. The bytes are empty when nothing was uploaded,
        // and also when no read finishes within the frames runUntil() allows.
        const std::unique_ptr<LocalGamesService> other = otherDevice();
        std::vector<std::uint8_t> bytes;
        bool read = false;
        openDefault(*other, [&](GamesStatus, SavedGame game) {
            other->readSavedGame(game, [&](GamesStatus, std::vector<std::uint8_t> data) {
                bytes = std::move(data);
                read = true;
            });
        });
        runUntil(*other, [&] { return read; });
        return bytes;
    }

    /// Holds `local` as the saved progress, then starts the scene with its cloud save.
    void start(const PlayerData& local) {
        // The file must exist before LoadPlayer, and the record must be held before the scene
        // loads, because the component compares the held record with the cloud copy.
        writeSave(PlayerDataCodec::encode(local));
        SaveLoadManager::statics.gameStartTime = clock_->nowUtc();
        SaveLoadManager::LoadPlayer(Type::All);
        ASSERT_EQ(loadScene(cloudScene), "");
    }

    // Dereferences the instance unchecked, so call it only after start() has loaded the scene.
    [[nodiscard]] static GooglePlayCloudSave& cloud() { return *GooglePlayCloudSave::Instance(); }
    // Decodes the file on disk, not the held record, and so proves that a save took place.
    // Undecodable bytes fail the test and give -1, a stage that no test here uses.
    [[nodiscard]] int savedRecordStage() const {
        std::string error;
        const std::optional<PlayerData> data = PlayerDataCodec::decode(saveBytes(), error);
        EXPECT_TRUE(data) << error;
        return data ? data->puzzleStage : -1;
    }
    /// Whether a line of the log begins with `text`.
    [[nodiscard]] bool logged(const std::string& text) const {
        // Matching the beginning lets a test leave out a variable ending, such as the copy named
        // after "Cloud data is ".
        const std::vector<std::string> lines = log().texts();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(text); });
    }
};

TEST_F(CloudSaveTest, ASavedGameNeverWrittenGivesNoDecisionAndNoLogLine) {
    useService();
    start(recordWith(60, 2, 0));
    step(settle);
    EXPECT_EQ(cloud().currentCloudStat, Stat::LoadComplete);
    // The whole log is compared, so an added line, for example one about picking data, fails the
    // test.
    EXPECT_EQ(log().texts(), (std::vector<std::string>{"Success, now load from cloud", "Loading",
                                                       "LoadComplete"}));
    EXPECT_EQ(SaveLoadManager::statics.cloudData, nullptr);
    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 2);
}

// One comparison of play times. A null logLine means that no line particular to the case is
// checked.
struct Pick {
    const char* name;
    std::int64_t localSeconds;
    std::int64_t cloudSeconds;
    const char* logLine;
    bool takesOver;
};

class CloudPickTest : public CloudSaveTest, public ::testing::WithParamInterface<Pick> {};

// Play time alone decides: a copy with more play time wins even with less progress.
TEST_P(CloudPickTest, TheCopyWithMorePlayTimeIsHeldAndTheFileWaitsForTheNextSave) {
    const Pick& pick = GetParam();
    // The local record is further on, stage 5 against 3, so only play time can explain a takeover:
    // with 60 seconds here and 61 in the cloud, stage 3 is held.
    PlayerData local = recordWith(pick.localSeconds, 5, 0);
    // Only the local record has this flag. It must outlast a takeover, which shows that the
    // achievement flags are not replaced with the rest.
    local.stampAchievement.set(5);
    useService();
    cloudHolds(PlayerDataCodec::encode(recordWith(pick.cloudSeconds, 3, 1)));
    start(local);
    // Read after start(), which writes the file itself.
    const std::vector<std::uint8_t> fileBefore = saveBytes();
    step(settle);

    const PlayerData& held = *SaveLoadManager::statics.latestData;
    EXPECT_EQ(cloud().currentCloudStat, Stat::LoadComplete);
    EXPECT_EQ(held.puzzleStage, pick.takesOver ? 3 : 5);
    EXPECT_EQ(held.language, pick.takesOver ? 1 : 0);
    EXPECT_EQ(held.collectedStamps[3], pick.takesOver);
    EXPECT_EQ(held.playTime.ticks,
              (pick.takesOver ? pick.cloudSeconds : pick.localSeconds) * TimeSpan::ticksPerSecond);
    EXPECT_TRUE(held.stampAchievement[5]) << "the held record keeps its own achievement flags";
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::EN)
        << "the language in use does not change";
    EXPECT_EQ(saveBytes(), fileBefore) << "the file changes only with the next save";
    if (pick.logLine) {
        EXPECT_TRUE(logged(pick.logLine));
    }
    EXPECT_TRUE(logged("Pick Data... Cloud data is "));
}

// One second either way surrounds the tie, and a tie keeps the local record. The zero case shows
// that two unplayed records count as equal too.
INSTANTIATE_TEST_SUITE_P(PlayTimes, CloudPickTest,
                         ::testing::Values(Pick{"CloudLonger", 60, 61, nullptr, true},
                                           Pick{"Equal", 60, 60, "SameFiles", false},
                                           Pick{"BothZero", 0, 0, "SameFiles", false},
                                           Pick{"LocalLonger", 61, 60, "ShowSaveFileWarning",
                                                false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CloudSaveTest, ASaveUploadsTheHeldRecordAsItIsWhenTheSavedGameOpens) {
    useService();
    start(recordWith(60, 2, 0));
    step(settle);
    SaveLoadManager::SavePlayer(Type::Stamps, 7);
    // The state changes within SavePlayer, before a single frame has run.
    EXPECT_EQ(cloud().currentCloudStat, Stat::Saving);
    // Made after the request, before the saved game is open: it goes up with it.
    SaveLoadManager::SavePlayer(Type::Stamps, 8);
    step(settle);

    EXPECT_EQ(cloud().currentCloudStat, Stat::SaveComplete);
    EXPECT_TRUE(logged("SaveComplete"));
    // Stamp 8 was set after the upload was requested. Had the bytes been fixed at the request, the
    // cloud would hold stamp 7 without it and differ from the held record.
    EXPECT_EQ(cloudBytes(), PlayerDataCodec::encode(*SaveLoadManager::statics.latestData));
    EXPECT_EQ(cloudBytes(), saveBytes());
}

TEST_F(CloudSaveTest, ASaveWhileSignedOutSignsInAndLoadsThenTheNextSaveUploads) {
    // Only the sign-in at the start is refused. The list does not name manual-sign-in, so the one
    // that the save brings about succeeds.
    useService("sign-in=refused");
    start(recordWith(60, 2, 0));
    step(settle);
    EXPECT_TRUE(logged("Something went wrong while loading from cloud"));
    EXPECT_EQ(cloud().currentCloudStat, Stat::None);

    SaveLoadManager::SavePlayer(Type::Stamps, 7);
    step(settle);
    EXPECT_EQ(cloud().currentCloudStat, Stat::LoadComplete) << "the sign-in resumes a load";
    EXPECT_TRUE(cloudBytes().empty()) << "and uploads nothing";

    // An upload carries the whole record, so stamp 7, so far only in the local file, reaches the
    // cloud together with stamp 8.
    SaveLoadManager::SavePlayer(Type::Stamps, 8);
    step(settle);
    EXPECT_EQ(cloud().currentCloudStat, Stat::SaveComplete);
    EXPECT_EQ(cloudBytes(), saveBytes());
}

// One fault list with the states expected once the load and then the save have settled. A null
// warning asserts that no line begins with "Error saving game".
struct Fault {
    const char* list;
    Stat afterLoad;
    Stat afterSave;
    const char* warning;
};

class CloudFaultTest : public CloudSaveTest, public ::testing::WithParamInterface<Fault> {};

// Whatever the service does, play goes on and the local file stays as the game wrote it.
TEST_P(CloudFaultTest, AFaultOfTheServiceLeavesPlayGoingAndTheLocalFileIntact) {
    const Fault& fault = GetParam();
    useService(fault.list);
    // The cloud copy has less play time, 30 seconds against 60, so stage 2 must remain even in the
    // commit cases, where the load itself succeeds.
    cloudHolds(PlayerDataCodec::encode(recordWith(30, 9, 1)));
    start(recordWith(60, 2, 0));
    const std::vector<std::uint8_t> fileBefore = saveBytes();
    // 400 frames outlast three time-outs of 120 frames in a row.
    step(settleAfterTimeout);
    EXPECT_EQ(cloud().currentCloudStat, fault.afterLoad);
    EXPECT_EQ(saveBytes(), fileBefore);
    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 2) << "nothing was taken over";

    SaveLoadManager::SavePlayer(Type::Stamps, 4);
    // The save has already written the file at this point; the frames that follow must not alter
    // it, whatever the upload does.
    const std::vector<std::uint8_t> saved = saveBytes();
    step(settleAfterTimeout);
    EXPECT_EQ(cloud().currentCloudStat, fault.afterSave);
    EXPECT_EQ(saveBytes(), saved);
    if (fault.warning) {
        EXPECT_TRUE(logged(fault.warning));
    } else {
        EXPECT_FALSE(logged("Error saving game"));
    }
}

// The expected states show how far each fault lets a request get. Without a sign-in no load
// begins, and a save stays at Saving; both sign-in kinds must fail, or the save would sign in and
// load. A failed open stays at Loading or Saving. A failed read ends the load in LoadError but
// does not hinder uploads, while a failed commit touches only the save and logs its status.
INSTANTIATE_TEST_SUITE_P(
    EveryHandler, CloudFaultTest,
    ::testing::Values(
        Fault{"sign-in=refused,manual-sign-in=refused", Stat::None, Stat::Saving, nullptr},
        Fault{"sign-in=cancelled,manual-sign-in=cancelled", Stat::None, Stat::Saving, nullptr},
        Fault{"sign-in=timeout,manual-sign-in=timeout", Stat::None, Stat::Saving, nullptr},
        Fault{"open=timeout", Stat::Loading, Stat::Saving, nullptr},
        Fault{"open=internal", Stat::Loading, Stat::Saving, nullptr},
        Fault{"open=auth", Stat::Loading, Stat::Saving, nullptr},
        Fault{"open=bad-input", Stat::Loading, Stat::Saving, nullptr},
        Fault{"read=timeout", Stat::LoadError, Stat::SaveComplete, nullptr},
        Fault{"read=internal", Stat::LoadError, Stat::SaveComplete, nullptr},
        Fault{"read=auth", Stat::LoadError, Stat::SaveComplete, nullptr},
        Fault{"read=bad-input", Stat::LoadError, Stat::SaveComplete, nullptr},
        Fault{"commit=timeout", Stat::LoadComplete, Stat::SaveError, "Error saving game: Timeout"},
        Fault{"commit=internal", Stat::LoadComplete, Stat::SaveError,
              "Error saving game: InternalError"},
        Fault{"commit=auth", Stat::LoadComplete, Stat::SaveError,
              "Error saving game: AuthenticationError"},
        Fault{"commit=bad-input", Stat::LoadComplete, Stat::SaveError,
              "Error saving game: BadInput"}),
    [](const auto& param) {
        std::string name = param.param.list;
        // Test names may hold only letters, digits and underscores, so "open=bad-input" becomes
        // "openbadinput". The cast is needed because isalnum is undefined for negative char
        // values.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(CloudSaveTest, UnreadableCloudBytesAreKeptAsideAndNeverTaken) {
    const std::vector<std::uint8_t> garbage{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    useService();
    cloudHolds(garbage);
    start(recordWith(60, 2, 0));
    step(settle);

    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 2);
    EXPECT_EQ(SaveLoadManager::statics.cloudData, nullptr);
    EXPECT_TRUE(logged("The cloud's saved game cannot be read"));
    // Narrows the folder's other files to the copies set aside; there must be exactly one, holding
    // the bytes unchanged.
    std::vector<std::filesystem::path> kept = otherFiles();
    std::erase_if(kept, [](const std::filesystem::path& p) {
        return !p.filename().string().starts_with("sp.mrtumnil.cloud-unreadable-");
    });
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(bytesOf(kept[0]), garbage);
    // "No saves": the local record is saved and goes up in place of the unreadable copy.
    EXPECT_TRUE(logged("No saves"));
    EXPECT_EQ(savedRecordStage(), 2);
    EXPECT_EQ(cloudBytes(), saveBytes());
}

TEST_F(CloudSaveTest, ReplacingLocalDataAppliesTheCloudCopyAndSavesIt) {
    useService();
    cloudHolds(PlayerDataCodec::encode(recordWith(600, 9, 1)));
    start(recordWith(60, 2, 0));
    step(settle);
    cloud().ReplaceLocalData();
    // The cloud record's 600 seconds, printed as hours, minutes and seconds.
    EXPECT_TRUE(logged("This is current playtime..00:10:00"));
    // Unlike the automatic pick, which leaves the language in use alone, this call applies the
    // record's language 1.
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
    // No frame has run since the call, so the file was written within it.
    EXPECT_EQ(savedRecordStage(), 9);
}

// A fault list and whether the view is expected to open under it.
struct Selection {
    const char* name;
    const char* faults;
    bool opens;
};

class CloudSelectionTest : public CloudSaveTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(CloudSelectionTest, TheSelectionViewOpensOnlyWhenSignedIn) {
    LocalGamesService& service = useService(GetParam().faults);
    start(recordWith(60, 2, 0));
    step(settle);
    cloud().showUI();
    step();
    EXPECT_EQ(service.describeState()["view"].is_object(), GetParam().opens);
    engine.input().pressKey(Key::Escape);
    step(settle);
    // A closed view is a JSON null. When signed out it never opened, and the same check holds.
    EXPECT_EQ(service.describeState()["view"], nlohmann::json()) << "Back closed it";
    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 2)
        << "closing the view changes nothing";
}

INSTANTIATE_TEST_SUITE_P(SignedInOrNot, CloudSelectionTest,
                         ::testing::Values(Selection{"SignedIn", "", true},
                                           Selection{"SignedOut", "sign-in=refused", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CloudSaveBytes, NoDataReadsAsNoRecord) {
    // Empty input gives a null pointer rather than a fresh record, so a cloud without data cannot
    // pass for a player with no progress.
    EXPECT_EQ(GooglePlayCloudSave::FromByteArray({}), nullptr);
}

}  // namespace
}  // namespace dv::test
