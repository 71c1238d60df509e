// Application facts: URL opening without a shell, the data folder, build settings.
#include "platform/app.h"

#include "platform/build_settings.h"
#include "platform/log.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace wp {

std::string_view App::packageId() { return build::packageId; }

void App::openUrl(std::string_view url) {
    // Recorded before the headless test, so a headless run still shows what would have opened.
    openedUrls_.emplace_back(url);
    if (headless)
        return;
    if (!spawnDetached({"xdg-open", std::string(url)}))
        log::error("cannot open " + std::string(url) + ": xdg-open could not be started");
}

// True means only that the program was started; its exit status is dropped. The pointers in args
// borrow from argv, which must stay unchanged until the spawn returns.
bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // Reap it off the main thread so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::filesystem::path defaultDataPath() {
    // An empty variable counts as unset; HOME=/home/a gives /home/a/.local/share/wreckpark.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "wreckpark";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wreckpark";
    return std::filesystem::current_path() / "wreckpark-data";
}

} // namespace wp
