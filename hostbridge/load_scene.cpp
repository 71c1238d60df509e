// The scene-start report to the host.
#include "hostbridge/load_scene.h"

#include "hostbridge/send_msg_android_util.h"

namespace wp {

const ClassInfo LoadScene::info{"LoadScene", {}, {WP_FIELD(sceneName)}};

void LoadScene::awake() { SendMsgAndroidUtil::Instance().LoadScene(sceneName); }

} // namespace wp
