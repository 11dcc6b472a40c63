/*
 * Implements each step of a durable write, and a size-limited read of a whole file, directly on
 * POSIX calls, turning errno into an error code as soon as a call fails. The order create, write
 * until all bytes are taken, sync, close, rename, syncFolder is not enforced here. A handle from
 * create stays open until it is passed to close, while read and syncFolder open and close their
 * own descriptors.
 */
#include "platform/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace dv {

namespace {

// Must run straight after the failing call, since a later call may overwrite errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Appends to `bytes` and may leave a partial result on failure, which the caller clears.
std::error_code readAll(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return lastError();
    // Opening a folder read-only succeeds, so it has to be told apart here.
    if (S_ISDIR(info.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > limit)
        return std::make_error_code(std::errc::file_too_large);
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        if (n == 0)
            return {};
        // The size from fstat can be zero for special files or outdated if the file grows, so the
        // total is checked again: with a limit of 100000, chunks of 65536 and 40000 bytes stop at
        // the second.
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
            return std::make_error_code(std::errc::file_too_large);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

class SystemFileOperations final : public FileOperations {
public:
    std::error_code read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                         std::size_t limit) override {
        bytes.clear();
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        std::error_code result = readAll(fd, bytes, limit);
        if (result)
            bytes.clear();
        ::close(fd);
        return result;
    }
    std::error_code create(const std::filesystem::path& path, Handle& handle) override {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return handle < 0 ? lastError() : std::error_code();
    }
    std::error_code write(Handle handle, std::span<const std::uint8_t> bytes,
                          std::size_t& written) override {
        written = 0;
        for (;;) {
            // A short count is still success; only an interruption before any byte was written is
            // retried.
            const ssize_t n = ::write(handle, bytes.data(), bytes.size());
            if (n >= 0) {
                written = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR)
                return lastError();
        }
    }
    std::error_code sync(Handle handle) override {
        return ::fsync(handle) == 0 ? std::error_code() : lastError();
    }
    std::error_code close(Handle handle) override {
        // Not repeated after EINTR: Linux has already released the descriptor, and its number may
        // be in use again.
        return ::close(handle) == 0 ? std::error_code() : lastError();
    }
    std::error_code rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        // Both paths must be on the same file system, otherwise the call fails.
        return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
    }
    std::error_code syncFolder(const std::filesystem::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        const std::error_code result = sync(fd);
        ::close(fd);
        return result;
    }
    std::error_code remove(const std::filesystem::path& path) override {
        return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
    }
};

}  // namespace

FileOperations& FileOperations::system() {
    static SystemFileOperations operations;
    return operations;
}

}  // namespace dv
