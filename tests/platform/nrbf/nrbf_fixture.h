/*
 * Loads each fixture in two forms, the raw serialized bytes and a text listing of the values
 * expected from them, and compares decoded objects. Both forms share a file stem: fixtureBytes
 * takes the .bin, while fixtureValues builds a Class from the .txt, picking a parse function by
 * the type word on each line. Tests then pass the decoded Class and the expected one to identical.
 * A file that cannot be opened throws, so a wrong path can't pass for empty data.
 */
#pragma once

// Shared by the NRBF tests: the Mono-written fixtures and the values the generator put in them
// (tools/nrbf-fixtures writes a .txt of values next to every .bin).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nrbf/nrbf_value.h"

namespace dv::nrbf::testing {

// Each entry is a file stem and, through fixtureName, part of a test name. GoogleTest wants such
// names unique and made of letters, digits and underscores.
inline const std::vector<std::string> fixtures = {
    "fresh",         "mid_game",    "finished",  "extreme_max",     "extreme_min",
    "negative_time", "odd_lengths", "reordered", "missing_members", "extra_members",
};

inline std::string fixtureName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

inline std::string fixturePath(const std::string& name, const char* extension) {
    return std::string(DV_SOURCE_DIR "/tests/platform/nrbf/fixtures/") + name + extension;
}

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    std::ifstream file(fixturePath(name, ".bin"), std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + fixturePath(name, ".bin"));
    }
    // Stream-buffer iterators copy every char, where >> would skip whitespace bytes. A negative
    // char wraps, so -1 is stored as 255.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads tokens to the end of the line. A line with none gives an empty vector, which suits an
// empty array but makes .at(0) throw for a single value.
template <class T>
std::vector<T> parseItems(std::istringstream& in, T (*parse)(const std::string&)) {
    std::vector<T> items;
    std::string token;
    while (in >> token) {
        items.push_back(parse(token));
    }
    return items;
}

inline bool parseBool(const std::string& t) {
    return t == "1";
}
inline std::int32_t parseInt32(const std::string& t) {
    return static_cast<std::int32_t>(std::stol(t));
}
inline std::int64_t parseInt64(const std::string& t) {
    return std::stoll(t);
}
inline double parseDoubleBits(const std::string& t) {
    // The token is the 64 bits in hex, not a decimal number: 3ff0000000000000 gives 1.0 and
    // 8000000000000000 gives -0.0.
    return std::bit_cast<double>(std::stoull(t, nullptr, 16));
}

// Lines: "class NAME", "library NAME", then "member NAME TYPE VALUES..." in stream order.
inline Class fixtureValues(const std::string& name) {
    std::ifstream file(fixturePath(name, ".txt"));
    if (!file) {
        throw std::runtime_error("cannot open " + fixturePath(name, ".txt"));
    }
    Class object;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        // The rest of the line is taken whole, because a library name has spaces in it. For "class
        // PlayerData" the cut is at 5 + 1 = 6.
        if (key == "class" || key == "library") {
            (key == "class" ? object.name : object.library) = line.substr(key.size() + 1);
            continue;
        }
        std::string member;
        std::string type;
        in >> member >> type;
        Value value;
        if (type == "bool") {
            value = parseItems(in, parseBool).at(0);
        } else if (type == "int32") {
            value = parseItems(in, parseInt32).at(0);
        } else if (type == "int64") {
            value = parseItems(in, parseInt64).at(0);
        } else if (type == "double") {
            value = parseItems(in, parseDoubleBits).at(0);
        } else if (type == "timespan") {
            value = TimeSpan{parseItems(in, parseInt64).at(0)};
        } else if (type == "string") {
            // Cut from the raw line so that spaces inside the text survive. An empty string still
            // needs the space after its type word, or substr would start past the end and throw.
            value = line.substr(("member " + member + " string ").size());
        } else if (type == "bool[]") {
            const auto flags = parseItems(in, parseBool);
            value = std::vector<bool>(flags.begin(), flags.end());
        } else if (type == "int32[]") {
            value = parseItems(in, parseInt32);
        } else if (type == "int64[]") {
            value = parseItems(in, parseInt64);
        } else if (type == "double[]") {
            value = parseItems(in, parseDoubleBits);
        } else {
            // A blank line ends up here too, since it leaves the type word empty.
            throw std::runtime_error(name + ".txt: unknown line: " + line);
        }
        object.members.push_back({member, std::move(value)});
    }
    return object;
}

// Like ==, but doubles must match bit for bit (NaN payloads, -0.0), and it says what differs.
inline ::testing::AssertionResult identical(const Class& got, const Class& want) {
    if (got.name != want.name || got.library != want.library) {
        return ::testing::AssertionFailure()
               << "class '" << got.name << "' of '" << got.library << "', want '" << want.name
               << "' of '" << want.library << "'";
    }
    // The loop below indexes both lists with one counter, so the sizes must agree first.
    if (got.members.size() != want.members.size()) {
        return ::testing::AssertionFailure()
               << got.members.size() << " members, want " << want.members.size();
    }
    for (std::size_t i = 0; i < got.members.size(); ++i) {
        const Member& g = got.members[i];
        const Member& w = want.members[i];
        const auto bits = [](const Value& v) {
            std::vector<std::uint64_t> out;
            if (const auto* d = std::get_if<double>(&v)) {
                out.push_back(std::bit_cast<std::uint64_t>(*d));
            } else if (const auto* ds = std::get_if<std::vector<double>>(&v)) {
                for (const double x : *ds) {
                    out.push_back(std::bit_cast<std::uint64_t>(x));
                }
            }
            return out;
        };
        // The index is compared as well because the bits alone can't tell a single 1.0 from an
        // array holding just 1.0.
        const bool sameDoubles =
            g.value.index() == w.value.index() && bits(g.value) == bits(w.value);
        // With == a NaN would differ from itself and 0.0 would equal -0.0. The other types have no
        // such values, so == serves them.
        const bool hasDoubles = std::holds_alternative<double>(w.value) ||
                                std::holds_alternative<std::vector<double>>(w.value);
        if (g.name != w.name || !(hasDoubles ? sameDoubles : g.value == w.value)) {
            return ::testing::AssertionFailure()
                   << "member " << i << " '" << g.name << "' differs from '" << w.name << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace dv::nrbf::testing
