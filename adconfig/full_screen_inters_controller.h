// The full-screen cross-promotion screen: one cached full-screen picture of another app over the
// current screen, an ad button that opens its store page, and a close button (and the Back key)
// that unloads the screen's scene.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

#include <string>
#include <string_view>

namespace wp {

// Sits on the object that shows the picture (with a RawImage) in the scene
// "FullScrenInstertitial", which is opened additively over another scene.
class FullScreen_IntersController : public Component {
    WP_COMPONENT(FullScreen_IntersController)
public:
    static constexpr std::string_view sceneName = "FullScrenInstertitial";

    std::string temp_iconurl;    // the promotion link of the picture shown
    std::string temp_addpackage; // its package name

    // The opening sequence: hides the picture, then picks one (icon_Controller) when the
    // configuration is complete, cross-promotion is on and ads are not switched off; otherwise
    // closes the screen.
    void onEnable() override;
    // Picks a cached full-screen picture (at random once the walk has cached its whole list, the
    // first while it is still running) and starts loading it; nothing while none is cached.
    void icon_Controller();
    // Shows the picture from the cache, or downloads, shows and caches it. A failed download
    // (a picture above 8 MiB included) logs "icon not find", then the URL and the reason, and
    // deactivates this object.
    [[nodiscard]] Routine LoadSave_Icon_Routine();
    // The Back key released this frame closes the screen.
    void update();
    // Unloads the scene "FullScrenInstertitial" (at the end of the frame).
    void on_CloseButton();
    // Opens the store page of the promoted app; the screen stays open.
    void on_ClickAdButton();
};

} // namespace wp
