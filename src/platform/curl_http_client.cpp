#include "platform/curl_http_client.h"

#include <string>

namespace dv {

namespace {

// The body is not needed, only whether and how the server answered.
std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

CURL* transferFor(const HttpRequest& request, char* message) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, request.url().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Worker threads must not get signals from name lookups.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A transfer given up does not wait for its name lookup to end.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    if (request.timeout > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout) * 1000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    return curl;
}

// Runs the request to its end, or until `transfer` is cancelled.
HttpResult fetch(const HttpRequest& request, CurlHttpClient::Transfer& transfer) {
    char message[CURL_ERROR_SIZE] = {};
    CURL* curl = transferFor(request, message);
    if (!curl)
        return {0, "cannot start a transfer"};
    curl_multi_add_handle(transfer.multi, curl);
    int running = 1;
    while (running > 0 && !transfer.cancelled.load()) {
        if (curl_multi_perform(transfer.multi, &running) != CURLM_OK)
            break;
        if (running > 0)
            curl_multi_poll(transfer.multi, nullptr, 0, 1000, nullptr);
    }
    HttpResult result{0, "cancelled: the program is ending"};
    int left = 0;
    if (!transfer.cancelled.load()) {
        const CURLMsg* done = curl_multi_info_read(transfer.multi, &left);
        const CURLcode code =
            done && done->msg == CURLMSG_DONE ? done->data.result : CURLE_FAILED_INIT;
        result.error.clear();
        if (code == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        else
            result.error = message[0] != '\0' ? message : curl_easy_strerror(code);
    }
    curl_multi_remove_handle(transfer.multi, curl);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    // libcurl counts these calls; each client may make one.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient() {
    std::lock_guard lock(mutex_);
    // The program does not wait for a server that is slow to answer.
    for (Worker& w : workers_) {
        w.transfer->cancelled.store(true);
        curl_multi_wakeup(w.transfer->multi);
    }
    for (Worker& w : workers_)
        w.thread.join();
    workers_.clear();
}

CurlHttpClient::Transfer::Transfer() : multi(curl_multi_init()) {}

CurlHttpClient::Transfer::~Transfer() {
    curl_multi_cleanup(multi);
}

void CurlHttpClient::send(std::shared_ptr<HttpRequest> request) {
    std::lock_guard lock(mutex_);
    joinFinished();
    auto transfer = std::make_shared<Transfer>();
    if (!transfer->multi) {
        request->finish({0, "cannot start a transfer"});
        return;
    }
    std::thread thread([request, transfer] {
        request->finish(fetch(*request, *transfer));
        transfer->finished.store(true);
    });
    workers_.push_back({std::move(thread), std::move(transfer)});
}

void CurlHttpClient::joinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->transfer->finished.load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dv
