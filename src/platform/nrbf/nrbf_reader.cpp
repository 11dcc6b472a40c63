/*
 * Turns the bytes of one NRBF stream into a Class, or into an error text that names the byte where
 * reading went wrong. Cursor hands out bounds-checked bytes and decoded integers and strings;
 * Parser walks the records on top of it, storing finished objects by id and noting members that
 * point elsewhere. Once the end record arrives, finish checks the stream as a whole and copies
 * referenced values into their members. Errors travel as a thrown Failure from any depth up to
 * read, which turns them into the result. The numbering of Kind must match the alternatives of
 * Value, since the two are compared directly.
 */
#include "platform/nrbf/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/nrbf/nrbf_format.h"

namespace dv::nrbf {
namespace {

using format::BinaryType;
using format::Primitive;
using format::Record;

// Thrown inside the parser only; read() turns it into the result, so it never reaches callers.
struct Failure {
    // Index into the input; read copies it to errorOffset and also prints it as the "byte N: "
    // prefix.
    std::size_t offset;
    std::string what;
};

[[noreturn]] void fail(std::size_t offset, std::string what) {
    throw Failure{offset, std::move(what)};
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// The record code is the index into the table, so the order of the names is part of the lookup.
// Codes 18 to 20 hold nullptr and codes from 23 up fall outside, and both come back as nullptr,
// which run reports as an unknown record.
const char* recordLabel(std::uint8_t code) {
    static constexpr std::array<const char*, 23> names = {
        "SerializedStreamHeader",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
        nullptr,
        nullptr,
        nullptr,
        "MethodCall",
        "MethodReturn",
    };
    return code < names.size() ? names[code] : nullptr;
}

// The number is printed even when there is no label: code 9 gives "record type 9
// (MemberReference)", code 19 just "record type 19".
std::string recordName(std::uint8_t code) {
    std::string out = "record type " + std::to_string(code);
    if (const char* label = recordLabel(code)) {
        out += std::string(" (") + label + ")";
    }
    return out;
}

// Index of the Value alternative a member of this type reads into; the order follows Value.
enum Kind : std::size_t {
    BoolKind,
    Int32Kind,
    Int64Kind,
    DoubleKind,
    TimeSpanKind,
    StringKind,
    BoolArrayKind,
    Int32ArrayKind,
    Int64ArrayKind,
    DoubleArrayKind,
    // Being last, its value 10 equals the number of Value alternatives, so it sizes kindNames and
    // must not be used as an index into it.
    UnsupportedKind,
};
// These two checks pin the order at TimeSpan and at the last array. finish compares a Kind with
// Value::index(), so a shifted enumerator would make it refuse good references or accept wrong
// ones.
static_assert(std::is_same_v<std::variant_alternative_t<TimeSpanKind, Value>, TimeSpan>);
static_assert(
    std::is_same_v<std::variant_alternative_t<DoubleArrayKind, Value>, std::vector<double>>);

// Indexed by Kind and also by Value::index(), for error texts.
constexpr std::array<const char*, UnsupportedKind> kindNames = {
    "Boolean", "Int32",         "Int64",       "Double",      "TimeSpan",
    "String",  "Boolean array", "Int32 array", "Int64 array", "Double array",
};

// Codes without a matching scalar alternative in Value become UnsupportedKind; the callers turn
// that into a failure, because they know the offset to report.
Kind primitiveKind(std::uint8_t code) {
    switch (static_cast<Primitive>(code)) {
        case Primitive::Boolean:
            return BoolKind;
        case Primitive::Int32:
            return Int32Kind;
        case Primitive::Int64:
            return Int64Kind;
        case Primitive::Double:
            return DoubleKind;
        case Primitive::TimeSpan:
            return TimeSpanKind;
        default:
            return UnsupportedKind;
    }
}

// Array kinds repeat the order of the first four scalar kinds, so a fixed distance of 6 leads from
// one to the other: Int64Kind is 2, and 2 + 6 = 8 is Int64ArrayKind. TimeSpan must be excluded by
// hand, since Value has no TimeSpan array for the sum to land on.
Kind arrayKind(std::uint8_t code) {
    const Kind scalar = primitiveKind(code);
    return scalar == TimeSpanKind || scalar == UnsupportedKind
               ? UnsupportedKind
               : static_cast<Kind>(scalar + (BoolArrayKind - BoolKind));
}

// Bytes one element takes in the stream. Expects a kind that arrayKind accepted; what is neither a
// Boolean nor an Int32 array counts as 8.
std::size_t elementSize(Kind array) {
    return array == BoolArrayKind ? 1 : array == Int32ArrayKind ? 4 : 8;
}

// Decodes each sequence to its code point instead of checking byte patterns alone, because
// overlong forms, surrogates and values past 0x10FFFF have well-formed patterns. Empty text
// passes.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte tells how many continuation bytes follow and gives the top bits of the
            // code point; a stray continuation byte such as 0x80 matches none of the patterns and
            // is refused.
            extra = 1;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // The lead byte itself is part of what is left, hence <= and not <. With one byte left and
        // extra = 1, 1 <= 1 refuses the cut sequence before text[i + k] could read past the end.
        if (text.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Smallest code point that needs this many continuation bytes, indexed by extra. The bytes
        // C0 80 decode to 0, which is below 0x80, so this overlong form is rejected.
        static constexpr std::array<std::uint32_t, 4> smallest = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// A forward-only position in the input. Reads go through take, so pos_ cannot pass the end and
// remaining() cannot wrap below zero. The bytes are borrowed and must outlive the cursor.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t offset() const { return pos_; }
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }

    std::span<const std::uint8_t> take(std::size_t count, std::string_view what) {
        // Compares with what remains rather than adding count to pos_, so a huge count cannot
        // overflow the sum. On failure pos_ has not moved and still marks the start of the field.
        if (remaining() < count) {
            fail(pos_, "stream ends inside " + std::string(what) + " (needs " +
                           std::to_string(count) + " bytes, " + std::to_string(remaining()) +
                           " remain)");
        }
        const auto out = bytes_.subspan(pos_, count);
        pos_ += count;
        return out;
    }

    std::uint8_t u8(std::string_view what) { return take(1, what)[0]; }
    std::int32_t i32(std::string_view what) {
        return static_cast<std::int32_t>(little_endian(take(4, what)));
    }
    std::int64_t i64(std::string_view what) {
        return static_cast<std::int64_t>(little_endian(take(8, what)));
    }

    // Works from the last byte to the first, so the result does not depend on the byte order of
    // the machine: 2C 01 gives 0x01, then 0x012C = 300. Takes up to 8 bytes; shorter input leaves
    // the upper bits zero, which the casts in i32 and i64 rely on for the sign.
    static std::uint64_t little_endian(std::span<const std::uint8_t> bytes) {
        std::uint64_t v = 0;
        for (std::size_t i = bytes.size(); i-- > 0;) {
            v = (v << 8) | bytes[i];
        }
        return v;
    }

    // The length prefix holds 7 bits per byte, lowest group first, with the top bit set while more
    // bytes follow. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Failures about the length or the
    // encoding point to the start of the prefix, while a cut-off stream points to where the bytes
    // ran out.
    std::string string(std::string_view what) {
        const std::size_t start = pos_;
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0, 7, 14, 21 and 28 cover the five permitted bytes; reaching 35 means the
            // fifth still had its top bit set.
            if (shift == 35) {
                fail(start, "length prefix of " + std::string(what) + " runs over 5 bytes");
            }
            const std::uint8_t b = u8(what);
            length |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // Five groups carry up to 35 bits, which is why length is 64 bits wide: the excess is
        // still visible here instead of being lost in the shift.
        if (length > 0x7FFFFFFF) {
            fail(start, "length prefix of " + std::string(what) + " does not fit 31 bits");
        }
        // Checked before take and the copy, so the claimed length alone cannot cause a large
        // allocation.
        if (length > maxStringBytes) {
            fail(start, std::string(what) + " claims " + std::to_string(length) +
                            " bytes, over the limit of " + std::to_string(maxStringBytes));
        }
        const auto text = take(static_cast<std::size_t>(length), what);
        std::string out(text.begin(), text.end());
        if (!validUtf8(out)) {
            fail(start, std::string(what) + " is not valid UTF-8");
        }
        return out;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Holds the state of one parse. run may be called once per object: it consumes the cursor, and
// finish moves the result out.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes), copyBudget_(bytes.size()) {}

    Class run() {
        header();
        // Records are read in one flat loop; member values that point elsewhere are resolved
        // once everything is in, so nothing here recurses however the input is shaped.
        for (;;) {
            // Remembered before the type byte is read, so that errors about the record point to
            // its first byte.
            const std::size_t start = in_.offset();
            const std::uint8_t code = in_.u8("record type");
            switch (static_cast<Record>(code)) {
                case Record::BinaryLibrary:
                    library(start);
                    // These continues belong to the loop; a break would leave only the switch and
                    // land on the failure below it.
                    continue;
                case Record::ClassWithMembersAndTypes:
                    classRecord(start);
                    continue;
                case Record::ArraySinglePrimitive:
                    arrayRecord(start);
                    continue;
                case Record::MessageEnd:
                    return finish(start);
                case Record::SerializedStreamHeader:
                    fail(start, "a second stream header");
                case Record::BinaryObjectString:
                case Record::MemberReference:
                case Record::ObjectNull:
                    // These records are legal as member values, where memberValue consumes them.
                    // Meeting one here means it stands outside a class, so it gets its own message
                    // instead of "not supported".
                    fail(start, recordName(code) + " outside the members of a class");
                default:
                    break;
            }
            // A code with a label is a known record kind this reader does not handle; one without
            // a label is reported as unknown.
            fail(start, recordLabel(code) != nullptr ? recordName(code) + " is not supported"
                                                     : "unknown " + recordName(code));
        }
    }

private:
    struct Object {
        // Start of the defining record, quoted when a second record claims the same id.
        std::size_t offset;
        std::optional<Value> value;  // empty for the class object itself
    };

    // A member whose value is a MemberReference. It is kept until finish, since the object may be
    // defined later in the stream, as arrays that follow the class are.
    struct Reference {
        // Index into the members of root_ and into kinds_, which run in parallel.
        std::size_t member;
        std::int32_t id;
        std::size_t offset;
    };

    // Must run first: it consumes the fixed fields in front of the record loop and stores the root
    // id, which finish compares with the class record once that is known.
    void header() {
        const std::uint8_t code = in_.u8("record type");
        if (code != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) {
            fail(0, "stream starts with " + recordName(code) + ", not a SerializedStreamHeader");
        }
        rootId_ = in_.i32("root id");
        // Read to move past the field; its value is not checked.
        in_.i32("header id");
        const std::size_t versionAt = in_.offset();
        const std::int32_t major = in_.i32("major version");
        const std::int32_t minor = in_.i32("minor version");
        if (major != 1 || minor != 0) {
            fail(versionAt, "format version " + std::to_string(major) + "." +
                                std::to_string(minor) + " is not 1.0");
        }
    }

    void library(std::size_t start) {
        const std::int32_t id = in_.i32("library id");
        std::string name = in_.string("library name");
        // Tested before the insert, so the map stops at maxObjects entries.
        if (libraries_.size() == maxObjects) {
            fail(start, "more than " + std::to_string(maxObjects) + " libraries");
        }
        // try_emplace leaves an existing entry alone, so on a repeated id the iterator still gives
        // the offset of the first definition for the message.
        const auto [it, added] = libraries_.try_emplace(id, start, std::move(name));
        if (!added) {
            fail(start, "library id " + std::to_string(id) + " is defined twice (first at byte " +
                            std::to_string(it->second.first) + ")");
        }
    }

    // Enters an object under its id. The class object, strings and arrays share this one id space,
    // so a clash between different kinds is caught too. The class passes nullopt, which later
    // makes a reference to it fail the type check in finish.
    void define(std::int32_t id, std::size_t start, std::optional<Value> value) {
        if (objects_.size() == maxObjects) {
            fail(start, "more than " + std::to_string(maxObjects) + " objects");
        }
        const auto [it, added] = objects_.try_emplace(id, Object{start, std::move(value)});
        if (!added) {
            fail(start, "object id " + std::to_string(id) + " is defined twice (first at byte " +
                            std::to_string(it->second.offset) + ")");
        }
    }

    // Reads the class in the order of the stream: id, name, member count, all names, all binary
    // types, the extra type info, library id, then the values. The separate loops follow that
    // layout and cannot be merged, because the info for one member is not stored together.
    void classRecord(std::size_t start) {
        // root_ is filled at the very end of this method, so it being set means an earlier class
        // record was read completely.
        if (root_) {
            fail(start, "a second class record; the stream must hold one object");
        }
        const std::int32_t id = in_.i32("object id");
        // Registered before the members are read, so that a string member reusing the id of the
        // class is reported as the duplicate.
        define(id, start, std::nullopt);
        classId_ = id;

        Class object;
        object.name = in_.string("class name");
        const std::size_t countAt = in_.offset();
        const std::int32_t count = in_.i32("member count");
        // The sign is tested first; a negative count cast to size_t would become a huge number.
        // The cap also comes before the resize below.
        if (count < 0 || static_cast<std::size_t>(count) > maxMembers) {
            fail(countAt, "member count " + std::to_string(count) + " is outside 0.." +
                              std::to_string(maxMembers));
        }
        object.members.resize(static_cast<std::size_t>(count));
        // Offsets of the names, kept so that uniqueNames can point to the repeated one.
        std::vector<std::size_t> nameAt(object.members.size());
        for (std::size_t i = 0; i < nameAt.size(); ++i) {
            nameAt[i] = in_.offset();
            object.members[i].name = in_.string("member name");
        }
        uniqueNames(object.members, nameAt);

        std::vector<BinaryType> binary(object.members.size());
        for (std::size_t i = 0; i < binary.size(); ++i) {
            binary[i] = binaryType(object.members[i].name);
        }
        std::vector<Kind> kinds(object.members.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            kinds[i] = memberKind(object.members[i].name, binary[i]);
        }

        const std::size_t libraryAt = in_.offset();
        const std::int32_t libraryId = in_.i32("library id");
        const auto library = libraries_.find(libraryId);
        // The lookup happens while the class is being read, so the library record has to come
        // earlier in the stream; a later one does not help.
        if (library == libraries_.end()) {
            fail(libraryAt, "class refers to library id " + std::to_string(libraryId) +
                                ", which no earlier BinaryLibrary record defines");
        }
        object.library = library->second.second;

        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Scalars and inline strings are filled in here. Members holding a reference keep the
            // default Value, a Boolean false, until finish replaces it.
            memberValue(object.members[i], i, kinds[i]);
        }
        // finish needs the declared kinds to check references, after this method's locals are
        // gone.
        kinds_ = std::move(kinds);
        root_ = std::move(object);
    }

    // By-name lookups need each name once; a repeat is reported where it appears second.
    static void uniqueNames(const std::vector<Member>& members,
                            const std::vector<std::size_t>& nameAt) {
        std::vector<std::pair<std::string_view, std::size_t>> names;
        names.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            names.emplace_back(members[i].name, nameAt[i]);
        }
        // Pairs sort by name and then by offset, so equal names become neighbours with the earlier
        // one first. For a name at bytes 40 and 60, next(twice) is the entry with 60. Sorting
        // avoids comparing each name with every other. The views point into members, which does
        // not change meanwhile.
        std::sort(names.begin(), names.end());
        const auto twice =
            std::adjacent_find(names.begin(), names.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; });
        if (twice != names.end()) {
            fail(std::next(twice)->second, "member " + quoted(twice->first) + " appears twice");
        }
    }

