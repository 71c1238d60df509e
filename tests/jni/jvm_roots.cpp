// JNI roots counted by following the heap's roots through JVMTI (no object is visited).
#include "tests/jni/jvm_roots.h"

#include "platform/jni/java_vm.h"
#include "platform/jni/jni_env.h"

#include <jvmti.h>

#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace wp::test {
namespace {

// Counts the JNI references that keep Java objects alive by having JVMTI report the heap's roots
// to a callback, which adds up the calling thread's locals and all globals in a Counting passed as
// user data. The thread's id is fetched before the walk, because heap callbacks may not call JNI
// functions. Resident memory is read separately from the kernel's figures for the process.
struct Counting {
    jlong thread = 0;
    JniRoots roots;
};

jint JNICALL countRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong, jlong, jlong, jlong*,
                       jlong*, jint, void* user) {
    auto& counting = *static_cast<Counting*>(user);
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info && info->jni_local.thread_id == counting.thread)
        ++counting.roots.locals;
    else if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL)
        ++counting.roots.globals;
    return 0; // roots only: follow nothing
}

jlong currentThreadId(JNIEnv& env) {
    // Frees the local references made here on return, so they don't show up in the count that
    // follows.
    jni::LocalFrame frame(env);
    jclass type = env.FindClass("java/lang/Thread");
    jobject thread =
        env.CallStaticObjectMethod(type, env.GetStaticMethodID(type, "currentThread", "()Ljava/lang/Thread;"));
    return env.CallLongMethod(thread, env.GetMethodID(type, "getId", "()J"));
}

} // namespace

JniRoots jniRoots() {
    JNIEnv& env = jni::env();
    jvmtiEnv* ti = nullptr;
    if (jni::javaVm().GetEnv(reinterpret_cast<void**>(&ti), JVMTI_VERSION_1_2) != JNI_OK)
        throw std::runtime_error("no JVMTI");
    jvmtiCapabilities capabilities{};
    // FollowReferences needs this capability even though nothing is tagged here.
    capabilities.can_tag_objects = 1;
    ti->AddCapabilities(&capabilities);
    Counting counting;
    counting.thread = currentThreadId(env);
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = &countRoot;
    // With no starting object the walk begins at the heap's roots.
    if (ti->FollowReferences(0, nullptr, nullptr, &callbacks, &counting) != JVMTI_ERROR_NONE)
        throw std::runtime_error("FollowReferences failed");
    ti->DisposeEnvironment();
    return counting.roots;
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    // The second number in statm is in pages, so it is scaled to bytes.
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace wp::test
