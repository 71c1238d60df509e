// The overlay's widgets and its indicators (loadingtext and SimpleLoading).
// Laid out from the middle of the screen, so it reads the same in landscape and portrait.
#include "content/scenes/widgets/loading_overlay.h"

#include "ambient/loadingtext.h"
#include "ambient/simple_loading.h"
#include "content/levels/game_data.h"
#include "menus/loading_details.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <cmath>
#include <string>

namespace wp::content {
namespace {

// Sets no anchors, so widgets made here keep the RectTransform defaults and are placed by offset
// alone; the cover and the bar's fill set their own.
GameObject& placed(Scene& s, std::string name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& o = s.create(std::move(name), &parent);
    RectTransform& t = o.addComponent<RectTransform>();
    t.anchoredPosition = position;
    t.size = size;
    return o;
}

Label& label(GameObject& o, std::string text, float fontSize, Color color) {
    Label& l = o.addComponent<Label>();
    l.text = std::move(text);
    l.fontSize = fontSize;
    l.color = color;
    return l;
}

} // namespace

GameObject& buildLoadingOverlay(Scene& s, GameObject& canvas, float seconds) {
    GameObject& overlay = s.create("Loading", &canvas);
    RectTransform& cover = overlay.addComponent<RectTransform>();
    // Anchors at opposite corners with no extra size make the cover follow the canvas at whatever
    // shape the screen has.
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    cover.size = {0, 0};
    overlay.addComponent<RawImage>().color = {0.04f, 0.05f, 0.08f, 1};

    // A ring of dots fading round the circle, turning clockwise.
    GameObject& spinner = placed(s, "Spinner", overlay, {0, 120}, {96, 96});
    constexpr int dots = 8;
    for (int i = 0; i < dots; ++i) {
        // Dot 0 sits at (34, 0) and dot 2 at (0, 34), so the ring is laid out counter-clockwise.
        // Opacity falls the same way, from 1 to 0.125, which leaves the faint dots trailing behind
        // the bright one as the ring turns clockwise.
        const float angle = static_cast<float>(i) * 2 * 3.14159265f / dots;
        GameObject& dot = placed(s, "Dot", spinner, {34 * std::cos(angle), 34 * std::sin(angle)}, {16, 16});
        dot.addComponent<RawImage>().color = {1, 0.85f, 0.3f, 1 - static_cast<float>(i) / dots};
    }
    spinner.addComponent<SimpleLoading>().rotateSpeed = 240;

    Label& status = label(placed(s, "Status", overlay, {0, 20}, {700, 60}), "Loading", 40, {1, 1, 1, 1});

    GameObject& track = placed(s, "Track", overlay, {0, -50}, {560, 26});
    track.addComponent<RawImage>().color = {0.16f, 0.18f, 0.24f, 1};
    GameObject& fill = s.create("Fill", &track);
    // The fill spans the whole track; how much of it shows is up to the FilledImage, not to this
    // rectangle.
    RectTransform& t = fill.addComponent<RectTransform>();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.size = {0, 0};
    fill.addComponent<FilledImage>().color = {0.3f, 0.8f, 0.45f, 1};
    Label& percent = label(placed(s, "Percent", overlay, {0, -100}, {300, 40}), "0%", 28, {0.8f, 0.86f, 0.95f, 1});

    loadingtext& bar = fill.addComponent<loadingtext>();
    // The share of the bar filled per second: a wait of 4 seconds gives 0.25. Zero or a negative
    // wait would divide by zero or run backwards, so it falls back to a one-second fill.
    bar.speed = seconds > 0 ? 1 / seconds : 1;
    bar.text = &percent;
    bar.textNormal = &status;

    LoadingDetails& details = overlay.addComponent<LoadingDetails>();
    // The tip and the vehicle's name start empty; LoadingDetails gets pointers to their labels and
    // to the chip.
    details.tip = &label(placed(s, "Tip", overlay, {0, -170}, {900, 40}), "", 26, {1, 0.85f, 0.3f, 1});
    // The vehicle: a chip of its colour (a body with a darker cabin on it), then its name.
    GameObject& chip = placed(s, "VehicleChip", overlay, {-165, -240}, {64, 30});
    details.vehicleChip = &chip.addComponent<RawImage>();
    placed(s, "Cabin", chip, {4, 4}, {30, 14}).addComponent<RawImage>().color = {0.1f, 0.12f, 0.16f, 0.8f};
    // The label spans x from -110 to 210 and the chip ends at -133, so left-aligned text starts 23
    // units after the chip.
    Label& name = label(placed(s, "Vehicle", overlay, {50, -240}, {320, 40}), "", 28, {0.8f, 0.86f, 0.95f, 1});
    name.align = Label::Align::left;
    details.vehicle = &name;
    // Captures the assets path alone, not the scene, and calls gameData only when the source is
    // called, so building the overlay reads no level data here.
    details.vehicleSource = [assets = s.engine().app().assetsPath] {
        std::vector<LoadingDetails::Vehicle> out;
        for (const VehicleDef& v : gameData(assets).vehicles)
            out.push_back({v.name, v.build.color});
        return out;
    };

    overlay.setActive(false);
    return overlay;
}

} // namespace wp::content
