// The receiver of the host's replies on the bridge object "Util": rewarded-video keys and
// counted custom rewards, handed on to the bridge's registry.
#pragma once

#include "platform/component.h"
#include "platform/per_engine.h"

#include <string>

namespace wp {

// Added to "Util" when the bridge builds it. The host calls its operations through the
// message-to-object call.
class ReciveAndroidMsgUtil : public Component {
    WP_COMPONENT(ReciveAndroidMsgUtil)
public:
    static PerEngine<Ref<ReciveAndroidMsgUtil>> instance; // set only by Instance()
    static PerEngine<std::string> Mark; // active scene when the last receiver was created; "" at start

    // The stored receiver, else the first one among the loaded objects (stored); never creates
    // one. Null when there is none.
    static ReciveAndroidMsgUtil* Instance();

    // Only the first receiver created while a scene is active stays: a later one created in the
    // same scene destroys its whole object; otherwise the object is kept across scene changes.
    void awake() override;

    // The host's reply to a reward request: `rewardType` is the reward key it was sent
    // ("RewardGetCoin"). Runs the registered callback, or logs "参数异常或未注册Action:" + key.
    void GetAndroidMsg(const std::string& rewardType);
    // A counted custom reward: the count is the text after the last lowercase "m" (the whole text
    // without one), a signed 32-bit decimal with optional surrounding white space. Counts of 1 or
    // more go to the custom reward handler.
    void CustomReward(const std::string& rewardType);
};

} // namespace wp
