/*
 * Tests LocalGamesService inside a running engine, with its faults, settings, catalogue and views.
 * A request is made, frames are stepped, and the answer is read from the callback. The service
 * keeps its standings and saved games in files under one folder, so installing a new service on
 * the same folder plays the part of the program starting again. Time comes from the fixture's
 * clock, which tests move by hand wherever an order or a date matters.
 */
#include "platform/local_games_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/games_service_view.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

// One achievement of each kind: "plain" unlocks in one go, "steps" counts to 3. The view tests
// rely on this order, with "plain" at 0 and "steps" at 1.
constexpr const char* catalogueJson = R"({"achievements": [
  {"id": "plain", "picture": "p.png",
   "title": {"en": "Plain", "zh-Hant": "一般"},
   "description": {"en": "Done at once", "zh-Hant": "一次完成"}},
  {"id": "steps", "incremental": true, "totalSteps": 3, "picture": "s.png",
   "title": {"en": "Steps", "zh-Hant": "步驟"},
   "description": {"en": "Three steps", "zh-Hant": "三步"}}
]})";

AchievementCatalogue catalogue() {
    std::string error;
    // A table that does not parse fails the test, but an empty catalogue still comes back, so
    // callers have nothing to check.
    auto c = AchievementCatalogue::parse(catalogueJson, "test.json", error);
    EXPECT_TRUE(c) << error;
    return c.value_or(AchievementCatalogue{});
}

GamesFaults faults(const std::string& list) {
    std::string error;
    auto f = GamesFaults::parse(list, error);
    EXPECT_TRUE(f) << error;
    return f.value_or(GamesFaults{});
}

class LocalGamesServiceTest : public EngineTest {
public:
    // This just names the path. The folder itself is not created here, so a test can check that
    // refused requests leave no files behind.
    LocalGamesServiceTest() : folder(engine.dataFolder().root() / "games-service") {}

    /// A service on `folder` set as the engine's, activated and (unless told) signed in.
    LocalGamesService& install(const std::string& faultList = "", bool signIn = true,
                               bool activate = true) {
        LocalGamesServiceSettings s;
        s.folder = folder;
        s.catalogue = catalogue();
        s.faults = faults(faultList);
        auto service = std::make_unique<LocalGamesService>(std::move(s));
        // The reference is taken before the pointer is handed over. Moving a unique_ptr does not
        // move the object, so it still refers to the service the engine now owns.
        LocalGamesService& ref = *service;
        engine.setGamesService(std::move(service));
        if (activate)
            ref.activate();
        if (signIn) {
            // A sign-in is answered on the third frame by default, so three steps complete it.
            ref.authenticate(nullptr);
            step(3);
        }
        return ref;
    }
    /// Steps until the answer of a request arrives (at most 200 frames).
    template <class T>
    T await(std::optional<T>& answer) {
        // 200 frames leave room for the slowest answer timed in these tests, a sign-in time-out of
        // 120 frames.
        for (int i = 0; i < 200 && !answer; ++i)
            step();
        EXPECT_TRUE(answer) << "no answer";
        // Without an answer the failure is recorded and a default value returned, so the test goes
        // on without reading an empty optional.
        return answer.value_or(T{});
    }
    // Turns a request with a callback into a plain return value. The callback writes to a local
    // variable by reference, which is why the wait happens in here.
    GamesStatus report(GamesService& s, const std::string& id, double percent) {
        std::optional<GamesStatus> answer;
        s.reportProgress(id, percent, [&](GamesStatus st) { answer = st; });
        return await(answer);
    }
    GamesStatus increment(GamesService& s, const std::string& id, int steps) {
        std::optional<GamesStatus> answer;
        s.incrementAchievement(id, steps, [&](GamesStatus st) { answer = st; });
        return await(answer);
    }
    static LocalGamesService::AchievementState standing(const LocalGamesService& s,
                                                        const std::string& id) {
        for (const auto& [info, state] : s.achievements()) {
            if (info->id == id)
                return state;
        }
        // An unknown id counts as a mistake in the test itself: it fails, and a default state is
        // returned.
        ADD_FAILURE() << "no achievement " << id;
        return {};
    }

