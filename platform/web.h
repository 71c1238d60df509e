// Web requests: GET transfers of http://, https:// and file:// URLs, run by one client that the
// engine polls once per frame, so the main thread never waits on the network.
#pragma once

#include "platform/routine.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wp {

// One transfer. Its fields are filled in when it is done and do not change afterwards.
class WebRequest {
public:
    [[nodiscard]] const std::string& url() const { return address_; }
    // True once the transfer has ended, well or not.
    [[nodiscard]] bool isDone() const { return done_; }
    // Empty on success; otherwise what went wrong: "HTTP/1.1 404 Not Found" for an HTTP status of
    // 400 or above, "too large: ..." for a body over the transfer's limit, or the transfer's own
    // text ("Failed to connect to ...", "Operation timed out after ...", "Couldn't open file ...").
    [[nodiscard]] const std::string& error() const { return failure_; }
    // The response body as received (also on an HTTP error status), as text or as bytes.
    [[nodiscard]] const std::string& text() const { return body_; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // The HTTP status of the last response (after redirects); 0 for file:// and when no response came.
    [[nodiscard]] long status() const { return httpStatus_; }

private:
    friend class WebClient;
    explicit WebRequest(std::string url) : address_(std::move(url)) {}

    std::string address_;
    bool done_ = false;
    std::string failure_;
    std::string body_;
    long httpStatus_ = 0;
};

// Owns the transfers in flight. get() starts one; poll() advances all of them without blocking
// and completes those that have ended. Redirects are followed (at most 5, http and https only).
// Destroying the client ends its transfers in flight with an error.
class WebClient {
public:
    // Longest time one transfer may take from start to end; usually 30 s.
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Largest body a transfer takes unless told otherwise: 8 MiB.
    static constexpr std::size_t defaultMaxBytes = 8 << 20;

    // Starts a GET of `url`; it makes progress in later poll() calls. Every URL is recorded. A
    // body (an error page's too) longer than `maxBytes` ends the transfer with an error that
    // starts with "too large", and no body.
    std::shared_ptr<WebRequest> get(std::string url, std::size_t maxBytes = defaultMaxBytes);
    // Runs the transfers as far as they can go now and completes the finished ones. Never blocks.
    void poll();
    // Number of transfers started and not yet done.
    [[nodiscard]] std::size_t inFlight() const;
    // Gives the transfers in flight the network until `until` (waiting on their sockets), or
    // until one of them ends; returns at once when none is in flight. The ended ones complete in
    // the next poll(). For runs whose frames take no real time of their own (headless).
    void waitForNetwork(std::chrono::steady_clock::time_point until);

    // The timeout of transfers started from now on.
    void setTimeout(std::chrono::milliseconds timeout);
    [[nodiscard]] std::chrono::milliseconds timeout() const;

    // Every URL given to get(), in order.
    [[nodiscard]] const std::vector<std::string>& requestedUrls() const;
    // The URLs given to get() since the last call of takeNewUrls().
    [[nodiscard]] std::vector<std::string> takeNewUrls();

private:
    struct Impl;
    static void complete(WebRequest& request, long status, std::string error, std::string body);
    std::unique_ptr<Impl> impl_;
};

// A routine's wait for a request to be done:  co_await wp::waitFor(*request);
struct WaitForRequest {
    const WebRequest* request;
    [[nodiscard]] bool await_ready() const { return request->isDone(); }
    void await_suspend(Routine::Handle h) const {
        const WebRequest* r = request;
        h.promise().until = [r] { return r->isDone(); };
    }
    void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitForRequest waitFor(const WebRequest& request) { return {&request}; }

// The "file://" URL of `path` (made absolute when it can be), every byte of its names outside
// the unreserved set percent-encoded.
[[nodiscard]] std::string fileUrl(const std::filesystem::path& path);

} // namespace wp
