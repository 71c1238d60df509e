// The Java side's message-to-object call (com.wreckpark.jni.GameMessages.sendMessage, a native
// method registered by RegisterNatives): any Java thread may call it; the calls wait in a queue
// until the main thread takes them, in the order they were made.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace wp::jni {

struct GameMessage {
    std::string object, operation, argument;
    bool replaced = false; // a text held unpaired surrogates, now U+FFFD
};

void registerGameMessages(JNIEnv& env);
// The calls made since the last take, in order.
[[nodiscard]] std::vector<GameMessage> takeGameMessages();

} // namespace wp::jni
