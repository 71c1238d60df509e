// The 3D pass on OpenGL 3.3: GPU meshes, surface textures and shadow map made at start; each frame
// the sun's depth, then opaque shapes, sky, see-through shapes and particles into the scene's
// target, which is resolved and scaled onto the window.
//
// [SECTION] Programs
// [SECTION] Set-up
// [SECTION] Targets
// [SECTION] The frame
// [SECTION] Passes
#include "desktop/render/scene_renderer.h"

#include "desktop/render/scene_shaders.h"
#include "desktop/render/shader_compiler.h"
#include "desktop/render/shape_meshes.h"
#include "desktop/render/surface_textures.h"
#include "desktop/render/view_math.h"
#include "desktop/resident_memory.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace wp {
namespace {

// Draws the engine's 3D scene with OpenGL, from building programs, meshes and textures to putting
// the finished picture on the window. A frame picks its quality, rebuilds programs and targets
// that no longer fit, draws pending pictures, steps the particles and then runs the main view. A
// view uploads its shape instances into one shared buffer, and the passes find their part of it
// through instanceBase_. The passes also share GL state: some leave blending, culling or depth
// writes changed, so their order matters. The constructor, the destructor and the drawing all need
// the GL context to be current.
constexpr Color defaultSky{0.45f, 0.62f, 0.8f, 1};
constexpr int surfaceTextureSize = 256;
// A surface's enum value is also its layer in the texture array, so a new Surface value needs this
// count raised with it.
constexpr int surfaceCount = 10; // MeshRenderer::Surface values
constexpr Vec3 sunColor{0.92f, 0.88f, 0.8f};
// The constructor uploads meshes for these shapes only. A Shape value not listed here would still
// be given a slot by meshOf, but an empty one.
constexpr MeshRenderer::Shape meshShapes[] = {MeshRenderer::Shape::box, MeshRenderer::Shape::sphere,
                                              MeshRenderer::Shape::cylinder, MeshRenderer::Shape::rounded};

// [SECTION] Programs

GLuint compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // A failed compile is only logged and the shader is still returned. The link that follows then
    // fails too, and link() turns that into a program id of 0.
    if (!ok) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log::error(std::string("desktop: the ") + name + " shader does not compile: " + message);
    }
    return shader;
}

// Returns 0 when linking fails, and callers use that as the sign that the program is not there:
// draw() falls back to a plain clear without the matte program, and to no smoothing without the
// smoothing one.
GLuint link(const char* vertex, const char* fragment, const char* name) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the program keeps working and the shaders
    // go when it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char message[2048] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    log::error(std::string("desktop: the ") + name + " shader does not link: " + message);
    glDeleteProgram(program);
    return 0;
}

// Camera::main() wins outright. Otherwise the active camera with the greatest depth is taken, and
// among equals the first one visited, as the comparison is strict. Null means there is nothing to
// draw from.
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

// The sky straight up: deeper and bluer than at the horizon, whatever the horizon's tint.
Color zenithOf(Color horizon) { return {horizon.r * 0.5f, horizon.g * 0.66f, std::min(1.0f, horizon.b * 1.02f), 1}; }

void uniform(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }
void uniform(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }
// GL_FALSE means no transposing: GL reads the sixteen floats as four columns, one after the other.
void uniform(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, m.m.data()); }

} // namespace

// What every shape program of a frame is given.
struct SceneRenderer::FrameLight {
    Mat4 viewProjection, sunViewProjection;
    // normalOffset is in metres and shadowTexel is one texel as a share of the map's width, so
    // neither can stand in for the other.
    float normalOffset = 0, time = 0, shadowTexel = 0, fog = 0;
    Vec3 eye;
    Color horizon, zenith;
};

// Water is tested first, so a rounded shape with a water surface still flows.
SceneRenderer::Look SceneRenderer::lookFor(const ShapeBatch& b) {
    if (b.surface == MeshRenderer::Surface::water)
        return Look::flowing;
    // Ice and the vehicles' rounded bodies catch the sun; the rest is matte and skips the cost.
    return b.surface == MeshRenderer::Surface::ice || b.shape == MeshRenderer::Shape::rounded ? Look::shiny
                                                                                              : Look::matte;
}

// Must use the same index formula as the upload loop in the constructor: all details of one shape
// lie side by side.
const SceneRenderer::GpuMesh& SceneRenderer::meshOf(const ShapeBatch& b) const {
    return meshes_[static_cast<std::size_t>(b.shape) * shapeDetails + static_cast<std::size_t>(b.detail)];
}

const SceneRenderer::Program& SceneRenderer::shapeProgram(Look look) const {
    return shapes_[static_cast<std::size_t>(look)];
}

