// Shows the held interstitial when its panel opens.
#include "ads/panel_interstitial.h"

#include "ads/fb_event_handler.h"

namespace wp {

const ClassInfo PanelInterstitial::info{"PanelInterstitial", {}, {}};

void PanelInterstitial::onEnable() {
    if (FBEventHandler* placement = FBEventHandler::instance.get())
        placement->ShowInterstitial();
}

} // namespace wp
