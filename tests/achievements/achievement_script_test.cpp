/*
 * Tests how achievement requests travel from AchievementScript to the games service and into the
 * saved progress. The fixture wraps the local service in one that counts requests, so a test can
 * compare three things: what was asked for, what the service then holds, and which flags the
 * progress record keeps. Each fixture test calls start first, acts through the static functions,
 * and lets frames pass before it reads the results. Faults given to start make the service refuse
 * or fail chosen requests. The last test needs no engine and checks the bundled achievement table
 * against the identifiers in the code.
 */
#include "achievements/achievement_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "audio/audio_manager.h"
#include "frontend/game_session.h"
#include "platform/local_games_service.h"
#include "progress/save_load_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;
using Name = AchievementScript::AchievementName;

// A table that cannot be read or parsed fails the test with the reason, yet an empty catalogue is
// returned so that the caller can carry on.
AchievementCatalogue bundledCatalogue() {
    std::string error;
    const fs::path file = fs::path(DV_SOURCE_DIR) / "content" / GameSession::achievementsTable;
    const auto text = readTextFile(file, error);
    auto catalogue = text ? AchievementCatalogue::parse(*text, file.string(), error) : std::nullopt;
    EXPECT_TRUE(catalogue) << error;
    return catalogue.value_or(AchievementCatalogue{});
}

// The local service, with every request the game makes counted by identifier.
class CountingService final : public GamesService {
public:
    explicit CountingService(LocalGamesServiceSettings settings) : local(std::move(settings)) {}
    std::map<std::string, int> reports;
    std::map<std::string, int> increments;
    LocalGamesService local;

    void activate() override { local.activate(); }
    bool isActivated() const override { return local.isActivated(); }
    void authenticate(std::function<void(SignInStatus)> h) override {
        local.authenticate(std::move(h));
    }
    bool isAuthenticated() const override { return local.isAuthenticated(); }
    void manuallyAuthenticate(std::function<void(bool)> h) override {
        local.manuallyAuthenticate(std::move(h));
    }
    GamesUser localUser() const override { return local.localUser(); }
    void reportProgress(const std::string& id, double percent,
                        std::function<void(GamesStatus)> h) override {
        // Counted before forwarding, so a request that the local service answers with a fault is
        // counted too.
        ++reports[id];
        local.reportProgress(id, percent, std::move(h));
    }
    void incrementAchievement(const std::string& id, int steps,
                              std::function<void(GamesStatus)> h) override {
        // Sums the steps, not the calls: one call with 1 step and one with 3 give 4.
        increments[id] += steps;
        local.incrementAchievement(id, steps, std::move(h));
    }
    void showAchievementsView(std::function<void(GamesStatus)> h) override {
        local.showAchievementsView(std::move(h));
    }
    bool hasSavedGames() const override { return local.hasSavedGames(); }
    void openSavedGame(const std::string& n, SavedGameSource s, ConflictPolicy p,
                       std::function<void(GamesStatus, SavedGame)> h) override {
        local.openSavedGame(n, s, p, std::move(h));
    }
    void readSavedGame(const SavedGame& g,
                       std::function<void(GamesStatus, std::vector<std::uint8_t>)> h) override {
        local.readSavedGame(g, std::move(h));
    }
    void commitSavedGame(const SavedGame& g, const SavedGameUpdate& u, std::vector<std::uint8_t> d,
                         std::function<void(GamesStatus, SavedGame)> h) override {
        local.commitSavedGame(g, u, std::move(d), std::move(h));
    }
    void showSavedGamesView(const std::string& t, int m, bool c, bool d,
                            std::function<void(SelectStatus, SavedGame)> h) override {
        local.showSavedGamesView(t, m, c, d, std::move(h));
    }
    bool update(Engine& e, const Input& i) override { return local.update(e, i); }
    nlohmann::json describeState() const override { return local.describeState(); }
};

// The name matters to the tests: questPlaying recognises a running sound by it.
AudioClipRef clip(const std::string& name) {
    return std::make_shared<const AudioClip>(AudioClip{name, name + ".wav", 1});
}

