#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_operations.h"

namespace dv {

/// The persistent data folder: where saves and preferences live, and the file operations that
/// write them (the system's, or a test's that fail on cue). `files` must outlive the folder.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root,
                        FileOperations& files = FileOperations::system())
        : root_(std::move(root)), files_(&files) {}

    /// $XDG_DATA_HOME/dirivodiv, or ~/.local/share/dirivodiv.
    [[nodiscard]] static std::filesystem::path defaultRoot();

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::filesystem::path pathOf(const std::string& name) const {
        return root_ / name;
    }
    [[nodiscard]] FileOperations& files() const { return *files_; }

private:
    std::filesystem::path root_;
    FileOperations* files_;
};

/// Reads a whole file; nullopt (with `error` set) when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::string& error);

/// Reads a whole text file; nullopt (with `error` set) when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string& error);

}  // namespace dv
