// Thread attachment, local frames, global references and the exception check.
#include "platform/jni/jni_env.h"

#include "platform/jni/java_vm.h"
#include "platform/jni/jni_strings.h"
#include "platform/log.h"

#include <utility>

namespace wp::jni {
namespace {

// Detaches a thread that env() attached when the thread ends.
struct Attachment {
    // Stays null on threads that were already attached, such as Java's own, so their end does not
    // detach them here.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};

thread_local Attachment attachment;

} // namespace

JNIEnv& env() {
    JavaVM& vm = javaVm();
    JNIEnv* current = nullptr;
    // Succeeds for a thread that is already attached, so attaching happens at most once in a
    // thread that stays attached.
    if (vm.GetEnv(reinterpret_cast<void**>(&current), JNI_VERSION_1_8) == JNI_OK)
        return *current;
    JavaVMAttachArgs args{JNI_VERSION_1_8, const_cast<char*>("wreckpark"), nullptr};
    // A daemon thread does not hold up the virtual machine's shutdown.
    if (vm.AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&current), &args) != JNI_OK)
        throw JvmUnavailable("cannot attach a thread to the Java virtual machine");
    attachment.vm = &vm;
    return *current;
}

LocalFrame::LocalFrame(JNIEnv& env, jint capacity) : env_(env) {
    if (env_.PushLocalFrame(capacity) != JNI_OK) {
        // The failed push leaves an OutOfMemoryError pending; it is cleared because the C++
        // exception carries the news on. The constructor throws, so the destructor does not run
        // and no frame is popped that was never pushed.
        env_.ExceptionClear();
        throw JavaError("java.lang.OutOfMemoryError: no room for a local frame");
    }
}

LocalFrame::~LocalFrame() { env_.PopLocalFrame(kept_); }

jobject LocalFrame::keep(jobject object) {
    kept_ = object;
    return object;
}

GlobalRef::GlobalRef(JNIEnv& env, jobject object) : object_(object ? env.NewGlobalRef(object) : nullptr) {}

GlobalRef::~GlobalRef() {
    // Goes through env() because a JNIEnv is valid only on its own thread, and the reference may
    // end on another thread than the one that made it.
    if (object_)
        env().DeleteGlobalRef(object_);
}

GlobalRef::GlobalRef(GlobalRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
    // Without this test a self-move would delete the very reference it is meant to keep.
    if (this != &other) {
        if (object_)
            env().DeleteGlobalRef(object_);
        object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
}

std::string takeException(JNIEnv& env) {
    if (!env.ExceptionCheck())
        return {};
    jthrowable thrown = env.ExceptionOccurred();
    // Cleared before asking for the description, since the JNI calls below must not be made with
    // an exception pending.
    env.ExceptionClear();
    std::string text = "java.lang.Throwable";
    env.PushLocalFrame(4);
    if (jclass type = env.GetObjectClass(thrown)) {
        jmethodID toString = env.GetMethodID(type, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env.CallObjectMethod(thrown, toString));
            // toString is Java code and may throw too; the general text set above then stands.
            if (env.ExceptionCheck())
                env.ExceptionClear();
            else if (described)
                text = fromJava(env, described).text;
        }
    }
    if (env.ExceptionCheck())
        env.ExceptionClear();
    env.PopLocalFrame(nullptr);
    // This reference was made before the local frame was pushed, so popping the frame does not
    // free it.
    env.DeleteLocalRef(thrown);
    return text;
}

void check(JNIEnv& env, std::string_view what) {
    if (!env.ExceptionCheck())
        return;
    std::string text = takeException(env);
    log::error("Java exception in " + std::string(what) + ": " + text);
    throw JavaError(text);
}

void registerNative(JNIEnv& env, const char* className, const char* name, const char* signature, void* function) {
    // The frame also drops the class reference when a check below throws.
    LocalFrame frame(env, 4);
    jclass type = env.FindClass(className);
    // Throws if the class was not found, so RegisterNatives is not reached with a null class.
    check(env, std::string("FindClass ") + className);
    const JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    env.RegisterNatives(type, &method, 1);
    check(env, std::string("RegisterNatives ") + className);
}

} // namespace wp::jni
