#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dv {

/// The persistent data folder: where saves and preferences live.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    /// $XDG_DATA_HOME/dirivodiv, or ~/.local/share/dirivodiv.
    [[nodiscard]] static std::filesystem::path defaultRoot();

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::filesystem::path pathOf(const std::string& name) const {
        return root_ / name;
    }

private:
    std::filesystem::path root_;
};

/// Reads a whole file; nullopt (with `error` set) when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::string& error);

/// Reads a whole text file; nullopt (with `error` set) when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string& error);

/// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
/// `path`, so a crash leaves either the old or the new file. Returns an error text, or empty.
std::string writeFileAtomically(const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& bytes);

}  // namespace dv
