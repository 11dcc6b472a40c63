/*
 * Tests read on streams built by hand, on fixture files, and on streams broken on purpose. Stream
 * appends records through chained calls, valid() joins them into a small complete stream, and the
 * hostile table holds variations that must fail. In those, mark() stores the offset the error has
 * to report. The fixture tests run once per stem and check the decoded values, every shorter
 * prefix and several changes to each byte. A damaged stream that still reads also goes through
 * write and read again, and must come back the same.
 */
#include "platform/nrbf/nrbf_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf_fixture.h"
#include "platform/nrbf/nrbf_writer.h"

namespace dv::nrbf {
namespace {

using testing::fixtureBytes;
using testing::fixtureValues;
using testing::identical;

// The first three are binary types, which say what kind of member follows, and the last two are
// primitive types. The two sets overlap: 1 is a string in one and a Boolean in the other.
constexpr int primitive = 0;
constexpr int StringKind = 1;
constexpr int primitiveArray = 7;
constexpr int boolean = 1;
constexpr int Int32Kind = 8;

struct Decl {
    std::string name;
    int binary;
    int primitive;  // -1 for strings, which carry no primitive type
};

const Decl flag{"flag", primitive, boolean};
const Decl stamps{"stamps", primitiveArray, boolean};
const Decl note{"note", StringKind, -1};

// Hand-made streams, byte by byte. mark() notes where a case expects the reader to complain.
struct Stream {
    std::vector<std::uint8_t> bytes;
    // Offset the reader's error should carry. It stays 0 unless mark() or a case sets it.
    std::size_t at = 0;

