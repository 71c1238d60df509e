// Without the host helper's class on the class path, the bridge logs "JavaObject异常" once and
// the game goes on: messages are dropped, rewards are still registered, replies still arrive.
#include "hostbridge/send_msg_android_util.h"
#include "tests/jni/jvm_fixture.h"

namespace wp::test {
namespace {

class JvmWithoutHelperTest : public JvmTest {
protected:
    static const char* classPath() { return WP_JVM_NO_HELPER_CLASS_PATH; }
    void SetUp() override { setUpWith(classPath()); }
};

TEST_F(JvmWithoutHelperTest, AMissingHelperClassLogsOnceAndTheGameGoesOn) {
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    EXPECT_TRUE(SendMsgAndroidUtil::javaObj->empty());
    bridge.ClickSelectBtn("PlayBtn");
    bridge.ClickOpenUIBtn("SettingPanel", true);
    int paid = 0;
    bridge.ClickWatchAdBtn("GetCoin", [&] { ++paid; });
    EXPECT_TRUE(bridge.CheckRegister("RewardGetCoin"));
    EXPECT_EQ(&SendMsgAndroidUtil::Instance(), &bridge);
    frames(90);
    EXPECT_EQ(logCount("error: JavaObject异常"), 1);
    EXPECT_EQ(logCount("error: Java exception in creation of com.android.boot.faker.AndroidHelper: "
                       "java.lang.ClassNotFoundException: com.android.boot.faker.AndroidHelper"),
              1);
    EXPECT_TRUE(engine_.extension<AndroidInterop>().hostMessages().empty());
    // The host can still reach the receiver.
    engine_.extension<AndroidInterop>().sendMessage("Util", "GetAndroidMsg", "RewardGetCoin");
    EXPECT_EQ(paid, 1);
}

} // namespace
} // namespace wp::test
