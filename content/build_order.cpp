// Registers the scenes in build order.
#include "content/build_order.h"

#include "content/scene_builders.h"

#include <string>

namespace wp::content {

void registerScenes(Engine& engine) {
    for (std::string_view name : buildOrder)
        engine.registerScene(std::string(name), buildTitleScreen);
}

} // namespace wp::content