// The achievements node and an audio manager, on a fresh progress record and a service that
// knows the bundled achievements.
class AchievementScriptTest : public EngineTest {
protected:
    // Builds the service first, then the audio manager, then loads the progress, and creates the
    // achievements node last, so that the node finds the others in place. `faults` is a text such
    // as "sign-in=cancelled"; an empty one asks for no fault. A test may call it again to play a
    // second program start, after which `service` and `effects` point to the new objects.
    void start(const std::string& faults = "") {
        LocalGamesServiceSettings settings;
        settings.folder = engine.dataFolder().root() / "games-service";
        settings.catalogue = bundledCatalogue();
        std::string error;
        settings.faults = GamesFaults::parse(faults, error).value_or(GamesFaults{});
        auto counting = std::make_unique<CountingService>(std::move(settings));
        // The engine takes ownership in the next line; this plain pointer stays for reading the
        // counters.
        service = counting.get();
        engine.setGamesService(std::move(counting));

        SceneNode* audio = engine.createNode("Audio");
        // The node stays inactive until its sources and clips are assigned, so the manager does
        // not start with empty fields.
        audio->setActive(false);
        auto* music = engine.createNode("Music", audio)->add<AudioSource>();
        effects = engine.createNode("Effects", audio)->add<AudioSource>();
        auto* manager = audio->add<AudioManager>();
        manager->aS = music;
        manager->sfxAS = effects;
        manager->sfxClip = {clip("start"), clip("reward"), clip("clue"), clip("quest")};
        manager->bgMusic = {clip("menu"), clip("game"), clip("end")};
        audio->setActive(true);
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        engine.createNode("Achievements")->add<AchievementScript>();
        // These frames give the service time to answer the sign-in, which the tests rely on as
        // soon as start returns.
        step(4);
    }
    // What the service itself holds for the achievement, as opposed to the number of requests
    // made. The name serves as an index into the identifiers, so it must be a real achievement and
    // not None. An identifier unknown to the service fails the test and gives a default state.
    [[nodiscard]] LocalGamesService::AchievementState standing(Name name) const {
        const std::string id = AchievementScript::achievementStr[static_cast<std::size_t>(name)];
        for (const auto& [info, state] : service->local.achievements()) {
            if (info->id == id)
                return state;
        }
        ADD_FAILURE() << id;
        return {};
    }
    [[nodiscard]] int reports(Name name) const { return count(service->reports, name); }
    [[nodiscard]] int increments(Name name) const { return count(service->increments, name); }
    [[nodiscard]] bool questPlaying() const {
        for (const auto& c : effects->playingOneShots())
            if (c->name == "quest")
                return true;
        return false;
    }
    // Lets a Quest sound play out, and the service answer.
    void settle() { step(90); }
    [[nodiscard]] const PlayerData& record() const { return *SaveLoadManager::statics.latestData; }

    CountingService* service = nullptr;
    AudioSource* effects = nullptr;

private:
    // An identifier that was never requested has no entry in the map and counts as 0.
    static int count(const std::map<std::string, int>& m, Name name) {
        const auto it = m.find(AchievementScript::achievementStr[static_cast<std::size_t>(name)]);
        return it == m.end() ? 0 : it->second;
    }
};

TEST_F(AchievementScriptTest, SignsInBeforeItsFirstFrameAndLogsTheAnswer) {
    struct Case {
        const char* faults;
        bool signedIn;
        const char* line;
    };
    // One case for a successful sign-in and three for the ways it can fail, which share a single
    // log line.
    for (const Case& c :
         {Case{"", true, "Success"}, Case{"sign-in=cancelled", false, "Unable to login"},
          Case{"sign-in=refused", false, "Unable to login"},
          Case{"sign-in=internal", false, "Unable to login"}}) {
        SCOPED_TRACE(c.faults);
        // The cases share one test, so the signed-in flag of the case before must be cleared
        // first.
        AchievementScript::statics = {};
        start(c.faults);
        EXPECT_EQ(AchievementScript::statics.signedIn, c.signedIn);
        EXPECT_TRUE(log().contains(c.line));
        EXPECT_EQ(AchievementScript::describeState()["signedIn"], c.signedIn);
    }
}

