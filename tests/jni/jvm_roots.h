// What the Java virtual machine holds for native code, read through JVMTI: the JNI local
// references of the calling thread and the JNI global references; and the process's resident
// memory.
#pragma once

#include <cstddef>

namespace wp::test {

struct JniRoots {
    std::size_t locals = 0; // of the calling thread
    std::size_t globals = 0;
};

[[nodiscard]] JniRoots jniRoots();
[[nodiscard]] std::size_t residentBytes();

} // namespace wp::test
