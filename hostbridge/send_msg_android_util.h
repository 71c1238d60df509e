// The bridge to the Android host helper: one text message per button press, panel change or
// scene start, handed to the helper's "invoke"; also the reward registry the host answers into.
#pragma once

#include "platform/android.h"
#include "platform/component.h"
#include "platform/per_engine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace wp {

// Lives on the object "Util", which survives scene changes. All state is class-wide: one bridge
// per run. Reach it only through Instance(). A message is a prefix immediately followed by its
// argument; with no host helper (creation failed) messages are dropped silently.
class SendMsgAndroidUtil : public Component {
    WP_COMPONENT(SendMsgAndroidUtil)
public:
    static PerEngine<Ref<SendMsgAndroidUtil>> instance;
    static PerEngine<JavaObject> javaObj; // the host helper; empty when its creation failed
    static constexpr std::string_view JavaClassStr = "com.android.boot.faker.AndroidHelper";
    static constexpr std::string_view methodNameStr = "invoke";
    // Reward key ("Reward" + ad type) -> callback; emptied whenever the bridge is rebuilt.
    static PerEngine<std::map<std::string, std::function<void()>, std::less<>>> actDict;
    static PerEngine<std::function<void(std::int32_t)>> custRewardAct; // custom reward handler, or empty

    // The bridge, created on first use: adopts a SendMsgAndroidUtil already in a loaded scene,
    // or builds "Util" (with the receiver, kept across scene changes). Each time it has to find
    // or build the component it empties actDict and creates the host helper again (error log
    // "JavaObject异常" when that fails).
    static SendMsgAndroidUtil& Instance();

    // --- Outbound messages ---
    void ClickStatePoint(const std::string& state);              // "State" + state
    void ClickOpenSettingBtn(bool isOpen);                       // "OpenSetting" / "CloseSetting"
    void ClickPauseBtn(bool isPause);                            // "PauseGame" / "ContinueGame"
    void ClickSelectBtn(const std::string& btnName);             // "Click" + btnName
    void ClickSkillUpBtn(const std::string& skillName);          // "SkillUp" + skillName
    void ClickUseSkillBtn();                                     // "UseSkillBtn"
    void ClickOpenUIBtn(const std::string& uiName, bool isOpen); // "Open" / "Close" + uiName
    void LoadScene(const std::string& scenceName);               // "Load" + scenceName
    // Registers `act` under "Reward" + adType (replacing an earlier one; an empty act is kept
    // too), then sends that key. An empty ad type logs "广告类型为空!" and does nothing else.
    void ClickWatchAdBtn(const std::string& adType, std::function<void()> act);

    // --- Rewards coming back ---
    // Installs the custom reward handler; an empty one logs "添加的事件为空!" and keeps the old.
    void AddCustomAdReward(std::function<void(std::int32_t)> act);
    [[nodiscard]] bool CheckRegister(std::string_view key) const;
    // Runs the callback registered under `str` (the entry stays).
    void DispatchRewardEvent(const std::string& str);
    // Runs the custom reward handler with `num`.
    void DispatchCustomReward(int num);

private:
    static void send(const std::string& message);
};

} // namespace wp
