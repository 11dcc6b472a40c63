/*
 * Holds the one-pass reader and writer of player data to the results of the general NRBF ones.
 * Records, fixtures and damaged bytes go through PlayerDataCodec::decode and decodeGeneral, which
 * must agree on the record or on the error, and encode must give the same bytes as encodeGeneral.
 * PlayerDataLayout::read is also called directly, to see which inputs the one-pass reader takes
 * itself and which it leaves to the general one.
 */
#include "progress/player_data_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/nrbf/nrbf_fixture.h"
#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"
#include "progress/player_data_codec.h"

namespace dv::test {
namespace {

using nrbf::testing::fixtureBytes;

// decode, which tries the one-pass reader first, gives what the general reader gives: the same
// record, or none and the same error.
::testing::AssertionResult sameAsGeneral(std::span<const std::uint8_t> bytes) {
    std::string error;
    std::string generalError;
    const std::optional<PlayerData> data = PlayerDataCodec::decode(bytes, error);
    const std::optional<PlayerData> general = PlayerDataCodec::decodeGeneral(bytes, generalError);
    // The first test settles whether both have a record, so the dereference behind data is reached
    // only when both do. The errors are compared even on success, so a message left over from a
    // failed first attempt counts as a difference.
    if (data.has_value() != general.has_value() || (data && !(*data == *general)) ||
        error != generalError) {
        return ::testing::AssertionFailure()
               << "decode gives " << (data ? "a record" : "'" + error + "'")
               << ", the general reader " << (general ? "a record" : "'" + generalError + "'")
               << (data && general ? " (not the same)" : "");
    }
    return ::testing::AssertionSuccess();
}

// Makes length flags, all false but the listed positions: flags(5, {0, 1, 2}) is true, true, true,
// false, false. A position must be below length, as the indexing does not check it.
std::vector<bool> flags(std::size_t length, std::initializer_list<std::size_t> set = {}) {
    std::vector<bool> out(length);
    for (const std::size_t i : set)
        out[i] = true;
    return out;
}

TEST(PlayerDataLayout, WritesTheGeneralWritersBytesAndReadsThemBack) {
    // 200 characters exceed the 127 that one byte of a 7-bit length prefix can hold, so the prefix
    // takes two bytes and everything after it moves along by one more.
    const std::string longLibrary(200, 'L');
    const struct {
        const char* what;
        std::function<void(PlayerData&)> fill;
        // Cases that give no third value keep this default, so only the last three write another
        // library name.
        std::string library = PlayerDataCodec::defaultLibrary;
    } cases[] = {
        {"fresh", [](PlayerData&) {}},
        {"mid-game",
         [](PlayerData& d) {
             d.collectedStamps = FlagArray(flags(20, {0, 1, 2, 4, 6}));
             d.tutorial = FlagArray(flags(5, {0, 1, 2}));
             d.puzzleStage = 7;
             d.language = 1;
             d.playTime.ticks = 50'256'780'000;
             d.foundMrTumnilAchievement = FlagArray(flags(30, {1, 3, 5}));
             d.stampAchievement = FlagArray(flags(30, {1, 2}));
         }},
        {"finished",
         [](PlayerData& d) {
             d.collectedStamps = FlagArray(std::vector<bool>(20, true));
             d.tutorial = FlagArray(std::vector<bool>(5, true));
             d.gameCompleted = true;
             d.foundMrTumnilAchievement = FlagArray(std::vector<bool>(30, true));
             d.stampAchievement = FlagArray(std::vector<bool>(30, true));
         }},
        {"odd array lengths",
         [](PlayerData& d) {
             d.collectedStamps = FlagArray(0);
             d.tutorial = FlagArray(flags(1, {0}));
             // Sets the first and last flags and one just past 127, in an array whose length does
             // not fit in one byte.
             d.foundMrTumnilAchievement = FlagArray(flags(300, {0, 128, 299}));
             d.stampAchievement = FlagArray(flags(129, {127}));
         }},
        {"largest values",
         [](PlayerData& d) {
             d.puzzleStage = std::numeric_limits<std::int32_t>::max();
             d.language = std::numeric_limits<std::int32_t>::max();
             d.playTime.ticks = std::numeric_limits<std::int64_t>::max();
         }},
        {"smallest values",
         [](PlayerData& d) {
             d.puzzleStage = std::numeric_limits<std::int32_t>::min();
             d.language = -1;
             d.playTime.ticks = std::numeric_limits<std::int64_t>::min();
         }},
        {"a library name with a two-byte length", [](PlayerData&) {}, longLibrary},
        {"an empty library name", [](PlayerData&) {}, ""},
        {"a library name outside ASCII", [](PlayerData&) {}, "Dirivodiv \xe7\xb1\xb3"},
    };
    for (const auto& c : cases) {
        PlayerData data;
        c.fill(data);
        // The library name is shared static state rather than part of the record, so it must be
        // set before both encoders run.
        PlayerDataCodec::statics.library = c.library;
        const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(data);
        EXPECT_EQ(bytes, PlayerDataCodec::encodeGeneral(data)) << c.what;
        // Puts the defaults back before reading, so decode cannot lean on the name that was set
        // for writing.
        PlayerDataCodec::statics = {};
        std::string error;
        const std::optional<PlayerData> read = PlayerDataCodec::decode(bytes, error);
        EXPECT_TRUE(read && *read == data) << c.what << ": " << error;
        EXPECT_TRUE(sameAsGeneral(bytes)) << c.what;
    }
}

TEST(PlayerDataLayout, ReadsTheGamesFixturesInOnePassAndLeavesOtherLayoutsToTheGeneralReader) {
    // These fixtures must be refused by the one-pass reader. A fixture with any other name is
    // expected to be read by it, so a new one in a different layout has to be listed here.
    const std::vector<std::string> otherLayouts = {"reordered", "missing_members", "extra_members"};
    for (const std::string& name : nrbf::testing::fixtures) {
        const std::vector<std::uint8_t> bytes = fixtureBytes(name);
        const bool gameLayout =
            std::find(otherLayouts.begin(), otherLayouts.end(), name) == otherLayouts.end();
        EXPECT_EQ(PlayerDataLayout::read(bytes).has_value(), gameLayout) << name;
        EXPECT_TRUE(sameAsGeneral(bytes)) << name;
    }
}

// Parses the fixture anew on each call, so a change made to one model does not reach the next
// case.
nrbf::Class midGameModel() {
    return *nrbf::read(fixtureBytes("mid_game")).value;
}

// Returns a reference into the record, so assigning through it changes the record; it holds until
// members are added or removed. An unknown name throws, since a case that silently changed nothing
// would test nothing.
nrbf::Member& memberOf(nrbf::Class& record, const std::string& name) {
    for (nrbf::Member& m : record.members) {
        if (m.name == name)
            return m;
    }
    throw std::runtime_error("no member " + name);
}

TEST(PlayerDataLayout, ChangedRecordsGiveWhatTheGeneralReaderGives) {
    // Changes a fresh model and writes it with the general writer, which can also put down shapes
    // that a PlayerData cannot express, such as an extra member.
    const auto changed = [](const std::function<void(nrbf::Class&)>& change) {
        nrbf::Class record = midGameModel();
        change(record);
        return nrbf::write(record);
    };
    // A byte behind the record is no part of the model, so it is added to the finished bytes
    // instead.
    std::vector<std::uint8_t> trailing = fixtureBytes("mid_game");
    trailing.push_back(0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Whether PlayerDataLayout::read takes the bytes itself. Array lengths may vary, while a
        // changed name, type, order or number of members must make it give up.
        bool onePass;
    } cases[] = {
        {"an array one longer", changed([](nrbf::Class& r) {
             std::get<std::vector<bool>>(memberOf(r, "tutorial").value).push_back(true);
         }),
         true},
        {"an empty array", changed([](nrbf::Class& r) {
             memberOf(r, "collectedStamps").value = std::vector<bool>();
         }),
         true},
        {"a member renamed, same length",
         changed([](nrbf::Class& r) { memberOf(r, "language").name = "languagf"; }), false},
        {"a member renamed, other length",
         changed([](nrbf::Class& r) { memberOf(r, "puzzleStage").name = "stage"; }), false},
        {"a member of another type",
         changed([](nrbf::Class& r) { memberOf(r, "puzzleStage").value = std::int64_t{7}; }),
         false},
        {"a member missing",
         changed([](nrbf::Class& r) { r.members.erase(r.members.begin() + 4); }), false},
        {"an extra member", changed([](nrbf::Class& r) {
             r.members.push_back({"coins", std::int32_t{3}});
         }),
         false},
        {"two members swapped",
         changed([](nrbf::Class& r) { std::swap(r.members[3], r.members[4]); }), false},
        {"another class", changed([](nrbf::Class& r) { r.name = "PlayerDatb"; }), false},
        {"a library name of invalid UTF-8",
         changed([](nrbf::Class& r) { r.library = "Dirivodiv \xff"; }), false},
        {"a byte after the end", trailing, false},
    };
    for (const auto& c : cases) {
        // False here means only that the one-pass reader declines; decode may still succeed
        // through the general reader, and the next check compares the two.
        EXPECT_EQ(PlayerDataLayout::read(c.bytes).has_value(), c.onePass) << c.what;
        EXPECT_TRUE(sameAsGeneral(c.bytes)) << c.what;
    }
}

TEST(PlayerDataLayout, EveryChangedByteAndEveryCutGiveWhatTheGeneralReaderGives) {
    const std::vector<std::uint8_t> bytes = fixtureBytes("mid_game");
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (const std::uint8_t value :
             std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
            std::vector<std::uint8_t> changed = bytes;
            // Where the byte already has the value, its lowest bit is flipped so that something
            // does change: 0x01 becomes 0x00 and 0xFF becomes 0xFE.
            changed[at] = value == bytes[at] ? static_cast<std::uint8_t>(value ^ 1) : value;
            EXPECT_TRUE(sameAsGeneral(changed)) << "byte " << at << " = " << int{changed[at]};
        }
        // Takes the first at bytes, which runs from an empty input to one that lacks just its last
        // byte.
        EXPECT_TRUE(sameAsGeneral(std::span(bytes).first(at))) << at << " bytes";
    }
}

}  // namespace
}  // namespace dv::test
