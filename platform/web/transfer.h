// One curl easy transfer: its options, what it receives, and its outcome as the game sees it.
// Internal to platform/web.
#pragma once

#include "platform/web/curl_library.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace wp::web {

class Transfer {
public:
    struct Outcome {
        long status = 0;
        std::string error; // empty on success
        std::string body;
    };

    // Sets up a GET of `url` whose body may hold at most `maxBytes`; handle() is null when curl
    // cannot make one.
    Transfer(const CurlLibrary& curl, const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    [[nodiscard]] CURL* handle() const { return easy_; }
    // The outcome once curl has reported `result` for this transfer.
    [[nodiscard]] Outcome finish(CURLcode result);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);

    const CurlLibrary& curl_;
    CURL* easy_ = nullptr;
    std::string body_;
    std::size_t maxBytes_;
    bool tooLarge_ = false;
    std::string statusLine_; // of the last response, "HTTP/1.1 404 Not Found"
    char errorText_[CURL_ERROR_SIZE] = {};
};

} // namespace wp::web
