// Web requests against a loopback HTTP server and local files: bodies, every kind of failure,
// redirects, the URL log, and a client destroyed with transfers in flight.
#include "platform/web.h"

#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/web_wait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace wp {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::HttpServer;
using test::pollUntilDone;

// A loopback port that nothing listens on: bound to find a free one, then released.
std::uint16_t closedPort() {
    // The zeroed address carries port 0, so bind lets the system choose a free port and
    // getsockname then reads back which one it was. The socket never listens, and once it is
    // closed a connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    EXPECT_TRUE(bound) << "no free loopback port";
    return ntohs(address.sin_port);
}

class WebClientTest : public ::testing::Test {
protected:
    // Polls the client until this one request is done. A wait that fails is recorded with the URL,
    // but the request is still returned, so the caller's own checks run and show what state it was
    // left in.
    std::shared_ptr<WebRequest> fetch(const std::string& url) {
        auto request = client_.get(url);
        EXPECT_TRUE(pollUntilDone(client_, *request)) << url;
        return request;
    }

    // Members are destroyed in reverse order, so the client goes before the server. Transfers that
    // a test leaves hanging are therefore ended from the client side while the server is still up.
    HttpServer server_;
    WebClient client_;
    test::TempDir dir_;
};

TEST_F(WebClientTest, BodyArrivesAsTextAndAsBytes) {
    // The s suffix builds the string from the literal's full length, 16 bytes. Built from a plain
    // pointer it would stop at the first zero byte and hold only the four bytes before it.
    const std::string binary = "\x89PNG\0\r\n\x1a\n\0\xff\0end\0"s;
    server_.route("/pic.png", binary, 200, "image/png");
    server_.route("/doc.txt", "plain text");

    const auto picture = fetch(server_.url("/pic.png"));
    EXPECT_EQ(picture->error(), "");
    EXPECT_EQ(picture->status(), 200);
    EXPECT_EQ(picture->text(), binary);
    // Fatal, because the two checks below index bytes 4 and 10 and a shorter body would be read
    // past its end.
    ASSERT_EQ(picture->bytes().size(), binary.size());
    EXPECT_EQ(picture->bytes()[4], 0u);
    // Byte 10 has its top bit set; it compares equal to 0xffu only if the elements are unsigned.
    EXPECT_EQ(picture->bytes()[10], 0xffu);
    EXPECT_EQ(picture->url(), server_.url("/pic.png"));

    EXPECT_EQ(fetch(server_.url("/doc.txt"))->text(), "plain text");
    EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(WebClientTest, FileUrlReadsTheFile) {
    // The length is given because the text holds a zero byte: 9 bytes of the first line, 8 of the
    // second, the zero and 4 of the tail make 22. Without it the string would end after 17.
    const std::string content("line one\nline two\0tail", 22);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is requested.
    std::ofstream(dir_ / "Data.xml", std::ios::binary) << content;

    const auto request = fetch(fileUrl(dir_ / "Data.xml"));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), content);
}

TEST_F(WebClientTest, ATransferMayTake30SecondsUnlessToldOtherwise) {
    EXPECT_EQ(WebClient().timeout(), 30s);
    client_.setTimeout(200ms);
    EXPECT_EQ(client_.timeout(), 200ms);
}

