/*
 * Backs a command-line tool that turns a save file into JSON, builds a save from JSON, or tests
 * whether a save can be read. Control enters at run, which checks the command and its operand
 * count before touching a file. The two readers then return a record or fill the caller's error
 * string, and fail turns that string into a message on err and exit code 1.
 */
#include "progress/save_tool.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/atomic_write.h"
#include "platform/data_folder.h"
#include "progress/player_data_codec.h"
#include "progress/player_data_json.h"

namespace dv {

namespace {

constexpr const char* usage =
    "usage: dirivodiv-save decode FILE\n"
    "       dirivodiv-save encode JSON-FILE OUT-FILE\n"
    "       dirivodiv-save check FILE\n"
    "decode prints a save file as JSON, encode writes a save file from such JSON,\n"
    "check exits 0 for a readable save and 1 with the reason otherwise.\n";

std::optional<PlayerData> readSave(const std::string& file, std::string& error) {
    const auto bytes = PlayerDataCodec::readFile(file, error);
    if (!bytes)
        return std::nullopt;
    // Tested before decoding so that an empty file gets its own reason: the game accepts it as a
    // new player, but here there is no record to print.
    if (bytes->empty()) {
        error = file + ": the file is empty (the game starts a new player from it)";
        return std::nullopt;
    }
    std::optional<PlayerData> data = PlayerDataCodec::decode(*bytes, error);
    if (!data)
        error = file + ": " + error;
    return data;
}

std::optional<PlayerData> readJson(const std::string& file, std::string& error) {
    const auto text = readTextFile(file, error);
    if (!text)
        return std::nullopt;
    nlohmann::json json;
    // The parser throws on malformed text; catching it here turns that into the same error string
    // the other failures use. Valid JSON that does not make a record is reported by fromJson
    // below.
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": not JSON: " + e.what();
        return std::nullopt;
    }
    std::optional<PlayerData> data = PlayerDataJson::fromJson(json, error);
    if (!data)
        error = file + ": " + error;
    return data;
}

int fail(std::ostream& err, const std::string& message) {
    err << "dirivodiv-save: " << message << "\n";
    return SaveTool::badInput;
}

}  // namespace

int SaveTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? std::string() : args[0];
    if (command == "--help" || command == "help") {
        out << usage;
        return ok;
    }
    const std::size_t operands = command == "encode" ? 2 : 1;
    if ((command != "decode" && command != "encode" && command != "check") ||
        args.size() != operands + 1) {
        // The empty-command branch also keeps args.size() - 1 from being computed on an empty
        // list, where the unsigned subtraction would wrap.
        err << (command.empty() ? "dirivodiv-save: no command given\n"
                                : "dirivodiv-save: cannot use \"" + command + "\" with " +
                                      std::to_string(args.size() - 1) + " operand(s)\n")
            << usage;
        return badUsage;
    }
    std::string error;
    if (command == "encode") {
        const std::optional<PlayerData> data = readJson(args[1], error);
        if (!data)
            return fail(err, error);
        // Reached only with a complete record, so bad JSON leaves an existing output file
        // untouched.
        const WriteOutcome outcome = writeFileAtomically(args[2], PlayerDataCodec::encode(*data));
        return outcome.error.empty() ? ok : fail(err, outcome.error);
    }
    const std::optional<PlayerData> data = readSave(args[1], error);
    if (!data)
        return fail(err, error);
    if (command == "decode")
        out << PlayerDataJson::toJson(*data).dump(2) << "\n";
    else
        out << args[1] << ": a readable save\n";
    return ok;
}

}  // namespace dv
