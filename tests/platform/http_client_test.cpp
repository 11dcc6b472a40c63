/*
 * Tests CurlHttpClient against a small server that runs on its own thread in the same process, and
 * HttpRequest's result rule by itself. A test sends a shared request, polls isDone() until the
 * client has finished it, and then reads the result. The server either answers with fixed text or
 * stays silent, which gives the time-out and cancelling tests something to wait on.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/curl_http_client.h"

namespace dv::test {
namespace {

// A one-connection HTTP server on the loopback interface that answers with `reply`, or keeps
// the connection open without a word when `reply` is empty.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address starts zeroed, so the port is 0 and the system picks a free one; getsockname
        // reads back which. Tests can then run side by side without fighting over a port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback socket";
        port_ = ntohs(address.sin_port);
        // Started last, when the listening socket is set up, since serve() uses it at once.
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters. The flag ends the silent loop, the shutdown wakes a thread still blocked
    // in accept, and the join comes before the close so that serve() never works on a closed
    // descriptor.
    ~LoopbackServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    /// Whether a request has come in.
    [[nodiscard]] bool heard() const { return heard_; }
    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/probe";
    }

private:
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        char request[2048];
        (void)::recv(client, request, sizeof request, 0);
        // Set before the reply is chosen, so that a silent server also reports that a request came
        // in.
        heard_ = true;
        if (!reply_.empty()) {
            (void)::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        } else {
            // Holds the connection open until the destructor sets stop_, looking every 10 ms.
            while (!stop_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(client);
    }

    std::string reply_;
    int listener_ = -1;
    unsigned short port_ = 0;
    // Both flags are written on one thread and read on another, so they have to be atomic.
    std::atomic<bool> stop_{false};
    std::atomic<bool> heard_{false};
    std::thread thread_;
};

// Waits for the worker, giving up after a generous bound so a broken time-out fails, not hangs.
bool waitDone(const HttpRequest& request) {
    // 1000 sleeps of 10 ms give the request at least 10 seconds.
    for (int i = 0; i < 1000 && !request.isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return request.isDone();
}

TEST(CurlHttpClient, ReportsTheStatusOfAnAnsweredGet) {
    LoopbackServer server("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    CurlHttpClient client;
    auto request = std::make_shared<HttpRequest>(server.url());
    request->timeout = 5;
    client.send(request);
    ASSERT_TRUE(waitDone(*request));
    EXPECT_TRUE(request->result()->answered()) << request->result()->error;
    EXPECT_EQ(request->result()->status, 204);
}

TEST(CurlHttpClient, GivesUpWhenTheServerStaysSilentPastTheTimeOut) {
    LoopbackServer server("");
    CurlHttpClient client;
    auto request = std::make_shared<HttpRequest>(server.url());
    request->timeout = 1;
    client.send(request);
    ASSERT_TRUE(waitDone(*request));
    EXPECT_FALSE(request->result()->answered());
}

// Quitting does not wait for a server that never answers.
TEST(CurlHttpClient, AClientThatEndsLetsGoOfARequestStillWaiting) {
    // Held by pointer so that the test can end the server before the scope does.
    auto server = std::make_unique<LoopbackServer>("");
    // No time-out: only the client's end can stop it.
    auto request = std::make_shared<HttpRequest>(server->url());
    // The client lives inside the task, so the future becomes ready only after the client's
    // destructor has returned. The request is captured by value, which keeps it alive for the
    // checks below.
    auto ended = std::async(std::launch::async, [&server, request] {
        CurlHttpClient client;
        client.send(request);
        // Waits until the server has the request, so that the client ends in the middle of a
        // transfer and not before it began.
        for (int i = 0; i < 1000 && !server->heard(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const bool endedWhileWaiting =
        ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // A client still waiting gets its answer now, so the test ends either way.
    server.reset();
    ended.wait();
    EXPECT_TRUE(endedWhileWaiting);
    // Ending the client must also finish the request, with an error of its own, or whoever polls
    // it would wait for ever.
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result()->error, "cancelled: the program is ending");
}

TEST(CurlHttpClient, FetchesOnlyHttpAndHttpsAddresses) {
    CurlHttpClient client;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "not a url"}) {
        auto request = std::make_shared<HttpRequest>(url);
        request->timeout = 5;
        client.send(request);
        ASSERT_TRUE(waitDone(*request)) << url;
        EXPECT_FALSE(request->result()->answered()) << url;
    }
}

TEST(HttpRequest, KeepsTheFirstResultItIsGiven) {
    HttpRequest request("https://example.invalid/");
    EXPECT_FALSE(request.result());
    // The second finish is dropped whole: neither its status 0 nor its error text replaces the
    // 200.
    request.finish({200, {}});
    request.finish({0, "late"});
    EXPECT_EQ(request.result()->status, 200);
    EXPECT_TRUE(request.result()->answered());
}

}  // namespace
}  // namespace dv::test
