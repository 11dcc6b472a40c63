/*
 * Serializes a Class into the bytes of one NRBF stream: header, library, class record with the
 * member values, then the arrays, then the end record. write drives the order, and memberType
 * derives the type codes from the alternative each Value holds. MemberIds numbers strings and
 * arrays as they are met, so ids depend on member order and on the exact sequence of calls. Arrays
 * are written after the class because their members hold just a reference.
 */
#include "platform/nrbf/nrbf_writer.h"

#include <type_traits>
#include <utility>

#include "platform/nrbf/nrbf_field_writer.h"
#include "platform/nrbf/nrbf_format.h"

namespace dv::nrbf {
namespace {

using format::BinaryType;
using format::Primitive;
using format::Record;

// Appends to the stream's bytes.
struct Append {
    // Borrowed from write, so the vector has to outlive the Out built on it.
    std::vector<std::uint8_t>* bytes;
    void operator()(std::uint8_t b) const { bytes->push_back(b); }
};

class Out : public FieldWriter<Append> {
public:
    explicit Out(std::vector<std::uint8_t>& bytes) : FieldWriter({&bytes}) {}
};

struct MemberType {
    BinaryType binary;
    Primitive primitive;  // for Primitive and PrimitiveArray only
};

template <class T>
constexpr Primitive primitiveOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return Primitive::Boolean;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return Primitive::Int32;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Primitive::Int64;
    } else if constexpr (std::is_same_v<T, double>) {
        return Primitive::Double;
    } else {
        // A new scalar alternative in Value stops the build here instead of being written with the
        // TimeSpan code.
        static_assert(std::is_same_v<T, TimeSpan>);
        return Primitive::TimeSpan;
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Visits the value for its type alone; the content plays no part, so an empty array still gets its
// element type.
MemberType memberType(const Value& value) {
    return std::visit(
        [](const auto& v) -> MemberType {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // Null fills the unused field. classRecord skips the primitive byte for strings,
                // so it does not reach the stream.
                return {BinaryType::String, Primitive::Null};
            } else if constexpr (IsVector<T>::value) {
                return {BinaryType::PrimitiveArray, primitiveOf<typename T::value_type>()};
            } else {
                return {BinaryType::Primitive, primitiveOf<T>()};
            }
        },
        value);
}

// The primitive overloads are picked by the exact C++ type, which lets scalar members and array
// elements share them.
void primitive(Out& out, bool v) {
    out.u8(v ? 1 : 0);
}
void primitive(Out& out, std::int32_t v) {
    out.i32(v);
}
void primitive(Out& out, std::int64_t v) {
    out.i64(v);
}
void primitive(Out& out, double v) {
    out.f64(v);
}
void primitive(Out& out, TimeSpan v) {
    out.i64(v.ticks);
}

// Writes the description of the class, without values. The three loops are separate because the
// stream wants all names, then all binary types, then the primitive codes; write must append the
// member values right after this.
void classRecord(Out& out, const Class& object) {
    out.record(Record::ClassWithMembersAndTypes);
    out.i32(format::rootId);
    out.string(object.name);
    out.i32(static_cast<std::int32_t>(object.members.size()));
    for (const Member& m : object.members) {
        out.string(m.name);
    }
    for (const Member& m : object.members) {
        out.u8(static_cast<std::uint8_t>(memberType(m.value).binary));
    }
    for (const Member& m : object.members) {
        const MemberType type = memberType(m.value);
        if (type.binary != BinaryType::String) {
            out.u8(static_cast<std::uint8_t>(type.primitive));
        }
    }
    out.i32(format::libraryId);
}

// Hands out ids for the member values the way Mono's formatter does: a new object takes the next
// id; a string seen before reuses its id, but unless it is the very value looked up last, the
// formatter still burns one id on the lookup. Matching that keeps our bytes equal to its bytes.
class MemberIds {
public:
    struct Id {
        std::int32_t id;
        bool firstTime;
    };

    // Arrays are not compared: two members with equal arrays get two ids and two records. Clearing
    // lastString_ means a string repeated after an array counts as a new lookup and burns an id.
    Id array() {
        lastString_ = nullptr;
        return {next_++, true};
    }

    // With n as the next id, the values "a", "b", "a" give n, n + 1 and n again, and the repeat
    // moves next_ from n + 2 to n + 3. For "a", "a" nothing is burned. Scalars in between do not
    // come here, so they leave lastString_ as it is.
    Id string(const std::string& text) {
        for (const auto& [seen, id] : strings_) {
            if (*seen == text) {
                const bool repeatOfLast = lastString_ != nullptr && *lastString_ == text;
                if (!repeatOfLast) {
                    ++next_;
                }
                lastString_ = &text;
                return {id, false};
            }
        }
        strings_.emplace_back(&text, next_);
        lastString_ = &text;
        return {next_++, true};
    }

private:
    std::int32_t next_ = format::firstMemberId;
    const std::string* lastString_ = nullptr;
    // Points at the strings inside the object being written, so that object must stay unchanged
    // while ids are handed out.
    std::vector<std::pair<const std::string*, std::int32_t>> strings_;
};

template <class T>
void arrayRecord(Out& out, std::int32_t id, const std::vector<T>& items) {
    out.record(Record::ArraySinglePrimitive);
    out.i32(id);
    out.i32(static_cast<std::int32_t>(items.size()));
    out.u8(static_cast<std::uint8_t>(primitiveOf<T>()));
    // Copying into a T matters for vector<bool>: its elements are proxies, and the conversion to
    // bool selects the right overload.
    for (const T item : items) {
        primitive(out, item);
    }
}

}  // namespace

std::vector<std::uint8_t> write(const Class& object) {
    std::vector<std::uint8_t> bytes;
    Out out(bytes);

    out.record(Record::SerializedStreamHeader);
    out.i32(format::rootId);
    out.i32(-1);  // header id: the formatter always writes -1 here
    out.i32(1);   // major version
    out.i32(0);   // minor version

    // Has to precede the class record, which names the library by this id; the reader refuses an
    // id not yet defined.
    out.record(Record::BinaryLibrary);
    out.i32(format::libraryId);
    out.string(object.library);

    classRecord(out, object);

    // Arrays follow the members, in the order the members first refer to them.
    MemberIds ids;
    // Ids with pointers to the values, so that arrays need not be copied while they wait for the
    // class record to end.
    std::vector<std::pair<std::int32_t, const Value*>> arrays;
    for (const Member& m : object.members) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    const MemberIds::Id id = ids.string(v);
                    // The text is written at its first appearance; later members with equal text
                    // get a reference to that id.
                    if (id.firstTime) {
                        out.record(Record::BinaryObjectString);
                        out.i32(id.id);
                        out.string(v);
                    } else {
                        out.record(Record::MemberReference);
                        out.i32(id.id);
                    }
                } else if constexpr (IsVector<T>::value) {
                    const MemberIds::Id id = ids.array();
                    out.record(Record::MemberReference);
                    out.i32(id.id);
                    arrays.emplace_back(id.id, &m.value);
                } else {
                    primitive(out, v);
                }
            },
            m.value);
    }
    for (const auto& [id, value] : arrays) {
        std::visit(
            [&, id = id](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The visitor is compiled for every alternative of Value, so the test is needed
                // even though just arrays were queued.
                if constexpr (IsVector<T>::value) {
                    arrayRecord(out, id, v);
                }
            },
            *value);
    }

    out.record(Record::MessageEnd);
    return bytes;
}

}  // namespace dv::nrbf
