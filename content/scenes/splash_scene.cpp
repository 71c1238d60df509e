// The first scene of the build order: the configuration singleton, which starts the load chain
// and survives every later scene, with the template of the ad placements (the interstitial
// placement), instantiated once the configuration has been read.
#include "content/scene_builders.h"

#include "adconfig/reader_xml_controller.h"
#include "ads/fb_event_handler.h"
#include "platform/engine.h"

namespace wp::content {

void buildSplashScene(Scene& scene) {
    buildTitleScreen(scene);
    GameObject& config = scene.create("ReaderXMLController");
    ReaderXMLController& reader = config.addComponent<ReaderXMLController>();
    reader.AdsCaller = &scene.engine().prefab("AdsCaller", [](GameObject& o) { o.addComponent<FBEventHandler>(); });
}

} // namespace wp::content
