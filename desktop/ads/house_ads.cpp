// House ads: layout of the full-screen ad and the banner strips, and the input they take.
#include "desktop/ads/house_ads.h"

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/palette.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace wp {
namespace {

using palette::soft;
using palette::white;
constexpr Color backdrop{0, 0, 0, 0.88f};
constexpr Color card = palette::panelColor;
constexpr Color accent = palette::gold;
constexpr Color closeColor = palette::leave;
constexpr Color install = palette::go;
constexpr Color strip{0.93f, 0.94f, 0.96f, 1};
constexpr Color stripText{0.08f, 0.1f, 0.14f, 1};

// A screen rectangle (pixels, y down) from its top-left corner and size.
UiQuad box(Vec2 topLeft, Vec2 size) {
    // With y down, the bottom edge has the larger y. Corners go bottom left, bottom right, top
    // right, top left: a 100 x 50 box at the origin gives (0, 50), (100, 50), (100, 0), (0, 0).
    const Vec2 bl{topLeft.x, topLeft.y + size.y}, br{topLeft.x + size.x, topLeft.y + size.y};
    const Vec2 tr{topLeft.x + size.x, topLeft.y};
    return {{bl, br, tr, topLeft}};
}

// Items are appended in drawing order, so callers add what lies underneath first.
void fill(UiDisplayList& list, const UiQuad& q, Color c) {
    list.items.push_back({.kind = UiItem::Kind::fill, .quad = q, .color = c});
}

void image(UiDisplayList& list, const UiQuad& q, std::shared_ptr<const Texture> t) {
    list.items.push_back({.kind = UiItem::Kind::image, .quad = q, .color = white, .texture = std::move(t)});
}

void text(UiDisplayList& list, const UiQuad& q, std::string s, float px, Color c,
          Label::Align align = Label::Align::center) {
    list.items.push_back(
        {.kind = UiItem::Kind::text, .quad = q, .color = c, .text = std::move(s), .fontPx = px, .align = align});
}

} // namespace

// The ad networks are held by reference, so the engine must outlive this object.
HouseAds::HouseAds(Engine& engine) : networks_(engine.extension<AdNetworks>()) { networks_.setAutoClose(false); }

// The first request for a path reads the file on the calling thread and starts the decoding; later
// requests only look at the kept entry, so this can be called every frame.
std::shared_ptr<const Texture> HouseAds::picture(const std::filesystem::path& path) {
    if (path.empty())
        return nullptr;
    auto it = pictures_.find(path);
    if (it == pictures_.end()) {
        // Decoded on the pictures' worker: a later frame draws it.
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // An unreadable file is kept as a null entry, so it is not opened again on each frame.
        it = pictures_.emplace(path, in ? decodeImageInBackground(std::move(bytes)) : nullptr).first;
    }
    const PictureDecoding* decoding = it->second.get();
    return decoding && decoding->done() ? decoding->texture() : nullptr;
}

// Tells a picture still on its way from one that failed, since picture() returns null for both.
// Ask after picture(), which makes the entry; a path not yet requested counts as not decoding.
bool HouseAds::decoding(const std::filesystem::path& path) const {
    const auto it = pictures_.find(path);
    return it != pictures_.end() && it->second && !it->second->done();
}

bool HouseAds::handleInput(const std::vector<PointerEvent>& pointers, bool backPressed, const UiDisplayList& gameUi) {
    if (networks_.shown()) {
        if (backPressed)
            networks_.closeShown();
        for (const PointerEvent& e : pointers) {
            // Asked again for each event, because Back or an earlier tap in the same batch may
            // have closed the ad.
            if (e.kind != PointerEvent::Kind::up || !networks_.shown())
                continue;
            // The close button is tested first because the picture can reach under it. At 1280 x
            // 720 a picture filling its room spans x 80 to 1200 and y 60 to 660, and the button x
            // 1196 to 1264 and y 16 to 84.
            if (close_.contains(e.at))
                networks_.closeShown();
            else if (area_.contains(e.at))
                networks_.clickShown();
        }
        // This also holds on the frame that closes the ad, so the closing tap does not press a
        // game button behind it.
        return true; // nothing reaches the game while a full-screen ad is up
    }
    for (const PointerEvent& e : pointers)
        if (e.kind == PointerEvent::Kind::up && tap(e.at, gameUi))
            return true;
    return false;
}

bool HouseAds::tap(Vec2 at, const UiDisplayList& gameUi) {
    // The areas date from the last overlay() call, so an ad may have gone since; its weak pointer
    // then fails to lock and the strip is passed over.
    for (const BannerArea& b : bannerAreas_)
        if (const auto ad = b.ad.lock(); ad && b.quad.contains(at)) {
            networks_.clickAd(*ad);
            return true;
        }
    // A native banner's registered views are widgets of the game: find them where it drew them.
    for (const AdNetworks::NativeViews& views : networks_.nativeViews()) {
        const auto ad = views.ad.lock();
        for (const UiTarget& target : gameUi.targets) {
            const Button* button = target.button.get();
            if (!ad || !button || !target.quad.contains(at))
                continue;
            GameObject* object = &button->gameObject();
            // Matched by object identity. A view that is null matches nothing, and a tap on some
            // other button is left to the game.
            if (object == views.icon.get() || object == views.callToAction.get()) {
                networks_.clickAd(*ad);
                return true;
            }
        }
    }
    return false;
}

// Rebuilds the tap areas along with the drawing, so a strip that is no longer shown stops taking
// taps. Banners go in first, which puts the full-screen ad above them.
UiDisplayList HouseAds::overlay(Vec2 screen) {
    UiDisplayList list;
    bannerAreas_.clear();
    for (const AdNetworks::ShownBanner& b : networks_.banners())
        banner(list, b, screen);
    close_ = area_ = {};
    if (const ShownAd* ad = networks_.shown())
        fullScreen(list, *ad, screen);
    return list;
}

void HouseAds::fullScreen(UiDisplayList& list, const ShownAd& ad, Vec2 screen) {
    // The smaller ratio keeps the layout within the screen both ways: 1920 x 1080 gives 1.5, and a
    // 720 x 1280 portrait screen 0.5625.
    const float unit = std::min(screen.x / 1280, screen.y / 720); // the game's reference scale
    fill(list, box({0, 0}, screen), backdrop);
    if (const auto shown = picture(ad.content.picture)) {
        // The picture as large as fits, keeping its shape.
        const Vec2 room{screen.x - 160 * unit, screen.y - 120 * unit};
        // The tighter side decides. At 1280 x 720 the room is 1120 x 600, so a 1024 x 500 picture
        // is scaled by about 1.09 to 1120 x 547.
        const float scale =
            std::min(room.x / static_cast<float>(shown->width), room.y / static_cast<float>(shown->height));
        const Vec2 size{static_cast<float>(shown->width) * scale, static_cast<float>(shown->height) * scale};
        area_ = box({(screen.x - size.x) / 2, (screen.y - size.y) / 2}, size);
        // While the picture decodes, only the backdrop, the ad mark and the close button are
        // drawn, so the card does not flash up first.
        image(list, area_, shown);
    } else if (!decoding(ad.content.picture)) {
        // A plain card naming the game.
        const Vec2 size{720 * unit, 420 * unit};
        const Vec2 at{(screen.x - size.x) / 2, (screen.y - size.y) / 2};
        area_ = box(at, size);
        fill(list, area_, card);
        text(list, box({at.x, at.y + 60 * unit}, {size.x, 110 * unit}), ad.content.title, 84 * unit, accent);
        const bool game = !ad.content.package.empty();
        text(list, box({at.x, at.y + 190 * unit}, {size.x, 60 * unit}),
             game ? "Another game from the same makers." : "Discover more games from the same makers.", 28 * unit,
             soft);
        const Vec2 action{300 * unit, 72 * unit};
        // Drawn as a button but given no tap area of its own: the whole card is the ad's area.
        const UiQuad play = box({at.x + (size.x - action.x) / 2, at.y + size.y - 120 * unit}, action);
        fill(list, play, install);
        text(list, play, game ? "Get it on the store" : "See the games", 30 * unit, white);
    }
    text(list, box({16 * unit, 12 * unit}, {80 * unit, 36 * unit}), "Ad", 24 * unit, soft, Label::Align::left);
    // Set whether or not there is a picture, so the ad can be closed while it is still decoding.
    close_ = box({screen.x - 84 * unit, 16 * unit}, {68 * unit, 68 * unit});
    fill(list, close_, closeColor);
    text(list, close_, "X", 40 * unit, white);
}

void HouseAds::banner(UiDisplayList& list, const AdNetworks::ShownBanner& b, Vec2 screen) {
    const float unit = std::min(screen.x / 1280, screen.y / 720);
    const float height = static_cast<float>(b.height) * unit;
    // Position 1 is the top edge and 2 the bottom; other values use the offset from the top, in
    // reference units. At 1920 x 1080 a strip 60 high takes 90 pixels, so at the bottom it starts
    // at y 990.
    const float top = b.position == 1 ? 0 : b.position == 2 ? screen.y - height : static_cast<float>(b.offsetY) * unit;
    const UiQuad area = box({0, top}, {screen.x, height});
    fill(list, area, strip);
    float x = 12 * unit;
    if (const auto icon = picture(b.content.icon)) {
        image(list, box({x, top + 4 * unit}, {height - 8 * unit, height - 8 * unit}), icon);
        // The icon is 8 units smaller than the strip's height, so moving on by the full height
        // leaves that gap before the title. Without an icon the title starts at the margin.
        x += height;
    }
    text(list, box({x, top}, {screen.x / 2, height}), b.content.title + "  -  Sponsored", 26 * unit, stripText,
         Label::Align::left);
    const UiQuad action = box({screen.x - 190 * unit, top + 6 * unit}, {170 * unit, height - 12 * unit});
    fill(list, action, install);
    text(list, action, b.content.package.empty() ? "See games" : "Install", 24 * unit, white);
    // The whole strip takes the tap, not just its button.
    bannerAreas_.push_back({b.ad, area});
}

} // namespace wp
