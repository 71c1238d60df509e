// The host bridge on the real Java virtual machine: texts reach the Java handler unchanged, a
// throwing invoke is logged and the next message still goes, rewards come back from a Java thread
// and pay once per reply, replies from three Java threads at once all arrive on the main thread
// once, and 100,000 messages leave no JNI reference and no memory behind.
#include "hostbridge/send_msg_android_util.h"
#include "tests/jni/jvm_fixture.h"
#include "tests/jni/jvm_roots.h"

#include <set>
#include <thread>

namespace wp::test {
namespace {

using namespace std::string_literals;

// Sends messages through the bridge to handlers written in Java and reads back what those handlers
// recorded, what was logged and what the replies did on the C++ side. Requests cross to Java
// during the call, while replies from Java threads are queued and delivered by an engine tick, so
// tests that wait for a reply run frames first. The fixture empties the log before each test,
// which lets some tests compare it whole. The reply test has its own receiver, placed in the scene
// under the name the host addresses.
TEST_F(JvmTest, TextsReachTheJavaHandlerUnchanged) {
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    // The s suffix keeps embedded NULs: "a\0b"s has three characters, while a string made from the
    // plain literal would end after "a".
    const std::string texts[] = {"点击开始游戏", "🚗💥🏁", "a\0b"s, "\0"s, "Level 𐍈 三"};
    for (const std::string& text : texts)
        bridge.ClickSelectBtn(text);
    std::vector<std::string> expected;
    for (const std::string& text : texts)
        expected.push_back("Click" + text);
    // Read back from the Java handler's record.
    EXPECT_EQ(engine_.extension<AndroidInterop>().hostMessages(), expected);
    EXPECT_EQ(logCount("error: JavaObject异常"), 0);
}

TEST_F(JvmTest, MalformedUtf8IsReplacedAndLoggedNotPassedOn) {
    SendMsgAndroidUtil::Instance().ClickSelectBtn("Car\xFF");
    // The one bad byte comes out as the three bytes of U+FFFD, and the bridge's "Click" goes in
    // front.
    EXPECT_EQ(engine_.extension<AndroidInterop>().hostMessages(),
              std::vector<std::string>{"Car\xEF\xBF\xBD"s.insert(0, "Click")});
    EXPECT_EQ(logCount("error: text for Java was not valid UTF-8, malformed parts replaced: ClickCar\xEF\xBF\xBD"), 1);
}

TEST_F(JvmTest, AThrowingInvokeIsLoggedAndTheNextMessageStillGoes) {
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    const JavaObject handler = installHandler("com.wreckpark.test.ThrowingHandler");
    bridge.ClickSelectBtn("First");
    bridge.ClickSelectBtn("Boom");
    bridge.ClickSelectBtn("Next");
    bridge.ClickOpenUIBtn("pausePanel", true);
    // Three of the four messages are recorded; the refused one is missing and the later two are
    // there in order.
    EXPECT_EQ(jni::textsOf(handler.call("recorded")),
              (std::vector<std::string>{"ClickFirst", "ClickNext", "OpenpausePanel"}));
    // Compares the whole log, so a second report of the same exception would fail here too.
    EXPECT_EQ(
        logTexts(),
        std::vector<std::string>{
            "error: Java exception in call of invoke: java.lang.IllegalStateException: the host refused ClickBoom"});
}

TEST_F(JvmTest, TheRewardComesBackOneSecondLaterAndPaysOncePerReply) {
    int paid = 0;
    std::thread::id payingThread;
    SendMsgAndroidUtil::Instance().ClickWatchAdBtn("GetCoin", [&] {
        ++paid;
        payingThread = std::this_thread::get_id();
    });
    EXPECT_EQ(engine_.extension<AndroidInterop>().hostMessages(), std::vector<std::string>{"RewardGetCoin"});
    // 58 frames are about 0.97 s, just short of the reply; three more make about 1.02 s.
    frames(58);
    EXPECT_EQ(paid, 0);
    frames(3);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(payingThread, std::this_thread::get_id());
    // Two further seconds without a request must not pay again.
    frames(120);
    EXPECT_EQ(paid, 1);
    // The second request's callback takes the place of the first: 1 + 100 gives 101, where running
    // both would give 102.
    SendMsgAndroidUtil::Instance().ClickWatchAdBtn("GetCoin", [&] { paid += 100; });
    frames(61);
    EXPECT_EQ(paid, 101);
    EXPECT_EQ(logCount("info: <color=yellow>分发广告奖励!</color> RewardGetCoin"), 2);
}

TEST_F(JvmTest, TheStandInActivityKnowsTheInstalledPackages) {
    AndroidInterop& interop = engine_.extension<AndroidInterop>();
    interop.setInstalledPackages({"com.example.one", "com.example.two"});
    // The fixture attached the host before these packages were set, so it is attached again with
    // the list in place.
    jni::useJvmHost(interop);
    const JavaObject manager =
        interop.getStatic(AndroidInterop::playerActivityClass, "currentActivity").call("getPackageManager");
    EXPECT_FALSE(manager.call("getPackageInfo", {std::string("com.example.two"), 0}).empty());
    EXPECT_THROW((void)manager.call("getPackageInfo", {std::string("com.example.three"), 0}), JavaError);
    EXPECT_THROW((void)interop.getStatic("com.example.Missing", "field"), JavaError);
}

// A receiver of replies that notes each one's text and thread.
class ReplyLog : public Component {
    WP_COMPONENT(ReplyLog)
public:
    std::vector<std::string> texts;
    std::set<std::thread::id> threads;
    void GetAndroidMsg(std::string text) {
        texts.push_back(std::move(text));
        threads.insert(std::this_thread::get_id());
    }
};
// Lists the method by name, since the host addresses a receiver by object name and method name,
// both as texts.
const ClassInfo ReplyLog::info{"ReplyLog", {WP_OP(GetAndroidMsg)}, {}};

class JvmRepliesTest : public JvmTest {
protected:
    void registerScenes() override {
        // The object is called "Util" because that is where the host sends its replies.
        engine_.registerScene("Menu", [this](Scene& s) { replies_ = &s.create("Util").addComponent<ReplyLog>(); });
    }
    ReplyLog* replies_ = nullptr;
};

TEST_F(JvmRepliesTest, RepliesFromThreeJavaThreadsAllArriveOnTheMainThreadOnceAndInOrder) {
    constexpr int perThread = 2000;
    (void)jni::callStatic("com.wreckpark.test.ThreadedReplies", "start", {perThread});
    int framesRun = 0;
    // The frame limit turns a Java thread that never finishes into a failed count below instead of
    // a hang.
    while (!boolOf(jni::callStatic("com.wreckpark.test.ThreadedReplies", "done")) && framesRun < 100000) {
        frames();
        ++framesRun;
    }
    frames(); // the last ones queued come in the next frame
    ASSERT_EQ(replies_->texts.size(), 3u * perThread);
    EXPECT_EQ(replies_->threads, std::set<std::thread::id>{std::this_thread::get_id()});
    std::vector<int> next(3, 0);
    for (const std::string& text : replies_->texts) {
        // Texts look like "T2-17": the digit after the T picks the thread's counter, and the
        // number after the dash must equal it. The three threads may interleave freely, so order
        // is checked per thread.
        const int thread = text[1] - '0';
        ASSERT_EQ(text, "T" + std::to_string(thread) + "-" + std::to_string(next[thread]))
            << "each thread's in order, none twice";
        ++next[thread];
    }
}

TEST_F(JvmTest, AHundredThousandMessagesLeaveNoReferenceAndNoMemoryBehind) {
    SendMsgAndroidUtil& bridge = SendMsgAndroidUtil::Instance();
    const JavaObject counter = installHandler("com.wreckpark.test.CountingHandler");
    constexpr int messages = 100000;
    const auto send = [&](int n) {
        for (int i = 0; i < n; ++i)
            bridge.ClickSelectBtn("消息🚗" + std::to_string(i));
    };
    send(messages); // warm up: the heap's young generation and the allocator reach their size
    const JniRoots rootsBefore = jniRoots();
    const std::size_t memoryBefore = residentBytes();
    send(messages);
    const JniRoots rootsAfter = jniRoots();
    const std::size_t memoryAfter = residentBytes();
    // The handler was installed before the warm-up, so it counts both rounds: 200,000.
    EXPECT_EQ(intOf(counter.call("count")), 2 * messages);
    // Numbering restarts at 0 in each round, so the last text ends in 99999.
    EXPECT_EQ(jni::textOf(counter.call("last")), "Click消息🚗" + std::to_string(messages - 1));
    EXPECT_EQ(rootsAfter.locals, rootsBefore.locals);
    EXPECT_EQ(rootsAfter.globals, rootsBefore.globals);
    // 2 MiB over 100,000 messages is about 21 bytes each, so losing even 32 bytes per message
    // would exceed it.
    EXPECT_LT(memoryAfter, memoryBefore + std::size_t{2} * 1024 * 1024)
        << "grew by " << (memoryAfter - memoryBefore) << " bytes";
}

} // namespace
} // namespace wp::test