    BinaryType binaryType(const std::string& name) {
        const std::size_t at = in_.offset();
        const std::uint8_t code = in_.u8("binary type");
        const auto type = static_cast<BinaryType>(code);
        if (type != BinaryType::Primitive && type != BinaryType::String &&
            type != BinaryType::PrimitiveArray) {
            fail(at, "member " + quoted(name) + " has binary type " + std::to_string(code) +
                         "; only primitives, strings and primitive arrays are supported");
        }
        return type;
    }

    // Reads the additional type info of one member; it follows all the binary type bytes.
    Kind memberKind(const std::string& name, BinaryType binary) {
        // A String has no additional info byte. Reading one here would shift the position for the
        // members that follow.
        if (binary == BinaryType::String) {
            return StringKind;
        }
        const std::size_t at = in_.offset();
        const std::uint8_t code = in_.u8("primitive type");
        // The same primitive code means a scalar or an array element depending on the binary type,
        // so TimeSpan passes as a scalar and fails as an array.
        const Kind kind = binary == BinaryType::Primitive ? primitiveKind(code) : arrayKind(code);
        if (kind == UnsupportedKind) {
            fail(at, "member " + quoted(name) + " has primitive type " + std::to_string(code) +
                         ", which is not supported here");
        }
        return kind;
    }

