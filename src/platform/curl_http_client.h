#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/http_client.h"

namespace dv {

/// HTTP and HTTPS through libcurl, one worker thread per request. Only http and https addresses
/// are fetched (redirects to https only), with certificates checked. The destructor waits for
/// the requests still running, each bounded by its time-out.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(std::shared_ptr<HttpRequest> request) override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void joinFinished();

    std::mutex mutex_;
    std::list<Worker> workers_;
};

}  // namespace dv
