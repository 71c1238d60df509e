// The first scene of the build order: the configuration singleton, which starts the load chain
// and survives every later scene, with the (empty for now) template of the ad placements.
#include "content/scene_builders.h"

#include "adconfig/reader_xml_controller.h"
#include "platform/engine.h"

namespace wp::content {

void buildSplashScene(Scene& scene) {
    buildTitleScreen(scene);
    GameObject& config = scene.create("ReaderXMLController");
    ReaderXMLController& reader = config.addComponent<ReaderXMLController>();
    // The placements of the ad networks go into this template as they are built.
    reader.AdsCaller = &scene.engine().prefab("AdsCaller", [](GameObject&) {});
}

} // namespace wp::content