// Unlocking is repeated freely, while counting a stamp is guarded by its saved flag: two rounds
// give two reports but one step.
TEST_F(AchievementScriptTest, TheSameStampTwiceIsReportedTwiceWithItsSoundAndCountedOnce) {
    start();
    for (int round = 0; round < 2; ++round) {
        AchievementScript::UnlockAchievement(Name::HaloweenStar);
        EXPECT_TRUE(questPlaying()) << round;
        AchievementScript::GetStamps(4);
        // The sound has to end here, or the check at the start of the second round could be met by
        // the sound of the first.
        settle();
        EXPECT_FALSE(questPlaying());
    }
    EXPECT_EQ(reports(Name::HaloweenStar), 2);
    EXPECT_EQ(increments(Name::AllStamps), 1);
    EXPECT_TRUE(standing(Name::HaloweenStar).unlocked);
    EXPECT_EQ(standing(Name::AllStamps).steps, 1);
    EXPECT_TRUE(record().stampAchievement[4]);
    // Two separate flags exist for a stamp: one that it was counted towards the achievement, one
    // that it was collected.
    EXPECT_FALSE(record().collectedStamps[4]) << "GetStamps does not collect the stamp";
}

// Numbers 0, 0 and 3 give two steps, because the second 0 finds its flag already set.
TEST_F(AchievementScriptTest, TheSamePuzzleNumberTwiceStepsTheFindOnce) {
    start();
    AchievementScript::FoundMrTumnilAchievement(0);
    AchievementScript::FoundMrTumnilAchievement(0);
    AchievementScript::FoundMrTumnilAchievement(3);
    settle();
    EXPECT_EQ(increments(Name::FindMrTumnil), 2);
    EXPECT_EQ(standing(Name::FindMrTumnil).steps, 2);
    EXPECT_TRUE(AchievementScript::CheckFoundMrTumnil(0));
    EXPECT_TRUE(AchievementScript::CheckFoundMrTumnil(3));
    EXPECT_FALSE(AchievementScript::CheckFoundMrTumnil(1));
    EXPECT_FALSE(questPlaying()) << "steps make no sound";
}

