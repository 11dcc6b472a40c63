#include "platform/curl_http_client.h"

#include <curl/curl.h>

#include <string>

namespace dv {

namespace {

// The body is not needed, only whether and how the server answered.
std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

HttpResult fetch(const HttpRequest& request) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return {0, "cannot start a transfer"};
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Worker threads must not get signals from name lookups.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (request.timeout > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout) * 1000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    HttpResult result;
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.error = message[0] != '\0' ? message : curl_easy_strerror(code);
    }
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
    for (Worker& w : workers_)
        w.thread.join();
}

void CurlHttpClient::send(std::shared_ptr<HttpRequest> request) {
    std::lock_guard lock(mutex_);
    joinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([request, finished] {
        request->finish(fetch(*request));
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

void CurlHttpClient::joinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dv