// Only the programs of one quality level are kept: each costs the rasteriser about a megabyte,
// and a change of level (the settings panel) builds the new ones in a few milliseconds.
void SceneRenderer::prepareLevelPrograms(const RenderQuality& quality) {
    const bool shadows = quality.shadowMapSize > 0;
    // Per-vertex lighting has neither shadows nor highlight, so a level that asks for either is
    // lit per pixel whatever its vertexLight says.
    const bool vertexLight = quality.vertexLight && !shadows && !quality.shine;
    // These five values are all that the program sources and the set of kept programs depend on. A
    // new setting that alters a shader must be compared and stored here as well, or a change of
    // level would keep the old program.
    if (quality.shadowTaps == shapeTaps_ && quality.shine == shapeShine_ && quality.edgeSmoothing == smoothing_ &&
        shadows == shadows_ && vertexLight == vertexLight_)
        return;
    shapeTaps_ = quality.shadowTaps;
    shapeShine_ = quality.shine;
    vertexLight_ = vertexLight;
    smoothing_ = quality.edgeSmoothing;
    shadows_ = shadows;
    // Has to come before the new ids are stored in shapes_, which would otherwise overwrite the
    // only record of the old programs.
    deleteShapePrograms();
    const std::string lighting =
        std::string("#version 330 core\n#define VERTEX_LIGHT ") + (vertexLight ? "1" : "0") + "\n";
    const std::string vertex = lighting + shaders::shapeVertex;
    std::array<std::string, 3> sources;
    for (Look look : {Look::matte, Look::shiny, Look::flowing}) {
        const auto at = static_cast<std::size_t>(look);
        const bool shiny = look != Look::matte && quality.shine;
        sources[at] = lighting + "#define SHADOW_TAPS " + std::to_string(quality.shadowTaps) + "\n#define SHINY " +
                      (shiny ? "1" : "0") + "\n#define FLOWING " + (look == Look::flowing ? "1" : "0") + "\n" +
                      shaders::shapeFragment;
        // Looks drawn alike at this level (no highlight) share one program.
        const auto same = std::find(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(at), sources[at]);
        // The search covers only the looks before this one, and its end means no match. Without
        // shine, matte and shiny have equal sources, so shiny takes matte's id and flowing gets
        // its own: two programs. With shine all three sources differ.
        shapes_[at].id = same != sources.begin() + static_cast<std::ptrdiff_t>(at)
                             ? shapes_[static_cast<std::size_t>(same - sources.begin())].id
                             : link(vertex.c_str(), sources[at].c_str(), "shape");
    }
    keepProgram(depth_, true, shaders::depthVertex, shaders::depthFragment, "depth"); // shadows, faded shapes
    keepProgram(smooth_, quality.edgeSmoothing, shaders::smoothVertex, shaders::smoothFragment, "edge smoothing");
    releaseShaderCompiler();
    releaseIdleMemory();
}

// Brings a program in line with whether the level needs it, and leaves one that already fits
// alone. After a failed link the id is still 0, so the next change of level that wants it tries
// again.
void SceneRenderer::keepProgram(Program& program, bool wanted, const char* vertex, const char* fragment,
                                const char* name) {
    if (wanted && !program.id) {
        program.id = link(vertex, fragment, name);
    } else if (!wanted && program.id) {
        glDeleteProgram(program.id);
        program.id = 0;
    }
}

void SceneRenderer::deleteShapePrograms() {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const GLuint id = shapes_[i].id;
        // Looks can share an id, so each is deleted only at its first place in the array. The ids
        // are zeroed in a second loop because this search still needs the earlier ones.
        const bool sharedEarlier = std::any_of(shapes_.begin(), shapes_.begin() + static_cast<std::ptrdiff_t>(i),
                                               [&](const Program& earlier) { return earlier.id == id; });
        if (id && !sharedEarlier)
            glDeleteProgram(id);
    }
    for (Program& p : shapes_)
        p.id = 0;
}

