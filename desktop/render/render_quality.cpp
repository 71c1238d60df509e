// The three quality levels, and clamping the app's index into them.
#include "desktop/render/render_quality.h"

#include "platform/log.h"

#include <algorithm>
#include <string>

namespace wp {

// Holds the settings of the three quality levels and turns the app's quality index into one of
// them. The chooser clamps the index before the lookup, because the switch's default branch would
// otherwise give a stray number, even -1, the highest settings. Fields that a level leaves out
// keep the defaults of RenderQuality.
RenderQuality renderQualityOf(int level) {
    switch (level) {
    case 0:
        return {.level = 0,
                .shadowMapSize = 0,
                .shadowTaps = 0,
                .shadowReach = 0,
                .msaaSamples = 1,
                .vertexLight = true,
                .drawDistance = 150,
                .maxParticles = 250,
                .particleRate = 0.4f};
    case 1:
        return {.level = 1,
                .shadowMapSize = 512,
                .shadowTaps = 1,
                .shadowReach = 45,
                .msaaSamples = 1,
                .edgeSmoothing = true,
                .smoothedScale = 0.8f,
                .drawDistance = 160,
                .maxParticles = 450,
                .particleRate = 0.5f};
    default:
        return {.level = 2,
                .shadowMapSize = 2048,
                .shadowTaps = 4,
                .shadowReach = 100,
                .msaaSamples = 4,
                .shine = true,
                .drawDistance = 330,
                .maxParticles = 1600,
                .particleRate = 1};
    }
}

// An index of 7 draws at level 2 and is logged; 7 again stays silent, and 8 is logged anew. A
// valid index in between does not touch lastOutside_, so 7, 1, 7 gives one line.
RenderQuality QualityChooser::choose(int qualityIndex) {
    const int level = std::clamp(qualityIndex, 0, 2);
    if (level != qualityIndex) {
        if (!reported_ || lastOutside_ != qualityIndex)
            log::info("desktop: quality level " + std::to_string(qualityIndex) +
                      " is outside 0 to 2; drawing at level " + std::to_string(level));
        reported_ = true;
        lastOutside_ = qualityIndex;
    }
    return renderQualityOf(level);
}

} // namespace wp
