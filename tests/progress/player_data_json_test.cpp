/*
 * Checks the turning of a PlayerData into JSON and back. toJson makes an object from a record, a
 * test may then alter it, and fromJson gives back either a record or nothing, with the reason in
 * its error string. Success is judged by comparing records or fields, refusal by the text of the
 * error.
 */
#include "progress/player_data_json.h"

#include <gtest/gtest.h>

#include <limits>

namespace dv::test {
namespace {

using nlohmann::json;

// Gives each of the eight fields a value other than its default, so a field lost or mixed up on
// the way shows in a comparison.
PlayerData midGame() {
    PlayerData data;
    data.collectedStamps.set(1);
    data.tutorial.set(2);
    data.gameCompleted = true;
    data.puzzleStage = 7;
    data.language = 1;
    // At 10,000,000 ticks a second this is 5025.678 seconds: 1 hour, 23 minutes and 45.678
    // seconds, hence the text 01:23:45.6780000.
    data.playTime.ticks = 50'256'780'000;
    data.foundMrTumnilAchievement.set(29);
    data.stampAchievement.set(0);
    return data;
}

TEST(PlayerDataJson, NamesEveryFieldAndGivesThePlayTimeAsTicksAndText) {
    const json j = PlayerDataJson::toJson(midGame());
    EXPECT_EQ(j.size(), 8u);
    EXPECT_EQ(j["playTime"], (json{{"ticks", 50'256'780'000}, {"text", "01:23:45.6780000"}}));
    EXPECT_EQ(j["tutorial"], (json{false, false, true, false, false}));
    EXPECT_EQ(j["puzzleStage"], 7);
}

TEST(PlayerDataJson, ReadsBackWhatItWritesWhateverTheLengthsAndLimits) {
    PlayerData extreme = midGame();
    extreme.collectedStamps = FlagArray(std::vector<bool>(11, true));
    extreme.tutorial = FlagArray(std::vector<bool>{});
    extreme.puzzleStage = std::numeric_limits<std::int32_t>::min();
    extreme.language = std::numeric_limits<std::int32_t>::max();
    extreme.playTime.ticks = std::numeric_limits<std::int64_t>::max();
    const PlayerData fresh;
    for (const PlayerData* data : std::initializer_list<const PlayerData*>{&extreme, &fresh}) {
        std::string error;
        // Goes through dump and parse, so the values must survive as text and not just inside a
        // json object.
        const std::optional<PlayerData> back =
            PlayerDataJson::fromJson(json::parse(PlayerDataJson::toJson(*data).dump()), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, *data);
    }
}

TEST(PlayerDataJson, TheTextOfThePlayTimeMayBeLeftOut) {
    json j = PlayerDataJson::toJson(PlayerData());
    // Replaces the whole playTime object, which drops the text. The ticks are minus one second, so
    // a negative play time is accepted.
    j["playTime"] = {{"ticks", -10'000'000}};
    std::string error;
    const std::optional<PlayerData> data = PlayerDataJson::fromJson(j, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->playTime.ticks, -10'000'000);
}

TEST(PlayerDataJson, RefusesBadInputNamingTheFieldAndWhatIsWrong) {
    // Starts from a complete object and sets one field, so that field is the only fault. A name
    // that toJson does not write, such as puzzlestage, becomes an extra field instead.
    const auto with = [](const char* field, json value) {
        json j = PlayerDataJson::toJson(PlayerData());
        j[field] = std::move(value);
        return j;
    };
    json missing = PlayerDataJson::toJson(PlayerData());
    missing.erase("language");
    const struct {
        json input;
        const char* message;
    } cases[] = {
        {json::array(), "expected an object with the fields of PlayerData, found an array"},
        {missing, "missing field \"language\""},
        {with("puzzlestage", 1), "unknown field \"puzzlestage\""},
        {with("tutorial", 3), "tutorial: expected an array of true and false, found 3"},
        {with("tutorial", {true, 1}), "tutorial[1]: expected true or false, found 1"},
        {with("tutorial", {true, json::array()}),
         "tutorial[1]: expected true or false, found an array"},
        {with("gameCompleted", "yes"), "gameCompleted: expected true or false, found \"yes\""},
        {with("puzzleStage", 2.5),
         "puzzleStage: expected a whole number from -2147483648 to "
         "2147483647, found the fractional number 2.5"},
        {with("language", 2147483648LL), "language: expected a whole number"},
        {with("puzzleStage", nullptr), "puzzleStage: expected a whole number"},
        {with("playTime", 5), "playTime: expected {\"ticks\": N"},
        {with("playTime", json::object()), "playTime: missing \"ticks\""},
        {with("playTime", {{"ticks", 1}, {"seconds", 1}}), "playTime: unknown field \"seconds\""},
        {with("playTime", {{"ticks", std::numeric_limits<std::uint64_t>::max()}}),
         "playTime.ticks: expected a whole number"},
        {with("playTime", {{"ticks", 0}, {"text", "01:00:00"}}),
         "playTime.text: \"01:00:00\" does not match ticks 0 (00:00:00)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PlayerDataJson::fromJson(c.input, error)) << c.message;
        // The expected text may stand anywhere in the error, so a case can give just the telling
        // part. For 2147483648, one above the largest int32, that is the field and the start of
        // the complaint.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace dv::test
