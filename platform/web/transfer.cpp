// One curl easy transfer: options, body and status-line capture, and its outcome.
#include "platform/web/transfer.h"

#include <string_view>

namespace wp::web {
namespace {

constexpr long maxRedirects = 5;

} // namespace

Transfer::Transfer(const CurlLibrary& curl, const std::string& url, std::chrono::milliseconds timeout,
                   std::size_t maxBytes)
    : curl_(curl), easy_(curl.easyInit()), maxBytes_(maxBytes) {
    if (!easy_)
        return;
    // A body that announces its size is refused before it comes; onBody stops one that does not.
    curl_.easySetopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_.easySetopt(easy_, CURLOPT_URL, url.c_str());
    curl_.easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to send us to a local file.
    curl_.easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_.easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_.easySetopt(easy_, CURLOPT_MAXREDIRS, maxRedirects);
    curl_.easySetopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Signals would reach the game's process; the threaded resolver needs none.
    curl_.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Ending a transfer during a name lookup then leaves the resolver thread to finish alone
    // instead of waiting for it on the main thread.
    curl_.easySetopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    curl_.easySetopt(easy_, CURLOPT_USERAGENT, "wreckpark");
    curl_.easySetopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_.easySetopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_.easySetopt(easy_, CURLOPT_WRITEDATA, this);
    curl_.easySetopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_.easySetopt(easy_, CURLOPT_HEADERDATA, this);
}

Transfer::~Transfer() { curl_.easyCleanup(easy_); }

std::size_t Transfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    Transfer& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    if (bytes > transfer.maxBytes_ - transfer.body_.size()) {
        transfer.tooLarge_ = true;
        return CURL_WRITEFUNC_ERROR; // ends the transfer
    }
    transfer.body_.append(data, bytes);
    return bytes;
}

std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        static_cast<Transfer*>(self)->statusLine_ = line;
    }
    return size * count;
}

Transfer::Outcome Transfer::finish(CURLcode result) {
    Outcome outcome;
    curl_.easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &outcome.status);
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = "too large: the body exceeds " + std::to_string(maxBytes_) + " bytes";
        return outcome; // the part received is of no use
    }
    if (result != CURLE_OK)
        outcome.error = errorText_[0] != '\0' ? errorText_ : curl_.easyStrerror(result);
    else if (outcome.status >= 400)
        outcome.error = statusLine_.empty() ? "HTTP " + std::to_string(outcome.status) : statusLine_;
    outcome.body = std::move(body_);
    return outcome;
}

} // namespace wp::web