// Uniform values belong to a program, not to the context, so each shape program needs the whole
// set every view. Leaves `p` as the current program.
void SceneRenderer::setFrameUniforms(const Program& p, const FrameLight& light) const {
    glUseProgram(p.id);
    uniform(p.at("viewProjection"), light.viewProjection);
    uniform(p.at("sunViewProjection"), light.sunViewProjection);
    glUniform1f(p.at("normalOffset"), light.normalOffset);
    // The samplers get texture unit numbers, not texture names: drawView binds the surface array
    // to unit 0 and the shadow map to unit 1.
    glUniform1i(p.at("surfaces"), 0);
    glUniform1i(p.at("shadowMap"), 1);
    glUniform1f(p.at("time"), light.time);
    glUniform1f(p.at("shadowTexel"), light.shadowTexel);
    uniform(p.at("towardsSun"), normalized(towardsSun));
    uniform(p.at("sunLight"), sunColor);
    const Color z = light.zenith, h = light.horizon;
    // The constant part keeps shapes visible under a black sky. With a horizon blue of 0.8 the
    // zenith's is 0.816, which gives a sky light of 0.816 * 0.45 + 0.12, about 0.49.
    uniform(p.at("skyLight"), Vec3{z.r * 0.45f + 0.12f, z.g * 0.45f + 0.12f, z.b * 0.45f + 0.12f});
    uniform(p.at("groundLight"), Vec3{h.r * 0.22f + 0.05f, h.g * 0.22f + 0.05f, h.b * 0.22f + 0.05f});
    uniform(p.at("horizon"), h);
    uniform(p.at("eye"), light.eye);
    glUniform1f(p.at("fogDistance"), light.fog);
}

// [SECTION] Set-up

SceneRenderer::SceneRenderer() {
    // The size of an attachment that is not there is an error to ask for: its kind first.
    GLint windowDepthKind = GL_NONE, windowDepthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &windowDepthKind);
    if (windowDepthKind != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &windowDepthBits);
    // Without depth bits in the window the scene cannot be depth-tested there, so draw() then goes
    // through a target of its own at every level.
    windowHasDepth_ = windowDepthBits > 0;
    sky_.id = link(shaders::skyVertex, shaders::skyFragment, "sky");
    particles_.id = link(shaders::particleVertex, shaders::particleFragment, "particle");

    glGenBuffers(1, &instanceBuffer_);
    for (auto shape : meshShapes)
        for (auto detail : {ShapeDetail::full, ShapeDetail::medium, ShapeDetail::coarse}) {
            const ShapeMesh mesh = unitShape(shape, detail);
            GpuMesh& gpu = meshes_[static_cast<std::size_t>(shape) * shapeDetails + static_cast<std::size_t>(detail)];
            glGenVertexArrays(1, &gpu.vertexArray);
            glGenBuffers(2, gpu.buffers);
            // The vertex array records the attribute set-up and the index buffer bound below, so
            // it has to be bound before them. Drawing later needs only this one bind.
            glBindVertexArray(gpu.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            auto attribute = [](GLuint index, GLint count, std::size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), bufferOffset(offset));
            };
            attribute(0, 3, offsetof(ShapeVertex, position));
            attribute(1, 3, offsetof(ShapeVertex, normal));
            attribute(2, 4, offsetof(ShapeVertex, own));
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            // Attributes 3 to 7 advance once per instance instead of once per vertex. They get no
            // pointers here: pointInstancesAt sets those before each draw, since the start of a
            // batch differs.
            for (GLuint i = 3; i <= 7; ++i) {
                glEnableVertexAttribArray(i);
                glVertexAttribDivisor(i, 1);
            }
            gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
            gpu.vertexCount = static_cast<int>(mesh.vertices.size());
        }

    glGenVertexArrays(1, &particleArray_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Nine floats a particle: position and width, colour with opacity, then the glow flag.
    // drawParticles must write them in this order.
    constexpr GLsizei stride = 9 * sizeof(float);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        // Every attribute advances per particle, so the four vertices of a quad read the same
        // values and the vertex index alone can tell its corners apart.
        glVertexAttribDivisor(i, 1);
    }
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, bufferOffset(4 * sizeof(float)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, bufferOffset(8 * sizeof(float)));
    // A core profile context refuses to draw without a vertex array, even when no attribute is
    // read. The sky and the smoothing pass bind this one.
    glGenVertexArrays(1, &emptyArray_);
    glBindVertexArray(0);

    // One layer per surface; the plain one is white. The mipmaps are made here: the driver's own
    // glGenerateMipmap builds blit programs that it keeps for the run (2.3 MB on llvmpipe).
    glGenTextures(1, &surfaces_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
    // Storage is needed for each level down to 1x1, here 256, 128 and so on to 1, nine levels in
    // all. With one missing the texture would be incomplete under a mipmap filter and could not be
    // sampled.
    for (int level = 0, size = surfaceTextureSize; size >= 1; ++level, size /= 2)
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, surfaceCount, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    for (int layer = 0; layer < surfaceCount; ++layer) {
        Texture t = surfaceTexture(static_cast<MeshRenderer::Surface>(layer), surfaceTextureSize);
        // Each smaller level is made from the one before it, and the loop ends after the 1x1 level
        // is uploaded, matching the levels allocated above.
        for (int level = 0;; ++level) {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, t.width, t.height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.rgba.data());
            if (t.width == 1)
                break;
            t = halvedTexture(t);
        }
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                    GL_LINEAR_MIPMAP_NEAREST); // bilinear: half the cost of trilinear
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);

    glGenFramebuffers(1, &shadowFramebuffer_);
    glGenTextures(1, &shadowMap_);
    prepareShadowMap(1); // a lit 1x1 map, so the sampler always has a texture
}

