// What each rendering quality level of the settings (0 low, 1 middle, 2 high) draws: shadows,
// anti-aliasing, draw distance and particles. Levels 0 and 2 draw the 3D pass at the window's
// resolution (a smaller target and an upscale of its own cost more than the shading they save);
// level 1's smoothing pass scales its smaller picture up on the way. Display-free.
#pragma once

namespace wp {

struct RenderQuality {
    int level = 0;              // 0..2
    int shadowMapSize = 0;      // texels on a side; 0: no shadows
    int shadowTaps = 0;         // filtered samples per shaded pixel (each a 2x2 comparison)
    float shadowReach = 0;      // metres of ground round the view that get shadows
    int msaaSamples = 1;        // 1: no multisampling
    bool edgeSmoothing = false; // a post pass that blends stair-stepped edges (FXAA)
    float smoothedScale = 1;    // with edge smoothing: the 3D pass's share of the window's width and
                                // height, scaled up by the smoothing pass it already pays for
    bool shine = false;         // the sun's highlight on paint, ice and water
    bool vertexLight = false;   // sun and sky lit per vertex (no shadows, no shine), not per pixel
    float drawDistance = 0;     // metres: farther shapes are left out, the fog hides the edge
    int maxParticles = 0;
    float particleRate = 0; // share of each emitter's rate that is emitted
};

[[nodiscard]] RenderQuality renderQualityOf(int level); // level must be 0..2

// Turns the app's quality index into its level's settings. An index outside 0 to 2 is clamped,
// with one log line each time the index takes a new value outside the range.
class QualityChooser {
public:
    [[nodiscard]] RenderQuality choose(int qualityIndex);

private:
    int lastOutside_ = 0;
    bool reported_ = false;
};

} // namespace wp