    fs::path folder;
};

TEST_F(LocalGamesServiceTest, AnswersArriveOnALaterFrameNeverInsideTheCall) {
    LocalGamesService& s = install();
    // The answers are counted, not just stored, so that a second call for the same request would
    // show up.
    int answers = 0;
    s.reportProgress("plain", 100, [&](GamesStatus st) {
        EXPECT_EQ(st, GamesStatus::Success);
        ++answers;
    });
    // No frame has run yet, so a callback made from inside reportProgress would already have
    // raised the count.
    EXPECT_EQ(answers, 0);
    step(2);
    EXPECT_EQ(answers, 0);
    step();
    EXPECT_EQ(answers, 1) << "three frames later, by default";
    step(10);
    EXPECT_EQ(answers, 1) << "once";
}

TEST_F(LocalGamesServiceTest, SignInAnswersAsTheFaultsSay) {
    struct Case {
        const char* faults;
        bool activate;
        SignInStatus expected;
        // The exact frame the answer is due on: the loop expects nothing after frames - 1 steps
        // and the answer after one more.
        int frames;
    };
    // Refusal, an internal fault and a time-out end in the same status; the time-out differs by
    // arriving on frame 120 and not on frame 3. The last row has no fault but a service that was
    // never activated, and it is answered with InternalError too.
    for (const Case& c : {Case{"", true, SignInStatus::Success, 3},
                          Case{"sign-in=refused", true, SignInStatus::InternalError, 3},
                          Case{"sign-in=cancelled", true, SignInStatus::Canceled, 3},
                          Case{"sign-in=internal", true, SignInStatus::InternalError, 3},
                          Case{"sign-in=timeout", true, SignInStatus::InternalError, 120},
                          Case{"", false, SignInStatus::InternalError, 3}}) {
        SCOPED_TRACE(c.faults);
        LocalGamesService& s = install(c.faults, false, c.activate);
        std::optional<SignInStatus> answer;
        s.authenticate([&](SignInStatus st) { answer = st; });
        step(c.frames - 1);
        EXPECT_FALSE(answer);
        EXPECT_FALSE(s.isAuthenticated()) << "not before the answer";
        step();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(s.isAuthenticated(), c.expected == SignInStatus::Success);
        EXPECT_EQ(s.localUser().displayName, s.isAuthenticated() ? "Player" : "");
    }
}

TEST_F(LocalGamesServiceTest, ManualSignInSignsInUnlessRefused) {
    for (const char* f : {"", "manual-sign-in=refused", "manual-sign-in=cancelled"}) {
        LocalGamesService& s = install(f, false);
        std::optional<bool> answer;
        s.manuallyAuthenticate([&](bool ok) { answer = ok; });
        // The same condition on the fault list gives the expected answer here and the expected
        // signed-in state below, so the two are held to agree.
        EXPECT_EQ(await(answer), std::string(f).empty()) << f;
        EXPECT_EQ(s.isAuthenticated(), std::string(f).empty()) << f;
    }
}

