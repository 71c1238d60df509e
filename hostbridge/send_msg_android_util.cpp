// The host bridge: the Instance accessor, the outbound messages and the reward registry.
// Depends on the engine's Android interop for the host helper.
#include "hostbridge/send_msg_android_util.h"

#include "hostbridge/recive_android_msg_util.h"
#include "platform/game_object.h"
#include "platform/log.h"

#include <exception>

namespace wp {

// Sends game events to a Java helper as short text messages and keeps the callbacks that wait for
// its replies. Instance() comes first: it finds or builds the component, empties the callback map
// and creates the helper that send() needs. ClickWatchAdBtn stores a callback under a key and
// sends that key; when the key comes back through ReciveAndroidMsgUtil, DispatchRewardEvent looks
// it up and runs the callback. Counted rewards take a separate path through a single handler.
const ClassInfo SendMsgAndroidUtil::info{"SendMsgAndroidUtil",
                                         {WP_OP(ClickStatePoint), WP_OP(ClickOpenSettingBtn), WP_OP(ClickPauseBtn),
                                          WP_OP(ClickSelectBtn), WP_OP(ClickSkillUpBtn), WP_OP(ClickUseSkillBtn),
                                          WP_OP(LoadScene), WP_OP(DispatchRewardEvent), WP_OP(DispatchCustomReward)},
                                         {WP_STATIC(instance)}};

PerEngine<Ref<SendMsgAndroidUtil>> SendMsgAndroidUtil::instance;
PerEngine<JavaObject> SendMsgAndroidUtil::javaObj;
PerEngine<std::map<std::string, std::function<void()>, std::less<>>> SendMsgAndroidUtil::actDict;
PerEngine<std::function<void(std::int32_t)>> SendMsgAndroidUtil::custRewardAct;

SendMsgAndroidUtil& SendMsgAndroidUtil::Instance() {
    // While the component lives, the call ends here and leaves the registered callbacks and the
    // helper untouched.
    if (SendMsgAndroidUtil* live = instance.get())
        return *live;
    Engine& e = wp::engine();
    // Only a bridge built here gets a receiver and is marked to outlive the scene; an adopted one
    // is taken as it stands.
    if (SendMsgAndroidUtil* found = e.findFirst<SendMsgAndroidUtil>(true)) {
        instance = found;
    } else {
        GameObject& util = e.createObject("Util");
        instance = util.addComponent<SendMsgAndroidUtil>();
        util.addComponent<ReciveAndroidMsgUtil>();
        e.dontDestroyOnLoad(util);
    }
    // Done for adopted and newly built bridges alike. custRewardAct is not cleared, so a custom
    // reward handler installed earlier stays in force.
    actDict->clear();
    try {
        javaObj = e.extension<AndroidInterop>().create(JavaClassStr);
    } catch (const std::exception&) {
        // A failed creation is only logged. The bridge is still returned, so callers can register
        // callbacks without a helper.
        log::error("JavaObject异常");
    }
    return *instance;
}

void SendMsgAndroidUtil::send(const std::string& message) {
    if (javaObj->empty())
        return;
    try {
        javaObj->call(methodNameStr, {message});
    } catch (const std::exception&) {
        // The host's answer to "invoke" is ignored; every caller has finished its own work.
    }
}

void SendMsgAndroidUtil::ClickStatePoint(const std::string& state) { send("State" + state); }
void SendMsgAndroidUtil::ClickOpenSettingBtn(bool isOpen) { send(isOpen ? "OpenSetting" : "CloseSetting"); }
void SendMsgAndroidUtil::ClickPauseBtn(bool isPause) { send(isPause ? "PauseGame" : "ContinueGame"); }
void SendMsgAndroidUtil::ClickSelectBtn(const std::string& btnName) { send("Click" + btnName); }
void SendMsgAndroidUtil::ClickSkillUpBtn(const std::string& skillName) { send("SkillUp" + skillName); }
void SendMsgAndroidUtil::ClickUseSkillBtn() { send("UseSkillBtn"); }
void SendMsgAndroidUtil::LoadScene(const std::string& scenceName) { send("Load" + scenceName); }

void SendMsgAndroidUtil::ClickOpenUIBtn(const std::string& uiName, bool isOpen) {
    // This one looks at the helper before building its text.
    if (javaObj->empty())
        return;
    send((isOpen ? "Open" : "Close") + uiName);
}

void SendMsgAndroidUtil::ClickWatchAdBtn(const std::string& adType, std::function<void()> act) {
    // Without this check an empty type would register and send the bare key "Reward".
    if (adType.empty()) {
        log::error("广告类型为空!");
        return;
    }
    const std::string key = "Reward" + adType;
    // Stored before sending, so a reply that arrives while send() is still running finds its
    // callback. For "GetCoin" the key is "RewardGetCoin". The callback is registered even when
    // there is no helper to receive the message.
    actDict.value()[key] = std::move(act);
    send(key);
}

void SendMsgAndroidUtil::AddCustomAdReward(std::function<void(std::int32_t)> act) {
    if (!act) {
        log::error("添加的事件为空!");
        return;
    }
    custRewardAct = std::move(act);
}

// The map's std::less<> comparator lets a string_view be looked up without building a string. Only
// the key's presence is tested, not whether its callback can be called.
bool SendMsgAndroidUtil::CheckRegister(std::string_view key) const { return actDict->find(key) != actDict->end(); }

void SendMsgAndroidUtil::DispatchRewardEvent(const std::string& str) {
    auto it = actDict->find(str);
    if (it == actDict->end()) {
        // Reached by name without the registry check GetAndroidMsg makes.
        log::error("参数异常或未注册Action:" + str);
        return;
    }
    // A copy: the callback may register again under the same key while it runs.
    std::function<void()> act = it->second;
    // ClickWatchAdBtn accepts an empty callback, and calling an empty std::function throws.
    if (!act) {
        log::error("事件为空:" + str);
        return;
    }
    act();
    // Written after the callback returns, so a callback that throws leaves no such line.
    log::info("<color=yellow>分发广告奖励!</color> " + str);
}

void SendMsgAndroidUtil::DispatchCustomReward(int num) {
    // Empty until AddCustomAdReward installs a handler. The range of num is not checked here;
    // CustomReward turns away counts below 1 before calling.
    if (!custRewardAct) {
        log::error("Action异常!");
        return;
    }
    // Run from a copy, because the handler may install another through AddCustomAdReward, which
    // would replace the stored function while it is still running.
    std::function<void(std::int32_t)> act = custRewardAct;
    act(num);
    log::info("分发自定义奖励!");
}

} // namespace wp