TEST_F(AchievementScriptTest, NoneDoesNothingAlsoWhenSignedIn) {
    start();
    // Without a sign-in the requests would be dropped anyway, and the test would prove nothing
    // about None.
    ASSERT_TRUE(AchievementScript::statics.signedIn);
    AchievementScript::UnlockAchievement(Name::None);
    AchievementScript::IncrementAchievement(Name::None, 1);
    settle();
    EXPECT_TRUE(service->reports.empty());
    EXPECT_TRUE(service->increments.empty());
    EXPECT_FALSE(questPlaying());
    // None is a permitted value, so unlike a number out of range it must not leave a warning or an
    // error in the log.
    for (const auto& line : log().lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// Finds and stamps set their flags even while signed out. Since a set flag stops the count, a
// later sign-in does not make up for the missed steps.
TEST_F(AchievementScriptTest, SignedOutFindsAndStampsAreSavedAndNeverCountedLater) {
    start("sign-in=cancelled");
    AchievementScript::UnlockAchievement(Name::Bridge);
    EXPECT_FALSE(questPlaying()) << "no sound while signed out";
    AchievementScript::FoundMrTumnilAchievement(2);
    AchievementScript::GetStamps(5);
    settle();
    EXPECT_TRUE(service->reports.empty());
    EXPECT_TRUE(service->increments.empty());
    EXPECT_TRUE(record().foundMrTumnilAchievement[2]);
    EXPECT_TRUE(record().stampAchievement[5]);

    // The next program signs in, on the progress saved above.
    ProgramStatics::reset();
    // This start creates a new counting service, so the zeros below concern the second program
    // alone.
    start();
    ASSERT_TRUE(AchievementScript::statics.signedIn);
    EXPECT_TRUE(AchievementScript::CheckStamps(5)) << "the flags came back from the save";
    AchievementScript::FoundMrTumnilAchievement(2);
    AchievementScript::GetStamps(5);
    settle();
    EXPECT_EQ(increments(Name::FindMrTumnil), 0);
    EXPECT_EQ(increments(Name::AllStamps), 0);
}

// The values lie just outside the limits: 25 follows the last achievement 24, 30 follows the last
// flag 29, and -1 precedes the first flag. For the negative achievement -2 is used.
TEST_F(AchievementScriptTest, NamesAndNumbersOutOfRangeAreRefusedNamingThem) {
    start();
    AchievementScript::UnlockAchievement(static_cast<Name>(25));
    AchievementScript::IncrementAchievement(static_cast<Name>(-2), 1);
    AchievementScript::FoundMrTumnilAchievement(30);
    AchievementScript::GetStamps(-1);
    settle();
    for (const char* line :
         {"AchievementScript.UnlockAchievement: no achievement 25 (0 to 24, or None)",
          "AchievementScript.IncrementAchievement: no achievement -2 (0 to 24, or None)",
          "AchievementScript.FoundMrTumnilAchievement: 30 is outside the counted flags (0 to 29)",
          "AchievementScript.GetStamps: -1 is outside the counted flags (0 to 29)"})
        EXPECT_TRUE(log().contains(line)) << line;
    EXPECT_TRUE(service->reports.empty());
    EXPECT_TRUE(service->increments.empty());
    EXPECT_FALSE(questPlaying());
    // Comparing with a fresh array shows that the refused number 30 changed no flag at all.
    EXPECT_EQ(record().foundMrTumnilAchievement,
              FlagArray(PlayerData::foundMrTumnilAchievementLength));
}

TEST_F(AchievementScriptTest, EveryServiceFaultLeavesPlayGoingWithTheFlagsSaved) {
    for (const char* faults :
         {"report=timeout", "report=internal", "report=auth", "report=bad-input",
          "increment=timeout", "increment=internal", "increment=auth", "increment=bad-input"}) {
        SCOPED_TRACE(faults);
        // Statics and saved files both go before each fault. Flags left from the previous round
        // would stop the count, and the increment faults would then never be reached.
        ProgramStatics::reset();
        fs::remove_all(engine.dataFolder().root());
        fs::create_directories(engine.dataFolder().root());
        start(faults);
        AchievementScript::UnlockAchievement(Name::Fox);
        // The sound is checked before another frame runs, so it depends on the request and not on
        // the answer of the service.
        EXPECT_TRUE(questPlaying());
        AchievementScript::GetStamps(7);
        AchievementScript::FoundMrTumnilAchievement(6);
        // Long enough for the slow answers, timeouts included, to arrive before the pending count
        // is read.
        step(200);
        EXPECT_TRUE(record().stampAchievement[7]);
        EXPECT_TRUE(record().foundMrTumnilAchievement[6]);
        EXPECT_EQ(service->local.describeState()["pendingAnswers"], 0) << "every answer came";
        // What the file holds is what play holds.
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        EXPECT_TRUE(record().stampAchievement[7]);
    }
}

// The code finds an identifier by the number of its name, so the table must list the achievements
// in that same order.
TEST(AchievementTable, TheContentSetsTheServiceUpWithTheIdentifiersOfTheCode) {
    const AchievementCatalogue catalogue = bundledCatalogue();
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(catalogue.achievements.size(), AchievementScript::achievementStr.size());
    for (std::size_t i = 0; i < catalogue.achievements.size(); ++i) {
        const AchievementInfo& a = catalogue.achievements[i];
        SCOPED_TRACE(a.id);
        EXPECT_EQ(a.id, AchievementScript::achievementStr[i]) << "in the order of the names";
        // Just the finds and the stamps advance in steps; the others unlock at once.
        const bool counted = i == static_cast<std::size_t>(Name::FindMrTumnil) ||
                             i == static_cast<std::size_t>(Name::AllStamps);
        EXPECT_EQ(a.incremental, counted);
        EXPECT_TRUE(fs::is_regular_file(fs::path(DV_SOURCE_DIR) / "content" / a.picture));
        // Equal titles would mean that one language was left untranslated.
        EXPECT_NE(a.title("en"), a.title("zh-Hant"));
    }
    // Ten puzzles give ten finds and ten stamps.
    EXPECT_EQ(catalogue.achievements[0].totalSteps, 10);
    EXPECT_EQ(catalogue.achievements[11].totalSteps, 10);
}

}  // namespace
}  // namespace dv::test
