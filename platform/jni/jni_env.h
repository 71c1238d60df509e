// Calling into the Java virtual machine: the calling thread's JNIEnv (attached on first use and
// detached when the thread ends), a local frame around every call so no local reference outlives
// it, global references for long-lived objects, and the exception check after every call.
#pragma once

#include "platform/android.h"

#include <jni.h>

#include <string>
#include <string_view>

namespace wp::jni {

// The calling thread's environment, attaching the thread (as a daemon) when it is not attached.
// Throws JvmUnavailable when no virtual machine can start.
[[nodiscard]] JNIEnv& env();

// Local references made inside it are freed when it ends; `keep` survives as a new local
// reference in the frame outside.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv& env, jint capacity = 16);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    jobject keep(jobject object);

private:
    JNIEnv& env_;
    jobject kept_ = nullptr;
};

// A global reference, deleted with the object (from whichever thread ends it).
class GlobalRef {
public:
    GlobalRef() = default;
    GlobalRef(JNIEnv& env, jobject object);
    ~GlobalRef();
    GlobalRef(GlobalRef&& other) noexcept;
    GlobalRef& operator=(GlobalRef&& other) noexcept;
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;

    [[nodiscard]] jobject get() const { return object_; }
    [[nodiscard]] jclass asClass() const { return static_cast<jclass>(object_); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    jobject object_ = nullptr;
};

// After every call: when the call raised, clears the exception, logs `what` with the exception's
// text, and throws JavaError with that text. Main thread only (it logs).
void check(JNIEnv& env, std::string_view what);

// As check, for threads other than the main one: clears the exception and returns its text
// (empty when none was raised), logging nothing.
[[nodiscard]] std::string takeException(JNIEnv& env);

// Registers `function` as the native method `name` (JNI `signature`) of the Java class
// `className` (slashes, e.g. "com/wreckpark/jni/GameMessages"); a lookup that raises goes
// through check. Main thread only.
void registerNative(JNIEnv& env, const char* className, const char* name, const char* signature, void* function);

} // namespace wp::jni
