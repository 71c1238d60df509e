// The process's one Java virtual machine. On the desktop it is created on first use from the
// JDK's libjvm (JAVA_HOME, the JDK found at build time, or Debian's default path) with the game's
// jar on its class path; on Android the system hands it over in JNI_OnLoad (adoptJavaVm). Nothing
// else in the game creates or finds a virtual machine.
#pragma once

#include <jni.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace wp::jni {

// The virtual machine could not be started; what() is one line naming what is missing.
struct JvmUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The class path of the virtual machine created later (default: the game's jar). Throws
// JvmUnavailable when a virtual machine already runs.
void setClassPath(std::string classPath);

// The virtual machine handed over by the system (JNI_OnLoad); no libjvm is loaded then.
void adoptJavaVm(JavaVM* vm);

// The virtual machine, created on first use; throws JvmUnavailable when it cannot start.
[[nodiscard]] JavaVM& javaVm();
[[nodiscard]] bool javaVmRunning();

// Without starting anything: the line saying what a virtual machine would lack (no libjvm, no
// jar), or nothing when one can start.
[[nodiscard]] std::optional<std::string> missingJavaRuntime();

} // namespace wp::jni
