// Runs a check in a forked child, so that limits it sets (file size, address space) and the way it
// may die stay out of the test process.
#pragma once

#include <functional>
#include <string>

namespace wp::test {

// The text `check` returned in the child, with a note of how the child ended when it did not
// exit normally ("no pipe" or "no child" when it could not start).
std::string inChild(const std::function<std::string()>& check);

} // namespace wp::test
