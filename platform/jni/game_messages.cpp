// The queue of the Java side's message-to-object calls.
#include "platform/jni/game_messages.h"

#include "platform/jni/jni_env.h"
#include "platform/jni/jni_strings.h"

#include <mutex>

namespace wp::jni {
namespace {

// Java threads append messages under the mutex, and takeGameMessages swaps the whole queue out at
// once, so a message is delivered once and the lock is held only briefly.
std::mutex queueMutex;
std::vector<GameMessage> queue;

void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring operation, jstring argument) {
    // The texts are converted before locking, so long strings do not hold up other senders or the
    // taker.
    auto o = fromJava(*env, object), m = fromJava(*env, operation), a = fromJava(*env, argument);
    std::lock_guard lock(queueMutex);
    queue.push_back({std::move(o.text), std::move(m.text), std::move(a.text), o.replaced || m.replaced || a.replaced});
}

} // namespace

void registerGameMessages(JNIEnv& env) {
    registerNative(env, "com/wreckpark/jni/GameMessages", "sendMessage",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", reinterpret_cast<void*>(&sendMessage));
}

std::vector<GameMessage> takeGameMessages() {
    std::lock_guard lock(queueMutex);
    std::vector<GameMessage> taken;
    taken.swap(queue);
    return taken;
}

} // namespace wp::jni
