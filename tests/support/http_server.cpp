// A tiny loopback HTTP/1.1 server for tests: one thread polling non-blocking sockets, one answer
// per connection ("Connection: close").
#include "tests/support/http_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace wp::test {
namespace {

constexpr std::size_t maxRequestHead = 64 * 1024;

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::string location; // sent as a Location header when not empty
    bool sized = true;    // sends a Content-Length
};

struct Connection {
    int fd = -1;
    std::string received;
    std::string toSend;
    bool answered = false; // a response is queued, or the path hangs
    std::chrono::steady_clock::time_point sendAt; // the response waits until then
};

[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

const char* reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

std::string serialize(const Response& response) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    if (response.sized)
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    if (!response.location.empty())
        out += "Location: " + response.location + "\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

} // namespace

struct HttpServer::State {
    int listener = -1;
    int wake = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;

    mutable std::mutex mutex; // guards routes and requested
    std::map<std::string, std::optional<Response>, std::less<>> routes; // nullopt: hang
    std::vector<std::string> requested;
    std::chrono::milliseconds delay{0};
    std::map<std::string, std::chrono::milliseconds, std::less<>> pathDelays;

    struct Answer {
        std::string bytes;
        std::chrono::milliseconds delay;
    };
    void serve();
    // The response for a complete request head and how long it waits, or nullopt when the path hangs.
    std::optional<Answer> answer(std::string_view head);
};

HttpServer::HttpServer() : state(std::make_unique<State>()) {
    State& s = *state;
    s.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.listener < 0)
        throwErrno("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s.listener, 64) != 0 ||
        ::getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        ::close(s.listener);
        throw std::system_error(error, std::generic_category(), "listen on 127.0.0.1");
    }
    s.port = ntohs(address.sin_port);
    s.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.wake < 0) {
        const int error = errno;
        ::close(s.listener);
        throw std::system_error(error, std::generic_category(), "eventfd");
    }
    s.thread = std::thread([&s] { s.serve(); });
}

HttpServer::~HttpServer() {
    state->stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(state->wake, &one, sizeof one);
    state->thread.join();
    ::close(state->wake);
    ::close(state->listener);
}

std::uint16_t HttpServer::port() const { return state->port; }

std::string HttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(state->port) + std::string(path);
}

void HttpServer::route(std::string path, std::string body, int status, std::string contentType) {
    Response response{status, std::move(body), std::move(contentType), {}};
    std::lock_guard lock(state->mutex);
    state->routes.insert_or_assign(std::move(path), std::move(response));
}

void HttpServer::routeWithoutLength(std::string path, std::string body) {
    Response response{200, std::move(body), "application/octet-stream", {}, false};
    std::lock_guard lock(state->mutex);
    state->routes.insert_or_assign(std::move(path), std::move(response));
}

void HttpServer::redirect(std::string path, std::string location, int status) {
    Response response{status, {}, "text/plain", std::move(location)};
    std::lock_guard lock(state->mutex);
    state->routes.insert_or_assign(std::move(path), std::move(response));
}

void HttpServer::hang(std::string path) {
    std::lock_guard lock(state->mutex);
    state->routes.insert_or_assign(std::move(path), std::nullopt);
}

void HttpServer::setDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(state->mutex);
    state->delay = delay;
}

void HttpServer::setDelay(std::string path, std::chrono::milliseconds delay) {
    std::lock_guard lock(state->mutex);
    state->pathDelays.insert_or_assign(std::move(path), delay);
}

std::vector<std::string> HttpServer::requestedPaths() const {
    std::lock_guard lock(state->mutex);
    return state->requested;
}

std::size_t HttpServer::requestCount(std::string_view path) const {
    std::lock_guard lock(state->mutex);
    return static_cast<std::size_t>(std::count(state->requested.begin(), state->requested.end(), path));
}

std::optional<HttpServer::State::Answer> HttpServer::State::answer(std::string_view head) {
    std::lock_guard lock(mutex);
    // Request line: METHOD SP TARGET SP VERSION
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const std::size_t start = line.find(' ');
    const std::size_t end = start == std::string_view::npos ? start : line.find(' ', start + 1);
    if (end == std::string_view::npos)
        return Answer{serialize({400, "bad request line", "text/plain", {}}), delay};
    std::string target(line.substr(start + 1, end - start - 1));
    requested.push_back(target);
    const auto slow = pathDelays.find(target);
    const std::chrono::milliseconds wait = slow == pathDelays.end() ? delay : slow->second;
    const auto it = routes.find(target);
    if (it == routes.end())
        return Answer{serialize({404, "no route for " + target, "text/plain", {}}), wait};
    if (!it->second)
        return std::nullopt;
    return Answer{serialize(*it->second), wait};
}

void HttpServer::State::serve() {
    std::vector<Connection> connections;
    std::vector<pollfd> fds;
    using Clock = std::chrono::steady_clock;
    while (!stopping) {
        const Clock::time_point now = Clock::now();
        int timeout = -1; // until the next delayed answer is due
        fds.assign({{wake, POLLIN, 0}, {listener, POLLIN, 0}});
        for (const Connection& c : connections) {
            const bool due = !c.toSend.empty() && c.sendAt <= now;
            if (!c.toSend.empty() && !due) {
                const auto ms = std::chrono::ceil<std::chrono::milliseconds>(c.sendAt - now).count();
                timeout = timeout < 0 ? static_cast<int>(ms) : std::min(timeout, static_cast<int>(ms));
            }
            fds.push_back({c.fd, static_cast<short>(POLLIN | (due ? POLLOUT : 0)), 0});
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;

        if (fds[1].revents & POLLIN) {
            for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
                connections.push_back({fd, {}, {}, false});
        }
        // Only the connections polled this round: the accepted ones come after them.
        for (std::size_t i = 0; i + 2 < fds.size(); ++i) {
            Connection& c = connections[i];
            const short events = fds[i + 2].revents;
            bool closed = false;
            if (events & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    if (!c.answered) {
                        c.received.append(buffer, static_cast<std::size_t>(n));
                        if (const std::size_t headEnd = c.received.find("\r\n\r\n"); headEnd != std::string::npos) {
                            c.answered = true;
                            if (auto response = answer(std::string_view(c.received).substr(0, headEnd))) {
                                c.toSend = std::move(response->bytes);
                                c.sendAt = Clock::now() + response->delay;
                            }
                        } else if (c.received.size() > maxRequestHead) {
                            closed = true;
                        }
                    }
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    closed = true;
                }
            }
            if (!closed && (events & POLLOUT) && !c.toSend.empty() && c.sendAt <= Clock::now()) {
                const ssize_t n = ::send(c.fd, c.toSend.data(), c.toSend.size(), MSG_NOSIGNAL);
                if (n > 0) {
                    c.toSend.erase(0, static_cast<std::size_t>(n));
                    closed = c.toSend.empty();
                } else if (errno != EAGAIN && errno != EINTR) {
                    closed = true;
                }
            }
            if (closed) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
    }
    for (const Connection& c : connections)
        ::close(c.fd);
}

} // namespace wp::test
