/*
 * Writes and reads a PlayerData stream in one fixed layout. The parts that do not depend on the
 * data, the stream header and the class record, are built at compile time and then copied when
 * writing and compared when reading. Between and after them come the library record, the member
 * values and the four arrays, which the values refer to by id. Writing fills a buffer sized
 * beforehand; reading checks the fields in the same order and gives up at the first difference. A
 * change to the member table therefore has to be carried into the ids, the value size, `write` and
 * `read`.
 */
#include "progress/player_data_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/nrbf/nrbf_field_writer.h"
#include "platform/nrbf/nrbf_format.h"
#include "platform/nrbf/nrbf_reader.h"

namespace dv {

namespace {

using nrbf::format::BinaryType;
using nrbf::format::Primitive;
using nrbf::format::Record;

// For an array, `primitive` is the type of its elements, and `array` decides which binary type the
// class record states for the member.
struct MemberLayout {
    std::string_view name;
    Primitive primitive;
    bool array;
};

// In the order PlayerData declares them, which is the order of the stream.
constexpr std::array<MemberLayout, 8> members = {{
    {"collectedStamps", Primitive::Boolean, true},
    {"tutorial", Primitive::Boolean, true},
    {"gameCompleted", Primitive::Boolean, false},
    {"puzzleStage", Primitive::Int32, false},
    {"language", Primitive::Int32, false},
    {"playTime", Primitive::TimeSpan, false},
    {"foundMrTumnilAchievement", Primitive::Boolean, true},
    {"stampAchievement", Primitive::Boolean, true},
}};
constexpr std::string_view className = "PlayerData";

// The arrays take the member ids from the first on, in member order.
constexpr std::int32_t collectedStampsId = nrbf::format::firstMemberId;
// Each id appears twice in the stream, in the reference among the member values and in the array
// record itself, and must be the same in both.
constexpr std::int32_t tutorialId = collectedStampsId + 1;
constexpr std::int32_t foundMrTumnilAchievementId = tutorialId + 1;
constexpr std::int32_t stampAchievementId = foundMrTumnilAchievementId + 1;

// A one-byte length prefix holds up to 127.
constexpr std::size_t maxShortString = 0x7F;

// Stores each byte at the cursor and moves it on.
struct Cursor {
    std::uint8_t* at;
    constexpr void operator()(std::uint8_t b) { *at++ = b; }
};

// Writes the fields from `at` on; usable at compile time for the fixed parts.
class Writer : public nrbf::FieldWriter<Cursor> {
public:
    // The room from `at` on must hold everything that is written, as neither the cursor nor the
    // methods here check for an end.
    constexpr explicit Writer(std::uint8_t* at) : FieldWriter({at}) {}

