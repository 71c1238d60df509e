// The 3D pass: every live MeshRenderer seen from a camera, with one shader (the shape's colour
// under a fixed sun and sky light), over the camera's background colour.
#pragma once

#include "desktop/gl.h"
#include "platform/math.h"

#include <array>

namespace wp {

class Engine;

class SceneRenderer {
public:
    SceneRenderer(); // needs a current OpenGL 3.3 context
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the viewport (pixels) and draws the scene from Camera::main(), or else from the
    // live camera with the highest depth; with no camera only the default sky shows.
    void draw(const Engine& engine, Vec2 viewportPixels);

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint buffers[2] = {0, 0};
        GLsizei indexCount = 0;
    };

    GLuint program_ = 0;
    GLint mvpLocation_ = -1;
    GLint normalLocation_ = -1;
    GLint colorLocation_ = -1;
    std::array<GpuMesh, 3> meshes_; // by MeshRenderer::Shape
};

} // namespace wp