    // Scalars stand in the stream as bare bytes, so their kind alone decides how to read them.
    // Strings and arrays start with a record type byte instead: a string may be inline or a
    // reference, an array must be a reference.
    void memberValue(Member& m, std::size_t index, Kind kind) {
        const std::size_t at = in_.offset();
        switch (kind) {
            case BoolKind:
                m.value = boolean(in_, "Boolean member");
                return;
            case Int32Kind:
                m.value = in_.i32("Int32 member");
                return;
            case Int64Kind:
                m.value = in_.i64("Int64 member");
                return;
            case DoubleKind:
                // Reads the eight bytes as an integer and reinterprets the bits, so NaN payloads
                // and negative zero arrive as stored.
                m.value = std::bit_cast<double>(in_.i64("Double member"));
                return;
            case TimeSpanKind:
                m.value = TimeSpan{in_.i64("TimeSpan member")};
                return;
            default:
                break;
        }
        const std::uint8_t code = in_.u8("record type");
        const auto record = static_cast<Record>(code);
        if (record == Record::MemberReference) {
            // The id is not looked up yet; the offset is kept so that finish can still report this
            // place.
            refs_.push_back({index, in_.i32("reference id"), at});
        } else if (record == Record::BinaryObjectString && kind == StringKind) {
            const std::int32_t id = in_.i32("object id");
            m.value = in_.string("string value");
            // Stores a second copy under the id, because later members with the same text may
            // refer to it.
            define(id, at, m.value);
        } else if (record == Record::ObjectNull) {
            fail(at, "member " + quoted(m.name) + " is null, which is not supported");
        } else {
            fail(at, "member " + quoted(m.name) + " (" + kindNames[kind] + ") holds " +
                         recordName(code));
        }
    }