TEST_F(LocalGamesServiceTest, AchievementsUnlockAndCountStepsUpToTheirTotal) {
    LocalGamesService& s = install();
    EXPECT_EQ(report(s, "plain", 50), GamesStatus::Success);
    EXPECT_FALSE(standing(s, "plain").unlocked) << "a plain achievement needs 100 %";
    // Moves the clock to March, so that the month read back below proves the unlock time was taken
    // from this clock.
    clock_->set(DateTime::fromCivil(2026, 3, 4, 5, 6, 7, 0, true));
    step();
    EXPECT_EQ(report(s, "plain", 100), GamesStatus::Success);
    EXPECT_TRUE(standing(s, "plain").unlocked);
    EXPECT_EQ(standing(s, "plain").unlockedAt.month(), 3);
    // 34 % of 3 steps is 1.02, which counts as 1 step.
    EXPECT_EQ(report(s, "steps", 34), GamesStatus::Success);
    EXPECT_EQ(standing(s, "steps").steps, 1) << "34 % of three steps";
    // The increment adds to what the report gave: 1 + 1 = 2, one short of the total.
    EXPECT_EQ(increment(s, "steps", 1), GamesStatus::Success);
    EXPECT_FALSE(standing(s, "steps").unlocked);
    // 2 + 5 would be 7; the count stops at the total of 3, and reaching it unlocks the
    // achievement.
    EXPECT_EQ(increment(s, "steps", 5), GamesStatus::Success);
    EXPECT_EQ(standing(s, "steps").steps, 3);
    EXPECT_TRUE(standing(s, "steps").unlocked);
    // 0 % would mean 0 steps. The request still succeeds, but the higher count stays.
    EXPECT_EQ(report(s, "steps", 0), GamesStatus::Success);
    EXPECT_EQ(standing(s, "steps").steps, 3) << "progress is never taken back";
}

TEST_F(LocalGamesServiceTest, BadRequestsAndFaultsChangeNothing) {
    struct Case {
        const char* faults;
        bool signedIn;
        // Takes the fixture and the service as arguments, so a row can use the report and
        // increment helpers on a service that is installed later, in the loop.
        std::function<GamesStatus(LocalGamesServiceTest&, GamesService&)> request;
        GamesStatus expected;
    };
    const auto reportPlain = [](LocalGamesServiceTest& t, GamesService& s) {
        return t.report(s, "plain", 100);
    };
    const auto stepOnce = [](LocalGamesServiceTest& t, GamesService& s) {
        return t.increment(s, "steps", 1);
    };
    // The first four rows are bad in themselves: an unknown id, a negative percentage, steps on an
    // achievement without steps, and a step count of 0. The next two are good requests made while
    // signed out. The rest are good requests that an injected fault turns down.
    const std::vector<Case> cases{
        {"", true, [](auto& t, auto& s) { return t.report(s, "nobody", 100); },
         GamesStatus::BadInput},
        {"", true, [](auto& t, auto& s) { return t.report(s, "plain", -1); },
         GamesStatus::BadInput},
        {"", true, [](auto& t, auto& s) { return t.increment(s, "plain", 1); },
         GamesStatus::BadInput},
        {"", true, [](auto& t, auto& s) { return t.increment(s, "steps", 0); },
         GamesStatus::BadInput},
        {"", false, reportPlain, GamesStatus::AuthenticationError},
        {"", false, stepOnce, GamesStatus::AuthenticationError},
        {"report=timeout", true, reportPlain, GamesStatus::Timeout},
        {"report=internal", true, reportPlain, GamesStatus::InternalError},
        {"report=auth", true, reportPlain, GamesStatus::AuthenticationError},
        {"report=bad-input", true, reportPlain, GamesStatus::BadInput},
        {"increment=timeout", true, stepOnce, GamesStatus::Timeout},
        {"increment=internal", true, stepOnce, GamesStatus::InternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faults) + (c.signedIn ? "" : " signed out"));
        // The rows share one folder that is not emptied in between, so anything a refused request
        // wrote would also upset the rows after it.
        LocalGamesService& s = install(c.faults, c.signedIn);
        EXPECT_EQ(c.request(*this, s), c.expected);
        EXPECT_FALSE(standing(s, "plain").unlocked);
        EXPECT_EQ(standing(s, "steps").steps, 0);
        EXPECT_FALSE(fs::exists(folder / LocalGamesService::achievementsFile));
    }
}

