// ALSA's error handler, found in the library SDL loads, replaced by one that keeps the lines.
#include "desktop/audio/audio_library_log.h"

#include "platform/log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace wp {
namespace {

constexpr std::size_t maxKeptLines = 64; // a device poller that keeps failing says no more

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

std::mutex mutex;
std::vector<std::string> lines; // guarded by mutex

void keepAlsaLine(const char* /*file*/, int /*line*/, const char* function, int /*err*/, const char* fmt, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, fmt);
    std::vsnprintf(text, sizeof text, fmt, arguments);
    va_end(arguments);
    const std::lock_guard lock(mutex);
    if (lines.size() < maxKeptLines)
        lines.push_back(std::string(function ? function : "") + ": " + text);
}

} // namespace

void captureAudioLibraryLog() {
    // Kept loaded for the run: SDL's own load of the library then finds this one.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&keepAlsaLine);
}

void flushAudioLibraryLog() {
    std::vector<std::string> taken;
    {
        const std::lock_guard lock(mutex);
        taken.swap(lines);
    }
    for (const std::string& line : taken)
        log::info("sound: ALSA: " + line);
}

} // namespace wp
