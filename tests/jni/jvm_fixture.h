// The JVM tests' fixture: an engine whose Android interop runs on the real Java virtual machine
// (the game's jar and the test classes on its class path), the log read back as texts, frames.
#pragma once

#include "platform/android.h"
#include "platform/game_object.h"
#include "platform/jni/java_vm.h"
#include "platform/jni/jvm_calls.h"
#include "platform/jni/jvm_host.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wp::test {

class JvmTest : public ::testing::Test {
protected:
    // The class path of this suite's virtual machine (one per process: a suite whose path differs
    // from the running one is skipped; CTest runs every test in a process of its own).
    static const char* classPath() { return WP_JVM_TEST_CLASS_PATH; }

    void SetUp() override { setUpWith(classPath()); }
    void setUpWith(const std::string& path) {
        if (!jni::javaVmRunning())
            jni::setClassPath(path);
        else if (runningClassPath() != path)
            GTEST_SKIP() << "the virtual machine of this process runs with another class path";
        runningClassPath() = path;
        log::setEcho(false);
        log::clear();
        registerScenes();
        jni::useJvmHost(engine_.extension<AndroidInterop>());
        engine_.start();
    }
    void TearDown() override { log::setEcho(true); }
    virtual void registerScenes() {
        engine_.registerScene("Menu", [](Scene&) {});
    }

    // Puts a handler of this test class behind the host helper.
    JavaObject installHandler(const char* className) {
        JavaObject handler = jni::create(className);
        (void)jni::callStatic(AndroidInterop::hostHelperClass, "setHandler", {handler});
        return handler;
    }
    // The value of a Java Integer or Boolean.
    static int intOf(const JavaObject& boxed) {
        JNIEnv& e = jni::env();
        jni::LocalFrame frame(e);
        return e.CallIntMethod(jni::javaObjectOf(boxed),
                               e.GetMethodID(e.FindClass("java/lang/Integer"), "intValue", "()I"));
    }
    static bool boolOf(const JavaObject& boxed) {
        JNIEnv& e = jni::env();
        jni::LocalFrame frame(e);
        return e.CallBooleanMethod(jni::javaObjectOf(boxed),
                                   e.GetMethodID(e.FindClass("java/lang/Boolean"), "booleanValue", "()Z"));
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_.tick(1.0f / 60);
    }
    std::vector<std::string> logTexts() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            texts.push_back((l.level == log::Level::info ? "info: " : "error: ") + l.text);
        return texts;
    }
    long logCount(const std::string& text) {
        const auto lines = logTexts();
        return std::count(lines.begin(), lines.end(), text);
    }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};

private:
    static std::string& runningClassPath() {
        static std::string path;
        return path;
    }
};

} // namespace wp::test