// Buffers, textures and framebuffers that were never made have the name 0, which GL's delete calls
// ignore, so targets unused at the last quality level need no test.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& gpu : meshes_) {
        glDeleteBuffers(2, gpu.buffers);
        glDeleteVertexArrays(1, &gpu.vertexArray);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteVertexArrays(1, &emptyArray_);
    glDeleteTextures(1, &surfaces_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    for (Target* t : {&scene_, &resolved_, &picture_})
        releaseTarget(*t);
    deleteShapePrograms();
    for (Program* p : {&depth_, &sky_, &particles_, &smooth_})
        if (p->id)
            glDeleteProgram(p->id);
}

// [SECTION] Targets

void SceneRenderer::prepareShadowMap(int size) {
    // Called in every view that has shadows, so the storage is only replaced when the size
    // changes. A change leaves framebuffer 0 bound.
    if (size == shadowSize_)
        return;
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // 16 bits cover the sun's 240 m of depth in steps of 4 mm, at half the memory of 24 (kept in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes the sampler return the result of a depth comparison instead of the stored depth. With
    // linear filtering on, neighbouring results can be blended, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has depth only. Naming no colour buffer for drawing or reading keeps it
    // complete, and the choice is stored in the framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, size, size);
    // Clears to the far depth of 1, so a new map counts as lit everywhere until casters are drawn
    // into it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Leaves `t` fitting the request, at no cost when it already does, so it can be called every
// frame. Building anew loses the contents and leaves the new framebuffer bound, while the early
// return binds nothing: callers must bind what they need.
void SceneRenderer::prepareTarget(Target& t, int w, int h, int samples, bool withDepth) {
    if (t.framebuffer && t.width == w && t.height == h && t.samples == samples && t.withDepth == withDepth)
        return;
    releaseTarget(t); // what a target of another size or kind held goes at once
    glGenFramebuffers(1, &t.framebuffer);
    t.width = w;
    t.height = h;
    t.samples = samples;
    t.withDepth = withDepth;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    // A multisampled colour buffer is only ever blitted from, so a renderbuffer will do. A
    // single-sample one is a texture because the smoothing pass samples it.
    if (samples > 1) {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
        glGenTextures(1, &t.colorTexture);
        glBindTexture(GL_TEXTURE_2D, t.colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTexture, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // A sample count of 0 gives ordinary storage. Colour and depth must have the same number
        // of samples, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("desktop: the 3D pass's framebuffer is incomplete");
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void SceneRenderer::releaseTarget(Target& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteRenderbuffers(1, &t.color);
    glDeleteTextures(1, &t.colorTexture);
    glDeleteRenderbuffers(1, &t.depth);
    // Resetting the whole record zeroes the framebuffer name too, which prepareTarget takes as the
    // sign that the target has to be built.
    t = Target{};
}

// Four samples without smoothing need only scene_, as long as the window accepts the resolve. One
// sample never needs resolved_, since scene_ then has a readable texture itself.
void SceneRenderer::prepareTargets(int width, int height, const RenderQuality& quality, bool smooth) {
    prepareTarget(scene_, width, height, quality.msaaSamples, true);
    // A multisampled picture resolves straight into the window, unless the smoothing pass reads
    // it or the window's format refused that.
    if (quality.msaaSamples > 1 && (smooth || windowResolve_ == WindowResolve::refused))
        prepareTarget(resolved_, width, height, 1, false); // only read: no depth
    else
        releaseTarget(resolved_);
}

// Tries the direct resolve once and remembers the answer, so later frames neither query errors nor
// repeat a refused blit. On false the window has not received the picture and the caller must take
// the way through resolved_.
bool SceneRenderer::resolveIntoWindow(int width, int height) {
    if (windowResolve_ == WindowResolve::refused)
        return false;
    const bool probing = windowResolve_ == WindowResolve::untried;
    // Errors left by earlier calls are drained first, so that the check after the blit reports on
    // the blit alone.
    if (probing)
        while (glGetError() != GL_NO_ERROR) {
        }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source cannot be scaled by a blit. Both rectangles are equal here because
    // draw() comes this way only without smoothing, when the scene has the window's size.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (probing)
        windowResolve_ = glGetError() == GL_NO_ERROR ? WindowResolve::works : WindowResolve::refused;
    return windowResolve_ == WindowResolve::works;
}

// [SECTION] The frame

void SceneRenderer::draw(const Engine& engine, Vec2 viewport) {
    const RenderQuality quality = quality_.choose(engine.app().qualityLevel);
    // Resets every counter. The picture and shadow passes of this frame then add their draw calls
    // to the same totals as the main view.
    stats_ = {.quality = quality.level};
    const int windowWidth = static_cast<int>(viewport.x), windowHeight = static_cast<int>(viewport.y);
    const Camera* camera = renderCamera(engine);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    if (camera)
        prepareLevelPrograms(quality);
    // Without a camera, a working matte program or any window area the frame is just a
    // sky-coloured clear. The size test also keeps a zero height out of the aspect ratio below.
    if (!camera || !shapeProgram(Look::matte).id || windowWidth < 1 || windowHeight < 1) {
        glClearColor(defaultSky.r, defaultSky.g, defaultSky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // Where the 3D pass draws: the window itself, or a target of its own when it is
    // multisampled or smoothed afterwards (smoothed, at its level's share of the window) or the
    // window has no depth buffer (copied over it then).
    const bool smooth = quality.edgeSmoothing && smooth_.id;
    const bool offscreen = smooth || quality.msaaSamples > 1 || !windowHasDepth_;
    // Only the smoothing pass scales the picture up, so without it the scene keeps the window's
    // size. At a share of 0.8 a 1920x1080 window gets a 1536x864 scene.
    const float scale = smooth ? std::clamp(quality.smoothedScale, 0.25f, 1.0f) : 1.0f;
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale)));
    stats_.offscreen = offscreen;
    if (offscreen) {
        prepareTargets(width, height, quality, smooth);
    } else {
        // Drawing straight into the window leaves both targets unused, so their memory is given
        // back when the level drops.
        releaseTarget(scene_);
        releaseTarget(resolved_);
    }
    // Comes before the main view because both share the instance buffer, the instance bases and
    // the shadow map, which the main view then fills again for itself.
    drawPictures(engine, quality);
    // Stepped once a frame, outside drawView, so that drawing extra pictures does not age the
    // particles faster.
    particleSystem_.update(engine, engine.time().deltaTime, quality.particleRate, quality.maxParticles);
    drawView(engine, *camera, quality, offscreen ? scene_.framebuffer : 0, width, height, true);

    if (offscreen && !smooth && scene_.samples > 1 && resolveIntoWindow(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (offscreen) {
        // A refusal may just have been discovered, in which case resolved_ does not exist yet.
        // This second call makes it, and leaves scene_ and its picture alone because its size and
        // kind still match.
        if (scene_.samples > 1)
            prepareTargets(width, height, quality, smooth); // the window refused the resolve
        const Target* source = &scene_;
        if (scene_.samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = &resolved_;
        }
        if (smooth) {
            smoothOnto(*source, windowWidth, windowHeight);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Only an unsmoothed picture gets here, so source and window have equal sizes and
            // nothing is scaled.
            glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, windowWidth, windowHeight);
}

// Draws one camera's view into `framebuffer`, 0 being the window. Shadows go first because the
// shapes sample them. Then come opaque shapes, sky, see-through shapes, particles and faded
// shapes, as each later pass is tested against or blended over what is already there.
void SceneRenderer::drawView(const Engine& engine, const Camera& camera, const RenderQuality& quality,
                             GLuint framebuffer, int width, int height, bool withParticles) {
    const Camera* const cameraPointer = &camera;
    const GameObject& eyeObject = cameraPointer->gameObject();
    const Vec3 eye = eyeObject.position();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The far plane lies 5% beyond the draw distance, 346.5 m for 330 m, unless the camera's own
    // is nearer.
    const float far = std::min(cameraPointer->farPlane, quality.drawDistance * 1.05f);
    const Mat4 viewProjection =
        perspective(cameraPointer->fieldOfView, aspect, cameraPointer->nearPlane, far) * viewMatrix(eyeObject);
    const Vec3 forward = eyeObject.forward();
    Vec3 flatForward = normalized(Vec3{forward.x, 0, forward.z});
    // A unit vector has length 1, so anything shorter than 0.5 means the camera looks straight up
    // or down and has no level direction. The z axis then stands in.
    if (length(flatForward) < 0.5f)
        flatForward = {0, 0, 1};
    ShapeQuery query{viewProjection, eye, quality.drawDistance, 0, {}};
    query.towardsSun = towardsSun;
    // The height in pixels of something 1 m tall at 1 m. For 1080 rows and a 60 degree view it is
    // 540 / 0.577, about 935, so the same thing 10 m away covers about 94 rows.
    query.focalPixels = 0.5f * static_cast<float>(height) / std::tan(cameraPointer->fieldOfView * degToRad * 0.5f);
    if (quality.shadowMapSize > 0) {
        query.shadowReach = quality.shadowReach;
        // The shadowed area is centred ahead of the eye at ground height, by 30 m for a reach of
        // 100 m, so less of the map is spent on ground behind the camera.
        query.shadowFocus = Vec3{eye.x, 0, eye.z} + flatForward * (quality.shadowReach * 0.3f);
    }
    const SceneShapes shapes = collectShapes(engine, query);

    // Every instance of the frame in one buffer: opaque, see-through, faded, casters.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // With 100 opaque, 20 see-through, 5 faded and 60 casting instances the parts start at 0, 100,
    // 120 and 125, and the buffer holds 185.
    const std::size_t seeThroughAt = shapes.opaque.instances.size();
    const std::size_t fadedAt = seeThroughAt + shapes.seeThrough.instances.size();
    const std::size_t castersAt = fadedAt + shapes.faded.instances.size();
    const std::size_t total = castersAt + shapes.casters.instances.size();
    // Fresh storage each view lets the driver keep the old one for draws still in progress,
    // instead of waiting for them before the upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(ShapeInstance)), nullptr, GL_STREAM_DRAW);
    instanceBase_ = {0, seeThroughAt, fadedAt, castersAt};
    std::size_t at = 0;
    // The lists must be written in the order in which the bases were added up, or the passes would
    // read each other's instances.
    for (const ShapeList* list : {&shapes.opaque, &shapes.seeThrough, &shapes.faded, &shapes.casters}) {
        if (!list->instances.empty())
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(ShapeInstance)),
                            static_cast<GLsizeiptr>(list->instances.size() * sizeof(ShapeInstance)),
                            list->instances.data());
        at += list->instances.size();
    }

    Mat4 sunView = scaling({0, 0, 0});
    if (quality.shadowMapSize > 0) {
        prepareShadowMap(quality.shadowMapSize);
        sunView = sunViewProjection(towardsSun, query.shadowFocus, quality.shadowReach, quality.shadowMapSize);
        drawShadows(shapes.casters, sunView);
    }

    // The shadow pass leaves framebuffer 0 and the shadow map's viewport behind, so the view's own
    // target and size are set after it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Colour needs no clearing, since the sky pass fills each pixel that no opaque shape covers.
    glClear(GL_DEPTH_BUFFER_BIT);
    const Color horizon = cameraPointer->background;
    const Color zenith = zenithOf(horizon);

    FrameLight light;
    light.viewProjection = viewProjection;
    light.sunViewProjection = sunView;
    // Grows with the ground that one texel covers: 3 * 100 / 2048 is about 0.15 m, while the
    // coarser 3 * 45 / 512 gives 0.26 m.
    light.normalOffset =
        quality.shadowMapSize > 0 ? 3.0f * quality.shadowReach / static_cast<float>(quality.shadowMapSize) : 0;
    // Wrapped to an hour while still a double. Below 3600 a float has steps of about 0.0002 s,
    // whereas the steps of an unwrapped time would grow with a long run and make motion jerky.
    light.time = static_cast<float>(std::fmod(engine.time().time, 3600.0));
    // Without shadows the map size is 0, and the lower bound of 1 avoids dividing by it.
    light.shadowTexel = 1.0f / static_cast<float>(std::max(1, quality.shadowMapSize));
    // Fog never reaches past the draw distance, or shapes would vanish in plain sight. A camera
    // distance of 500 at a level that draws 150 gives 150, and 0 or less also means the draw
    // distance.
    light.fog = cameraPointer->fogDistance > 0 ? std::min(cameraPointer->fogDistance, quality.drawDistance)
                                               : quality.drawDistance;
    light.eye = eye;
    light.horizon = horizon;
    light.zenith = zenith;
    for (Look look : {Look::matte, Look::shiny, Look::flowing})
        setFrameUniforms(shapeProgram(look), light);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Set again for each view because the shadow pass switches culling off.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawShapes(shapes.opaque, instanceBase_.opaque);
    drawSky(camera, aspect, horizon, zenith); // only where no shape is: it lies on the far plane
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through shapes are still hidden by opaque ones in front, but do not write depth, so they
    // cannot cut away see-through shapes or particles drawn after them.
    glDepthMask(GL_FALSE);
    drawShapes(shapes.seeThrough, instanceBase_.seeThrough);

    if (withParticles) {
        // The camera's own right and up axes, so that the particle quads face the view.
        const Vec3 right = eyeObject.rotation() * Vec3{1, 0, 0};
        const Vec3 up = eyeObject.rotation() * Vec3{0, 1, 0};
        glUseProgram(particles_.id);
        glUniform1f(particles_.at("fogDistance"), light.fog);
        uniform(particles_.at("horizon"), horizon);
        drawParticles(viewProjection, eye, right, up);
    }
    // Comes after the particles because this pass writes depth, which would hide smoke or fire
    // behind a faded shape that should show through it.
    drawFaded(shapes.faded, viewProjection);

    // Depth writes must be on again before the next frame, not just for tidiness: glClear skips
    // the depth buffer while they are off, and both the shadow map and the scene are cleared
    // before any pass turns them on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);

    // Casters are left out, as they are drawn for the shadow map and not as shapes of the view.
    stats_.shapes = static_cast<int>(shapes.opaque.instances.size() + shapes.seeThrough.instances.size() +
                                     shapes.faded.instances.size());
}

// Each picture camera whose image has no picture yet: its view, drawn once and read back.
void SceneRenderer::drawPictures(const Engine& engine, const RenderQuality& quality) {
    bool drew = false;
    engine.forEachLive<PictureCamera>([&](const PictureCamera& picture) {
        const auto* camera = picture.gameObject().getComponent<Camera>();
        RawImage* image = picture.image.get();
        // The texture doubles as the mark that the picture is done, so an image that gets its
        // texture taken away is drawn again in a later frame.
        if (!image || image->texture || !camera || !picture.isActiveAndEnabled() || picture.width < 1 ||
            picture.height < 1)
            return;
        // glReadPixels cannot read a multisampled framebuffer. The other settings stay those of
        // the frame, so the programs and the shadow map already in use fit and need no rebuilding.
        RenderQuality still = quality;
        still.msaaSamples = 1;
        prepareTarget(picture_, picture.width, picture.height, 1, true);
        drawView(engine, *camera, still, picture_.framebuffer, picture.width, picture.height, false);
        auto pixels = std::make_shared<Texture>();
        pixels->width = picture.width;
        pixels->height = picture.height;
        pixels->rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // OpenGL's rows run bottom to top; a texture's top to bottom.
        const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
        // Swaps rows from the outside in. With five rows 0 changes places with 4 and 1 with 3, and
        // the middle one stays.
        for (int y = 0; y < picture.height / 2; ++y)
            std::swap_ranges(pixels->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                             pixels->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                             pixels->rgba.begin() +
                                 static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(picture.height - 1 - y)));
        // Blending also changes the alpha stored in the target: a shape of 0.5 over a pixel of 1
        // leaves 0.5 * 0.5 + 1 * 0.5, or 0.75. Without this the picture would let its background
        // through in such places.
        for (std::size_t a = 3; a < pixels->rgba.size(); a += 4)
            pixels->rgba[a] = 255;
        image->texture = std::move(pixels);
        drew = true;
    });
    if (drew)
        releaseTarget(picture_); // each picture is drawn once
}

// [SECTION] Passes

void SceneRenderer::pointInstancesAt(std::size_t first) {
    // GL 3.3 has no base instance: each draw points the instance attributes at its first one.
    const std::size_t base = first * sizeof(ShapeInstance);
    auto at = [&](std::size_t offset) { return bufferOffset(base + offset); };
    // An attribute pointer takes the buffer bound at the time of the call and is stored in the
    // bound vertex array. The caller must therefore bind the mesh's vertex array first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr GLsizei stride = sizeof(ShapeInstance);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, row0)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, row1)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, row2)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, size)));
}

// `base` is where the list starts in the frame's buffer and a batch's `first` counts from there,
// so both are needed to find its instances. The caller sets blending and depth state.
void SceneRenderer::drawShapes(const ShapeList& list, std::size_t base) {
    GLuint used = 0;
    for (const ShapeBatch& b : list.batches) {
        const bool flowing = lookFor(b) == Look::flowing;
        const Program& program = shapeProgram(lookFor(b));
        // Compares ids and not looks, since looks that share a program need no switch between
        // them.
        if (program.id != used) {
            glUseProgram(program.id);
            used = program.id;
        }
        const GpuMesh& mesh = meshOf(b);
        glBindVertexArray(mesh.vertexArray);
        pointInstancesAt(base + b.first);
        glUniform1f(program.at("layer"), static_cast<float>(static_cast<int>(b.surface)));
        glUniform1f(program.at("tileMetres"), surfaceTileMetres(b.surface));
        glUniform2f(program.at("flow"), flowing ? 0.35f : 0, flowing ? 0.2f : 0);
        // The engine's left-handed view flips the screen winding: front faces turn clockwise.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        // The index type has to match the 16-bit indices uploaded in the constructor, which limits
        // a mesh to 65536 vertices.
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        stats_.vertices += mesh.vertexCount * static_cast<int>(b.count);
    }
}

// A faded vehicle shows as one see-through layer over what stands behind it: its depth first,
// then its colour only where it is nearest, so each of its pixels is shaded once (its parts
// overlap several deep in front of the camera). Drawn last: what it hides is already there.
void SceneRenderer::drawFaded(const ShapeList& faded, const Mat4& viewProjection) {
    if (faded.batches.empty())
        return;
    // Sets its own culling and blending, because the particle pass leaves culling off and a
    // different blend function behind.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawDepth(faded, instanceBase_.faded, viewProjection);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    // The nearest surface now has exactly the depth stored by the first pass, so GL_LESS would
    // reject all of it. This relies on the depth and shape programs computing the same positions.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawShapes(faded, instanceBase_.faded);
    glDepthFunc(GL_LESS);
}

// The list's depth alone, seen through `viewProjection` (the sun's for shadows, the camera's for
// faded shapes); `base`: where the list starts in the frame's instances.
void SceneRenderer::drawDepth(const ShapeList& list, std::size_t base, const Mat4& viewProjection) {
    // Only this program is used for the whole list, as depth does not depend on a batch's surface.
    // The colour mask and the depth state are the caller's.
    glUseProgram(depth_.id);
    uniform(depth_.at("sunViewProjection"), viewProjection);
    for (const ShapeBatch& b : list.batches) {
        const GpuMesh& mesh = meshOf(b);
        glBindVertexArray(mesh.vertexArray);
        pointInstancesAt(base + b.first);
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        stats_.vertices += mesh.vertexCount * static_cast<int>(b.count);
    }
}

void SceneRenderer::drawShadows(const ShapeList& casters, const Mat4& sunView) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE); // thin shapes must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, more on slanted faces, so that rounding
    // does not make a lit surface shadow itself in stripes.
    glPolygonOffset(1.5f, 3);
    drawDepth(casters, instanceBase_.casters, sunView);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawSky(const Camera& camera, float aspect, Color horizon, Color zenith) {
    const GameObject& eye = camera.gameObject();
    const float tanY = std::tan(camera.fieldOfView * degToRad * 0.5f);
    // The sky's depth equals that of a cleared pixel, so GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    // Right and up are scaled to the edge of the view, so forward plus or minus them gives the
    // rays through its borders. At 60 degrees and 16:9 the factors are about 1.03 and 0.58.
    uniform(sky_.at("right"), eye.rotation() * Vec3{tanY * aspect, 0, 0});
    uniform(sky_.at("up"), eye.rotation() * Vec3{0, tanY, 0});
    uniform(sky_.at("forward"), eye.forward());
    uniform(sky_.at("zenith"), zenith);
    uniform(sky_.at("horizon"), horizon);
    uniform(sky_.at("towardsSun"), normalized(towardsSun));
    uniform(sky_.at("sunLight"), sunColor);
    glBindVertexArray(emptyArray_);
    // Three vertices without any buffer: the vertex shader has only their index to place them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Samples the source's colour texture, which a multisampled target does not have, so draw()
// resolves such a target first. The window-sized viewport does the scaling up, helped by the
// texture's linear filter.
void SceneRenderer::smoothOnto(const Target& source, int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(smooth_.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.colorTexture);
    glUniform1i(smooth_.at("picture"), 0);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void SceneRenderer::drawParticles(const Mat4& viewProjection, Vec3 eye, Vec3 right, Vec3 up) {
    const std::vector<Particle>& all = particleSystem_.particles();
    if (all.empty())
        return;
    // Back to front, so smoke covers what lies behind it.
    std::vector<std::pair<float, const Particle*>> order;
    order.reserve(all.size());
    // The pointers hold for this call only: the next particle update may move or remove the
    // particles they refer to.
    for (const Particle& p : all)
        order.emplace_back(length(p.position - eye), &p);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<float> data;
    data.reserve(order.size() * 9);
    for (const auto& [distance, p] : order) {
        const ParticleLook look = lookOf(*p);
        // One row of nine floats, in the order of the attributes set up in the constructor.
        data.insert(data.end(), {p->position.x, p->position.y, p->position.z, look.width, look.color.r, look.color.g,
                                 look.color.b, look.color.a, look.glows ? 1.0f : 0.0f});
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    // Goes to whichever program is current, so the caller must have put particles_ in use, as
    // drawView does when it sets the fog.
    uniform(particles_.at("viewProjection"), viewProjection);
    uniform(particles_.at("right"), right);
    uniform(particles_.at("up"), up);
    uniform(particles_.at("eye"), eye);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied: glowing ones add, smoke covers
    glBindVertexArray(particleArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(order.size()));
    ++stats_.drawCalls;
    stats_.particles = static_cast<int>(order.size());
}

} // namespace wp