    constexpr void bytes(std::span<const std::uint8_t> b) {
        put_.at = std::copy(b.begin(), b.end(), put_.at);
    }
    void reference(std::int32_t id) {
        record(Record::MemberReference);
        i32(id);
    }
    // One byte per flag after a header of type, id, length and element type; arrayHeaderSize
    // counts those ten header bytes.
    void flags(std::int32_t id, std::span<const bool> values) {
        record(Record::ArraySinglePrimitive);
        i32(id);
        i32(static_cast<std::int32_t>(values.size()));
        u8(static_cast<std::uint8_t>(Primitive::Boolean));
        put_.at = std::transform(values.begin(), values.end(), put_.at,
                                 [](bool v) { return static_cast<std::uint8_t>(v ? 1 : 0); });
    }
};

// Runs `fill` over a zeroed array of the given size. For a constexpr result, too small a size
// stops the build, because a write past the end is not a constant expression. Too large a size
// would go unnoticed and leave zeros at the end.
template <std::size_t Size, class Fill>
constexpr std::array<std::uint8_t, Size> fixedBytes(Fill fill) {
    std::array<std::uint8_t, Size> out{};
    Writer writer(out.data());
    fill(writer);
    return out;
}

// One byte for the record type and four Int32 fields make the 17 bytes.
constexpr auto header = fixedBytes<17>([](Writer& out) {
    out.record(Record::SerializedStreamHeader);
    out.i32(nrbf::format::rootId);
    out.i32(-1);  // header id
    out.i32(1);   // major version
    out.i32(0);   // minor version
});

constexpr std::size_t classRecordSize() {
    // Record type, object id, length prefix and text of the class name, member count and library
    // id: 24 bytes. The eight names add 103 and their three extra bytes each another 24, so the
    // record takes 151.
    std::size_t size = 1 + 4 + 1 + className.size() + 4 + 4;
    for (const MemberLayout& m : members)
        size += 1 + m.name.size() + 2;  // the name, its binary type, its primitive type
    return size;
}

// From the record type to the library id: the class, its member names and their types.
constexpr auto classRecord = fixedBytes<classRecordSize()>([](Writer& out) {
    out.record(Record::ClassWithMembersAndTypes);
    out.i32(nrbf::format::rootId);
    out.string(className);
    out.i32(static_cast<std::int32_t>(members.size()));
    // Three separate passes, because the stream holds all the names first, then all the binary
    // types, then all the primitive types.
    for (const MemberLayout& m : members)
        out.string(m.name);
    for (const MemberLayout& m : members)
        out.u8(static_cast<std::uint8_t>(m.array ? BinaryType::PrimitiveArray
                                                 : BinaryType::Primitive));
    for (const MemberLayout& m : members)
        out.u8(static_cast<std::uint8_t>(m.primitive));
    out.i32(nrbf::format::libraryId);
});
// classRecordSize counts a single length byte per member name, which is right up to 127
// characters.
static_assert(std::ranges::all_of(members, [](const MemberLayout& m) {
    return m.name.size() <= maxShortString;
}));

// The member values: four references, the Boolean, the two Int32 and the TimeSpan.
constexpr std::size_t memberValuesSize = 4 * 5 + 1 + 4 + 4 + 8;
// An array record before its elements: type, id, length, element type.
constexpr std::size_t arrayHeaderSize = 1 + 4 + 4 + 1;

// The number of bytes in a length prefix that carries seven bits per byte: 127 takes one, 128
// takes two and 16384 takes three.
std::size_t varintSize(std::size_t value) {
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// Every bit set in any of the bytes; a loop without early exits, which the compiler vectorises.
std::uint8_t bitsOf(std::span<const std::uint8_t> bytes) {
    std::uint8_t bits = 0;
    for (const std::uint8_t b : bytes)
        bits |= b;
    return bits;
}

// Reads the fixed layout; every method is false, with nothing promised about the cursor, where
// the bytes differ from it.
class Reader {
public:
    // The position never passes the end of the bytes, because each method checks what remains
    // before it moves on. `remaining` relies on this, as its unsigned subtraction would otherwise
    // wrap.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool expect(std::span<const std::uint8_t> fixed) {
        if (remaining() < fixed.size() || !std::equal(fixed.begin(), fixed.end(), here()))
            return false;
        pos_ += fixed.size();
        return true;
    }
    bool expect(Record r) {
        if (remaining() < 1 || bytes_[pos_] != static_cast<std::uint8_t>(r))
            return false;
        ++pos_;
        return true;
    }
    bool expectI32(std::int32_t v) {
        std::int32_t read = 0;
        return i32(read) && read == v;
    }
    bool i32(std::int32_t& out) {
        std::uint64_t v = 0;
        if (!little(4, v))
            return false;
        // The step through uint32 keeps the bit pattern, so FF FF FF FF becomes -1.
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    bool i64(std::int64_t& out) {
        std::uint64_t v = 0;
        if (!little(8, v))
            return false;
        out = static_cast<std::int64_t>(v);
        return true;
    }
    bool boolean(bool& out) {
        // A byte other than 0 or 1 counts as a different layout, which leaves the decision to the
        // general reader.
        if (remaining() < 1 || bytes_[pos_] > 1)
            return false;
        out = bytes_[pos_++] == 1;
        return true;
    }
    // The library record with a short ASCII name, which the general reader takes as it is.
    bool library() {
        if (!expect(Record::BinaryLibrary) || !expectI32(nrbf::format::libraryId) ||
            remaining() < 1)
            return false;
        // A value over 127 would be the first byte of a longer prefix, so such a name is not read
        // here.
        const std::size_t length = bytes_[pos_++];
        if (length > maxShortString || remaining() < length)
            return false;
        const auto name = bytes_.subspan(pos_, length);
        pos_ += length;
        // The combined byte has its top bit clear just when no byte of the name has it set, which
        // means that the name is plain ASCII. The name itself is not kept.
        return (bitsOf(name) & 0x80) == 0;
    }
    bool reference(std::int32_t id) { return expect(Record::MemberReference) && expectI32(id); }
    bool flags(std::int32_t id, FlagArray& out) {
        std::int32_t length = 0;
        // A negative length has to be ruled out before the cast to size_t, which would turn -1
        // into a huge number. The length is then checked against the bytes that remain before the
        // subspan is taken.
        if (!expect(Record::ArraySinglePrimitive) || !expectI32(id) || !i32(length) || length < 0 ||
            static_cast<std::size_t>(length) > nrbf::maxArrayLength || remaining() < 1 ||
            bytes_[pos_++] != static_cast<std::uint8_t>(Primitive::Boolean) ||
            remaining() < static_cast<std::size_t>(length))
            return false;
        const auto values = bytes_.subspan(pos_, static_cast<std::size_t>(length));
        pos_ += values.size();
        // Elements are 0 or 1; the general reader says which one is not.
        if (bitsOf(values) > 1)
            return false;
        out.assign(values);
        return true;
    }
    [[nodiscard]] bool atEnd() const { return remaining() == 0; }

private:
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }
    [[nodiscard]] const std::uint8_t* here() const { return bytes_.data() + pos_; }

    bool little(std::size_t count, std::uint64_t& out) {
        if (remaining() < count)
            return false;
        out = 0;
        // The lowest byte comes first in the stream, so the loop runs from the last byte back: 2C
        // 01 00 00 gives 300.
        for (std::size_t i = count; i-- > 0;)
            out = (out << 8) | bytes_[pos_ + i];
        pos_ += count;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> PlayerDataLayout::write(const PlayerData& data,
                                                  std::string_view library) {
    // This sum has to match the writes below byte for byte. Too little would run past the buffer,
    // and too much would leave zeros after MessageEnd, which `read` refuses. With the default
    // library name of 64 characters it comes to 316 bytes plus one per flag.
    const std::size_t size = header.size() + 1 + 4 + varintSize(library.size()) + library.size() +
                             classRecord.size() + memberValuesSize + 4 * arrayHeaderSize +
                             data.collectedStamps.size() + data.tutorial.size() +
                             data.foundMrTumnilAchievement.size() + data.stampAchievement.size() +
                             1;
    std::vector<std::uint8_t> bytes(size);
    Writer out(bytes.data());
    out.bytes(header);
    out.record(Record::BinaryLibrary);
    out.i32(nrbf::format::libraryId);
    out.string(library);
    out.bytes(classRecord);

    // The values follow in the order of the member table. Arrays are not stored in place: a
    // reference stands here, and the array records come after the last value.
    out.reference(collectedStampsId);
    out.reference(tutorialId);
    out.u8(data.gameCompleted ? 1 : 0);
    out.i32(data.puzzleStage);
    out.i32(data.language);
    out.i64(data.playTime.ticks);
    out.reference(foundMrTumnilAchievementId);
    out.reference(stampAchievementId);

    out.flags(collectedStampsId, data.collectedStamps.flags());
    out.flags(tutorialId, data.tutorial.flags());
    out.flags(foundMrTumnilAchievementId, data.foundMrTumnilAchievement.flags());
    out.flags(stampAchievementId, data.stampAchievement.flags());
    out.record(Record::MessageEnd);
    return bytes;
}

std::optional<PlayerData> PlayerDataLayout::read(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    PlayerData data;
    // The calls must stay in stream order, since each one starts where the previous one stopped. A
    // mismatch midway drops the half-filled record, and bytes left after MessageEnd count as a
    // mismatch too.
    if (in.expect(header) && in.library() && in.expect(classRecord) &&
        in.reference(collectedStampsId) && in.reference(tutorialId) &&
        in.boolean(data.gameCompleted) && in.i32(data.puzzleStage) && in.i32(data.language) &&
        in.i64(data.playTime.ticks) && in.reference(foundMrTumnilAchievementId) &&
        in.reference(stampAchievementId) && in.flags(collectedStampsId, data.collectedStamps) &&
        in.flags(tutorialId, data.tutorial) &&
        in.flags(foundMrTumnilAchievementId, data.foundMrTumnilAchievement) &&
        in.flags(stampAchievementId, data.stampAchievement) && in.expect(Record::MessageEnd) &&
        in.atEnd())
        return data;
    return std::nullopt;
}

}  // namespace dv