TEST_F(LocalGamesServiceTest, WhatItKeepsOutlivesTheProgramAndADamagedFileIsKeptAside) {
    {
        LocalGamesService& s = install();
        report(s, "plain", 100);
        increment(s, "steps", 2);
    }
    // A second service on the same folder has to find the standings in the file, as the program
    // would when started again.
    LocalGamesService& again = install();
    EXPECT_TRUE(standing(again, "plain").unlocked);
    EXPECT_EQ(standing(again, "steps").steps, 2);
    // Writing goes through a temporary file with the process id in its name, and none may be left
    // over.
    EXPECT_FALSE(fs::exists(folder / (std::string(LocalGamesService::achievementsFile) + ".tmp-" +
                                      std::to_string(getpid()))));

    std::ofstream(folder / LocalGamesService::achievementsFile) << "{ not json";
    // Here the file was damaged under a running service, and asking for the standings is what
    // makes it read the file again. This line has to come first, because that read is what moves
    // the damaged file aside and writes the log line checked next.
    EXPECT_FALSE(standing(again, "plain").unlocked);
    EXPECT_TRUE(fs::exists(folder / "achievements.json.unreadable"));
    EXPECT_TRUE(
        log().contains("Games service: " + (folder / LocalGamesService::achievementsFile).string() +
                       " cannot be read (not a JSON object); kept as " +
                       (folder / "achievements.json.unreadable").string() + " and started afresh"));
    EXPECT_EQ(increment(again, "steps", 1), GamesStatus::Success);
    // The count starts again from 0, so one step gives 1 and not the 3 that the old 2 would have
    // led to.
    EXPECT_EQ(standing(again, "steps").steps, 1);
}

class SavedGamesTest : public LocalGamesServiceTest {
protected:
    SavedGame open(GamesService& s, const std::string& name,
                   ConflictPolicy policy = ConflictPolicy::LongestPlaytime,
                   GamesStatus expected = GamesStatus::Success) {
        // The callback brings two values, so they are kept as a pair in one optional that await
        // can wait on.
        std::optional<std::pair<GamesStatus, SavedGame>> answer;
        s.openSavedGame(name, SavedGameSource::ReadCacheOrNetwork, policy,
                        [&](GamesStatus st, SavedGame g) { answer.emplace(st, g); });
        auto [status, game] = await(answer);
        EXPECT_EQ(status, expected) << name;
        return game;
    }
    std::vector<std::uint8_t> read(GamesService& s, const SavedGame& g) {
        std::optional<std::pair<GamesStatus, std::vector<std::uint8_t>>> answer;
        s.readSavedGame(g, [&](GamesStatus st, std::vector<std::uint8_t> d) {
            answer.emplace(st, std::move(d));
        });
        auto [status, data] = await(answer);
        EXPECT_EQ(status, GamesStatus::Success);
        return data;
    }
    GamesStatus commit(GamesService& s, const SavedGame& g, std::vector<std::uint8_t> data,
                       double playedSeconds) {
        std::optional<GamesStatus> answer;
        // The description is fixed to "Saved"; tests vary the data and the time played, which is
        // what the conflict policy looks at.
        s.commitSavedGame(g, {"Saved", TimeSpan::fromSeconds(playedSeconds)}, std::move(data),
                          [&](GamesStatus st, SavedGame) { answer = st; });
        return await(answer);
    }
};

TEST_F(SavedGamesTest, ANewSavedGameReadsEmptyAndKeepsWhatIsCommitted) {
    LocalGamesService& s = install();
    const SavedGame fresh = open(s, "default");
    EXPECT_TRUE(fresh.isOpen);
    EXPECT_TRUE(read(s, fresh).empty());
    // The zeros and the values above 127 show that data is kept as raw bytes: it is neither cut at
    // a zero nor changed as text.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 250, 251, 0};
    EXPECT_EQ(commit(s, fresh, bytes, 12), GamesStatus::Success);
    LocalGamesService& again = install();
    const SavedGame reopened = open(again, "default");
    EXPECT_EQ(read(again, reopened), bytes);
    EXPECT_EQ(reopened.description, "Saved");
    EXPECT_EQ(reopened.totalTimePlayed, TimeSpan::fromSeconds(12));
}

