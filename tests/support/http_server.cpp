// A loopback HTTP/1.1 server for tests on cpp-httplib: one catch-all handler answers from the
// routes by request target, one answer per connection ("Connection: close").
#include "tests/support/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace wp::test {
namespace {

// What a route answers with. The functions below fill it by position in braces, so the order of
// the fields matters: a new one in the middle would shift their values.
struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::string location; // sent as a Location header when not empty
    bool sized = true;    // sends a Content-Length
};

} // namespace

// Shared by the test's thread, the listening thread and the workers. The handlers and the thread
// keep a reference to it, so it must stay at one address until the thread is joined.
struct HttpServer::State {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex; // guards everything below
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, std::optional<Response>, std::less<>> routes; // nullopt: hang
    std::vector<std::string> requested;
    // Used for targets that have no entry in pathDelays; an entry there replaces this value and is
    // not added to it.
    std::chrono::milliseconds delay{0};
    std::map<std::string, std::chrono::milliseconds, std::less<>> pathDelays;

    void handle(const httplib::Request& request, httplib::Response& response);
    // Waits `wait` (forever when nullopt), or less when the server stops; false if it stopped.
    bool pause(std::unique_lock<std::mutex>& lock, std::optional<std::chrono::milliseconds> wait);
};

// The lock is released while waiting, so other requests are answered and the test can change
// routes in the meantime.
bool HttpServer::State::pause(std::unique_lock<std::mutex>& lock, std::optional<std::chrono::milliseconds> wait) {
    if (!wait) {
        stopped.wait(lock, [this] { return stopping; });
        return false;
    }
    // wait_for returns the value of the condition, true when the server is stopping, hence the
    // negation: true means the full time has passed.
    return !stopped.wait_for(lock, *wait, [this] { return stopping; });
}

// Runs on a worker thread, holding the mutex except while it pauses.
void HttpServer::State::handle(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex);
    const std::string& target = request.target;
    // Recorded before any wait, so a test can see that a hanging or delayed request has arrived
    // although it has no answer.
    requested.push_back(target);
    const auto slow = pathDelays.find(target);
    const std::chrono::milliseconds wait = slow == pathDelays.end() ? delay : slow->second;
    const auto it = routes.find(target);
    // A copy, because a pause releases the lock and the route may be replaced meanwhile. Empty
    // means the route hangs; an unknown target gets a 404 that names it.
    std::optional<Response> answer;
    if (it == routes.end())
        answer = Response{404, "no route for " + target};
    else
        answer = it->second;
    if (!answer) { // hangs: read and never answered, until the server goes
        pause(lock, std::nullopt);
        response.status = 503;
        return;
    }
    // Applies to the 404 of unknown targets as well. The 503 is set only when the server stops
    // during the wait.
    if (wait.count() > 0 && !pause(lock, wait)) {
        response.status = 503;
        return;
    }
    response.status = answer->status;
    if (!answer->location.empty())
        response.set_header("Location", answer->location);
    if (answer->sized) {
        response.set_content(answer->body, answer->contentType.c_str());
        return;
    }
    // No Content-Length: the body ends when the connection closes.
    response.set_content_provider(answer->contentType.c_str(),
                                  [body = std::move(answer->body)](std::size_t offset, httplib::DataSink& sink) {
                                      // The first call has offset 0 and writes the whole body; the
                                      // next has the offset at its end and finishes. An empty body
                                      // finishes at once. The body was moved into the function
                                      // because it is called after the handler has returned.
                                      if (offset < body.size())
                                          sink.write(body.data() + offset, body.size() - offset);
                                      else
                                          sink.done();
                                      return true;
                                  });
}

HttpServer::HttpServer() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.server.set_keep_alive_max_count(1); // one answer per connection
    // Hanging and delayed answers each hold a worker until they end.
    s.server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    auto handler = [&s](const httplib::Request& request, httplib::Response& response) { s.handle(request, response); };
    s.server.Get(".*", handler); // HEAD too
    s.server.Post(".*", handler);
    s.server.Put(".*", handler);
    s.server.Delete(".*", handler);
    s.server.Options(".*", handler);
    s.server.Patch(".*", handler);
    // Binding here, before the thread starts, makes the port known and lets a failure be thrown to
    // the caller.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port < 0)
        throw std::system_error(std::make_error_code(std::errc::address_not_available), "listen on 127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Connections wait in the backlog until the thread accepts them, but a stop before the
    // thread runs would be lost.
    while (!s.server.is_running())
        std::this_thread::yield();
}

HttpServer::~HttpServer() {
    {
        // The flag is set under the mutex so that a worker cannot check it, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    // Must come before the join: the listening thread waits for its workers when it shuts down,
    // and one still hanging in a handler would hold it forever.
    state_->stopped.notify_all();
    state_->server.stop();
    state_->thread.join();
}

std::uint16_t HttpServer::port() const { return static_cast<std::uint16_t>(state_->port); }

std::string HttpServer::url(std::string_view path) const {
    // The path is appended as it is, so an empty one gives the bare origin without a slash.
    return "http://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

void HttpServer::route(std::string path, std::string body, int status, std::string contentType) {
    // Built before the lock is taken. Registering a path again replaces its earlier answer, also
    // one that hangs.
    Response response{status, std::move(body), std::move(contentType), {}};
    std::lock_guard lock(state_->mutex);
    state_->routes.insert_or_assign(std::move(path), std::move(response));
}

void HttpServer::routeWithoutLength(std::string path, std::string body) {
    Response response{200, std::move(body), "application/octet-stream", {}, false};
    std::lock_guard lock(state_->mutex);
    state_->routes.insert_or_assign(std::move(path), std::move(response));
}

void HttpServer::redirect(std::string path, std::string location, int status) {
    Response response{status, {}, "text/plain", std::move(location)};
    std::lock_guard lock(state_->mutex);
    state_->routes.insert_or_assign(std::move(path), std::move(response));
}

void HttpServer::hang(std::string path) {
    std::lock_guard lock(state_->mutex);
    // The empty value is what the handler takes as a request never to be answered.
    state_->routes.insert_or_assign(std::move(path), std::nullopt);
}

void HttpServer::setDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(state_->mutex);
    state_->delay = delay;
}

void HttpServer::setDelay(std::string path, std::chrono::milliseconds delay) {
    std::lock_guard lock(state_->mutex);
    state_->pathDelays.insert_or_assign(std::move(path), delay);
}

std::vector<std::string> HttpServer::requestedPaths() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy in order of arrival, including repeats and targets without a route.
    return state_->requested;
}

std::size_t HttpServer::requestCount(std::string_view path) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(std::count(state_->requested.begin(), state_->requested.end(), path));
}

} // namespace wp::test
