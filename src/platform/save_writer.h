#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/file_operations.h"

namespace dv {

/// Does the disk work of saves on a thread of its own, so that a save never stalls a frame.
/// Each write is atomic (writeFileAtomically). Writes handed over faster than the disk takes
/// them are coalesced: only the newest bytes for a path are written, the older ones never are.
/// The call given with a write runs on the thread that calls deliver or flush (the main thread),
/// with what became of that write; a superseded write's call never runs.
class SaveWriter {
public:
    using Done = std::function<void(const WriteOutcome&)>;

    SaveWriter() = default;
    /// Writes what is still waiting, then stops the thread; the calls of those writes run here.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Hands `bytes` over to be written to `path` through `files`, which must outlive the write
    /// (flush before it goes). Takes a moment: the thread starts with the first write.
    void write(FileOperations& files, std::filesystem::path path, std::vector<std::uint8_t> bytes,
               Done done);
    /// Runs the calls of the writes finished so far.
    void deliver();
    /// Waits until every write handed over is on disk (or failed), then runs their calls.
    void flush();

private:
    struct Job {
        FileOperations* files;
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
        Done done;
    };
    struct Finished {
        Done done;
        WriteOutcome outcome;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> waiting_;
    std::vector<Finished> finished_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace dv