    static bool boolean(Cursor& in, std::string_view what) {
        const std::size_t at = in.offset();
        const std::uint8_t b = in.u8(what);
        if (b > 1) {
            fail(at, std::string(what) + " is " + std::to_string(b) + ", neither 0 nor 1");
        }
        return b == 1;
    }

    void arrayRecord(std::size_t start) {
        const std::int32_t id = in_.i32("object id");
        const std::size_t lengthAt = in_.offset();
        const std::int32_t length = in_.i32("array length");
        if (length < 0 || static_cast<std::size_t>(length) > maxArrayLength) {
            fail(lengthAt, "array length " + std::to_string(length) + " is outside 0.." +
                               std::to_string(maxArrayLength));
        }
        const std::size_t typeAt = in_.offset();
        const std::uint8_t code = in_.u8("primitive type");
        const Kind kind = arrayKind(code);
        if (kind == UnsupportedKind) {
            fail(typeAt, "array of primitive type " + std::to_string(code) +
                             ", which is not supported here");
        }
        const auto count = static_cast<std::size_t>(length);
        // Divides instead of multiplying, so count times size cannot overflow, and runs before the
        // vector is allocated. With 20 bytes left, Int64 allows 20 / 8 = 2 values, so a count of 3
        // fails.
        if (in_.remaining() / elementSize(kind) < count) {
            fail(in_.offset(), "array of " + std::to_string(count) + " values runs past the end (" +
                                   std::to_string(in_.remaining()) + " bytes remain)");
        }
        define(id, start, arrayValues(kind, count));
    }

