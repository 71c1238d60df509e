// glReleaseShaderCompiler is core from OpenGL 4.1 and comes with ARB_ES2_compatibility before.
#include "desktop/render/shader_compiler.h"

#include "desktop/render/gl.h"

#include <cstring>

namespace wp {
namespace {

// Checks the context's version first and walks its extension list only below 4.1.
bool contextCanRelease() {
    // A failed query writes nothing, so these zeros then count as too old.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 4.1 and 5.0 pass here; 4.0 and 3.3 go on to the extension search.
    if (major > 4 || (major == 4 && minor >= 1))
        return true;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        // Core profiles dropped the single extension string, so names are fetched by index.
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_ES2_compatibility") == 0)
            return true;
    }
    return false;
}

} // namespace

void releaseShaderCompiler() {
    if (contextCanRelease())
        glReleaseShaderCompiler();
}

} // namespace wp
