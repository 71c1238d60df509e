// Driving a web client in tests until a request is done.
#include "tests/support/web_wait.h"

#include <thread>

namespace wp::test {

bool pollUntilDone(WebClient& client, const WebRequest& request, std::chrono::milliseconds cap) {
    const auto deadline = std::chrono::steady_clock::now() + cap;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        if (!request.isDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

} // namespace wp::test