    // Expects the kind and count that arrayRecord has checked. Booleans are read one by one
    // because each byte needs its 0 or 1 check; the other kinds take their bytes as one block.
    Value arrayValues(Kind kind, std::size_t count) {
        switch (kind) {
            case BoolArrayKind: {
                std::vector<bool> out(count);
                for (std::size_t i = 0; i < count; ++i) {
                    out[i] = boolean(in_, "Boolean array element");
                }
                return out;
            }
            case Int32ArrayKind:
                return numbers<std::int32_t>(count);
            case Int64ArrayKind:
                return numbers<std::int64_t>(count);
            default:
                return numbers<double>(count);
        }
    }

    template <class T>
    std::vector<T> numbers(std::size_t count) {
        const auto bytes = in_.take(count * sizeof(T), "array values");
        std::vector<T> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto raw = Cursor::little_endian(bytes.subspan(i * sizeof(T), sizeof(T)));
            if constexpr (sizeof(T) == 4) {
                // Narrows to 32 unsigned bits first, then to the signed type, so FF FF FF FF
                // becomes -1.
                out[i] = static_cast<T>(static_cast<std::uint32_t>(raw));
            } else {
                out[i] = std::bit_cast<T>(raw);
            }
        }
        return out;
    }

    // Objects nobody refers to are ignored; the .NET formatter never writes them, but they do no
    // harm. Bytes after the end record are an error: a save file is exactly one stream.
    Class finish(std::size_t end) {
        if (!root_) {
            fail(end, "MessageEnd before any class record");
        }
        if (in_.remaining() != 0) {
            fail(in_.offset(), "bytes after MessageEnd: " + std::to_string(in_.remaining()));
        }
        if (rootId_ != classId_) {
            // The root id follows the single record type byte of the header, hence offset 1.
            fail(1, "header names root object " + std::to_string(rootId_) +
                        ", but the class record has id " + std::to_string(classId_));
        }
        // Runs in stream order, so the first bad reference is the one reported.
        for (const Reference& ref : refs_) {
            Member& m = root_->members[ref.member];
            const auto it = objects_.find(ref.id);
            if (it == objects_.end()) {
                fail(ref.offset, "member " + quoted(m.name) + " refers to id " +
                                     std::to_string(ref.id) + ", which no record defines");
            }
            const Kind want = kinds_[ref.member];
            // The index of the stored alternative must equal the declared kind: a String member
            // (5) pointing to an Int32 array (7) is refused. The first half catches a reference to
            // the class itself, whose value is empty.
            if (!it->second.value || it->second.value->index() != want) {
                const char* found =
                    it->second.value ? kindNames[it->second.value->index()] : "the class object";
                fail(ref.offset, "member " + quoted(m.name) + " (" + kindNames[want] +
                                     ") refers to id " + std::to_string(ref.id) + ", which is " +
                                     found);
            }
            // Several members may share one object; the copies together may not outgrow the
            // stream, or a small stream could make us build a huge record.
            const std::size_t cost = contentBytes(*it->second.value);
            // Objects referred to once always fit, as their content is itself part of the stream.
            // In a stream of 1000 bytes with an array of 100 Int64, the first reference costs 800
            // and leaves 200, so a second one fails.
            if (cost > copyBudget_) {
                fail(ref.offset, "member " + quoted(m.name) + " refers to id " +
                                     std::to_string(ref.id) +
                                     " once too often: the shared values outgrow the stream");
            }
            copyBudget_ -= cost;
            // Copies rather than moves, because another reference may still need the stored
            // object.
            m.value = *it->second.value;
        }
        return std::move(*root_);
    }

    // Size of the content as counted against copyBudget_. A Boolean array counts one byte per
    // element, as in the stream, although vector<bool> may pack it tighter; strings and the other
    // arrays count length times element size. Scalars cost nothing.
    static std::size_t contentBytes(const Value& value) {
        return std::visit(
            [](const auto& v) -> std::size_t {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::vector<bool>>) {
                    return v.size();
                } else if constexpr (requires { v.size(); }) {
                    return v.size() * sizeof(typename T::value_type);
                } else {
                    return 0;
                }
            },
            value);
    }

    Cursor in_;
    // Bytes that resolving references may still copy; starts at the size of the stream and shrinks
    // in finish.
    std::size_t copyBudget_;
    std::int32_t rootId_ = 0;
    std::int32_t classId_ = 0;
    std::optional<Class> root_;
    std::vector<Kind> kinds_;
    std::vector<Reference> refs_;
    // Objects by id, used to detect duplicates while reading and to resolve refs_ at the end.
    std::map<std::int32_t, Object> objects_;
    // Library id to the offset of its record and its name.
    std::map<std::int32_t, std::pair<std::size_t, std::string>> libraries_;
};

}  // namespace

ReadResult read(std::span<const std::uint8_t> bytes) noexcept {
    ReadResult result;
    try {
        // value is assigned after run has returned, so a failure leaves it empty and no half-read
        // object gets out.
        result.value = Parser(bytes).run();
    } catch (const Failure& f) {
        result.error = "byte " + std::to_string(f.offset) + ": " + f.what;
        result.errorOffset = f.offset;
    } catch (const std::exception& e) {
        // Covers library exceptions such as a failed allocation. They carry no position, so the
        // text says byte 0 and errorOffset keeps its 0.
        result.error = std::string("byte 0: ") + e.what();
    }
    return result;
}

}  // namespace dv::nrbf
