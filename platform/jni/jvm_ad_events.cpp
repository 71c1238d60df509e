// The queue of the ad adapters' events.
#include "platform/jni/jvm_ad_events.h"

#include "platform/jni/jni_env.h"
#include "platform/jni/jni_strings.h"

#include <mutex>

namespace wp::jni {
namespace {

// Hands ad events from Java threads to their reader through one vector guarded by one mutex: post
// appends to it, and takeAdEvents empties it in one step.
std::mutex queueMutex;
std::vector<AdEventMessage> queue;

void JNICALL post(JNIEnv* env, jclass, jint ad, jint event, jstring text) {
    // Converted before the lock is taken, so the mutex is held just for the append.
    std::string converted = fromJava(*env, text).text;
    std::lock_guard lock(queueMutex);
    queue.push_back({ad, event, std::move(converted)});
}

} // namespace

void registerAdEvents(JNIEnv& env) {
    registerNative(env, "com/wreckpark/ads/AdEvents", "post", "(IILjava/lang/String;)V",
                   reinterpret_cast<void*>(&post));
}

std::vector<AdEventMessage> takeAdEvents() {
    std::lock_guard lock(queueMutex);
    std::vector<AdEventMessage> taken;
    // Leaves the shared queue empty, so no event is handed out twice.
    taken.swap(queue);
    return taken;
}

} // namespace wp::jni
