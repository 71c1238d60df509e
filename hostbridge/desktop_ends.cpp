// Tells the player, through the tip toast, what this computer cannot give.
#include "hostbridge/desktop_ends.h"

#include "hostbridge/send_msg_android_util.h"
#include "hostbridge/tip_message.h"
#include "platform/engine.h"

namespace wp {
namespace {

void tell(std::string_view message) { TipMessage::Intance().Tip(std::string(message), DesktopEnds::toastSeconds); }

bool storeApp(const Engine& e) { return e.app().platform == AppPlatform::android; }

} // namespace

const ClassInfo DesktopEnds::info{"DesktopEnds", {WP_OP(NoVideos), WP_OP(NoStore), WP_OP(NoRating)}, {}};

void DesktopEnds::NoVideos() {
    SendMsgAndroidUtil::Instance(); // the host helper is looked for with the bridge
    if (SendMsgAndroidUtil::javaObj->empty())
        tell(noVideos);
}

void DesktopEnds::NoStore() {
    if (!storeApp(engine()))
        tell(noStore);
}

void DesktopEnds::NoRating() {
    if (!storeApp(engine()))
        tell(noRating);
}

} // namespace wp
