// One curl easy transfer: options, body and status-line capture, and its outcome.
#include "platform/web/transfer.h"

#include <string_view>

namespace wp::web {
namespace {

constexpr long maxRedirects = 5;

} // namespace

Transfer::Transfer(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes)
    : easy(curl_easy_init()), maxBytes(maxBytes) {
    if (!easy)
        return;
    // A body that announces its size is refused before it comes; onBody stops one that does not.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to send us to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Signals would reach the game's process; the threaded resolver needs none.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Ending a transfer during a name lookup then leaves the resolver thread to finish alone
    // instead of waiting for it on the main thread.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "wreckpark");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
}

Transfer::~Transfer() { curl_easy_cleanup(easy); }

std::size_t Transfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    Transfer& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    if (bytes > transfer.maxBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR; // ends the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        static_cast<Transfer*>(self)->statusLine = line;
    }
    return size * count;
}

Transfer::Outcome Transfer::finish(CURLcode result) {
    Outcome outcome;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = "too large: the body exceeds " + std::to_string(maxBytes) + " bytes";
        return outcome; // the part received is of no use
    }
    if (result != CURLE_OK)
        outcome.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    else if (outcome.status >= 400)
        outcome.error = statusLine.empty() ? "HTTP " + std::to_string(outcome.status) : statusLine;
    outcome.body = std::move(body);
    return outcome;
}

} // namespace wp::web
