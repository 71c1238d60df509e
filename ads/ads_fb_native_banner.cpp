// The native banner block's looks, identifier chain and handlers.
#include "ads/ads_fb_native_banner.h"

#include "adconfig/reader_xml_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace wp {

// clang-format off
const ClassInfo AdsFBNativeBanner::info{"AdsFBNativeBanner",
    {WP_OP(LoadAd)},
    {WP_FIELD(advertiserName), WP_FIELD(sponsored), WP_FIELD(iconImage), WP_FIELD(callToActionButton),
     WP_FIELD(dispose_check), WP_FIELD(firstIDcheck), WP_FIELD(secondIDcheck)}};
// clang-format on

void AdsFBNativeBanner::onEnable() {
    // The block is hidden before the purchase check, so it also stays hidden when Ads_Purchase
    // ends the method. A missing configuration does not stop the load.
    off_nativeobj();
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    if (config && config->Ads_Purchase)
        return;
    // The flags outlive a disable, so they are cleared here to make each load from onEnable begin
    // with FB_BannerNativeId.
    firstIDcheck = false;
    secondIDcheck = false;
    LoadAd();
}

void AdsFBNativeBanner::onDisable() { disposeHeld(); }

void AdsFBNativeBanner::onDestroy() {
    disposeHeld();
    log::info("NativeBannerAdTest was destroyed!");
}

void AdsFBNativeBanner::disposeHeld() {
    // dispose_check is cleared before the call, so onDisable followed by onDestroy disposes the ad
    // once. The pointer itself stays set until LoadAd replaces it.
    if (nativeBannerAd && dispose_check) {
        dispose_check = false;
        nativeBannerAd->dispose();
    }
}

void AdsFBNativeBanner::LoadAd() {
    disposeHeld();
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    std::string id;
    // The two flags pick the identifier: after one failure they are true and false, which gives
    // FB_2BannerNativeId.
    if (config)
        id = !firstIDcheck    ? config->FB_BannerNativeId
             : !secondIDcheck ? config->FB_2BannerNativeId
                              : config->FB_3BannerNativeId;
    nativeBannerAd = std::make_shared<fb::NativeBannerAd>(id);
    nativeBannerAd->attach(gameObject());
    fb::NativeBannerAd& ad = *nativeBannerAd;
    // The callback holds a plain reference; a captured shared_ptr would make the ad own itself and
    // never be freed.
    ad.onLoaded = [this, &ad] {
        if (GameObject* icon = iconImage.get(); icon && callToActionButton)
            ad.registerViewsForInteraction(*icon, callToActionButton->gameObject());
        if (Label* name = advertiserName.get())
            name->text = ad.advertiserName();
        if (Label* label = sponsored.get())
            label->text = ad.sponsoredTranslation();
        if (Button* button = callToActionButton.get())
            if (Label* caption = button->gameObject().getComponentInChildren<Label>(true))
                caption->text = ad.callToAction();
    };
    // Loading only fills in the texts; the block becomes visible, and the ad due for disposal,
    // once the media is there.
    ad.onMediaDownloaded = [this] {
        dispose_check = true;
        on_nativeobj();
    };
    // Each failure sets the next flag and loads again. A third failure finds both set and does
    // nothing, so the block stays hidden.
    ad.onFailed = [this](const std::string&) {
        if (!firstIDcheck) {
            firstIDcheck = true;
            LoadAd();
        } else if (!secondIDcheck) {
            secondIDcheck = true;
            LoadAd();
        }
    };
    ad.load();
}

void AdsFBNativeBanner::setParts(bool active) {
    if (Label* l = advertiserName.get())
        l->gameObject().setActive(active);
    if (Label* l = sponsored.get())
        l->gameObject().setActive(active);
    if (GameObject* icon = iconImage.get())
        icon->setActive(active);
    if (Button* b = callToActionButton.get())
        b->gameObject().setActive(active);
}

void AdsFBNativeBanner::off_nativeobj() {
    // The background is on this component's own object, so it is hidden through its alpha instead
    // of being deactivated like the parts.
    setParts(false);
    if (RawImage* background = gameObject().getComponent<RawImage>())
        background->color = hiddenColor;
}

void AdsFBNativeBanner::on_nativeobj() {
    setParts(true);
    if (RawImage* background = gameObject().getComponent<RawImage>())
        background->color = shownColor;
}

} // namespace wp
