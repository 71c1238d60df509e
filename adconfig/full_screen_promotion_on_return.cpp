// Opens the full-screen promotion screen over the main menu on a return from a level.
#include "adconfig/full_screen_promotion_on_return.h"

#include "adconfig/reader_xml_controller.h"
#include "platform/engine.h"

namespace wp {
namespace {

// Whether a level has been played in this run (one per engine).
struct PlayedThisRun : Extension {
    explicit PlayedThisRun(Engine&) {}
    bool level = false;
};

} // namespace

const ClassInfo FullScreenPromotionOnReturn::info{"FullScreenPromotionOnReturn", {}, {}};
const ClassInfo LevelPlayedMark::info{"LevelPlayedMark", {}, {}};

void LevelPlayedMark::start() { engine().extension<PlayedThisRun>().level = true; }

void FullScreenPromotionOnReturn::start() {
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    if (!engine().extension<PlayedThisRun>().level || engine().app().platform != AppPlatform::android || !config ||
        config->FullInst_list.empty() || !config->fullinters_firstload)
        return;
    engine().loadSceneAdditive("FullScrenInstertitial");
}

} // namespace wp
