// The F1 debug window: a small ImGui window with the frame rate, the scenes and the clock.
// Drawn on top of the game's UI; it reads the engine and changes nothing.
#include "desktop/debug_overlay.h"

#include "platform/engine.h"

#include <imgui.h>

namespace wp {

void drawDebugOverlay(const Engine& engine) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        const ImGuiIO& io = ImGui::GetIO();
        ImGui::Text("fps: %.1f (%.2f ms)", static_cast<double>(io.Framerate),
                    static_cast<double>(1000.0f / io.Framerate));
        ImGui::Text("scene: %s", engine.activeSceneName().c_str());
        ImGui::Text("time scale: %g", static_cast<double>(engine.time().timeScale));
        ImGui::Text("game time: %.1f s, frame %llu", engine.time().time,
                    static_cast<unsigned long long>(engine.time().frameCount));
        if (engine.loadedScenes().size() > 1) {
            ImGui::Separator();
            for (const auto& scene : engine.loadedScenes())
                ImGui::BulletText("%s", scene->name().c_str());
        }
    }
    ImGui::End();
}

} // namespace wp
