// House ads in the window: the full-screen ad on screen (its promotion picture, or a card naming
// the game, with a close button; Escape closes it too), banner strips, and taps on the
// registered views of native banners. A click on an ad opens the promoted game's store page.
// Display-free: it builds a display list that the UI renderer draws over the game's own.
#pragma once

#include "desktop/input/input_devices.h"
#include "desktop/ui/ui_display_list.h"
#include "platform/ads.h"
#include "platform/image.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace wp {

class HouseAds {
public:
    // The window closes full-screen ads itself (the player does), so they stay until then.
    explicit HouseAds(Engine& engine);

    // This frame's Back key and pointer presses, before the game sees them. True when an ad took
    // them (a full-screen ad is up, or the player tapped an ad): the game then gets none of them.
    bool handleInput(const std::vector<PointerEvent>& pointers, bool backPressed, const UiDisplayList& gameUi);
    // What to draw over the game's widgets on a screen of `screenSize` pixels.
    [[nodiscard]] UiDisplayList overlay(Vec2 screenSize);

    // Screen areas of the full-screen ad, as overlay() laid it out last (tests press them).
    [[nodiscard]] const UiQuad& closeButton() const { return close_; }
    [[nodiscard]] const UiQuad& adArea() const { return area_; }

private:
    bool tap(Vec2 at, const UiDisplayList& gameUi); // on a banner or a native banner's view
    // The picture in the file at `path`; null while it decodes, or when it cannot be read or decoded.
    std::shared_ptr<const Texture> picture(const std::filesystem::path& path);
    [[nodiscard]] bool decoding(const std::filesystem::path& path) const;
    void fullScreen(UiDisplayList& list, const ShownAd& ad, Vec2 screen);
    void banner(UiDisplayList& list, const AdNetworks::ShownBanner& banner, Vec2 screen);

    AdNetworks& networks_;
    std::map<std::filesystem::path, std::shared_ptr<const PictureDecoding>> pictures_; // null: unreadable
    UiQuad close_{}, area_{};
    struct BannerArea {
        std::weak_ptr<ads::Client> ad;
        UiQuad quad;
    };
    std::vector<BannerArea> bannerAreas_;
};

} // namespace wp
