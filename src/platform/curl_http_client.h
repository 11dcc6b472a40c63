#pragma once

#include <curl/curl.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/http_client.h"

namespace dv {

/// HTTP and HTTPS through libcurl, one worker thread per request. Only http and https addresses
/// are fetched (redirects to https only), with certificates checked. The destructor cancels the
/// requests still running (they finish with an error) instead of waiting for their servers.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(std::shared_ptr<HttpRequest> request) override;

    /// One request's transfer, shared by its worker and the client.
    struct Transfer {
        Transfer();
        ~Transfer();
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        CURLM* multi;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<Transfer> transfer;
    };
    void joinFinished();

    std::mutex mutex_;
    std::list<Worker> workers_;
};

}  // namespace dv
