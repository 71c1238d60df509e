// The host bridge: building and adopting the bridge object, the message texts, a missing host
// helper and the reward requests.
#include "hostbridge/recive_android_msg_util.h"
#include "hostbridge/send_msg_android_util.h"
#include "tests/hostbridge/host_bridge_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wp {
namespace {

using test::frame;
using test::HostBridgeTest;

// The bridge is reached through a static Instance(), which returns the live one, adopts one
// already in the scene, or builds a Util object with a sender and a receiver. Operations turn into
// single texts handed to the host helper, and the emulated host records them for sent() to read.
// Reward requests also register a callback under the prefixed key, which a later reply dispatches.
// The helper and the instance are static, so the tests also follow what happens to them when
// scenes or whole engines go away.
TEST_F(HostBridgeTest, FirstUseBuildsUtilWithBothComponentsKeptAcrossScenes) {
    startWithHost(HostMode::accept);
    EXPECT_EQ(engine_.find("Util"), nullptr);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    GameObject* util = engine_.find("Util");
    ASSERT_NE(util, nullptr);
    EXPECT_EQ(&bridge.gameObject(), util);
    EXPECT_NE(util->getComponent<ReciveAndroidMsgUtil>(), nullptr);
    EXPECT_FALSE(SendMsgAndroidUtil::javaObj->empty());

    // A second use neither rebuilds the bridge nor empties its registry.
    bridge.ClickWatchAdBtn("GetCoin", [] {});
    // Registering before the second call is what gives the check meaning: a rebuilt or
    // reinitialised bridge would have lost the key.
    EXPECT_EQ(&SendMsgAndroidUtil::Instance(), &bridge);
    EXPECT_TRUE(bridge.CheckRegister("RewardGetCoin"));

    load("Other");
    EXPECT_EQ(engine_.find("Util"), util);
    EXPECT_EQ(&SendMsgAndroidUtil::Instance(), &bridge);
    EXPECT_TRUE(bridge.CheckRegister("RewardGetCoin"));
    EXPECT_EQ(logTexts(), std::vector<std::string>{});
}

// One bridge call, wrapped so that all can run in one loop, with the exact text the host must
// receive.
struct MessageCase {
    const char* name;
    std::function<void(SendMsgAndroidUtil&)> send;
    const char* expected;
};

// Prefix and argument are joined without a separator or any check, so an empty name still sends
// the bare prefix: Click or Open. The boolean operations choose between two prefixes or two fixed
// texts.
TEST_F(HostBridgeTest, EachOperationSendsItsPrefixJoinedToItsArgument) {
    startWithHost(HostMode::accept);
    const std::vector<MessageCase> cases = {
        {"state", [](SendMsgAndroidUtil& b) { b.ClickStatePoint("Boss"); }, "StateBoss"},
        {"setting open", [](SendMsgAndroidUtil& b) { b.ClickOpenSettingBtn(true); }, "OpenSetting"},
        {"setting closed", [](SendMsgAndroidUtil& b) { b.ClickOpenSettingBtn(false); }, "CloseSetting"},
        {"pause", [](SendMsgAndroidUtil& b) { b.ClickPauseBtn(true); }, "PauseGame"},
        {"continue", [](SendMsgAndroidUtil& b) { b.ClickPauseBtn(false); }, "ContinueGame"},
        {"select", [](SendMsgAndroidUtil& b) { b.ClickSelectBtn("LevelSelection0Mod" + std::to_string(10)); },
         "ClickLevelSelection0Mod10"},
        {"select empty", [](SendMsgAndroidUtil& b) { b.ClickSelectBtn(""); }, "Click"},
        {"skill up", [](SendMsgAndroidUtil& b) { b.ClickSkillUpBtn("Nitro"); }, "SkillUpNitro"},
        {"use skill", [](SendMsgAndroidUtil& b) { b.ClickUseSkillBtn(); }, "UseSkillBtn"},
        {"ui open", [](SendMsgAndroidUtil& b) { b.ClickOpenUIBtn("pausePanel", true); }, "OpenpausePanel"},
        {"ui closed", [](SendMsgAndroidUtil& b) { b.ClickOpenUIBtn("pausePanel", false); }, "ClosepausePanel"},
        {"ui empty", [](SendMsgAndroidUtil& b) { b.ClickOpenUIBtn("", true); }, "Open"},
        {"load", [](SendMsgAndroidUtil& b) { b.LoadScene("Gameplay"); }, "LoadGameplay"},
        {"reward", [](SendMsgAndroidUtil& b) { b.ClickWatchAdBtn("GetCoin", [] {}); }, "RewardGetCoin"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's list grows over the whole loop; comparing sizes shows that each call adds
        // exactly one message, which back() then identifies.
        const std::size_t before = sent().size();
        c.send(SendMsgAndroidUtil::Instance());
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back(), c.expected);
    }
}

TEST_F(HostBridgeTest, BoundOperationsSendByName) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    // Arguments are passed as std::string, not as literals, so that their type is the one the
    // bound operation takes.
    EXPECT_TRUE(invokeByName(bridge, "ClickSelectBtn", std::string("PlayBtn")));
    EXPECT_TRUE(invokeByName(bridge, "ClickPauseBtn", true));
    EXPECT_TRUE(invokeByName(bridge, "LoadScene", std::string("Missions")));
    EXPECT_EQ(sent(), (std::vector<std::string>{"ClickPlayBtn", "PauseGame", "LoadMissions"}));
}

