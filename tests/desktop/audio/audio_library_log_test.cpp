// The audio library's own messages: what ALSA reports goes to the engine log, from any thread,
// and never to standard error.
#include "desktop/audio/audio_library_log.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

namespace wp {
namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

TEST(AudioLibraryLog, AlsasMessagesFromAnyThreadGoToTheLogAndNotToStandardError) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        GTEST_SKIP() << "no ALSA library on this machine";
    // The handler ALSA calls for its complaints, as its library holds it.
    auto* current = static_cast<AlsaErrorHandler*>(dlsym(alsa, "snd_lib_error"));
    ASSERT_NE(current, nullptr);
    captureAudioLibraryLog();
    log::setEcho(false);
    log::clear();
    testing::internal::CaptureStderr();
    std::thread poller([&] { (*current)("confmisc.c", 767, "parse_card", -19, "cannot find card '%d'", 0); });
    poller.join();
    flushAudioLibraryLog();
    const std::string said = testing::internal::GetCapturedStderr();
    log::setEcho(true);
    EXPECT_EQ(said, "");
    ASSERT_EQ(log::lines().size(), 1u);
    EXPECT_EQ(log::lines()[0].text, "sound: ALSA: parse_card: cannot find card '0'");
    flushAudioLibraryLog(); // each line once
    EXPECT_EQ(log::lines().size(), 1u);
    dlclose(alsa);
}

} // namespace
} // namespace wp
