// The F1 statistics window: a small ImGui window that reads the engine and changes nothing.
#include "desktop/ui/debug_overlay.h"

#include "platform/engine.h"

#include <imgui.h>

#include <algorithm>

namespace wp {

// Places and fills a small window that is rebuilt at each call. debugOverlayPlace scales only the
// top offset: 150 at 1280 x 720, 225 at 1920 x 1080. drawDebugOverlay hands that place to ImGui
// before Begin, because the SetNext calls apply to the next window begun.
Vec2 debugOverlayPlace(Vec2 size) {
    const float scale = std::min(size.x / 1280, size.y / 720); // the canvas's
    return {10, 150 * scale};
}

void drawDebugOverlay(const Engine& engine, const FrameStats& frames, int drawCalls, Vec2 size) {
    const Vec2 at = debugOverlayPlace(size);
    ImGui::SetNextWindowPos({at.x, at.y}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.7f);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
    // False when the window is collapsed or clipped, so the text is skipped; End must still
    // follow.
    if (ImGui::Begin("Statistics (F1)", nullptr, flags)) {
        ImGui::Text("fps: %.1f", static_cast<double>(frames.framesPerSecond()));
        ImGui::Text("p99 frame: %.2f ms", static_cast<double>(frames.p99() * 1000));
        ImGui::Text("draw calls: %d", drawCalls);
        ImGui::Text("scene: %s", engine.activeSceneName().c_str());
        ImGui::Text("time scale: %g  game time: %.1f s", static_cast<double>(engine.time().timeScale),
                    engine.time().time);
        // A single scene is already named above, so the list appears only from two scenes on.
        if (engine.loadedScenes().size() > 1)
            for (const auto& scene : engine.loadedScenes())
                ImGui::BulletText("%s", scene->name().c_str());
    }
    ImGui::End();
}

} // namespace wp