TEST_F(SavedGamesTest, TwoDevicesWritingOneSavedGameAreSettledByThePolicy) {
    struct Case {
        ConflictPolicy policy;
        double playedA, playedB;
        std::uint8_t expected;
    };
    // With 50 against 10 the longer played side wins, whichever side that is. At 10 against 10 the
    // later commit, B, wins. Under MostRecentlySaved B wins although A was played longer.
    for (const Case& c : {Case{ConflictPolicy::LongestPlaytime, 50, 10, 'A'},
                          Case{ConflictPolicy::LongestPlaytime, 10, 50, 'B'},
                          Case{ConflictPolicy::LongestPlaytime, 10, 10, 'B'},
                          Case{ConflictPolicy::MostRecentlySaved, 50, 10, 'B'}}) {
        // Starts each case without the saved game the previous one left.
        fs::remove_all(folder);
        LocalGamesService& a = install();
        // Both are opened before either commits, so both build on the same version. That is what
        // makes the second commit a conflict; opening B after A's commit would simply continue
        // from A.
        const SavedGame openedByA = open(a, "default");
        const SavedGame openedByB = open(a, "default");
        EXPECT_EQ(commit(a, openedByA, {'A'}, c.playedA), GamesStatus::Success);
        // Gives B a later save time, which the last two cases depend on.
        clock_->advance(5);
        // The second writer is not refused. The conflict shows when the game is next opened, and
        // the policy given to that open settles it.
        EXPECT_EQ(commit(a, openedByB, {'B'}, c.playedB), GamesStatus::Success);
        const SavedGame settled = open(a, "default", c.policy);
        EXPECT_EQ(read(a, settled), std::vector<std::uint8_t>{c.expected});
        // Opening once more must find the same version, so settling leaves a lasting result and is
        // not repeated.
        const SavedGame next = open(a, "default", c.policy);
        EXPECT_EQ(next.version, settled.version) << "settled once";
    }
}

TEST_F(SavedGamesTest, BadNamesFaultsAndSignedOutRequestsAreRefused) {
    LocalGamesService& s = install();
    // These would reach outside the folder, name a path inside it or contain a space; they are
    // turned down before anything is stored.
    for (const char* name : {"", "../escape", "a/b", "with space"})
        open(s, name, ConflictPolicy::LongestPlaytime, GamesStatus::BadInput);
    std::optional<GamesStatus> answer;
    s.readSavedGame(SavedGame{}, [&](GamesStatus st, auto) { answer = st; });
    EXPECT_EQ(await(answer), GamesStatus::BadInput) << "a saved game that was never opened";
    EXPECT_FALSE(fs::exists(folder / LocalGamesService::savedGamesFile));

    for (const char* f : {"open=timeout", "open=internal", "open=auth"}) {
        LocalGamesService& faulty = install(f);
        // A failed open still hands the callback a saved game, one that is not open, so isOpen has
        // to be looked at along with the status.
        EXPECT_FALSE(open(faulty, "default", ConflictPolicy::LongestPlaytime,
                          f == std::string("open=timeout")    ? GamesStatus::Timeout
                          : f == std::string("open=internal") ? GamesStatus::InternalError
                                                              : GamesStatus::AuthenticationError)
                         .isOpen);
    }
    LocalGamesService& good = install();
    // Opened properly by a working service and then handed to the two below, so that their commits
    // fail through the fault and the missing sign-in, not for want of an opened game.
    const SavedGame g = open(good, "default");
    LocalGamesService& failing = install("commit=internal");
    EXPECT_EQ(commit(failing, g, {1}, 1), GamesStatus::InternalError);
    LocalGamesService& out = install("", false);
    EXPECT_EQ(commit(out, g, {1}, 1), GamesStatus::AuthenticationError);
    LocalGamesService& after = install();
    // Reads through yet another service, so the proof that neither commit wrote anything comes
    // from the folder.
    EXPECT_TRUE(read(after, open(after, "default")).empty()) << "nothing was written";
}

