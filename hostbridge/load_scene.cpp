// The scene-start report to the host.
// Depends on the bridge accessor, which builds "Util" on first use.
#include "hostbridge/load_scene.h"

#include "hostbridge/send_msg_android_util.h"

namespace wp {

const ClassInfo LoadScene::info{"LoadScene", {}, {WP_FIELD(sceneName)}};

void LoadScene::awake() { SendMsgAndroidUtil::Instance().LoadScene(sceneName); }

} // namespace wp
