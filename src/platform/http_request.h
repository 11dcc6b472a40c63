#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace dv {

/// How a request ended. An empty `error` means the server answered (with `status`).
struct HttpResult {
    long status = 0;
    std::string error;

    [[nodiscard]] bool answered() const { return error.empty(); }
};

/// One HTTP GET: its address, its time-out and, once the transport has finished, its result.
/// The transport may finish it on any thread; the game reads it on the main thread.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    [[nodiscard]] const std::string& url() const { return url_; }
    /// Seconds the whole request may take; 0 leaves it to the transport.
    int timeout = 0;

    [[nodiscard]] bool isDone() const;
    /// Empty until the request is done.
    [[nodiscard]] std::optional<HttpResult> result() const;
    /// Called by the transport once; later calls are ignored.
    void finish(HttpResult result);

private:
    std::string url_;
    mutable std::mutex mutex_;
    std::optional<HttpResult> result_;
};

}  // namespace dv