TEST_F(SavedGamesTest, TheSelectionViewChoosesDeletesCreatesOrClosesWithoutAChoice) {
    LocalGamesService& s = install();
    for (const char* name : {"alpha", "beta", "gamma"}) {
        // A minute between the commits gives each game its own save time, which fixes the order
        // newest first: gamma, beta, alpha.
        clock_->advance(60);
        commit(s, open(s, name), {1}, 5);
    }
    // Canvas pixels from the bottom left: the rows from the top, newest first; each row's
    // delete button at its right end; "new" under the rows.
    const auto tapAt = [&](float x, float y) {
        engine.input().movePointer({x, y});
        engine.input().setButton(0, true);
        step();
        engine.input().setButton(0, false);
        step();
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        SelectStatus status;
        std::string chosen;
    };
    // Rows lie 170 apart: gamma at 885 and beta at 715. With two rows shown, "new" takes the next
    // place, at 545. Picking a row and picking "new" give the same status, so the game's name
    // tells them apart.
    const std::vector<Case> cases{
        {"a row", [&] { tapAt(960, 715); }, SelectStatus::SavedGameSelected, "beta"},
        {"elsewhere", [&] { tapAt(100, 100); }, SelectStatus::UserClosedUI, ""},
        {"Back", [&] { engine.input().pressKey(Key::Escape); }, SelectStatus::UserClosedUI, ""},
        {"new", [&] { tapAt(960, 545); }, SelectStatus::SavedGameSelected, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::pair<SelectStatus, SavedGame>> answer;
        // The limit of 2 is below the three games stored, so alpha, the oldest, is left out.
        s.showSavedGamesView("Player's saves", 2, true, true,
                             [&](SelectStatus st, SavedGame g) { answer.emplace(st, g); });
        // The view needs a frame to appear before it can be described or tapped.
        step();
        const auto shown = s.describeState()["view"];
        ASSERT_EQ(shown["kind"], "savedGames");
        EXPECT_EQ(shown["title"], "Player's saves");
        ASSERT_EQ(shown["savedGames"].size(), 2u) << "at most two, newest first";
        EXPECT_EQ(shown["savedGames"][0]["name"], "gamma");
        c.act();
        const auto [status, game] = await(answer);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(game.name, c.chosen);
        EXPECT_EQ(s.describeState()["view"], nlohmann::json());
    }

    std::optional<SelectStatus> answer;
    s.showSavedGamesView("Saves", 3, false, true, [&](SelectStatus st, SavedGame) { answer = st; });
    step();
    // The delete button of the top row, so gamma goes. Both the view's list and the service's own
    // list must show that, and the callback must still be waiting.
    tapAt(1400, 885);
    EXPECT_FALSE(answer) << "deleting keeps the view up";
    const auto shown = s.describeState()["view"]["savedGames"];
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["name"], "beta");
    ASSERT_EQ(s.savedGames().size(), 2u);
    EXPECT_EQ(s.savedGames()[1].name, "alpha");
    engine.input().pressKey(Key::Escape);
    EXPECT_EQ(await(answer), SelectStatus::UserClosedUI);
}

