// The native banner block's layout: icon on the left, the two texts beside it, the
// call-to-action button on the right.
#include "content/scenes/ads/native_banner_block.h"

namespace wp::content {

AdsFBNativeBanner& buildNativeBannerBlock(Scene& s, GameObject& parent, const menu::Rect& r) {
    using namespace menu;
    GameObject& block = widget(s, "NativeBanner", parent, r);
    block.addComponent<RawImage>().color = AdsFBNativeBanner::hiddenColor;
    const float h = r.size.y;
    const float iconSide = h - 20;

    GameObject& icon = widget(s, "NativeIcon", block, {{0, 0.5f}, {10 + iconSide / 2, 0}, {iconSide, iconSide}});
    icon.addComponent<RawImage>().color = {0.15f, 0.19f, 0.28f, 1}; // a dark card until the ad's icon arrives
    icon.addComponent<Button>().focus = Button::Focus::last;        // a view the network handles taps on
    const float textLeft = 20 + iconSide;
    const float textWidth = r.size.x - textLeft - 190;
    Label& name = text(s, "AdvertiserName", block, {{0, 0.5f}, {textLeft + textWidth / 2, h / 6}, {textWidth, h / 3}},
                       "", 28, {0.08f, 0.1f, 0.14f, 1}, Label::Align::left);
    Label& sponsored = text(s, "Sponsored", block, {{0, 0.5f}, {textLeft + textWidth / 2, -h / 5}, {textWidth, h / 4}},
                            "", 20, {0.3f, 0.33f, 0.4f, 1}, Label::Align::left);
    GameObject& action = widget(s, "CallToAction", block, {{1, 0.5f}, {-95, 0}, {170, h - 44}});
    backing(action, go);
    action.addComponent<Label>().fontSize = 26;
    Button& button = action.addComponent<Button>();
    button.focus = Button::Focus::last;

    AdsFBNativeBanner& banner = block.addComponent<AdsFBNativeBanner>();
    banner.advertiserName = &name;
    banner.sponsored = &sponsored;
    banner.iconImage = &icon;
    banner.callToActionButton = &button;
    return banner;
}

} // namespace wp::content
