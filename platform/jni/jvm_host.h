// The Android interop's Java side on the real virtual machine (HostMode::jvm): creations and
// static reads by name, the desktop host handler behind "com.android.boot.faker.AndroidHelper"
// (it records every message and answers reward requests from a Java thread of its own), the
// stand-in activity with the installed packages, and the replies the Java side sends to
// "Util", run on the main thread in the next frame.
#pragma once

#include "platform/android.h"
#include "platform/jni/jni_env.h"

namespace wp::jni {

class JvmHost : public JavaSide {
public:
    // Starts the virtual machine when needed (throws JvmUnavailable when it cannot) and installs
    // the desktop handler: `paysRewards` answers each "Reward..." message one second later.
    JvmHost(bool paysRewards, const std::vector<std::string>& installedPackages);

    JavaObject create(std::string_view className, const std::vector<JavaObject::Argument>& arguments) override;
    JavaObject getStatic(std::string_view className, std::string_view field) override;
    std::vector<std::string> takeHostMessages() override;
    void frame(AndroidInterop& interop, double realtime) override;

private:
    GlobalRef handler_;
    jmethodID advanceClock_ = nullptr;
    jmethodID takeRecorded_ = nullptr;
};

// Gives `interop` the virtual machine's side (HostMode::jvm), paying rewards.
void useJvmHost(AndroidInterop& interop);

} // namespace wp::jni
