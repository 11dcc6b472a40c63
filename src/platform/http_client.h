#pragma once

#include <memory>

#include "platform/http_request.h"

namespace dv {

/// Sends GET requests. `send` returns at once; the client finishes the request later, on a
/// thread of its own, and the game sees it done on the main thread through `isDone()`.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(std::shared_ptr<HttpRequest> request) = 0;
};

}  // namespace dv
