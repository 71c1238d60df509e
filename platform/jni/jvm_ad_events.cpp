// The queue of the ad adapters' events.
#include "platform/jni/jvm_ad_events.h"

#include "platform/jni/jni_env.h"
#include "platform/jni/jni_strings.h"

#include <mutex>

namespace wp::jni {
namespace {

std::mutex queueMutex;
std::vector<AdEventMessage> queue;

void JNICALL post(JNIEnv* env, jclass, jint ad, jint event, jstring text) {
    std::string converted = fromJava(*env, text).text;
    std::lock_guard lock(queueMutex);
    queue.push_back({ad, event, std::move(converted)});
}

} // namespace

void registerAdEvents(JNIEnv& env) {
    LocalFrame frame(env, 4);
    jclass type = env.FindClass("com/wreckpark/ads/AdEvents");
    check(env, "FindClass com/wreckpark/ads/AdEvents");
    const JNINativeMethod methods[] = {
        {const_cast<char*>("post"), const_cast<char*>("(IILjava/lang/String;)V"), reinterpret_cast<void*>(&post)},
    };
    env.RegisterNatives(type, methods, 1);
    check(env, "RegisterNatives AdEvents");
}

std::vector<AdEventMessage> takeAdEvents() {
    std::lock_guard lock(queueMutex);
    std::vector<AdEventMessage> taken;
    taken.swap(queue);
    return taken;
}

} // namespace wp::jni
