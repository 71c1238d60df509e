// OpenGL 3.3 core declarations for the desktop front end. The system's libGL exports the core
// entry points, so no loader is needed.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>
#include <cstdint>

namespace wp {

// GL takes a byte offset into the bound buffer as a pointer, and Dear ImGui a texture name.
inline const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): an offset, never dereferenced
}
inline void* textureHandle(GLuint texture) {
    const std::uintptr_t name = texture;
    return reinterpret_cast<void*>(name); // NOLINT(performance-no-int-to-ptr): a name, never dereferenced
}

} // namespace wp
