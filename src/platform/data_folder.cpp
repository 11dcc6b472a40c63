/*
 * Works out the data folder's default place from the environment and reads whole files into
 * memory. Both readers report failure as an empty optional plus a message in `error`, which stays
 * untouched on success; readTextFile only copies readFile's bytes into a string, so the two fail
 * alike.
 */
#include "platform/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace dv {

std::filesystem::path DataFolder::defaultRoot() {
    // An empty variable counts as unset. With neither variable usable the path starts at ".", so
    // it depends on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "dirivodiv";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/dirivodiv";
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::string& error) {
    // Reading a folder as a file throws from inside the stream library, so refuse it first.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read " + path.string() + ": not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // A missing path passes the check above, since exists() is false for it, and is turned away
    // here.
    if (!in) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string& error) {
    auto bytes = readFile(path, error);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace dv
