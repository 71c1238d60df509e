// Starts Xvfb with -displayfd, which picks a free display and writes its number to a pipe.
#include "tests/support/virtual_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace wp::test {

VirtualDisplay::VirtualDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        whyNot_ = "no pipe";
        return;
    }
    server_ = fork();
    if (server_ == 0) {
        close(pipeEnds[0]);
        // The descriptor keeps its number across exec, so Xvfb can be told it as text.
        const std::string fd = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. Exiting closes the write end, and the parent reads end of
        // file instead of a number.
        _exit(127);
    }
    // While the parent held its own write end, a dead Xvfb would never show as end of file.
    close(pipeEnds[1]);
    if (server_ < 0) {
        close(pipeEnds[0]);
        whyNot_ = "cannot start Xvfb";
        return;
    }
    std::string number;
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    // The 15 seconds apply to each wait for a byte, not to the whole number.
    while (poll(&waiting, 1, 15000) > 0) {
        char c = 0;
        if (read(pipeEnds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        whyNot_ = "Xvfb did not start (is it installed?)";
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        // The child is already reaped, so the destructor must not signal that pid again.
        server_ = -1;
        return;
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

} // namespace wp::test
