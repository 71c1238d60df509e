// A native banner block inside a panel: hidden while its ad loads (three identifiers from the ad
// configuration, tried in turn), filled with the ad's texts once loaded, shown once its media
// arrived; the ad is disposed when the block goes away. Sits on the block's background object.
#pragma once

#include "platform/ads.h"
#include "platform/binding.h"
#include "platform/component.h"
#include "platform/ui.h"

#include <memory>

namespace wp {

class AdsFBNativeBanner : public Component {
    WP_COMPONENT(AdsFBNativeBanner)
public:
    static constexpr Color hiddenColor{1, 1, 1, 0};
    static constexpr Color shownColor{1, 1, 1, 100 / 255.0f};

    Ref<Label> advertiserName;                          // set in the scene
    Ref<Label> sponsored;                               // set in the scene
    Ref<GameObject> iconImage;                          // set in the scene: the icon view
    Ref<Button> callToActionButton;                     // set in the scene: its label (on it or below) gets the text
    std::shared_ptr<fb::NativeBannerAd> nativeBannerAd; // the ad held, or none
    bool dispose_check = false;                         // the held ad delivered its media: dispose it before letting go
    bool firstIDcheck = false;                          // the first identifier failed
    bool secondIDcheck = false;                         // the second one failed too

    // Hides the block and, unless ads are off, loads from the first identifier.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Loads a native banner for the current identifier, replacing the held one.
    void LoadAd();

private:
    void off_nativeobj();
    void on_nativeobj();
    void disposeHeld();
    void setParts(bool active);
};

} // namespace wp
