// The first scene of the build order: the splash screen, which hands over to the main menu, and
// the configuration singleton, which starts the load chain and survives every later scene, with
// the template of the ad placements (the interstitial placement), instantiated once the
// configuration has been read.
#include "content/scene_builders.h"

#include "adconfig/reader_xml_controller.h"
#include "ads/fb_event_handler.h"
#include "content/scenes/widgets/menu_widgets.h"
#include "menus/splash.h"
#include "platform/engine.h"

namespace wp::content {

void buildSplashScene(Scene& scene) {
    using namespace menu;
    GameObject& splash = scene.create("Splash");
    splash.addComponent<Splash>();
    GameObject& screen = canvas(scene);
    backing(stretched(scene, "Background", screen), screenColor);
    text(scene, "GameTitle", screen, {{0.5f, 0.5f}, {0, 40}, {1000, 130}}, "WRECKPARK", 110, gold);
    text(scene, "Tagline", screen, {{0.5f, 0.5f}, {0, -50}, {900, 40}}, "Ram them. Wreck them. Park it.", 30, soft);

    GameObject& config = scene.create("ReaderXMLController");
    ReaderXMLController& reader = config.addComponent<ReaderXMLController>();
    reader.AdsCaller = &scene.engine().prefab("AdsCaller", [](GameObject& o) { o.addComponent<FBEventHandler>(); });
}

} // namespace wp::content