    Stream& u8(int v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // For bytes the other helpers would not produce, such as malformed length prefixes.
    Stream& raw(std::initializer_list<int> values) {
        for (const int v : values) {
            u8(v);
        }
        return *this;
    }
    Stream& i32(std::int32_t v) {
        // Lowest byte first: 1025 becomes 01 04 00 00 and -1 becomes FF FF FF FF. Shifting the
        // unsigned form keeps the sign out of it.
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Stream& str(std::string_view text) {
        // The length goes out in groups of seven bits, low group first, with the top bit set on
        // every byte but the last. A length of 3 is the single byte 03, and 65536 is 80 80 04.
        std::size_t n = text.size();
        for (; n >= 0x80; n >>= 7) {
            u8(static_cast<int>((n & 0x7F) | 0x80));
        }
        u8(static_cast<int>(n));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Goes in the chain right before the bytes at fault, or at the end when the fault is that
    // bytes run out. A later call replaces the earlier offset.
    Stream& mark() {
        at = bytes.size();
        return *this;
    }

    // A type byte and four int32s (root object id, header id, major and minor version) make 17
    // bytes, so a library record placed next starts at byte 17.
    Stream& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // One type byte, four for the id and four for the prefixed name: nine bytes. After a header
    // and one library, a class record starts at byte 26.
    Stream& library(std::int32_t id = 2) { return u8(12).i32(id).str("Lib"); }
    // A class record up to, not including, its member values.
    Stream& klass(const std::vector<Decl>& members, std::int32_t id = 1, std::int32_t lib = 2) {
        // Names, binary types and primitive types are written as three runs over the list, not
        // member by member. For {flag, stamps} the last two runs are 0 7 and 1 1. A string adds
        // nothing to the final run.
        u8(5).i32(id).str("C").i32(static_cast<std::int32_t>(members.size()));
        for (const Decl& m : members) {
            str(m.name);
        }
        for (const Decl& m : members) {
            u8(m.binary);
        }
        for (const Decl& m : members) {
            if (m.primitive >= 0) {
                u8(m.primitive);
            }
        }
        // The default of 2 matches the default id in library(). A class naming an id that no
        // library record defined is an error.
        return i32(lib);
    }
    // Stands where a member's value would be. In valid() the array it names comes after the class,
    // so the reader can't settle the reference until later.
    Stream& ref(std::int32_t id) { return u8(9).i32(id); }
    Stream& bools(std::int32_t id, const std::vector<int>& values) {
        // Id, length and element type come before the values, which take one byte each. Values are
        // written as given, with no check that they are 0 or 1.
        u8(15).i32(id).i32(static_cast<std::int32_t>(values.size())).u8(boolean);
        for (const int v : values) {
            u8(v);
        }
        return *this;
    }
    Stream& ints(std::int32_t id, const std::vector<std::int32_t>& values) {
        u8(15).i32(id).i32(static_cast<std::int32_t>(values.size())).u8(Int32Kind);
        for (const std::int32_t v : values) {
            i32(v);
        }
        return *this;
    }
    Stream& end() { return u8(11); }
};

// The shape of the game's save in miniature; every hostile case below breaks one thing of it.
Stream valid() {
    // The ids have to fit together: the class has id 1, which the header names as root, it refers
    // to library 2, and ref(3) leads to the array record with id 3.
    return Stream().header().library().klass({flag, stamps}).u8(1).ref(3).bools(3, {0, 1}).end();
}

TEST(NrbfReader, ReadsTheHandMadeBaseline) {
    const ReadResult r = read(valid().bytes);
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_EQ(*r.value, (Class{"C", "Lib", {{"flag", true}, {"stamps", std::vector<bool>{0, 1}}}}));
    EXPECT_TRUE(r.error.empty());
}

class NrbfReaderFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(NrbfReaderFixture, ReadsTheValuesMonoWrote) {
    const ReadResult r = read(fixtureBytes(GetParam()));
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_TRUE(identical(*r.value, fixtureValues(GetParam())));
}

TEST_P(NrbfReaderFixture, EveryTruncationIsAnError) {
    const std::vector<std::uint8_t> bytes = fixtureBytes(GetParam());
    // The full length is left out, as that one reads. An error offset may equal the cut, when the
    // bytes end right where more are due, but may not lie beyond it.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const ReadResult r = read(std::span(bytes).first(length));
        ASSERT_FALSE(r.value) << "cut at " << length;
        ASSERT_FALSE(r.error.empty()) << "cut at " << length;
        ASSERT_LE(r.errorOffset, length) << r.error;
    }
}

// Damage every byte a few ways. Most damage must be reported; where the stream still reads
// (a flipped flag, a changed name), what it reads must survive a rewrite unchanged.
TEST_P(NrbfReaderFixture, DamagedBytesNeverCrashAndReadConsistently) {
    const std::vector<std::uint8_t> original = fixtureBytes(GetParam());
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Lowest bit, highest bit and all bits. A flag byte of 1 turns into 0, 0x81 or 0xFE, and
        // just the first of these is still a Boolean.
        for (const int flip : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bytes = original;
            bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ flip);
            const ReadResult r = read(bytes);
            // Exactly one of value and error must be set: this fails when both are there and when
            // both are missing.
            ASSERT_NE(r.value.has_value(), !r.error.empty()) << "byte " << i << " ^ " << flip;
            if (!r.value) {
                ASSERT_LE(r.errorOffset, bytes.size());
                continue;
            }
            // The comparison below uses identical because damage can turn a double into a NaN,
            // which == would report as a difference.
            const ReadResult again = read(write(*r.value));
            ASSERT_TRUE(again.value) << again.error;
            ASSERT_TRUE(identical(*again.value, *r.value)) << "byte " << i << " ^ " << flip;
        }
    }
}

// Gives each stem its own run of every TEST_P above, under names such as
// Mono/NrbfReaderFixture.ReadsTheValuesMonoWrote/fresh.
INSTANTIATE_TEST_SUITE_P(Mono, NrbfReaderFixture, ::testing::ValuesIn(testing::fixtures),
                         testing::fixtureName);

// Anchors on what the generator set, independent of the .txt files.
TEST(NrbfReader, FixturesHoldTheGameRecord) {
    const ReadResult fresh = read(fixtureBytes("fresh"));
    ASSERT_TRUE(fresh.value) << fresh.error;
    const Class& c = *fresh.value;
    EXPECT_EQ(c.name, "PlayerData");
    EXPECT_EQ(c.library, "Dirivodiv, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // The first pair is written out in full because its type decides what the plain braces after
    // it become.
    for (const auto& [name, length] : {std::pair<const char*, std::size_t>{"collectedStamps", 20},
                                       {"tutorial", 5},
                                       {"foundMrTumnilAchievement", 30},
                                       {"stampAchievement", 30}}) {
        const auto* flags = c.get<std::vector<bool>>(name);
        // Has to come before the dereference: get returns null when the member is absent or has
        // another type, and ASSERT leaves the test at that point.
        ASSERT_NE(flags, nullptr) << name;
        EXPECT_EQ(*flags, std::vector<bool>(length, false)) << name;
    }
    EXPECT_EQ(*c.get<bool>("gameCompleted"), false);
    EXPECT_EQ(*c.get<std::int32_t>("puzzleStage"), 0);
    EXPECT_EQ(*c.get<std::int32_t>("language"), 0);
    EXPECT_EQ(*c.get<TimeSpan>("playTime"), TimeSpan{0});

    const ReadResult max = read(fixtureBytes("extreme_max"));
    const ReadResult min = read(fixtureBytes("extreme_min"));
    ASSERT_TRUE(max.value && min.value);
    // Both ends of the int64 range must come through unchanged, including the minimum, which has
    // no positive counterpart.
    EXPECT_EQ(max.value->get<TimeSpan>("playTime")->ticks,
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(min.value->get<TimeSpan>("playTime")->ticks,
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(*min.value->get<std::int32_t>("puzzleStage"),
              std::numeric_limits<std::int32_t>::min());
}

TEST(NrbfReader, FindsMembersByNameInOtherLayouts) {
    const ReadResult reordered = read(fixtureBytes("reordered"));
    const ReadResult missing = read(fixtureBytes("missing_members"));
    ASSERT_TRUE(reordered.value && missing.value);
    EXPECT_EQ(*reordered.value->get<std::int32_t>("puzzleStage"), 9);
    EXPECT_EQ(reordered.value->get<std::vector<bool>>("tutorial")->size(), 5u);
    // This fixture has no such member, and the read still succeeds; the gap shows up as a null at
    // lookup.
    EXPECT_EQ(missing.value->find("language"), nullptr);
    EXPECT_EQ(missing.value->get<bool>("puzzleStage"), nullptr);  // present, but not a bool
}

// Two fields may hold one array; each member gets the values.
TEST(NrbfReader, MembersSharingOneArrayBothGetIt) {
    // Sharing is fine for a small array like this one. The last entry in the hostile table shows
    // it refused for an array of maxArrayLength.
    const ReadResult r = read(Stream()
                                  .header()
                                  .library()
                                  .klass({stamps, {"copy", primitiveArray, boolean}})
                                  .ref(3)
                                  .ref(3)
                                  .bools(3, {1, 0, 1})
                                  .end()
                                  .bytes);
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_EQ(*r.value->get<std::vector<bool>>("copy"), (std::vector<bool>{1, 0, 1}));
    EXPECT_EQ(*r.value->get<std::vector<bool>>("stamps"), (std::vector<bool>{1, 0, 1}));
}

// Each stream fills one limit exactly. The hostile table goes one past with 1025 members, 1048577
// elements and 65537 string bytes, so an off-by-one in either direction fails a test.
TEST(NrbfReader, LargestAllowedSizesRead) {
    std::vector<Decl> many;
    for (std::size_t i = 0; i < maxMembers; ++i) {
        // The number keeps the names distinct, since a repeated member name is an error of its
        // own.
        many.push_back({"m" + std::to_string(i), primitive, Int32Kind});
    }
    Stream members = Stream().header().library().klass(many);
    for (std::size_t i = 0; i < maxMembers; ++i) {
        members.i32(static_cast<std::int32_t>(i));
    }
    // The array is reached through a reference, while the string record, type 6 with its own id,
    // sits directly in the member's place.
    const std::vector<Stream> streams = {
        members.end(),
        Stream()
            .header()
            .library()
            .klass({stamps})
            .ref(3)
            .bools(3, std::vector<int>(maxArrayLength, 1))
            .end(),
        Stream()
            .header()
            .library()
            .klass({note})
            .u8(6)
            .i32(3)
            .str(std::string(maxStringBytes, 'x'))
            .end(),
    };
    for (const Stream& s : streams) {
        const ReadResult r = read(s.bytes);
        EXPECT_TRUE(r.value) << r.error;
    }
}

TEST(NrbfReader, ChecksNamesAreUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    // The explicit length 3 keeps the NUL, where a plain literal would be cut. Both overlong forms
    // spell '/' (0x2F) in more bytes than it needs, ED A0 80 would be U+D800, and F4 90 80 80
    // would be U+110000, one past the last code point.
    const std::vector<Case> cases = {
        {"ASCII with NUL", std::string("a\0b", 3), true},
        {"two-byte", "\xC3\xA9", true},
        {"three-byte", "\xE7\xB1\xB3", true},
        {"four-byte", "\xF0\x9F\x98\x80", true},
        {"lone continuation", "\x80", false},
        {"overlong two-byte", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE7\xB1", false},
        {"never valid", "\xFF", false},
    };
    for (const Case& c : cases) {
        // The mark is on the name's length prefix, at byte 17 + 9 + 5 = 31, so a bad name is
        // reported there and not at the offending text byte. With no members, the library id
        // follows the count directly, which makes the stream complete when the name is good.
        Stream s = Stream().header().library().u8(5).i32(1).mark();
        const ReadResult r = read(s.str(c.bytes).i32(0).i32(2).end().bytes);
        EXPECT_EQ(r.value.has_value(), c.valid) << c.what << ": " << r.error;
        if (!c.valid) {
            EXPECT_EQ(r.error, "byte " + std::to_string(s.at) + ": class name is not valid UTF-8")
                << c.what;
        }
    }
}

// make is a function so that each stream is built when the test reaches it, not while the table is
// set up at program start. message is a piece of the expected error, not the whole text.
struct Hostile {
    const char* name;
    std::function<Stream()> make;
    const char* message;
};

// Ends right after the member count, leaving names and types to the caller. The count is written
// unchecked, so startClass(2) needs two names to follow.
Stream startClass(int members) {
    return Stream().header().library().u8(5).i32(1).str("C").i32(members);
}

// MessageEnd is a single byte, so dropping the last byte of a finished stream removes that whole
// record. The old mark stays in the copy and has to be set again by the caller.
Stream withoutEnd(Stream s) {
    s.bytes.pop_back();
    return s;
}

// The mark depends on the fault: on a bad value itself, on the type byte of a record that may not
// stand there, or at the end of the bytes when they run out. A new case should break one thing, or
// another check may report first.
const std::vector<Hostile> hostile = {
    {"empty input", [] { return Stream().mark(); }, "stream ends inside record type"},
    {"first record not a header", [] { return Stream().mark().library(); },
     "not a SerializedStreamHeader"},
    {"format version 2.0", [] { return Stream().u8(0).i32(1).i32(-1).mark().i32(2).i32(0); },
     "format version 2.0 is not 1.0"},
    {"second header", [] { return Stream().header().library().mark().header(); },
     "a second stream header"},
    {"unknown record type", [] { return Stream().header().library().mark().u8(99); },
     "unknown record type 99"},
    {"record code in the unused gap", [] { return Stream().header().mark().u8(19); },
     "unknown record type 19"},
    {"record kind not handled", [] { return Stream().header().library().mark().u8(7); },
     "record type 7 (BinaryArray) is not supported"},
    {"remoting record", [] { return Stream().header().mark().u8(21); },
     "(MethodCall) is not supported"},
    {"reference outside a class", [] { return Stream().header().library().mark().ref(3); },
     "(MemberReference) outside the members of a class"},
    {"missing MessageEnd", [] { return withoutEnd(valid()).mark(); },
     "stream ends inside record type"},
    {"bytes after MessageEnd", [] { return valid().mark().u8(0); }, "bytes after MessageEnd: 1"},
    {"no class record", [] { return Stream().header().library().mark().end(); },
     "MessageEnd before any class record"},
    {"second class record",
     [] { return Stream().header().library().klass({flag}).u8(0).mark().klass({flag}, 4); },
     "a second class record"},
    {"header names another root",
     [] {
         Stream s = Stream().header(7).library().klass({flag}).u8(0).end();
         // The mismatch can't be known until the class record gives its id, yet the error must
         // point back at the header. The root id starts at byte 1, after the type byte, in the
         // middle of what header() writes, so mark() can't reach it.
         s.at = 1;
         return s;
     },
     "header names root object 7, but the class record has id 1"},
    {"negative member count",
     [] { return Stream().header().library().u8(5).i32(1).str("C").mark().i32(-1); },
     "member count -1 is outside 0..1024"},
    {"member count over the limit",
     [] { return Stream().header().library().u8(5).i32(1).str("C").mark().i32(1025); },
     "member count 1025"},
    {"member count of 2^31-1",
     [] { return Stream().header().library().u8(5).i32(1).str("C").mark().i32(0x7FFFFFFF); },
     "member count 2147483647"},
    {"member named twice", [] { return startClass(2).str("a").mark().str("a"); },
     "member 'a' appears twice"},
    {"class-typed member", [] { return startClass(1).str("m").mark().u8(4); },
     "member 'm' has binary type 4"},
    {"unknown binary type", [] { return startClass(1).str("m").mark().u8(200); },
     "binary type 200"},
    {"Decimal member", [] { return startClass(1).str("m").u8(primitive).mark().u8(5); },
     "member 'm' has primitive type 5"},
    {"TimeSpan array", [] { return startClass(1).str("m").u8(primitiveArray).mark().u8(12); },
     "primitive type 12"},
    {"undefined library", [] { return startClass(0).mark().i32(7); },
     "class refers to library id 7"},
    {"library defined twice", [] { return Stream().header().library().mark().library(); },
     "library id 2 is defined twice (first at byte 17)"},
    {"Boolean member of 2",
     [] { return Stream().header().library().klass({flag}).mark().u8(2).end(); },
     "Boolean member is 2, neither 0 nor 1"},
    {"Boolean array element of 255",
     [] {
         // The first element is a good 0 and the mark is on the second, so the offset has to
         // follow the elements and not stay at the start of the array.
         return Stream()
             .header()
             .library()
             .klass({stamps})
             .ref(3)
             .u8(15)
             .i32(3)
             .i32(2)
             .u8(boolean)
             .u8(0)
             .mark()
             .u8(255)
             .end();
     },
     "Boolean array element is 255"},
    {"null array member",
     [] { return Stream().header().library().klass({stamps}).mark().u8(10).end(); },
     "member 'stamps' is null"},
    {"array member holding a string record",
     [] { return Stream().header().library().klass({stamps}).mark().u8(6).i32(3).str("x"); },
     "member 'stamps' (Boolean array) holds record type 6"},
    {"string member holding an array record",
     [] { return Stream().header().library().klass({note}).mark().bools(3, {1}); },
     "member 'note' (String) holds record type 15"},
    {"reference to an undefined id",
     [] { return Stream().header().library().klass({stamps}).mark().ref(9).bools(3, {1}).end(); },
     "member 'stamps' refers to id 9, which no record defines"},
    {"reference to an array of another type",
     [] { return Stream().header().library().klass({stamps}).mark().ref(3).ints(3, {1}).end(); },
     "refers to id 3, which is Int32 array"},
    {"reference to the class object",
     [] { return Stream().header().library().klass({stamps}).mark().ref(1).end(); },
     "which is the class object"},
    {"string member referring to an array",
     [] { return Stream().header().library().klass({note}).mark().ref(3).bools(3, {1}).end(); },
     "member 'note' (String) refers to id 3, which is Boolean array"},
    {"object id defined twice",
     [] {
         // The clash is due at the second record, marked before its type byte. The first one is
         // sound and is the one the member refers to.
         return Stream()
             .header()
             .library()
             .klass({stamps})
             .ref(3)
             .bools(3, {1})
             .mark()
             .bools(3, {0})
             .end();
     },
     "object id 3 is defined twice"},
    {"array taking the class object's id",
     [] { return Stream().header().library().klass({stamps}).ref(1).mark().bools(1, {1}).end(); },
     "object id 1 is defined twice (first at byte 26)"},
    {"negative array length",
     [] { return Stream().header().library().klass({stamps}).ref(3).u8(15).i32(3).mark().i32(-1); },
     "array length -1"},
    {"array length over the limit",
     [] {
         // The bytes stop after the length, so the range check has to come before the element type
         // is read. Otherwise the error would be about the stream ending.
         return Stream().header().library().klass({stamps}).ref(3).u8(15).i32(3).mark().i32(
             (1 << 20) + 1);
     },
     "array length 1048577 is outside 0..1048576"},
    {"array longer than the stream",
     [] {
         // 1000 Int32 values need 4000 bytes and two of them supply 8. The mark is on the first
         // value, so the length must be weighed against the remaining bytes before any element is
         // read.
         return Stream()
             .header()
             .library()
             .klass({{"n", primitiveArray, Int32Kind}})
             .ref(3)
             .u8(15)
             .i32(3)
             .i32(1000)
             .u8(Int32Kind)
             .mark()
             .i32(1)
             .i32(2);
     },
     "array of 1000 values runs past the end (8 bytes remain)"},
    {"length prefix over 31 bits",
     [] {
         // Five groups of seven bits: 0F in the last sets bits 28 to 31, and bit 31 is one more
         // than a non-negative int32 can hold.
         return Stream().header().u8(12).i32(2).mark().raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
     },
     "length prefix of library name does not fit 31 bits"},
    {"length prefix over 5 bytes",
     [] {
         // A set top bit says another byte follows. The fifth byte still has it, so the prefix is
         // too long whatever the sixth holds.
         return Stream().header().u8(12).i32(2).mark().raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
     },
     "length prefix of library name runs over 5 bytes"},
    {"length prefix cut short", [] { return Stream().header().u8(12).i32(2).raw({0x80}).mark(); },
     "stream ends inside library name"},
    {"largest 31-bit length",
     [] {
         // Here 07 sets bits 28 to 30, giving 2^31 - 1. The prefix is well formed, so the string
         // limit has to refuse it.
         return Stream().header().u8(12).i32(2).mark().raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
     },
     "library name claims 2147483647 bytes, over the limit of 65536"},
    {"string one byte over the limit",
     [] {
         // 1 + 0 * 128 + 4 * 16384 = 65537. No text follows, so the limit must be checked before
         // the remaining bytes are counted.
         return Stream().header().u8(12).i32(2).mark().raw({0x81, 0x80, 0x04});
     },
     "library name claims 65537 bytes"},
    {"string longer than the stream",
     [] {
         // The mark comes after the prefix this time. A length within the limit is accepted, and
         // the error then points at the text that falls short.
         return Stream().header().u8(12).i32(2).u8(10).mark().raw({'a', 'b', 'c'});
     },
     "stream ends inside library name (needs 10 bytes, 3 remain)"},
    {"more objects than members could use",
     [] {
         // The class takes id 1 and the empty arrays take 2 up to maxObjects, which fills the
         // limit exactly. The array after the mark is the first one too many.
         Stream s = Stream().header().library().klass({});
         for (std::int32_t id = 2; id <= static_cast<std::int32_t>(maxObjects); ++id) {
             s.bools(id, {});
         }
         return s.mark().bools(static_cast<std::int32_t>(maxObjects) + 1, {}).end();
     },
     "more than 1025 objects"},
    {"more libraries than objects",
     [] {
         // No class record or MessageEnd is needed, because the library count must stop the reader
         // first. Each id is new, so the check for a library defined twice doesn't fire instead.
         Stream s = Stream().header();
         for (std::int32_t id = 1; id <= static_cast<std::int32_t>(maxObjects); ++id) {
             s.library(id);
         }
         return s.mark().library(static_cast<std::int32_t>(maxObjects) + 1);
     },
     "more than 1025 libraries"},
    // A megabyte array shared by two members would double; a thousand members, a gigabyte.
    {"shared array outgrowing the stream",
     [] {
         const Decl other{"other", primitiveArray, boolean};
         // One use of the array is allowed, so the error belongs to the second reference, even
         // though the array both name comes later in the stream.
         Stream s = Stream().header().library().klass({stamps, other}).ref(3).mark().ref(3);
         return s.bools(3, std::vector<int>(maxArrayLength, 0)).end();
     },
     "member 'other' refers to id 3 once too often"},
};

TEST(NrbfReader, HostileStreamsAreErrorsNamingWhatAndWhere) {
    for (const Hostile& h : hostile) {
        // Adds the case name to any failure below, since all cases run in one test. The checks are
        // EXPECTs, so one bad case doesn't hide those after it.
        SCOPED_TRACE(h.name);
        const Stream s = h.make();
        const ReadResult r = read(s.bytes);
        EXPECT_FALSE(r.value);
        EXPECT_NE(r.error.find(h.message), std::string::npos) << r.error;
        EXPECT_EQ(r.errorOffset, s.at) << r.error;
        // With position 0, rfind can match nowhere but at the start, so this is a prefix test. The
        // offset in the text must agree with errorOffset: a mark at 17 needs "byte 17: ".
        EXPECT_EQ(r.error.rfind("byte " + std::to_string(s.at) + ": ", 0), 0u) << r.error;
    }
}

}  // namespace
}  // namespace dv::nrbf
