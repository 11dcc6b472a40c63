/*
 * Guards one request's result with a mutex, so that the transport's thread can store it while the
 * main thread polls.
 */
#include "platform/http_request.h"

namespace dv {

bool HttpRequest::isDone() const {
    std::lock_guard lock(mutex_);
    return result_.has_value();
}

std::optional<HttpResult> HttpRequest::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

void HttpRequest::finish(HttpResult result) {
    std::lock_guard lock(mutex_);
    if (!result_)
        result_ = std::move(result);
}

}  // namespace dv
