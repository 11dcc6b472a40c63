#pragma once

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/file_operations.h"

namespace dv::test {

/// The system's file operations with one step failing on cue, as a failing disk would. Safe to
/// use from any thread.
class FaultyFileOperations final : public FileOperations {
public:
    enum class Step { Read, Create, Write, ShortWrite, Sync, Close, Rename, SyncFolder };
    /// Every step of an atomic write, in the order it takes them.
    static constexpr Step writeSteps[] = {Step::Create, Step::Write,  Step::ShortWrite, Step::Sync,
                                          Step::Close,  Step::Rename, Step::SyncFolder};

    [[nodiscard]] static const char* name(Step step) {
        constexpr const char* names[] = {"read",  "create", "write",  "short write",
                                         "fsync", "close",  "rename", "fsync of the folder"};
        return names[static_cast<int>(step)];
    }

    /// From now on `step` fails with the system's `error`. A short write takes part of what it
    /// is given once, and fails from the next write on.
    void fail(Step step, int error) {
        std::lock_guard lock(mutex_);
        failing_ = {step, error};
        shortWritten_ = false;
    }
    /// The disk is well again.
    void heal() {
        std::lock_guard lock(mutex_);
        failing_.reset();
    }
    /// Every write takes at most this many bytes (0: as many as the system takes).
    void limitWrites(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        writeLimit_ = bytes;
    }

    std::error_code read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                         std::size_t limit) override {
        if (auto ec = fault(Step::Read))
            return ec;
        return system().read(path, bytes, limit);
    }
    std::error_code create(const std::filesystem::path& path, Handle& handle) override {
        if (auto ec = fault(Step::Create))
            return ec;
        return system().create(path, handle);
    }
    std::error_code write(Handle handle, std::span<const std::uint8_t> bytes,
                          std::size_t& written) override {
        written = 0;
        if (auto ec = fault(Step::Write))
            return ec;
        std::size_t take = bytes.size();
        {
            std::lock_guard lock(mutex_);
            if (failing_ && failing_->step == Step::ShortWrite) {
                if (shortWritten_ || bytes.size() < 2)
                    return {failing_->error, std::generic_category()};
                shortWritten_ = true;
                take = bytes.size() / 2;
            }
            if (writeLimit_ > 0)
                take = std::min(take, writeLimit_);
        }
        return system().write(handle, bytes.first(take), written);
    }
    std::error_code sync(Handle handle) override {
        if (auto ec = fault(Step::Sync))
            return ec;
        return system().sync(handle);
    }
    std::error_code close(Handle handle) override {
        // The handle is let go of whatever the result, as close(2) does.
        const std::error_code result = system().close(handle);
        if (auto ec = fault(Step::Close))
            return ec;
        return result;
    }
    std::error_code rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        if (auto ec = fault(Step::Rename))
            return ec;
        return system().rename(from, to);
    }
    std::error_code syncFolder(const std::filesystem::path& folder) override {
        if (auto ec = fault(Step::SyncFolder))
            return ec;
        return system().syncFolder(folder);
    }
    std::error_code remove(const std::filesystem::path& path) override {
        return system().remove(path);
    }

private:
    struct Fault {
        Step step;
        int error;
    };
    std::error_code fault(Step step) {
        std::lock_guard lock(mutex_);
        if (failing_ && failing_->step == step)
            return {failing_->error, std::generic_category()};
        return {};
    }

    std::mutex mutex_;
    std::optional<Fault> failing_;
    bool shortWritten_ = false;
    std::size_t writeLimit_ = 0;
};

}  // namespace dv::test
