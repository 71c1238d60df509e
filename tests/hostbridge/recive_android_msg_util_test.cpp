// The host-reply receiver: reward keys, custom reward counts and the one-receiver-per-scene rule.
// Drives it through the emulated host's message-to-object call.
#include "hostbridge/recive_android_msg_util.h"
#include "hostbridge/send_msg_android_util.h"
#include "tests/hostbridge/host_bridge_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wp {
namespace {

using test::frame;
using test::HostBridgeTest;

// Replies reach the receiver the way the host sends them, by object name, method name and text,
// and the receiver hands reward keys to the callbacks registered on the bridge. The bridge must
// therefore exist first: Instance() builds the Util object that the messages are addressed to.
// Custom rewards take a separate path, with one handler that receives a number parsed from the
// text. Much of the outcome is visible only in the log, so whole log contents are compared, order
// included.
TEST_F(HostBridgeTest, ARewardReplyRunsTheLatestCallbackEveryTime) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    AndroidInterop& host = engine_.extension<AndroidInterop>();
    int first = 0, second = 0;

    host.sendMessage("Util", "GetAndroidMsg", "RewardGetCoin"); // before any request
    bridge.ClickWatchAdBtn("GetCoin", [&] { ++first; });
    host.sendMessage("Util", "GetAndroidMsg", "RewardGetCoin");
    host.sendMessage("Util", "GetAndroidMsg", "RewardGetCoin");
    bridge.ClickWatchAdBtn("GetCoin", [&] { ++second; });
    host.sendMessage("Util", "GetAndroidMsg", "RewardGetCoin");

    // The first callback ran for two replies to a single request, so a dispatch does not use up
    // the registration. The second request replaced it under the same key, and the last reply
    // reached only the new one.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"error: 参数异常或未注册Action:RewardGetCoin",
                                                    "info: <color=yellow>分发广告奖励!</color> RewardGetCoin",
                                                    "info: <color=yellow>分发广告奖励!</color> RewardGetCoin",
                                                    "info: <color=yellow>分发广告奖励!</color> RewardGetCoin"}));
}

TEST_F(HostBridgeTest, AnEmptyCallbackIsRegisteredAndReportedOnDispatch) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    bridge.ClickWatchAdBtn("Skin", nullptr);
    // The key is taken even with a null callback, so the reply reports an empty event rather than
    // an unregistered key, and the key stays registered afterwards.
    EXPECT_TRUE(bridge.CheckRegister("RewardSkin"));
    engine_.extension<AndroidInterop>().sendMessage("Util", "GetAndroidMsg", "RewardSkin");
    EXPECT_EQ(logTexts(), std::vector<std::string>{"error: 事件为空:RewardSkin"});
    EXPECT_TRUE(bridge.CheckRegister("RewardSkin"));
}

TEST_F(HostBridgeTest, TheRewardHostAnswersOneSecondOfRealTimeLater) {
    startWithHost(HostMode::reward);
    int paid = 0;
    SendMsgAndroidUtil::Instance().ClickWatchAdBtn("GetCoin", [&] { ++paid; });
    engine_.time().timeScale = 0; // real time, not the game clock
    // 55 frames are about 0.92 s, just short of the reply; the ten below bring it to about 1.08 s.
    for (int i = 0; i < 55; ++i)
        engine_.tick(frame);
    EXPECT_EQ(paid, 0);
    for (int i = 0; i < 10; ++i)
        engine_.tick(frame);
    EXPECT_EQ(paid, 1);
}

// One input text with the count the handler must receive and the log line it must leave.
struct CustomCase {
    const char* text;
    int dispatched;  // 0: nothing dispatched
    const char* log; // the one line logged; nullptr: none
};

// In "mMm 42 " the text after the last m is " 42 ", and the outer spaces are ignored. Without an m
// the whole text is parsed, so "12" works while "M12" does not. Numbers below 1 are logged as bad
// counts, but text that is no 32-bit integer, such as m2147483648, is dropped without a line.
TEST_F(HostBridgeTest, CustomRewardTakesTheCountAfterTheLastLowercaseM) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    ReciveAndroidMsgUtil* receiver = ReciveAndroidMsgUtil::Instance();
    ASSERT_NE(receiver, nullptr);
    int got = 0;
    bridge.AddCustomAdReward([&](std::int32_t n) { got = n; });
    const std::vector<CustomCase> cases = {
        {"", 0, "error: 未添加数量!"},
        {"gem", 0, "error: 未添加数量!"},
        {"12", 12, "info: 分发自定义奖励!"},
        {"gem7", 7, "info: 分发自定义奖励!"},
        {"mMm 42 ", 42, "info: 分发自定义奖励!"},
        {"Item+5", 5, "info: 分发自定义奖励!"},
        {"m2147483647", 2147483647, "info: 分发自定义奖励!"},
        {"m0", 0, "error: 数量异常:0"},
        {"m-3", 0, "error: 数量异常:-3"},
        {"m-2147483648", 0, "error: 数量异常:-2147483648"},
        {"M12", 0, nullptr},
        {"m2147483648", 0, nullptr},
        {"m+-4", 0, nullptr},
        {"m 4 4", 0, nullptr},
    };
    for (const CustomCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, or a count left by the previous one would hide a missing dispatch.
        got = 0;
        log::clear();
        receiver->CustomReward(c.text);
        EXPECT_EQ(got, c.dispatched);
        EXPECT_EQ(logTexts(), c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    }
}

TEST_F(HostBridgeTest, CustomRewardHandlerRules) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    AndroidInterop& host = engine_.extension<AndroidInterop>();
    host.sendMessage("Util", "CustomReward", "m3"); // none installed
    int got = 0;
    bridge.AddCustomAdReward([&](std::int32_t n) { got += n; });
    // A null handler is refused with an error and does not clear the installed one. As the handler
    // adds up, a total of 3 also shows that it ran once.
    bridge.AddCustomAdReward(nullptr); // keeps the old one
    host.sendMessage("Util", "CustomReward", "m3");
    EXPECT_EQ(got, 3);
    EXPECT_EQ(logTexts(),
              (std::vector<std::string>{"error: Action异常!", "error: 添加的事件为空!", "info: 分发自定义奖励!"}));
}

TEST_F(HostBridgeTest, ASecondReceiverCreatedInTheSameSceneRemovesItsObject) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil::Instance();
    // Mark holds the name of the scene where a receiver last registered. A newcomer that finds its
    // own scene's name there removes its object.
    EXPECT_EQ(ReciveAndroidMsgUtil::Mark.value(), "Menu");
    GameObject& extra = engine_.createObject("Extra");
    extra.addComponent<ReciveAndroidMsgUtil>();
    engine_.tick(frame);
    EXPECT_EQ(engine_.find("Extra"), nullptr);
    EXPECT_NE(engine_.find("Util"), nullptr);

    // Util came along from Menu, so no receiver has registered in Other yet; Kept is accepted and
    // moves Mark on.
    load("Other");
    GameObject& kept = engine_.createObject("Kept");
    kept.addComponent<ReciveAndroidMsgUtil>();
    EXPECT_EQ(ReciveAndroidMsgUtil::Mark.value(), "Other");
    load("Menu");
    EXPECT_NE(engine_.find("Kept"), nullptr); // kept across the scene change
}

} // namespace
} // namespace wp
