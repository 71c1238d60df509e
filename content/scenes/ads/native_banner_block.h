// The native banner block of a panel: a tinted background with the AdsFBNativeBanner on it, an
// icon view, the advertiser name, the sponsored label and a call-to-action button.
#pragma once

#include "ads/ads_fb_native_banner.h"
#include "content/scenes/widgets/menu_widgets.h"

namespace wp::content {

AdsFBNativeBanner& buildNativeBannerBlock(Scene& s, GameObject& parent, const menu::Rect& r);

} // namespace wp::content
