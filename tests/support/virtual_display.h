// An X server of our own for tests that open the game's window: Xvfb on a free display number,
// made this process's DISPLAY while it lives. Software OpenGL (llvmpipe) draws into it.
#pragma once

#include <string>
#include <sys/types.h>

namespace wp::test {

class VirtualDisplay {
public:
    VirtualDisplay(); // starts Xvfb; ok() tells whether it came up
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    [[nodiscard]] bool ok() const { return !name_.empty(); }
    [[nodiscard]] const std::string& name() const { return name_; } // ":N"
    [[nodiscard]] const std::string& whyNot() const { return whyNot_; }

private:
    pid_t server_ = -1;
    std::string name_;
    std::string whyNot_;
};

} // namespace wp::test
