#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

namespace dv {

/// The file system calls a durable write is made of, one per step, and the read of a whole file,
/// so that a test can make any step fail as a failing disk would. Every call reports the system's
/// reason on failure. The system's implementation holds no state and may be used from any thread.
class FileOperations {
public:
    using Handle = int;

    virtual ~FileOperations() = default;

    /// Reads the whole of `path` into `bytes`: no_such_file_or_directory when there is nothing
    /// there, is_a_directory for a folder, file_too_large when it holds more than `limit` bytes
    /// (then nothing is read).
    virtual std::error_code read(const std::filesystem::path& path,
                                 std::vector<std::uint8_t>& bytes, std::size_t limit) = 0;

    /// Creates `path` for writing, emptying a file already there.
    virtual std::error_code create(const std::filesystem::path& path, Handle& handle) = 0;
    /// Writes the start of `bytes`: `written` says how much, which may be less than all of it.
    virtual std::error_code write(Handle handle, std::span<const std::uint8_t> bytes,
                                  std::size_t& written) = 0;
    /// Flushes what was written to `handle` to the disk.
    virtual std::error_code sync(Handle handle) = 0;
    virtual std::error_code close(Handle handle) = 0;
    /// Puts `from` in the place of `to` in one step.
    virtual std::error_code rename(const std::filesystem::path& from,
                                   const std::filesystem::path& to) = 0;
    /// Flushes the folder's entries (a rename in it) to the disk.
    virtual std::error_code syncFolder(const std::filesystem::path& folder) = 0;
    virtual std::error_code remove(const std::filesystem::path& path) = 0;

    /// The operating system's calls.
    static FileOperations& system();
};

}  // namespace dv
