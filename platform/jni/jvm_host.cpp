// The host helper's side on the real virtual machine.
#include "platform/jni/jvm_host.h"

#include "platform/jni/game_messages.h"
#include "platform/jni/jni_strings.h"
#include "platform/jni/jvm_calls.h"
#include "platform/log.h"

namespace wp::jni {
namespace {

// Drives the Java side of the Android interop. The constructor binds the game's classes, creates a
// Java handler object, installs it and then starts the activity. On each frame the handler is told
// the time, and the messages queued by then are passed to the interop; takeHostMessages fetches
// the texts the handler has recorded. The handler is held by a global reference for as long as the
// host lives, so its two method IDs need looking up only once.
constexpr const char* handlerClass = "com.wreckpark.host.DesktopHostHandler";

// An empty list gives an empty text, and the texts a and b give "a,b".
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts)
        out += (out.empty() ? "" : ",") + text;
    return out;
}

} // namespace

JvmHost::JvmHost(bool paysRewards, const std::vector<std::string>& installedPackages) {
    // Comes first so that the native methods are registered before the handler and the activity
    // run any Java code.
    bindGameClasses();
    (void)takeGameMessages(); // replies meant for an earlier run
    JNIEnv& e = env();
    // The qualifier is needed: a plain `create` would find this class's own member instead.
    const JavaObject handler = jni::create(handlerClass, {paysRewards});
    handler_ = GlobalRef(e, javaObjectOf(handler));
    {
        // Frees the local class reference at the end of the block; the method IDs outlast it
        // because handler_ keeps the class loaded.
        LocalFrame frame(e);
        jclass type = e.GetObjectClass(handler_.get());
        advanceClock_ = e.GetMethodID(type, "advanceClock", "(D)V");
        check(e, "GetMethodID advanceClock");
        takeRecorded_ = e.GetMethodID(type, "takeRecorded", "()[Ljava/lang/String;");
        check(e, "GetMethodID takeRecorded");
    }
    try {
        (void)callStatic(AndroidInterop::hostHelperClass, "setHandler", {handler});
    } catch (const JavaError&) {
        // Without the helper class the game's own creation fails too, and says so.
    }
    (void)callStatic("com.wreckpark.platform.GameActivity", "start", {joined(installedPackages)});
}

JavaObject JvmHost::create(std::string_view className, const std::vector<JavaObject::Argument>& arguments) {
    return jni::create(className, arguments);
}

JavaObject JvmHost::getStatic(std::string_view className, std::string_view field) {
    // A static field that holds null arrives as an empty handle. It is turned into a JavaError
    // here, so callers never get an empty handle back.
    JavaObject value = jni::getStatic(className, field);
    if (value.empty())
        throw JavaError("java.lang.NullPointerException: " + std::string(className) + "." + std::string(field) +
                        " is null");
    return value;
}

std::vector<std::string> JvmHost::takeHostMessages() {
    JNIEnv& e = env();
    LocalFrame frame(e);
    auto recorded = static_cast<jobjectArray>(e.CallObjectMethod(handler_.get(), takeRecorded_));
    check(e, "takeRecorded");
    std::vector<std::string> messages;
    // A null array reads as no messages.
    const jsize n = recorded ? e.GetArrayLength(recorded) : 0;
    messages.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        LocalFrame element(e, 2);
        auto text = static_cast<jstring>(e.GetObjectArrayElement(recorded, i));
        check(e, "GetObjectArrayElement");
        messages.push_back(fromJava(e, text).text);
    }
    return messages;
}

void JvmHost::frame(AndroidInterop& interop, double realtime) {
    JNIEnv& e = env();
    // The clock moves before the queue is read, so replies queued by the time this call returns go
    // out in the same frame; later ones wait for the next.
    e.CallVoidMethod(handler_.get(), advanceClock_, static_cast<jdouble>(realtime));
    try {
        check(e, "advanceClock");
    } catch (const JavaError&) {
        // Logged; the replies that did go out are run below.
    }
    for (const GameMessage& message : takeGameMessages()) {
        if (message.replaced)
            log::error("a message from Java held unpaired surrogates, replaced: " + message.operation + " " +
                       message.argument);
        interop.sendMessage(message.object, message.operation, message.argument);
    }
}

void useJvmHost(AndroidInterop& interop) {
    interop.setJavaSide(std::make_unique<JvmHost>(true, interop.installedPackages()));
}

} // namespace wp::jni
