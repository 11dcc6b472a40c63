/*
 * Checks PlayerDataCodec against stored fixtures in both directions: bytes are decoded to a
 * PlayerData, encoded again, and compared as raw bytes or as the member values read by nrbf.
 * Further tests feed it changed class layouts, wrong types, cut-off streams and another library
 * name. Valid streams go through decodeOrFail; the refusals call decode directly, since they need
 * its error text.
 */
#include "progress/player_data_codec.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/nrbf/nrbf_fixture.h"
#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"

namespace dv::test {
namespace {

using nrbf::testing::fixtureBytes;
using nrbf::testing::fixtureValues;

// On failure it records the error and returns a fresh record, so the caller can go on without
// touching an empty optional.
PlayerData decodeOrFail(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    std::optional<PlayerData> data = PlayerDataCodec::decode(bytes, error);
    EXPECT_TRUE(data) << error;
    // A refusal must come with a reason.
    EXPECT_TRUE(data || !error.empty());
    return data ? std::move(*data) : PlayerData();
}

// Records the game's own layout: what .NET wrote must come back out of our writer byte for byte.
class GameLayoutFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(GameLayoutFixture, DecodesToTheGeneratorsValuesAndEncodesToTheSameBytes) {
    const std::vector<std::uint8_t> bytes = fixtureBytes(GetParam());
    const PlayerData data = decodeOrFail(bytes);
    const std::vector<std::uint8_t> again = PlayerDataCodec::encode(data);
    // Equal bytes imply equal layout, which covers member order and record structure as well as
    // values.
    EXPECT_EQ(again, bytes);
    const nrbf::ReadResult reread = nrbf::read(again);
    ASSERT_TRUE(reread.value) << reread.error;
    EXPECT_TRUE(nrbf::testing::identical(*reread.value, fixtureValues(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(PlayerDataCodec, GameLayoutFixture,
                         ::testing::Values("fresh", "mid_game", "finished", "extreme_max",
                                           "extreme_min", "negative_time", "odd_lengths"),
                         nrbf::testing::fixtureName);

TEST(PlayerDataCodec, AFreshRecordIsTheFormattersFreshRecord) {
    // Ties the defaults of PlayerData to the fixture: changing a default value or an array length
    // there breaks this test.
    EXPECT_EQ(PlayerDataCodec::encode(PlayerData()), fixtureBytes("fresh"));
}

// Other layouts of the class: members are found by name, unknown ones skipped, missing ones
// keep a fresh record's values.
class OtherLayoutFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(OtherLayoutFixture, ReadsEveryKnownMemberByNameAndDefaultsTheRest) {
    const PlayerData data = decodeOrFail(fixtureBytes(GetParam()));
    const nrbf::ReadResult ours = nrbf::read(PlayerDataCodec::encode(data));
    ASSERT_TRUE(ours.value);
    const nrbf::Class written = fixtureValues(GetParam());
    // Supplies the expected value for members that the fixture leaves out.
    const nrbf::Class fresh = *nrbf::read(fixtureBytes("fresh")).value;
    // Walks the members we write, not those in the file, so an extra member in the fixture is
    // never looked up, while a missing one falls back to the fresh value.
    for (const nrbf::Member& member : ours.value->members) {
        const nrbf::Value* given = written.find(member.name);
        const nrbf::Value* expected = given ? given : fresh.find(member.name);
        ASSERT_NE(expected, nullptr) << member.name;
        EXPECT_EQ(member.value, *expected) << member.name << (given ? "" : " (not in the file)");
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerDataCodec, OtherLayoutFixture,
                         ::testing::Values("reordered", "missing_members", "extra_members"),
                         nrbf::testing::fixtureName);

TEST(PlayerDataCodec, ArraysKeepTheLengthsTheyWereWrittenWith) {
    const PlayerData data = decodeOrFail(fixtureBytes("odd_lengths"));
    const nrbf::Class values = fixtureValues("odd_lengths");
    EXPECT_EQ(data.collectedStamps.size(),
              values.get<std::vector<bool>>("collectedStamps")->size());
    EXPECT_EQ(data.stampAchievement.size(),
              values.get<std::vector<bool>>("stampAchievement")->size());
    // Makes sure that the fixture really departs from the default length; otherwise the checks
    // above could not tell a kept length from a default one.
    EXPECT_NE(data.collectedStamps.size(), PlayerData::collectedStampsLength);
}

// Takes a valid record and swaps the value of one member, whose type may differ from the original.
// A name that matches nothing leaves the record unchanged.
nrbf::Class recordWith(const std::string& member, nrbf::Value value) {
    nrbf::Class record = *nrbf::read(fixtureBytes("mid_game")).value;
    for (nrbf::Member& m : record.members) {
        if (m.name == member)
            m.value = std::move(value);
    }
    return record;
}

TEST(PlayerDataCodec, RefusesStreamsThatAreNotAPlayerDataWithAReason) {
    nrbf::Class otherClass = *nrbf::read(fixtureBytes("fresh")).value;
    otherClass.name = "Settings";
    std::vector<std::uint8_t> trailing = fixtureBytes("fresh");
    // One byte more than a complete record: the decoder must insist that the stream ends where the
    // object does.
    trailing.push_back(0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"no bytes", {}, "not an MS-NRBF object"},
        {"text", {'{', '}'}, "not an MS-NRBF object"},
        {"a byte after the end", trailing, "not an MS-NRBF object"},
        {"another class", nrbf::write(otherClass), "holds a Settings, not a PlayerData"},
        {"stage as Int64", nrbf::write(recordWith("puzzleStage", std::int64_t{3})),
         "puzzleStage has type Int64, expected Int32"},
        {"play time as Int64", nrbf::write(recordWith("playTime", std::int64_t{3})),
         "playTime has type Int64, expected TimeSpan"},
        {"stamps as Int32[]",
         nrbf::write(recordWith("collectedStamps", std::vector<std::int32_t>{1, 0})),
         "collectedStamps has type Int32[], expected Boolean[]"},
        {"completion as String", nrbf::write(recordWith("gameCompleted", std::string("yes"))),
         "gameCompleted has type String, expected Boolean"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PlayerDataCodec::decode(c.bytes, error)) << c.what;
        // Searches for the reason within the message, so surrounding text is allowed.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PlayerDataCodec, EveryTruncationOfASaveIsAnErrorNeverARecord) {
    const std::vector<std::uint8_t> bytes = fixtureBytes("mid_game");
    // Stops one byte short of the full length, because the complete stream is valid. Starting at 0
    // includes the empty input.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        const auto prefix = std::span(bytes).first(n);
        EXPECT_FALSE(PlayerDataCodec::decode(prefix, error)) << n << " bytes";
        EXPECT_FALSE(error.empty()) << n << " bytes";
    }
}

TEST(PlayerDataCodec, WritesTheLibrarySettingAndReadsAnyLibrary) {
    // The setting is static and outlives the test, so it has to be reset before other tests
    // compare encoded bytes with the fixtures.
    PlayerDataCodec::statics.library =
        "Other, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    PlayerData data;
    data.puzzleStage = 4;
    const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(data);
    // Reset before decoding, so the record is read while its library name differs from the current
    // setting.
    PlayerDataCodec::statics = {};
    EXPECT_EQ(nrbf::read(bytes).value->library,
              "Other, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(decodeOrFail(bytes).puzzleStage, 4);
}

}  // namespace
}  // namespace dv::test