TEST(GamesFaultsTest, ListsAreReadOrRefusedNamingTheEntry) {
    std::string error;
    // Spaces around an entry and an empty entry between two commas are accepted.
    auto f = GamesFaults::parse(" sign-in=cancelled, commit=timeout ,,read=bad-input", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->of(GamesOperation::SignIn), GamesFault::Canceled);
    EXPECT_EQ(f->of(GamesOperation::Commit), GamesFault::Timeout);
    EXPECT_EQ(f->of(GamesOperation::Read), GamesFault::BadInput);
    EXPECT_EQ(f->of(GamesOperation::Open), std::nullopt);
    // The text comes back in a fixed order of operations, not in the order given: read stands
    // before commit here, although commit was listed first.
    EXPECT_EQ(f->toString(), "sign-in=cancelled,read=bad-input,commit=timeout");
    struct Bad {
        const char* list;
        const char* message;
    };
    // The first three rows are misspelt or incomplete. The last two pair a known operation with a
    // known fault that it cannot have.
    for (const Bad& b :
         {Bad{"sign-in", "games fault \"sign-in\" needs OPERATION=FAULT"},
          Bad{"jump=timeout", "unknown operation \"jump\" (operations: sign-in, manual-sign-in"},
          Bad{"open=late", "unknown fault \"late\" (faults: refused, cancelled, timeout"},
          Bad{"report=cancelled", "report cannot fail with cancelled"},
          Bad{"sign-in=bad-input", "sign-in cannot fail with bad-input"}}) {
        error.clear();
        EXPECT_FALSE(GamesFaults::parse(b.list, error)) << b.list;
        // Looks for a part of the message, since the real one may go on, for example with the full
        // list of operations.
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

TEST_F(LocalGamesServiceTest, TheFolderSettingsSetFaultsAndTimings) {
    fs::create_directories(folder);
    std::ofstream(folder / LocalGamesServiceSettings::settingsFile)
        << R"({"faults": "report=internal", "answerFrames": 7, "playerName": "Ada"})";
    LocalGamesServiceSettings s;
    s.folder = folder;
    // The call returns a description of what is wrong, and puts the values it reads into the
    // settings object.
    EXPECT_EQ(s.readFolderSettings(), "");
    EXPECT_EQ(s.faults.of(GamesOperation::Report), GamesFault::Internal);
    EXPECT_EQ(s.answerFrames, 7);
    EXPECT_EQ(s.playerName, "Ada");
    // Opening the stream again empties the file, so 0 is now the single setting in it. The name is
    // known but the value is not allowed, and the message covers both kinds of mistake.
    std::ofstream(folder / LocalGamesServiceSettings::settingsFile) << R"({"answerFrames": 0})";
    EXPECT_NE(s.readFolderSettings().find("\"answerFrames\" is not a setting of the service or "
                                          "has a wrong value"),
              std::string::npos);
}

TEST(AchievementCatalogueTest, ABadTableIsRefusedNamingTheEntryAndField) {
    struct Bad {
        const char* json;
        const char* message;
    };
    // Messages name an entry by its position from 0 and add the id once there is one to show.
    for (const Bad& b : {
             Bad{"[]", "t.json: needs an \"achievements\" list"},
             Bad{R"({"achievements": [{"picture": "p"}]})",
                 "t.json: achievement 0: \"id\" must be a non-empty string"},
             Bad{R"({"achievements": [{"id": "x", "incremental": true, "picture": "p"}]})",
                 "achievement 0 (\"x\"): an incremental achievement needs \"totalSteps\""},
             Bad{R"({"achievements": [{"id": "x", "picture": "p", "title": {"en": "X"}}]})",
                 "achievement 0 (\"x\"): \"title\" has no zh-Hant text"},
         }) {
        std::string error;
        EXPECT_FALSE(AchievementCatalogue::parse(b.json, "t.json", error)) << b.json;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    std::string error;
    std::string twice = catalogueJson;
    // The first "steps" with both quotes, 7 characters long, is the second entry's id;
    // "totalSteps" does not match because of the opening quote. The table then has the id "plain"
    // twice, and the second one, entry 1, is blamed.
    twice.replace(twice.find("\"steps\""), 7, "\"plain\"");
    EXPECT_FALSE(AchievementCatalogue::parse(twice, "t.json", error));
    EXPECT_NE(error.find("achievement 1 (\"plain\"): the id is given twice"), std::string::npos);
}

// What the game sees of the input during a frame.
struct InputWatcher : Component {
    bool sawKey = false;
    bool sawPress = false;
    void onFrame() override {
        // Once set, a flag stays set: a press lasts a single frame, and the test looks some frames
        // later.
        sawKey = sawKey || engine().input().keyPressed(Key::Escape);
        sawPress = sawPress || engine().input().pressed(0);
    }
};

TEST_F(LocalGamesServiceTest, TheAchievementsViewTakesTheInputUntilATapOrBackClosesIt) {
    auto* watcher = engine.createNode("Game")->add<InputWatcher>();
    // The view's root is looked for in all loaded scenes, so the search still works after a scene
    // change. Nodes already marked destroyed count as gone even while they are still listed.
    auto viewRoot = [&]() -> SceneNode* {
        for (const Scene* scene : engine.loadedScenes()) {
            for (const auto& r : scene->roots) {
                if (r->name == GamesServiceView::rootName && !r->isDestroyed())
                    return r.get();
            }
        }
        return nullptr;
    };
    for (bool byTap : {true, false}) {
        SCOPED_TRACE(byTap ? "tap" : "Back");
        LocalGamesService& s = install();
        report(s, "plain", 100);
        std::optional<GamesStatus> closed;
        s.showAchievementsView([&](GamesStatus st) { closed = st; });
        step();
        ASSERT_TRUE(viewRoot());
        const auto shown = s.describeState()["view"];
        EXPECT_EQ(shown["kind"], "achievements");
        EXPECT_EQ(shown["achievements"][0]["title"], "Plain");
        EXPECT_EQ(shown["achievements"][0]["standing"], "Unlocked 2026-01-01");
        EXPECT_EQ(shown["achievements"][1]["standing"], "0 of 3 steps");
        // The load is asked for first and the scene defined right after; both have to be in place
        // before the step below.
        engine.loadScene("Elsewhere");
        defineScene("Elsewhere", R"({"nodes": []})");
        step();
        EXPECT_TRUE(viewRoot()) << "kept across a scene load";
        // Made after the load, so it belongs to the scene now running and its flags start out
        // false.
        watcher = engine.createNode("Game")->add<InputWatcher>();

        // A tap needs a step between press and release. The key counts in the frame it is pressed,
        // so the shared step below is enough to close the view either way.
        if (byTap) {
            engine.input().setButton(0, true);
            step();
            engine.input().setButton(0, false);
        } else {
            engine.input().pressKey(Key::Escape);
        }
        step();
        EXPECT_FALSE(watcher->sawKey || watcher->sawPress) << "the game saw none of it";
        EXPECT_EQ(s.describeState()["view"], nlohmann::json());
        // The service stops describing the view first; its nodes are looked for one frame later.
        step();
        EXPECT_FALSE(viewRoot());
        EXPECT_EQ(await(closed), GamesStatus::Success);
        // The same key now reaches the watcher, which also proves that it could have noticed the
        // earlier input.
        engine.input().pressKey(Key::Escape);
        step();
        EXPECT_TRUE(watcher->sawKey) << "the game has its input back";
    }
}

TEST_F(LocalGamesServiceTest, TheViewFollowsTheLanguageAndRefusesWhileSignedOut) {
    LocalGamesService& out = install("", false);
    std::optional<GamesStatus> closed;
    out.showAchievementsView([&](GamesStatus st) { closed = st; });
    EXPECT_EQ(await(closed), GamesStatus::AuthenticationError);

    // Set up by hand because install() takes no language. The language is a function the service
    // calls, and it selects both the achievement's own texts and the wording of its standing.
    LocalGamesServiceSettings settings;
    settings.catalogue = catalogue();
    settings.language = [] { return std::string("zh-Hant"); };
    auto service = std::make_unique<LocalGamesService>(std::move(settings));
    LocalGamesService& s = *service;
    engine.setGamesService(std::move(service));
    s.activate();
    s.authenticate(nullptr);
    step(3);
    // A caller that does not care when the view closes may pass no callback.
    s.showAchievementsView(nullptr);
    step();
    const auto shown = s.describeState()["view"];
    EXPECT_EQ(shown["achievements"][0]["title"], "一般");
    EXPECT_EQ(shown["achievements"][0]["standing"], "未解鎖");
    EXPECT_EQ(shown["achievements"][1]["standing"], "進度 0 / 3");
}

}  // namespace
}  // namespace dv::test
