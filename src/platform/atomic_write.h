#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/file_operations.h"

namespace dv {

/// What became of an atomic write.
struct WriteOutcome {
    /// The file holds the new bytes; when false it is as it was before (or still missing).
    bool replaced = false;
    /// Empty when every step went well; otherwise the step that failed, its path and the
    /// system's reason. A write can replace the file and still report that the folder could not
    /// be flushed.
    std::string error;
};

/// Writes `bytes` to a temporary file beside `path`, flushes it to disk, renames it over `path`
/// and flushes the folder, so a crash or a failing disk leaves either the old or the new file,
/// never a mix. The folder must exist. Self-contained: it touches nothing but `files`, so it
/// can run on any thread.
WriteOutcome writeFileAtomically(FileOperations& files, const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes);
inline WriteOutcome writeFileAtomically(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes) {
    return writeFileAtomically(FileOperations::system(), path, bytes);
}

/// The temporary file this process writes before it replaces `path`: "<path>.tmp-<pid>".
[[nodiscard]] std::filesystem::path temporaryPathFor(const std::filesystem::path& path);

/// Removes from `folder` the temporary files that interrupted writes of the files `names` left
/// behind ("<name>.tmp-<pid>" of a process that no longer runs); nothing else, and nothing in
/// other folders. Logs how many were removed and each that could not be; returns how many were.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder,
                                   const std::vector<std::string>& names);

}  // namespace dv
