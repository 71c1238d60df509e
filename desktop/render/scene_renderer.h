// The 3D pass: the sky, every live MeshRenderer (instanced, with the sun's shadow, surface
// patterns and fog) and the particles, seen from a camera at the app's quality level.
#pragma once

#include "desktop/render/gl.h"
#include "desktop/render/particles.h"
#include "desktop/render/render_quality.h"
#include "desktop/render/scene_shapes.h"
#include "platform/math.h"

#include <array>

namespace wp {

class Camera;
class Engine;

class SceneRenderer {
public:
    SceneRenderer(); // needs a current OpenGL 3.3 context
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the scene from Camera::main(), or else from the live camera with the highest depth,
    // over the window's framebuffer of `viewportPixels`; with no camera only a sky shows. Moves
    // the particles by the frame's game-clock time. First gives each live PictureCamera's image
    // that has no picture yet the camera's view.
    void draw(const Engine& engine, Vec2 viewportPixels);

    // Sunlight comes from this way (unit vector towards the sun).
    static constexpr Vec3 towardsSun = towardsTheSun;

    struct Stats {
        int drawCalls = 0;
        int shapes = 0;   // drawn, after culling
        int vertices = 0; // of the shapes' meshes, shadow pass included: shaded by the drawing thread
        int particles = 0;
        int quality = 0;        // the level drawn at
        bool offscreen = false; // the 3D pass drew into a target of its own, not the window
    };
    [[nodiscard]] const Stats& lastFrame() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint buffers[2] = {0, 0};
        GLsizei indexCount = 0;
        int vertexCount = 0;
    };
    struct Program {
        GLuint id = 0;
        [[nodiscard]] GLint at(const char* name) const { return glGetUniformLocation(id, name); }
    };
    struct Target { // an offscreen framebuffer of the 3D pass; single-sampled, its colour is a texture
        GLuint framebuffer = 0, color = 0, colorTexture = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
        bool withDepth = false;
    };

    static void prepareTarget(Target& target, int width, int height, int samples, bool withDepth);
    static void releaseTarget(Target& target); // its objects and their memory
    void prepareTargets(int width, int height, const RenderQuality& quality, bool smooth);
    // Resolves the multisampled 3D pass into the window; false when the window's format does not
    // allow it (found out once: the resolved target is used from then on).
    bool resolveIntoWindow(int width, int height);
    // The 3D pass from `camera` into `framebuffer` (0: the window) of width x height.
    void drawView(const Engine& engine, const Camera& camera, const RenderQuality& quality, GLuint framebuffer,
                  int width, int height, bool withParticles);
    void drawPictures(const Engine& engine, const RenderQuality& quality);
    void prepareShadowMap(int size);
    void drawShadows(const ShapeList& casters, const Mat4& sunViewProjection);
    void drawSky(const Camera& camera, float aspect, Color horizon, Color zenith);
    void drawShapes(const ShapeList& list, std::size_t base); // base: where the list starts in the instances
    void drawFaded(const ShapeList& faded, const Mat4& viewProjection);
    void drawDepth(const ShapeList& list, std::size_t base, const Mat4& viewProjection);
    void drawParticles(const Mat4& viewProjection, Vec3 eye, Vec3 right, Vec3 up);
    void smoothOnto(const Target& source, int windowWidth, int windowHeight);
    void pointInstancesAt(std::size_t first);

    struct FrameLight;
    void setFrameUniforms(const Program& program, const FrameLight& light) const;
    enum class Look { matte, shiny, flowing }; // flowing: shiny, its pattern drifting (water)
    [[nodiscard]] static Look lookFor(const ShapeBatch& batch);
    // The shape programs of `quality`, and the shadow depth and edge smoothing programs where it
    // uses them; what another level built goes.
    void prepareLevelPrograms(const RenderQuality& quality);
    static void keepProgram(Program& program, bool wanted, const char* vertex, const char* fragment, const char* name);
    void deleteShapePrograms(); // a program shared by looks once
    [[nodiscard]] const Program& shapeProgram(Look look) const;

    // Shape programs by look, built for `shapeTaps_` shadow taps (0, 1 or 4), with the sun's
    // highlight where `shapeShine_` and lit per vertex where `vertexLight_`; looks drawn alike
    // share one.
    std::array<Program, 3> shapes_;
    int shapeTaps_ = -1;
    bool shapeShine_ = false, smoothing_ = false, shadows_ = false, vertexLight_ = false;
    Program depth_, sky_, particles_, smooth_;
    [[nodiscard]] const GpuMesh& meshOf(const ShapeBatch& batch) const;
    std::array<GpuMesh, 4 * shapeDetails> meshes_; // by MeshRenderer::Shape, then ShapeDetail
    GLuint instanceBuffer_ = 0;
    struct {
        std::size_t opaque = 0, seeThrough = 0, faded = 0, casters = 0;
    } instanceBase_; // this frame's lists in it
    GLuint particleArray_ = 0, particleBuffer_ = 0;
    GLuint emptyArray_ = 0; // for the sky's triangle
    GLuint surfaces_ = 0;   // texture array, one layer per MeshRenderer::Surface
    GLuint shadowFramebuffer_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    Target scene_, resolved_, picture_;
    enum class WindowResolve { untried, works, refused } windowResolve_ = WindowResolve::untried;
    bool windowHasDepth_ = false; // the window's framebuffer: without one every level draws offscreen
    QualityChooser quality_;
    ParticleSystem particleSystem_;
    Stats stats_;
};

} // namespace wp
