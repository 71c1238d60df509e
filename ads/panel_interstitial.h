// Scene setup of the level scene's outcome panels: when the panel opens, the interstitial
// placement shows the interstitial it holds (if one is loaded).
#pragma once

#include "platform/binding.h"
#include "platform/component.h"

namespace wp {

class PanelInterstitial : public Component {
    WP_COMPONENT(PanelInterstitial)
public:
    void onEnable() override;
};

} // namespace wp
