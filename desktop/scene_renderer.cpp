// The 3D pass: shape meshes on the GPU, one lit-colour shader, and the camera's view of every
// live MeshRenderer (opaque shapes first, then see-through ones blended over them).
#include "desktop/scene_renderer.h"

#include "desktop/shape_meshes.h"
#include "desktop/view_math.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wp {
namespace {

// Draws the scene's shapes with one shader and three unit meshes that the constructor uploads
// once. A draw picks a camera, clears to its background, sorts the enabled MeshRenderers into
// opaque and see-through lists, and sends a matrix pair and a colour per shape. An OpenGL context
// must be current from construction to destruction. If the program fails to link, its handle is 0
// and draw stops after the clear, leaving plain sky.
constexpr Color defaultSky{0.45f, 0.62f, 0.8f, 1};

// Locations 0 and 1 must match the attributes set up in the constructor, and the uniform names
// those looked up there. The normal may arrive at any length, as the fragment shader normalises
// it.
constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 normalToWorld;
out vec3 worldNormal;
void main() {
    worldNormal = mat3(normalToWorld) * normal;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// A sun from above and slightly behind the usual view, plus a sky term brighter on top faces.
constexpr const char* fragmentSource = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
out vec4 fragColor;
const vec3 towardsSun = normalize(vec3(0.35, 1.0, -0.45));
void main() {
    vec3 n = normalize(worldNormal);
    float sun = max(dot(n, towardsSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    fragColor = vec4(color.rgb * (0.22 + 0.23 * sky + 0.6 * sun), color.a);
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log::error(std::string("desktop: shape shader does not compile: ") + message);
    }
    // A shader that failed is returned all the same; linking then fails too and ends in the one
    // error path that yields 0.
    return shader;
}

GLuint linkProgram() {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char message[1024] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    log::error(std::string("desktop: shape shader does not link: ") + message);
    glDeleteProgram(program);
    return 0;
}

// Without a main camera, the active one with the greatest depth wins, and on a tie the first
// visited. Null when there is none.
const Camera* renderCamera(const Engine& engine) {
    if (const Camera* main = Camera::main())
        return main;
    const Camera* best = nullptr;
    engine.forEachObject([&](GameObject& object) {
        const auto* camera = object.getComponent<Camera>();
        if (camera && camera->isActiveAndEnabled() && (!best || camera->depth > best->depth))
            best = camera;
    });
    return best;
}

} // namespace

SceneRenderer::SceneRenderer() : program_(linkProgram()) {
    if (program_) {
        mvpLocation_ = glGetUniformLocation(program_, "mvp");
        normalLocation_ = glGetUniformLocation(program_, "normalToWorld");
        colorLocation_ = glGetUniformLocation(program_, "color");
    }
    for (auto shape : {MeshRenderer::Shape::box, MeshRenderer::Shape::sphere, MeshRenderer::Shape::cylinder}) {
        const ShapeMesh mesh = unitShape(shape);
        // The enum value is the index here and in draw, so a new shape needs both an entry in this
        // list and room in meshes_.
        GpuMesh& gpu = meshes_[static_cast<std::size_t>(shape)];
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(2, gpu.buffers);
        // Bound before the rest, because the vertex array records the index buffer and the
        // attribute layout. That is why draw has to bind nothing else.
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
        // 16-bit indices, matching GL_UNSIGNED_SHORT in draw; a mesh can address at most 65536
        // vertices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                              reinterpret_cast<const void*>(offsetof(ShapeVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                              reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
        gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    }
    // Unbound so that later index buffer bindings do not change the last mesh's vertex array.
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& gpu : meshes_) {
        glDeleteBuffers(2, gpu.buffers);
        glDeleteVertexArrays(1, &gpu.vertexArray);
    }
    if (program_)
        glDeleteProgram(program_);
}

void SceneRenderer::draw(const Engine& engine, Vec2 viewport) {
    const Camera* camera = renderCamera(engine);
    const Color sky = camera ? camera->background : defaultSky;
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glClearColor(sky.r, sky.g, sky.b, 1);
    // The depth clear works only while depth writes are on, which draw restores before it returns.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Comes after the clear, so the frame still gets its background. It also keeps a zero height
    // out of the aspect ratio below.
    if (!camera || !program_ || viewport.x < 1 || viewport.y < 1)
        return;

    // Borrowed pointers, gathered anew on every draw and not kept beyond it.
    std::vector<const MeshRenderer*> opaque;
    std::vector<const MeshRenderer*> seeThrough;
    engine.forEachObject([&](GameObject& object) {
        if (const auto* shape = object.getComponent<MeshRenderer>(); shape && shape->isActiveAndEnabled())
            (shape->color.a < 1 ? seeThrough : opaque).push_back(shape);
    });

    // The projection stands on the left, so a point goes to camera space first and is projected
    // after.
    const Mat4 viewProjection =
        perspective(camera->fieldOfView, viewport.x / viewport.y, camera->nearPlane, camera->farPlane) *
        viewMatrix(camera->gameObject());
    glUseProgram(program_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE); // shapes may be mirrored by negative scales
    auto drawAll = [&](const std::vector<const MeshRenderer*>& shapes) {
        for (const MeshRenderer* shape : shapes) {
            const Mat4 model = shapeMatrix(shape->gameObject(), *shape);
            const Mat4 mvp = viewProjection * model;
            // Normals need a matrix of their own: under uneven scaling the model matrix would tilt
            // them off the surface.
            const Mat4 normals = normalMatrix(model);
            glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m.data());
            glUniformMatrix4fv(normalLocation_, 1, GL_FALSE, normals.m.data());
            // The shader scales the colour by about 0.97 on a face pointing straight up (0.22 +
            // 0.23 + 0.6 * 0.87) and by 0.22 on one pointing straight down.
            glUniform4f(colorLocation_, shape->color.r, shape->color.g, shape->color.b, shape->color.a);
            const GpuMesh& gpu = meshes_[static_cast<std::size_t>(shape->shape)];
            glBindVertexArray(gpu.vertexArray);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
    };
    // Opaque shapes go first and write depth, so see-through ones behind them fail the depth test
    // and the rest blend over finished colours.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawAll(opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through shapes are tested against depth but do not write it, so one does not hide
    // another. They blend in the order they were visited, not by distance.
    glDepthMask(GL_FALSE);
    drawAll(seeThrough);
    glDepthMask(GL_TRUE);
    // Depth test, program and vertex array are put back for whatever draws next; blending stays
    // on.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace wp
