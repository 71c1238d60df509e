// Driving a web client in tests: poll it until a request is done, with a generous wall-clock cap
// that only keeps a broken test from hanging.
#pragma once

#include "platform/web.h"

#include <chrono>

namespace wp::test {

// Polls `client` (about once a millisecond) until `request` is done or `cap` has passed.
// Returns request.isDone().
bool pollUntilDone(WebClient& client, const WebRequest& request,
                   std::chrono::milliseconds cap = std::chrono::seconds(20));

} // namespace wp::test
