// The ghost car: while a level is played and a best win of that level with the same vehicle is
// kept, a see-through copy of the car's looks drives the best run step by step beside the player.
// Looks only: it has no collider, no trigger and no body, so it touches nothing. The pause
// panel's button switches it on and off, kept in the store under "GhostCar" (missing: on).
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/replay.h"
#include "platform/ui.h"

#include <memory>
#include <string_view>
#include <vector>

namespace wp {

class ReplayGhost : public Component {
    WP_COMPONENT(ReplayGhost)
public:
    static constexpr std::string_view storeKey = "GhostCar"; // int: 1 on (the default), 0 off
    static constexpr float seeThrough = 0.45f;               // MeshRenderer::fade of its looks

    std::uint64_t simulation = 0;       // scene data: this build and level data's simulation hash
    std::vector<Ref<GameObject>> looks; // scene data: one per player vehicle, in garage order
    Ref<Label> toggleLabel;             // scene data: the caption of the pause panel's button
    Ref<GameObject> car;                // the looks that drive, shown while a best win drives

    [[nodiscard]] static bool switchedOn(const Engine& engine);
    // The best run found, once the lookup is done (null: none).
    [[nodiscard]] const replay::Replay* best() const { return best_.get(); }

    void ToggleGhost(); // bound to the pause panel's button

    void start() override;
    void fixedUpdate();
    void lateUpdate();

private:
    void findBest();
    void showCaption();
    void place();

    std::shared_ptr<ReplayLibrary::Lookup> lookup_;
    std::shared_ptr<const replay::Replay> best_;
    std::uint32_t steps_ = 0; // physics steps since the drive started
    bool on_ = true;
    bool asked_ = false;
};

} // namespace wp
