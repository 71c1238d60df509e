// The host-reply receiver: the one-per-scene creation rule, reward keys and custom counts.
// Depends on the bridge (send_msg_android_util) for the registry and handlers.
#include "hostbridge/recive_android_msg_util.h"

#include "hostbridge/send_msg_android_util.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace wp {
namespace {

// Turns text replies from the host into calls on SendMsgAndroidUtil. A reward key is passed on
// once the bridge confirms it is registered; a custom reward has its count cut from the end of the
// text, parsed and checked before it goes to the bridge's handler. The receiver holds no reward
// state itself: it shares only the stored instance and the scene name by which awake() decides
// whether a new receiver's object stays.
bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A signed decimal 32-bit integer with optional white space around it and one leading sign.
std::optional<std::int32_t> parseCount(std::string_view text) {
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text and a lone sign. White space after the sign, as in "- 5", is refused by
    // the digit test below.
    if (text.empty())
        return std::nullopt;
    // The negative limit is 2147483648, one more than the positive one. It is widened to 64 bits
    // before negation because the 32-bit minimum has no positive counterpart.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after every digit keeps value within the limit before the next multiplication by
        // ten, so the 64-bit sum cannot overflow however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

const ClassInfo ReciveAndroidMsgUtil::info{
    "ReciveAndroidMsgUtil", {WP_OP(GetAndroidMsg), WP_OP(CustomReward)}, {WP_STATIC(instance), WP_STATIC(Mark)}};

PerEngine<Ref<ReciveAndroidMsgUtil>> ReciveAndroidMsgUtil::instance;
PerEngine<std::string> ReciveAndroidMsgUtil::Mark;

ReciveAndroidMsgUtil* ReciveAndroidMsgUtil::Instance() {
    if (ReciveAndroidMsgUtil* live = instance.get())
        return live;
    // A failed search stores an empty reference, so the next call searches again.
    instance = wp::engine().findFirst<ReciveAndroidMsgUtil>(true);
    return instance.get();
}

void ReciveAndroidMsgUtil::awake() {
    const std::string scene = engine().activeSceneName();
    if (scene == Mark.value())
        engine().destroy(gameObject());
    else
        engine().dontDestroyOnLoad(gameObject());
    // Written on both paths, after the comparison; written earlier, it would make every receiver
    // look like a duplicate.
    Mark = scene;
}

void ReciveAndroidMsgUtil::GetAndroidMsg(const std::string& rewardType) {
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    // A key registered with an empty callback passes this check; DispatchRewardEvent then logs it.
    if (bridge.CheckRegister(rewardType))
        bridge.DispatchRewardEvent(rewardType);
    else
        log::error("参数异常或未注册Action:" + rewardType);
}

void ReciveAndroidMsgUtil::CustomReward(const std::string& rewardType) {
    const std::size_t m = rewardType.rfind('m');
    // In "Custom12" the last "m" is at index 5, so the count starts at 6 and reads "12". Plain
    // "12" is read from 0. Text ending in "m" leaves nothing to read and is logged.
    const std::size_t start = m == std::string::npos ? 0 : m + 1;
    if (start >= rewardType.size()) {
        log::error("未添加数量!");
        return;
    }
    // A tail that is no 32-bit decimal count ends the call without a line of its own.
    const std::optional<std::int32_t> count = parseCount(rewardType.substr(start));
    if (!count)
        return;
    if (*count >= 1)
        SendMsgAndroidUtil::Instance().DispatchCustomReward(*count);
    else
        log::error("数量异常:" + std::to_string(*count));
}

} // namespace wp
