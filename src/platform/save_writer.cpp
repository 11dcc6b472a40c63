/*
 * Each save passes from waiting_ to the worker's local job to finished_. mutex_ guards both lists
 * and the two flags, but is released for the disk write itself, so write and deliver don't wait on
 * the disk. run drains the queue on the worker; flush waits for it to go idle and delivers the
 * outcomes on its caller's thread.
 */
#include "platform/save_writer.h"

#include <algorithm>

namespace dv {

SaveWriter::~SaveWriter() {
    flush();
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SaveWriter::write(FileOperations& files, std::filesystem::path path,
                       std::vector<std::uint8_t> bytes, Done done) {
    {
        std::lock_guard lock(mutex_);
        // A job already being written has left waiting_, so a newer write for its path queues
        // behind it. The search must come before path is moved from.
        auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                 [&](const Job& job) { return job.path == path; });
        Job job{&files, std::move(path), std::move(bytes), std::move(done)};
        if (same != waiting_.end())
            *same = std::move(job);
        else
            waiting_.push_back(std::move(job));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void SaveWriter::deliver() {
    // Swapped out so the calls run without mutex_ and may call write themselves.
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (const Finished& f : finished) {
        if (f.done)
            f.done(f.outcome);
    }
}

void SaveWriter::flush() {
    {
        std::unique_lock lock(mutex_);
        // writing_ matters because waiting_ is already empty during the last write.
        idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    }
    deliver();
}

void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Empty here means stopping_ is set; jobs still queued at a stop are written first.
        if (waiting_.empty())
            return;
        Job job = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        writing_ = true;
        lock.unlock();
        WriteOutcome outcome = writeFileAtomically(*job.files, job.path, job.bytes);
        lock.lock();
        writing_ = false;
        finished_.push_back({std::move(job.done), std::move(outcome)});
        if (waiting_.empty())
            idle_.notify_all();
    }
}

}  // namespace dv