TEST_F(WebClientTest, FailuresCarryAnErrorText) {
    server_.route("/missing", "gone", 404);
    server_.route("/broken", "", 500);
    server_.redirect("/loop", "/loop");
    server_.hang("/hang");

    struct Case {
        const char* name;
        std::string url;
        std::string errorPart;
        // Zero where no HTTP response arrived at all. The redirect loop keeps 302, the status of
        // the last answer received.
        long status;
        // Only the hanging case overrides this. The loop sets the timeout anew for each case, so
        // its 200 ms do not carry over to the cases after it.
        std::chrono::milliseconds timeout = 30s;
    };
    const Case cases[] = {
        {"404", server_.url("/missing"), "HTTP/1.1 404 Not Found", 404},
        {"500", server_.url("/broken"), "HTTP/1.1 500 Internal Server Error", 500},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/x", "Failed to connect", 0},
        {"timeout", server_.url("/hang"), "timed out", 0, 200ms},
        {"missing file", fileUrl(dir_ / "absent.xml"), "Couldn't open file", 0},
        {"redirect loop", server_.url("/loop"), "redirects", 302},
        {"unsupported scheme", "market://details?id=com.example", "not supported", 0},
        {"empty url", "", "URL", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client_.setTimeout(c.timeout);
        const auto request = fetch(c.url);
        // Only a characteristic part of the message is compared, so the wording around it may
        // differ; the full text is printed when the part is not found.
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
        EXPECT_EQ(request->status(), c.status);
    }
    EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(WebClientTest, BodiesAboveTheLimitEndTheTransferWithoutABody) {
    constexpr std::size_t limit = std::size_t{64} * 1024;
    // The second body is one byte over, 65537 against 65536, which pins the limit as inclusive.
    const std::string atLimit(limit, 'a'), above(limit + 1, 'b');
    server_.route("/at-limit", atLimit);
    server_.routeWithoutLength("/at-limit-unsized", atLimit);
    server_.route("/above", above);
    // With no Content-Length there is no announced size to refuse, so the excess shows only as the
    // bytes arrive.
    server_.routeWithoutLength("/above-unsized", std::string(4 * limit, 'c'));
    // Here two errors compete: the size error must win over the 404 text, and the error page's
    // body is dropped like the others.
    server_.route("/error-page", above, 404);
    std::ofstream(dir_ / "big.txt") << above;

    struct Case {
        const char* name;
        std::string url;
        bool fits;
    };
    const Case cases[] = {
        {"at the limit", server_.url("/at-limit"), true},
        {"at the limit, no length", server_.url("/at-limit-unsized"), true},
        {"above the limit", server_.url("/above"), false},
        {"above the limit, no length", server_.url("/above-unsized"), false},
        {"error page above the limit", server_.url("/error-page"), false},
        {"file above the limit", fileUrl(dir_ / "big.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls get directly because fetch passes no limit.
        const auto request = client_.get(c.url, limit);
        ASSERT_TRUE(pollUntilDone(client_, *request));
        if (c.fits) {
            EXPECT_EQ(request->error(), "");
            EXPECT_EQ(request->text(), atLimit);
        } else {
            // The number is the limit above written out, so the two change together.
            EXPECT_EQ(request->error(), "too large: the body exceeds 65536 bytes");
            // Nothing of the part received before the limit was hit may remain.
            EXPECT_EQ(request->text(), "");
        }
    }
    EXPECT_EQ(client_.inFlight(), 0u);
}

// An HTTP error status sets the error text but is still a complete answer, so the body stays
// readable, unlike a body that was too large.
TEST_F(WebClientTest, ErrorStatusKeepsTheBody) {
    server_.route("/missing", "no such page", 404);
    const auto request = fetch(server_.url("/missing"));
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->text(), "no such page");
}

TEST_F(WebClientTest, RedirectsAreFollowedToHttpOnly) {
    server_.redirect("/old", "/new");
    server_.route("/new", "moved here");
    std::ofstream(dir_ / "secret.txt") << "local";
    server_.redirect("/to-file", fileUrl(dir_ / "secret.txt"));

    const auto moved = fetch(server_.url("/old"));
    EXPECT_EQ(moved->error(), "");
    EXPECT_EQ(moved->text(), "moved here");
    // The server records each hop as it arrives, so this shows that the client really asked for
    // both targets, in order and once each.
    EXPECT_EQ(server_.requestedPaths(), (std::vector<std::string>{"/old", "/new"}));

    const auto toFile = fetch(server_.url("/to-file"));
    EXPECT_NE(toFile->error(), "");
    // Whatever the error says, the contents of the local file must not reach the caller.
    EXPECT_EQ(toFile->text().find("local"), std::string::npos);
}

TEST_F(WebClientTest, TransfersRunSideBySide) {
    server_.hang("/hang");
    server_.route("/quick", "quick");
    // Started first on purpose. Polling for the quick request drives both transfers; a client that
    // ran them one after another would be stuck behind this one.
    const auto stuck = client_.get(server_.url("/hang"));
    const auto quick = fetch(server_.url("/quick"));
    EXPECT_EQ(quick->text(), "quick");
    EXPECT_FALSE(stuck->isDone());
    EXPECT_EQ(client_.inFlight(), 1u);
}

// The client is never polled here: URLs are logged when get is called, not when a transfer ends,
// so it does not matter that no route exists for them.
TEST_F(WebClientTest, RequestedUrlsAreLoggedInOrder) {
    const std::string a = server_.url("/a"), b = fileUrl(dir_ / "b"), c = server_.url("/c");
    client_.get(a);
    client_.get(b);
    // Each take returns what was added since the previous take, so an immediate second one is
    // empty.
    EXPECT_EQ(client_.takeNewUrls(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(client_.takeNewUrls().empty());
    client_.get(c);
    client_.get(a);
    EXPECT_EQ(client_.takeNewUrls(), (std::vector<std::string>{c, a}));
    // The full log is not shortened by the takes, and a URL asked for twice is listed twice.
    EXPECT_EQ(client_.requestedUrls(), (std::vector<std::string>{a, b, c, a}));
}

TEST(WebClient, RequestOutlivingItsClientEndsWithAnError) {
    HttpServer server;
    server.hang("/hang");
    server.route("/done", "kept");
    // Declared outside the inner block so that both requests are still held after the client is
    // destroyed.
    std::shared_ptr<WebRequest> pending, finished;
    {
        WebClient client;
        finished = client.get(server.url("/done"));
        ASSERT_TRUE(pollUntilDone(client, *finished));
        pending = client.get(server.url("/hang"));
        // Let the transfer reach the server, so that it is really in flight.
        for (int i = 0; i < 400 && server.requestCount("/hang") == 0; ++i) {
            // The transfer advances while the client is polled. The loop gives up after 400 rounds
            // of 5 ms, about 2 seconds.
            client.poll();
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_FALSE(pending->isDone());
    }
    // Destroying the client must finish a pending request with an error, so that nobody waits on
    // it forever, and must leave an already finished one as it was.
    EXPECT_TRUE(pending->isDone());
    EXPECT_NE(pending->error(), "");
    EXPECT_EQ(finished->error(), "");
    EXPECT_EQ(finished->text(), "kept");
}

// RTLD_NOLOAD makes dlopen return a handle only if the library is already in the process, so
// asking does not itself load it.
bool curlIsLoaded() { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; }

// A run that fetches nothing never maps libcurl and the libraries it brings; the first request
// loads it. Run in a fresh process, as other tests load it.
TEST(WebClientLibrary, LoadedByTheFirstRequestOnly) {
    // The threadsafe style runs the test binary again for the child. A plain fork would inherit a
    // libcurl already loaded by an earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which step failed: 1 if the library was there before any request, 2 if
    // the request did not end with the expected file error, 3 if the request did not load it.
    // Creating, polling and waiting on an idle client must all come before the first check.
    EXPECT_EXIT(
        {
            WebClient client;
            client.poll();
            client.waitForNetwork(std::chrono::steady_clock::now());
            const std::string url = fileUrl("/no/such/folder/Data.xml");
            if (curlIsLoaded())
                std::_Exit(1);
            const auto request = client.get(url);
            if (!pollUntilDone(client, *request) || request->error().find("Couldn't open file") == std::string::npos)
                std::_Exit(2);
            std::_Exit(curlIsLoaded() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FileUrl, NamesArePercentEncodedAndTheSlashesKept) {
    struct Case {
        const char* path;
        const char* url;
    };
    // The percent sign is escaped too, so a name containing "%f" becomes "%25f" and is not taken
    // for an escape. Other than ASCII, every UTF-8 byte is escaped separately: the first Chinese
    // character gives %E6%95%B0.
    const Case cases[] = {
        {"/assets/Data.xml", "file:///assets/Data.xml"},
        {"/my games/wreck park/Data.xml", "file:///my%20games/wreck%20park/Data.xml"},
        {"/a#b/c?d/e%f", "file:///a%23b/c%3Fd/e%25f"},
        {"/数据/x~y_z-1.xml", "file:///%E6%95%B0%E6%8D%AE/x~y_z-1.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileUrl(c.path), c.url) << c.path;
}

TEST(FileUrl, ARelativePathIsMadeAbsoluteAndReadable) {
    const test::TempDir dir;
    std::ofstream(dir.path() / "a b.txt") << "spaced";
    // The working directory belongs to the whole process, so it is put back before any check can
    // leave the test.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string url = fileUrl("a b.txt");
    std::filesystem::current_path(before);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_NE(url.find("/a%20b.txt"), std::string::npos) << url;
    WebClient client;
    // Runs after the directory was restored, so it succeeds only if the URL itself holds the
    // absolute path.
    const auto request = client.get(url);
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_EQ(request->text(), "spaced");
}

} // namespace
} // namespace wp
