// Texts between the game (UTF-8) and Java (UTF-16), always through NewString and
// GetStringRegion: JNI's modified UTF-8 would mangle embedded NULs and characters outside the
// Basic Multilingual Plane (emoji). Malformed input is replaced by U+FFFD, never passed on.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace wp::jni {

template <typename Text>
struct Converted {
    Text text;
    bool replaced = false; // the input held malformed sequences, now U+FFFD
};

[[nodiscard]] Converted<std::u16string> utf8ToUtf16(std::string_view utf8);
[[nodiscard]] Converted<std::string> utf16ToUtf8(std::u16string_view utf16);

// A new local Java string; malformed UTF-8 is replaced and logged (main thread). Throws
// JavaError when the virtual machine is out of memory.
[[nodiscard]] jstring toJava(JNIEnv& env, std::string_view utf8);
// The text of a Java string (null reads as empty); unpaired surrogates come back replaced,
// without a log, so any thread may call it.
[[nodiscard]] Converted<std::string> fromJava(JNIEnv& env, jstring text);

} // namespace wp::jni
