/*
 * Replaces files so that a reader finds the old or the new content, and clears up after processes
 * that died halfway. A write goes to a temporary file named after the target and the process id,
 * then through sync, close, rename and a folder sync, in that order. The process id in the name is
 * what later lets the cleanup tell an abandoned file from one that a live process is still
 * writing.
 */
#include "platform/atomic_write.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "platform/debug_log.h"

namespace dv {

namespace {

constexpr const char* temporaryMark = ".tmp-";

std::string failure(const std::string& what, const std::filesystem::path& path,
                    std::error_code ec) {
    return what + " " + path.string() + ": " + ec.message();
}

// Writes all of `bytes` to `file`, however little each call takes; an error text, or empty.
std::string writeAll(FileOperations& files, FileOperations::Handle handle,
                     const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (const std::error_code ec = files.write(handle, bytes, written))
            return failure("cannot write", file, ec);
        // No progress would loop forever, and a count above the size would take subspan out of its
        // range.
        if (written == 0 || written > bytes.size())
            return "cannot write " + file.string() + ": the disk takes no more bytes";
        bytes = bytes.subspan(written);
    }
    return {};
}

// The process id in "<name>.tmp-<pid>", or 0 when `file` is not such a name.
pid_t temporaryOwner(const std::string& file, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string prefix = name + temporaryMark;
        if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0)
            continue;
        const char* digits = file.data() + prefix.size();
        const char* end = file.data() + file.size();
        // from_chars would accept a leading minus for a signed type, so only digits are let
        // through. With the name "save", "save.tmp-412" gives 412 and "save.tmp-4x" gives 0.
        if (!std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        pid_t pid = 0;
        const auto [at, ec] = std::from_chars(digits, end, pid);
        // A number too large for pid_t makes from_chars fail and also gives 0.
        return ec == std::errc() && at == end ? pid : 0;
    }
    return 0;
}

// Signal 0 only tests whether the process exists, and EPERM means it does but belongs to someone
// else. This process's own id counts as not running, so a leftover from an earlier process with
// the same id is removed; the cleanup must therefore not overlap with this process's own writes in
// that folder.
bool runs(pid_t pid) {
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
    return path.string() + temporaryMark + std::to_string(::getpid());
}

WriteOutcome writeFileAtomically(FileOperations& files, const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temp = temporaryPathFor(path);
    FileOperations::Handle handle = -1;
    if (const std::error_code ec = files.create(temp, handle)) {
        // Names the missing folder instead of the temporary file, which the caller never asked
        // for. Nothing has been created yet, so there is nothing to remove.
        if (ec == std::errc::no_such_file_or_directory && path.has_parent_path())
            return {false, "cannot write " + path.string() + ": there is no folder " +
                               path.parent_path().string()};
        return {false, failure("cannot create", temp, ec)};
    }
    std::string error = writeAll(files, handle, temp, bytes);
    if (error.empty()) {
        // The bytes must reach the disk before the rename; otherwise a crash could leave the new
        // name on incomplete content.
        if (const std::error_code ec = files.sync(handle))
            error = failure("cannot flush to the disk", temp, ec);
    }
    // Closes after a failure too, so the handle does not leak, and an earlier error keeps its
    // place in the report.
    const std::error_code closed = files.close(handle);
    if (error.empty() && closed)
        error = failure("cannot close", temp, closed);
    if (error.empty()) {
        if (const std::error_code ec = files.rename(temp, path))
            error = failure("cannot replace", path, ec);
    }
    if (!error.empty()) {
        files.remove(temp);
        return {false, error};
    }
    // A bare file name has no parent path, so its folder is the current one.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The rename has already happened, so the outcome says replaced even though the folder flush
    // failed.
    if (const std::error_code ec = files.syncFolder(folder))
        return {true, failure("cannot flush to the disk the folder", folder, ec)};
    return {true, {}};
}

std::size_t removeStaleTemporaries(const std::filesystem::path& folder,
                                   const std::vector<std::string>& names) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    // Files are collected first and deleted after the scan, because it is unspecified whether a
    // directory iterator notices changes made meanwhile.
    std::vector<std::filesystem::path> stale;
    for (const std::filesystem::directory_iterator end; !ec && entries != end;
         entries.increment(ec)) {
        const pid_t owner = temporaryOwner(entries->path().filename().string(), names);
        std::error_code notAFile;
        if (owner > 0 && !runs(owner) && entries->is_regular_file(notAFile))
            stale.push_back(entries->path());
    }
    if (ec) {
        logWarning("Cannot look for temporary files of interrupted saves in " + folder.string() +
                   ": " + ec.message());
    }
    std::size_t removed = 0;
    std::size_t kept = 0;
    std::error_code reason;
    for (const std::filesystem::path& file : stale) {
        // A false result without an error means the file was already gone, which counts as neither
        // removed nor kept.
        if (std::filesystem::remove(file, ec)) {
            ++removed;
        } else if (ec) {
            ++kept;
            reason = ec;
        }
    }
    const auto files = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " temporary file" : " temporary files");
    };
    if (removed > 0)
        logInfo("Removed " + files(removed) + " of interrupted saves from " + folder.string());
    if (kept > 0) {
        logWarning("Cannot remove " + files(kept) + " of interrupted saves from " +
                   folder.string() + ": " + reason.message());
    }
    return removed;
}

}  // namespace dv