// The missing helper is reported once, when the bridge looks for it, and not for each dropped
// message; five operations follow here and the log still holds one line.
TEST_F(HostBridgeTest, WithoutAHostHelperEverythingIsDroppedAfterOneError) {
    startWithHost(HostMode::none);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    EXPECT_TRUE(SendMsgAndroidUtil::javaObj->empty());
    bridge.ClickSelectBtn("PlayBtn");
    bridge.ClickOpenUIBtn("SettingPanel", true);
    bridge.LoadScene("Menu");
    bridge.ClickWatchAdBtn("GetCoin", [] {});
    // Goes through Instance() again to show that a further use does not repeat the search and its
    // error.
    SendMsgAndroidUtil::Instance().ClickUseSkillBtn();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(bridge.CheckRegister("RewardGetCoin")); // registrations are still kept
    EXPECT_EQ(logTexts(), std::vector<std::string>{"error: JavaObject异常"});
    ASSERT_NE(engine_.find("Util"), nullptr); // the bridge works locally all the same
}

// Only a bridge that Instance() builds itself gets a receiver and survives scene changes. One
// placed in a scene is used as it is: it can send, but it goes with its scene, and its
// registrations go with it.
TEST_F(HostBridgeTest, AnAdoptedBridgeGetsNoReceiverAndDiesWithItsScene) {
    engine_.registerScene("WithBridge", [](Scene& s) { s.create("SceneBridge").addComponent<SendMsgAndroidUtil>(); });
    startWithHost(HostMode::accept);
    load("WithBridge");

    SendMsgAndroidUtil& adopted = SendMsgAndroidUtil::Instance();
    EXPECT_EQ(adopted.gameObject().name, "SceneBridge");
    EXPECT_EQ(adopted.gameObject().getComponent<ReciveAndroidMsgUtil>(), nullptr);
    EXPECT_EQ(engine_.find("Util"), nullptr);
    adopted.ClickWatchAdBtn("GetCoin", [] {});
    EXPECT_EQ(sent(), std::vector<std::string>{"RewardGetCoin"});

    load("Other");
    // The static reference reads as empty once its object is destroyed; that is what makes the
    // next Instance() build a new bridge instead of returning a dead one.
    EXPECT_FALSE(SendMsgAndroidUtil::instance);
    SendMsgAndroidUtil& fresh = SendMsgAndroidUtil::Instance();
    EXPECT_EQ(fresh.gameObject().name, "Util");
    EXPECT_NE(fresh.gameObject().getComponent<ReciveAndroidMsgUtil>(), nullptr);
    EXPECT_FALSE(fresh.CheckRegister("RewardGetCoin")); // the registry starts empty again
    fresh.ClickSelectBtn("PlayBtn");
    EXPECT_EQ(sent().back(), "ClickPlayBtn");
}

TEST_F(HostBridgeTest, AnEmptyAdTypeRegistersAndSendsNothing) {
    startWithHost(HostMode::accept);
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    bridge.ClickWatchAdBtn("", [] {});
    EXPECT_TRUE(sent().empty());
    // Reward is the key an empty type would produce; the request is refused before anything is
    // stored under it.
    EXPECT_FALSE(bridge.CheckRegister("Reward"));
    EXPECT_EQ(logTexts(), std::vector<std::string>{"error: 广告类型为空!"});
}

// A reply with an unknown key ends in a log line, so a late or mistaken one does no harm to the
// run.
TEST_F(HostBridgeTest, DispatchingAKeyThatWasNeverRegisteredIsLogged) {
    startWithHost(HostMode::accept);
    EXPECT_TRUE(invokeByName(SendMsgAndroidUtil::Instance(), "DispatchRewardEvent", std::string("RewardNothing")));
    EXPECT_EQ(logTexts(), std::vector<std::string>{"error: 参数异常或未注册Action:RewardNothing"});
}

// Static members outlive an engine, so a second engine in the same process could inherit the first
// one's bridge, helper and callbacks.
TEST(HostBridgeRuns, AFreshEngineKeepsNothingOfTheLastRunsBridge) {
    log::setEcho(false);
    {
        // The inner scope ends the first engine before the second is built; two engines alive at
        // once would test something else.
        test::TempDir dir;
        Engine first{{.dataDir = dir.path()}};
        first.registerScene("Menu", [](Scene&) {});
        first.extension<AndroidInterop>().setHostMode(HostMode::accept);
        first.start();
        SendMsgAndroidUtil::Instance().ClickWatchAdBtn("GetCoin", [] {});
    }
    test::TempDir dir;
    Engine second{{.dataDir = dir.path()}}; // desktop: no host helper
    second.registerScene("Menu", [](Scene&) {});
    second.start();
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    // The first run's helper pointed into the first engine; it must not be kept.
    EXPECT_TRUE(SendMsgAndroidUtil::javaObj->empty());
    // The same key was registered in the first run, so finding it here would mean that a callback
    // had crossed over.
    EXPECT_FALSE(bridge.CheckRegister("RewardGetCoin"));
    bridge.ClickSelectBtn("PlayBtn");
    EXPECT_TRUE(second.extension<AndroidInterop>().hostMessages().empty());
    log::setEcho(true);
}

} // namespace
} // namespace wp
