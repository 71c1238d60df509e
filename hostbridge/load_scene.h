// A scene component that tells the host which scene has just been created ("Load" + name).
// Depends on the host bridge.
#pragma once

#include "platform/component.h"

#include <string>

namespace wp {

class LoadScene : public Component {
    WP_COMPONENT(LoadScene)
public:
    std::string sceneName; // set in the scene setup

    // Sends SendMsgAndroidUtil::LoadScene(sceneName) once, when the object is created with its
    // scene.
    void awake() override;
};

} // namespace wp
