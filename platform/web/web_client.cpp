// The web client: one curl multi handle holding every transfer in flight, advanced by poll(). The
// library is loaded and the handle made when the first transfer starts.
#include "platform/web.h"

#include "platform/web/curl_library.h"
#include "platform/web/transfer.h"

#include <algorithm>
#include <string_view>

namespace wp {
namespace {

constexpr std::string_view unreservedPunctuation = "-._~";

// Plain ASCII ranges, so the locale plays no part. A byte of 0x80 or above fails each test whether
// char is signed or not, and so gets escaped.
bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           unreservedPunctuation.find(c) != std::string_view::npos;
}

// Works byte by byte: a space becomes %20, and a UTF-8 é (bytes C3 A9) becomes %C3%A9. A '/' would
// be escaped too, so fileUrl() passes the names between slashes one at a time.
void appendEscaped(std::string& url, std::string_view name) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (const char c : name) {
        if (isUnreserved(c)) {
            url += c;
            continue;
        }
        // Where char is signed, byte C3 is -61 and the shift would give a negative index into hex;
        // as unsigned it gives 12 and 3, "C3".
        const auto byte = static_cast<unsigned char>(c);
        url += '%';
        url += hex[byte >> 4];
        url += hex[byte & 0xf];
    }
}

} // namespace

struct WebClient::Impl {
    struct Active {
        std::unique_ptr<web::Transfer> transfer;
        std::shared_ptr<WebRequest> request;
    };

    // Null until a get() has loaded the library. An entry in active implies that both curl and
    // multi are set, so code that has found one uses them unchecked.
    const web::CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr; // made with the first transfer
    std::vector<Active> active;
    std::chrono::milliseconds timeout = defaultTimeout;
    std::vector<std::string> urls;
    // Index in urls of the first one takeNewUrls() has not returned; urls only grows, so it stays
    // within range.
    std::size_t urlsTaken = 0;
};

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {}

WebClient::~WebClient() {
    for (Impl::Active& a : impl_->active) {
        // The easy handle must leave the multi handle before the Transfer's destructor frees it,
        // and the multi handle goes last, once it holds none.
        impl_->curl->multiRemoveHandle(impl_->multi, a.transfer->handle());
        a.transfer.reset();
        complete(*a.request, 0, "web client closed before the transfer ended", {});
    }
    if (impl_->multi)
        impl_->curl->multiCleanup(impl_->multi);
}

void WebClient::complete(WebRequest& request, long status, std::string error, std::string body) {
    request.httpStatus_ = status;
    request.failure_ = std::move(error);
    request.body_ = std::move(body);
    request.done_ = true;
}

std::shared_ptr<WebRequest> WebClient::get(std::string url, std::size_t maxBytes) {
    // Recorded before anything can fail, so a request that never starts is listed too.
    impl_->urls.push_back(url);
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    // Still null after a failed start, so the next get() tries again; a library that did not load
    // gives the same error each time.
    if (!impl_->multi) {
        std::string why;
        impl_->curl = web::curlLibrary(why);
        if (impl_->curl) {
            impl_->multi = impl_->curl->multiInit();
            if (!impl_->multi)
                why = "cannot create a curl multi handle";
        }
        if (!impl_->multi) {
            complete(*request, 0, "cannot start a web request: " + why, {});
            return request;
        }
    }
    auto transfer = std::make_unique<web::Transfer>(*impl_->curl, request->url(), impl_->timeout, maxBytes);
    if (!transfer->handle() || impl_->curl->multiAddHandle(impl_->multi, transfer->handle()) != CURLM_OK) {
        complete(*request, 0, "cannot start a web request", {});
        return request;
    }
    // The shared request stays alive until it is completed, even if the caller drops its pointer.
    impl_->active.push_back({std::move(transfer), request});
    return request;
}

void WebClient::poll() {
    if (impl_->active.empty())
        return;
    int running = 0;
    impl_->curl->multiPerform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = impl_->curl->multiInfoRead(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message dies with the handle's removal: read it first.
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        // A handle is in the multi handle only while its entry is in active, so the search finds
        // it.
        const auto it = std::find_if(impl_->active.begin(), impl_->active.end(),
                                     [handle](const Impl::Active& a) { return a.transfer->handle() == handle; });
        impl_->curl->multiRemoveHandle(impl_->multi, handle);
        web::Transfer::Outcome outcome = it->transfer->finish(result);
        // Taken out before the erase, which destroys the entry and with it the Transfer and its
        // easy handle; finish() and the removal above need that handle alive.
        const std::shared_ptr<WebRequest> request = std::move(it->request);
        impl_->active.erase(it);
        complete(*request, outcome.status, std::move(outcome.error), std::move(outcome.body));
    }
}

void WebClient::waitForNetwork(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    const int active = static_cast<int>(impl_->active.size());
    if (active == 0)
        return;
    int running = 0;
    impl_->curl->multiPerform(impl_->multi, &running);
    // An ended transfer stays in active until poll() reads its message, but no longer counts as
    // running. With 3 active and one ended, running is 2 and the wait is over.
    while (running == active) {
        const auto left = until - steady_clock::now();
        if (left <= steady_clock::duration::zero())
            return;
        // Rounded up: 0.4 ms left waits 1 ms, where 0 would make the poll return at once and the
        // loop spin until the deadline.
        const int ms = static_cast<int>(std::max<long long>(1, ceil<milliseconds>(left).count()));
        if (impl_->curl->multiPoll(impl_->multi, nullptr, 0, ms, nullptr) != CURLM_OK)
            return;
        impl_->curl->multiPerform(impl_->multi, &running);
    }
}

std::size_t WebClient::inFlight() const { return impl_->active.size(); }

void WebClient::setTimeout(std::chrono::milliseconds timeout) { impl_->timeout = timeout; }
std::chrono::milliseconds WebClient::timeout() const { return impl_->timeout; }

const std::vector<std::string>& WebClient::requestedUrls() const { return impl_->urls; }

std::vector<std::string> WebClient::takeNewUrls() {
    std::vector<std::string> fresh(impl_->urls.begin() + static_cast<std::ptrdiff_t>(impl_->urlsTaken),
                                   impl_->urls.end());
    impl_->urlsTaken = impl_->urls.size();
    return fresh;
}

std::string fileUrl(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    const std::string text = (ec ? path : absolute).string();
    std::string url = "file://";
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        appendEscaped(url, std::string_view(text).substr(start, slash - start));
        if (slash == std::string::npos)
            return url;
        url += '/';
        start = slash + 1;
    }
}

} // namespace wp
