// A tiny HTTP/1.1 server on 127.0.0.1 for tests: fixed answers per path, paths that never answer,
// and a log of the requested paths. Serves on its own thread from construction to destruction.
//
//   wp::test::HttpServer server;
//   server.route("/config.txt", "hello");
//   server.hang("/slow");
//   client.get(server.url("/config.txt"));
//   EXPECT_EQ(server.requestCount("/config.txt"), 1u);
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp::test {

class HttpServer {
public:
    // Listens on an ephemeral port of 127.0.0.1. Throws std::system_error when it cannot.
    HttpServer();
    // Closes every connection (hanging ones too) and joins the thread.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    [[nodiscard]] std::uint16_t port() const;
    // "http://127.0.0.1:PORT" followed by `path` ("/a/b.png").
    [[nodiscard]] std::string url(std::string_view path) const;

    // Answers requests for `path` (the request target exactly, query included) with `body`,
    // replacing an earlier answer for the path. Paths without an answer get 404.
    void route(std::string path, std::string body, int status = 200, std::string contentType = "text/plain");
    // Answers requests for `path` with `body` and no Content-Length: the body ends when the
    // connection closes, so the client learns its size only by reading it.
    void routeWithoutLength(std::string path, std::string body);
    // Answers requests for `path` with a redirect to `location` (a path or a full URL).
    void redirect(std::string path, std::string location, int status = 302);
    // Requests for `path` are read and never answered; the connection stays open until the
    // client gives up or the server is destroyed.
    void hang(std::string path);
    // Every answer from now on goes out `delay` after its request arrived (a slow server).
    void setDelay(std::chrono::milliseconds delay);
    // Answers for `path` go out `delay` after their request instead (one slow document).
    void setDelay(std::string path, std::chrono::milliseconds delay);

    // Request targets in arrival order, and how often one was requested. Safe from any thread.
    [[nodiscard]] std::vector<std::string> requestedPaths() const;
    [[nodiscard]] std::size_t requestCount(std::string_view path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace wp::test
