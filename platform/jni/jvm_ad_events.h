// The ad adapters' events (com.wreckpark.ads.AdEvents.post, a native method registered by
// RegisterNatives), posted from the networks' Java threads and queued until the main thread
// takes them, in order.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wp::jni {

struct AdEventMessage {
    std::int32_t ad; // the handle the game gave the adapter
    int event;       // an ads::Event
    std::string text;
};

void registerAdEvents(JNIEnv& env);
[[nodiscard]] std::vector<AdEventMessage> takeAdEvents();

} // namespace wp::jni
