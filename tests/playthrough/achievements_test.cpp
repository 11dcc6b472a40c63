#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/headless_run.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

// The bundled chain played headless against a games-service folder of the test's own.
class AchievementsPlaythrough : public PlaythroughTest {
protected:
    // One run on `data` and the service folder; the dump it wrote. The run must end well and
    // log no warning or error.
    nlohmann::json play(const std::string& how, const std::string& data,
                        const std::string& faults = "") {
        const fs::path dump = dir / (data + ".dump.json");
        const CommandRun run = runGame(
            "--headless " + how + " --data-dir " + (dir / data).string() + " --games-service " +
            service().string() + (faults.empty() ? "" : " --games-faults " + faults) +
            " --dump-state " + dump.string());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out.find("warning:"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    }
    nlohmann::json playChain(const std::string& data, const std::string& faults = "") {
        return play("--script " DV_SOURCE_DIR "/tests/playthrough/first_chain.script", data,
                    faults);
    }
    [[nodiscard]] fs::path service() const { return dir / "games-service"; }
    // The achievements the service folder keeps, by id.
    [[nodiscard]] std::map<std::string, nlohmann::json> kept() const {
        std::map<std::string, nlohmann::json> out;
        std::ifstream in(service() / "achievements.json");
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object())
            for (const auto& a : j["achievements"])
                out[a["id"].get<std::string>()] = a;
        return out;
    }
    // The unlocked achievements of a dump, by id, and the steps of the counted ones.
    static std::vector<std::string> unlocked(const nlohmann::json& dump) {
        std::vector<std::string> out;
        for (const auto& a : dump["gamesService"]["achievements"])
            if (a["unlocked"] == true)
                out.push_back(a["id"]);
        return out;
    }
};

// The chain's ten stamps unlock achievements 1 to 10; the ten finds and the ten stamps fill
// the two counted ones.
const std::vector<std::string> kChainUnlocks = {"dv-ach-00", "dv-ach-01", "dv-ach-02", "dv-ach-03",
                                                "dv-ach-04", "dv-ach-05", "dv-ach-06", "dv-ach-07",
                                                "dv-ach-08", "dv-ach-09", "dv-ach-10", "dv-ach-11"};

TEST_F(AchievementsPlaythrough, TheChainUnlocksItsAchievementsAndTheServiceKeepsThem) {
    const auto dump = playChain("device");
    EXPECT_EQ(dump["achievements"]["signedIn"], true);
    EXPECT_EQ(unlocked(dump), kChainUnlocks);
    const auto& list = dump["gamesService"]["achievements"];
    EXPECT_EQ(list[0]["steps"], 10) << "every puzzle's find";
    EXPECT_EQ(list[11]["steps"], 10) << "every stamp";
    const auto folder = kept();
    for (const std::string& id : kChainUnlocks) {
        ASSERT_TRUE(folder.contains(id)) << id;
        EXPECT_EQ(folder.at(id)["unlocked"], true) << id;
    }
    EXPECT_EQ(folder.at("dv-ach-11")["steps"], 10);
    EXPECT_FALSE(folder.contains("dv-ach-12")) << "the hidden extras were not tapped";

    // Another run on the same service, from a fresh install: the service still holds them.
    const auto again = play("--frames 300", "other-device");
    EXPECT_EQ(unlocked(again), kChainUnlocks);
    EXPECT_EQ(again["gamesService"]["achievements"][11]["steps"], 10);
}

TEST_F(AchievementsPlaythrough, PlaySignedOutOrWithAFailingServiceGoesOnWithNothingLost) {
    for (const char* faults : {"sign-in=cancelled", "sign-in=timeout",
                               "report=timeout,increment=internal", "report=auth,increment=auth"}) {
        SCOPED_TRACE(faults);
        fs::remove_all(service());
        const std::string data =
            std::string("data-") + std::to_string(std::hash<std::string>{}(faults));
        const auto dump = playChain(data, faults);
        EXPECT_EQ(dump["puzzleChain"]["currentInt"], 10) << "the chain played to its end";
        EXPECT_EQ(dump["playerData"]["gameCompleted"], true);
        const auto& counted = dump["playerData"]["stampAchievement"];
        for (int stamp = 1; stamp <= 10; ++stamp)
            EXPECT_EQ(counted[static_cast<std::size_t>(stamp)], true) << "stamp " << stamp;
        EXPECT_TRUE(unlocked(dump).empty());
        EXPECT_TRUE(kept().empty());
    }
}

}  // namespace
}  // namespace dv::test
