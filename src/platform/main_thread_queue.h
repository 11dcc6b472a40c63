#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace dv {

/// Work finished on other threads posts its result here; the engine runs the posted calls on
/// the main thread at the start of each frame.
class MainThreadQueue {
public:
    void post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    void drain() {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(calls_);
        }
        for (auto& c : calls)
            c();
    }
    [[nodiscard]] bool empty() const {
        std::lock_guard lock(mutex_);
        return calls_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
};

}  // namespace dv
