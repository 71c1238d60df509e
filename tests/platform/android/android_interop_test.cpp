// Android interop: no Java side off Android, the emulated host's helper and package manager, and
// the message-to-object call.
#include "platform/android.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

// Checks the bridge to Java through its emulation: without a host, creating objects throws; with
// one, a helper accepts messages, and in reward mode it also answers them after a second. Both
// that answer and a message sent directly reach an object found by name and run one of its
// operations, so the scene holds an object called Util that carries this receiver and collects the
// texts.
class Receiver : public Component {
    WP_COMPONENT(Receiver)
public:
    std::vector<std::string> got;
    void GetAndroidMsg(const std::string& text) { got.push_back(text); }
};
// Messages find the operation by name in this table; a name that is not listed is logged instead
// of run.
const ClassInfo Receiver::info{"InteropReceiver", {WP_OP(GetAndroidMsg)}, {}};

class AndroidInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::clear();
        log::setEcho(false);
        engine_.registerScene("s", [this](Scene& s) { receiver_ = &s.create("Util").addComponent<Receiver>(); });
        engine_.start();
    }
    AndroidInterop& interop() { return engine_.extension<AndroidInterop>(); }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    Receiver* receiver_ = nullptr;
};

TEST_F(AndroidInteropTest, OffAndroidEveryCreationFails) {
    EXPECT_EQ(interop().hostMode(), HostMode::none);
    EXPECT_THROW(interop().create(AndroidInterop::hostHelperClass), JavaError);
    EXPECT_THROW(interop().getStatic(AndroidInterop::playerActivityClass, "currentActivity"), JavaError);
}

TEST_F(AndroidInteropTest, OnAndroidTheHostAcceptsAndRecordsMessages) {
    test::TempDir other;
    // A second engine with its own directory, because the platform is fixed at construction and
    // the fixture's engine has no host.
    Engine android({.dataDir = other.path(), .platform = AppPlatform::android});
    AndroidInterop& host = android.extension<AndroidInterop>();
    EXPECT_EQ(host.hostMode(), HostMode::accept);
    JavaObject helper = host.create(AndroidInterop::hostHelperClass);
    helper.call("invoke", {std::string("ClickPlayBtn")});
    helper.call("invoke", {std::string("RewardGetCoin")});
    EXPECT_EQ(host.hostMessages(), (std::vector<std::string>{"ClickPlayBtn", "RewardGetCoin"}));
    // The emulated side checks the argument's type and the method's name, so a wrong call throws
    // instead of being recorded.
    EXPECT_THROW(helper.call("invoke", {1}), JavaError);
    EXPECT_THROW(helper.call("other", {std::string("x")}), JavaError);
    EXPECT_THROW(host.create("com.example.Missing"), JavaError);
    EXPECT_THROW(host.create(AndroidInterop::hostHelperClass, {std::string("argument")}), JavaError);
}

TEST_F(AndroidInteropTest, RewardRequestsAreAnsweredOneRealSecondLaterOnUtil) {
    interop().setHostMode(HostMode::reward);
    JavaObject helper = interop().create(AndroidInterop::hostHelperClass);
    helper.call("invoke", {std::string("RewardGetCoin")});
    helper.call("invoke", {std::string("ClickPlayBtn")}); // not a reward: no answer
    engine_.time().timeScale = 0;                         // real time, not the game clock
    // 59 frames are about 0.98 s, just too early. The two ticks further down make 61, so the
    // answer is due even if rounding leaves the sixtieth a hair short of a second.
    for (int i = 0; i < 59; ++i)
        engine_.tick(1.0f / 60.0f);
    EXPECT_TRUE(receiver_->got.empty());
    engine_.tick(1.0f / 60.0f);
    engine_.tick(1.0f / 60.0f);
    EXPECT_EQ(receiver_->got, (std::vector<std::string>{"RewardGetCoin"}));
}

TEST_F(AndroidInteropTest, PackageQueriesSucceedOnlyForInstalledPackages) {
    interop().setHostMode(HostMode::accept);
    interop().setInstalledPackages({"com.example.installed"});
    JavaObject manager =
        interop().getStatic(AndroidInterop::playerActivityClass, "currentActivity").call("getPackageManager");
    EXPECT_NO_THROW(manager.call("getPackageInfo", {std::string("com.example.installed"), 0}));
    // A missing package shows as an exception and not as an empty result, so a caller has to catch
    // it.
    EXPECT_THROW(manager.call("getPackageInfo", {std::string("com.example.other"), 0}), JavaError);
    EXPECT_THROW(JavaObject().call("anything"), JavaError);
}

TEST_F(AndroidInteropTest, MessageToObjectRunsTheOperationOrLogs) {
    // The call runs the operation directly: the text is there without a tick.
    interop().sendMessage("Util", "GetAndroidMsg", "RewardGetCoin");
    EXPECT_EQ(receiver_->got, (std::vector<std::string>{"RewardGetCoin"}));
    // Neither this call nor the next throws; a missing object and a missing operation each leave
    // one line in the log.
    interop().sendMessage("Nobody", "GetAndroidMsg", "x");
    interop().sendMessage("Util", "Unknown", "x");
    ASSERT_EQ(log::lines().size(), 2u);
    EXPECT_EQ(log::lines()[0].text, "SendMessage: object Nobody not found");
    EXPECT_EQ(log::lines()[1].text, "SendMessage: Util has no receiver for Unknown");
}

} // namespace
} // namespace wp
