/*
 * Forks, runs the check in the child and carries its text back through a pipe, which the parent
 * reads to the end before it reaps the child.
 */
#include "tests/support/in_child.h"

#include <sys/wait.h>
#include <unistd.h>

namespace wp::test {

std::string inChild(const std::function<std::string()>& check) {
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return "no child";
    }
    if (child == 0) {
        ::close(out[0]);
        const std::string report = check();
        [[maybe_unused]] const auto written = ::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[512];
    // Draining before waitpid matters: a report larger than the pipe holds would block the child's
    // write forever.
    for (ssize_t n = 0; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The raw wait status is printed, so exit code 3 reads as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += " (the child ended with status " + std::to_string(status) + ")";
    return report;
}

} // namespace wp::test
