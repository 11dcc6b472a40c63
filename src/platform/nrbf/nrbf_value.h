#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The small model the NRBF codec reads and writes: one object of a [Serializable] .NET class whose
// members are primitives, strings or single-dimension primitive arrays. Nothing here knows the
// game.
namespace dv::nrbf {

/// System.TimeSpan: signed count of 100 ns ticks. A type of its own so that it is written with the
/// TimeSpan primitive code and never confused with a plain Int64 member.
struct TimeSpan {
    std::int64_t ticks = 0;

    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

/// The alternatives map one to one onto the member kinds of the stream: Boolean, Int32, Int64,
/// Double, TimeSpan, String, and arrays of Boolean, Int32, Int64 and Double.
using Value =
    std::variant<bool, std::int32_t, std::int64_t, double, TimeSpan, std::string, std::vector<bool>,
                 std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<double>>;

struct Member {
    std::string name;
    Value value;

    friend bool operator==(const Member&, const Member&) = default;
};

struct Class {
    /// Full .NET class name, e.g. "PlayerData" (namespace-qualified if the class has one).
    std::string name;
    /// Full name of the declaring assembly, e.g. "Dirivodiv, Version=0.0.0.0, ...".
    std::string library;
    /// In stream order, which is the order the .NET class declares them.
    std::vector<Member> members;

    [[nodiscard]] const Value* find(std::string_view member) const noexcept {
        for (const Member& m : members) {
            if (m.name == member) {
                return &m.value;
            }
        }
        return nullptr;
    }

    /// The member's value if it exists and holds a T; nullptr otherwise.
    template <class T>
    [[nodiscard]] const T* get(std::string_view member) const noexcept {
        const Value* value = find(member);
        return value != nullptr ? std::get_if<T>(value) : nullptr;
    }

    /// Doubles compare as doubles here (NaN != NaN); callers who need bit equality compare
    /// themselves.
    friend bool operator==(const Class&, const Class&) = default;
};

}  // namespace dv::nrbf
