// The scenario runner: commands, print targets, streams and failures, on a small game of its own.
#include "app/runner/scenario_runner.h"

#include "platform/android.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/web.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace wp {
namespace {

// Gives the runner one member of each kind it handles: plain fields of four types, a static,
// references to an object and two widgets, and operations taking nothing, an integer, a float or
// text.
class Panel : public Component {
    WP_COMPONENT(Panel)
public:
    static int shared;
    int count = 0;
    float ratio = 0.85f;
    bool flag = false;
    std::string title = "hello";
    Ref<GameObject> panel;
    Ref<Label> caption;
    Ref<FilledImage> bar;
    std::string lastText;
    void Open() { panel->setActive(true); }
    void Add(int n) { count += n; }
    void Scale(float f) { ratio *= f; }
    // Leaves the text both in a field and in the log, so a test can check the exact argument
    // through `print value` or the order of events through `print log`.
    void Say(const std::string& text) {
        lastText = text;
        log::info("said " + text);
    }
    // Logs once for each frame in which the back key is down, which lets a test count how many
    // frames one `back` command lasts.
    void update() {
        if (engine().input().backDown())
            log::info("back");
    }
};
int Panel::shared = 7;
// The runner finds members by the names in this table, so a new operation or field has to be added
// here before a script can use it. The references are listed too: they can be printed by `active`,
// `text` and `fill`, but `set` refuses them.
const ClassInfo Panel::info{"Panel",
                            {WP_OP(Open), WP_OP(Add), WP_OP(Scale), WP_OP(Say)},
                            {WP_FIELD(count), WP_FIELD(ratio), WP_FIELD(flag), WP_FIELD(title), WP_FIELD(lastText),
                             WP_FIELD(panel), WP_FIELD(caption), WP_FIELD(bar), WP_STATIC(shared)}};

// Holds everything gathered in the two streams since they were last emptied, not just the output
// of the latest run.
struct Outcome {
    std::string out, err;
    bool ok;
};

// Builds a game of three tiny scenes and starts it before each test, so a script begins with Menu
// loaded and no frame counted yet.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Panel::shared = 7; // a static: tests that set it must not leak into the next
        // Cleared before the engine starts, so "menu opened" is the first line that a script's
        // `print log` finds.
        log::clear();
        log::setEcho(false);
        // Registered first, which gives it build index 0: the game starts in it, and `scene #0`
        // comes back to it.
        engine_.registerScene("Menu", [](Scene& s) {
            GameObject& o = s.create("Manager");
            // The component sits on Manager, not on the Panel object it opens. Manager stays
            // active, so update() runs while the panel is hidden. `call` uses the class name
            // Panel, while `host` uses the object name Manager.
            Panel& p = o.addComponent<Panel>();
            GameObject& panel = s.create("Panel", &o);
            panel.setActive(false);
            p.panel = &panel;
            p.caption = &s.create("Caption").addComponent<Label>();
            p.caption->text = "caption text";
            p.bar = &s.create("Bar").addComponent<FilledImage>();
            p.bar->setFillAmount(0.7f);
            s.create("OpenButton").addComponent<Button>().bind(p, "Open");
            GameObject& frame = s.create("Frame");
            // Reached by the path Frame/Inner. Frame carries no button itself, so `press Frame`
            // has to fail.
            s.create("Inner", &frame).addComponent<Button>().bind(p, "Add", 5);
            Button& off = s.create("Off").addComponent<Button>();
            off.bind(p, "Add", 100);
            // Bound to add 100 so that a press wrongly let through would show at once: the count
            // would be 105 instead of 5.
            off.interactable = false;
            log::info("menu opened");
        });
        engine_.registerScene("Overlay", [](Scene& s) { s.create("Overlay"); });
        engine_.registerScene("Level", [](Scene& s) { s.create("Level"); });
        engine_.start();
    }

    // Does not empty the streams, so a test that runs several scripts clears them itself in
    // between. The name test.scenario is what error messages begin with.
    Outcome run(const std::string& script) {
        std::istringstream in(script);
        bool ok = runner_.run(in, "test.scenario");
        return {output_.str(), errors_.str(), ok};
    }

    // The declaration order counts: the engine takes its data folder from dir_, and the runner
    // takes the engine and both streams, so each must be built before its user and destroyed after
    // it.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    std::ostringstream output_, errors_;
    ScenarioRunner runner_{engine_, output_, errors_};
};

// Floats come out in short form, 0.85 and 0.7, without the digits of their binary value. The panel
// reads as active right after `call Panel.Open`, with no frame in between, so a call takes effect
// at once.
TEST_F(ScenarioRunnerTest, PrintsFieldsWidgetsAndScenes) {
    Outcome r = run("print scene\nprint value Panel.ratio\nprint value Panel.title\nprint value Panel.flag\n"
                    "print value Panel.shared\nprint text Panel.caption\nprint fill Panel.bar\n"
                    "print active Panel.panel\ncall Panel.Open\nprint active Panel.panel\nprint timescale\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "scene = Menu\nvalue Panel.ratio = 0.85\nvalue Panel.title = hello\nvalue Panel.flag = false\n"
                     "value Panel.shared = 7\ntext Panel.caption = caption text\nfill Panel.bar = 0.7\n"
                     "active Panel.panel = false\nactive Panel.panel = true\ntimescale = 1\n");
}

// A text argument is the rest of the line as written, including the double space in "two words
// here". Scaling 0.85 by 2 prints as 1.7.
TEST_F(ScenarioRunnerTest, CallsAndSetsWithTypedArguments) {
    Outcome r =
        run("call Panel.Add 3\ncall Panel.Scale 2\ncall Panel.Say two words  here\nset Panel.title new title\n"
            "set Panel.flag true\nset Panel.shared 12\nprint value Panel.count\nprint value Panel.ratio\n"
            "print value Panel.lastText\nprint value Panel.title\nprint value Panel.flag\nprint value Panel.shared\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "value Panel.count = 3\nvalue Panel.ratio = 1.7\nvalue Panel.lastText = two words  here\n"
                     "value Panel.title = new title\nvalue Panel.flag = true\nvalue Panel.shared = 12\n");
}

// The second of two `print log` in a row prints nothing. Two frames follow `back` but only one
// "back" is logged, so the key is down for a single frame.
TEST_F(ScenarioRunnerTest, StreamsPrintOnlyWhatIsNew) {
    Outcome r = run("print log\ncall Panel.Say a\nprint log\nprint log\nback\nframe\nframe\nprint log\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "log = info: menu opened\nlog = info: said a\nlog = info: back\n");
}

// `scene` replaces everything that is loaded, while `open` adds on top. That is why `scene #0` at
// the end leaves Menu alone, without Overlay.
TEST_F(ScenarioRunnerTest, ScenesLoadAndOverlay) {
    Outcome r = run("scene Level\nprint scene\nopen Overlay\nprint scenes\nscene #0\nprint scenes\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "scene = Level\nscenes = Level,Overlay\nscenes = Menu\n");
}

TEST_F(ScenarioRunnerTest, StoreCommandsAndMissingKeys) {
    Outcome r = run("store set Coins int 250\nstore set Name text two words\nprint store Coins\nprint store Name\n"
                    "print store Other\nstore clear\nprint store Coins\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "store Coins = 250\nstore Name = two words\nstore Other = <missing>\nstore Coins = <missing>\n");
}

// A frame is 1/60 s of game time: 0.5 s makes 30 frames, and 10 more make 40.
TEST_F(ScenarioRunnerTest, WaitRunsFramesOfRealTime) {
    Outcome r = run("wait 0.5\nframe 10\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(engine_.time().frameCount, 40u);
}

TEST_F(ScenarioRunnerTest, WaitGivesATransferInFlightItsRealTime) {
    // Headless frames take no time of their own: a slow server's answer arrives only because
    // each frame waits on the network while the transfer is in flight.
    test::HttpServer server;
    server.route("/doc.txt", "late answer");
    server.setDelay(std::chrono::milliseconds(300));
    const auto request = engine_.web().get(server.url("/doc.txt"));
    const auto started = std::chrono::steady_clock::now();
    Outcome r = run("wait 1\n");
    ASSERT_TRUE(r.ok) << r.err;
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "late answer");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    // Waiting on the network stretches frames in real time but adds none: one second is still 60
    // frames.
    EXPECT_EQ(engine_.time().frameCount, 60u);
}

// The object is looked up by its name in the scene, and the text after the operation's name is
// passed on with its spaces.
TEST_F(ScenarioRunnerTest, HostCallsReachTheNamedObject) {
    Outcome r = run("host Manager.Say from host\nprint log\n");
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "log = info: menu opened\nlog = info: said from host\n");
}

// Pressing a button that is not interactable does nothing and is no failure: the count stays at 5
// and the run is still ok. A name without a button does stop the run, as the failure cases below
// check.
TEST_F(ScenarioRunnerTest, PressClicksTheButtonOnANamedObjectAsAPlayerDoes) {
    Outcome r = run("press OpenButton\nprint active Panel.panel\npress Frame/Inner\nprint value Panel.count\n"
                    "press Off\nprint value Panel.count\n");
    EXPECT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, "active Panel.panel = true\nvalue Panel.count = 5\nvalue Panel.count = 5\n");
}

TEST_F(ScenarioRunnerTest, FailuresNameTheLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The wording tells apart what cannot be read from what is out of bounds. 99999999999 does not
    // fit an int, so it is "expected an integer"; 600000001 fits but exceeds 10000000 s times 60
    // frames. Likewise 1e39 is beyond a float, while 1e30 is read and then found too long.
    // `autoplay nan` complains about the number although no level is loaded, so arguments are
    // checked first.
    const Case cases[] = {
        {"call Nobody.Open", "unknown class Nobody"},
        {"call Panel.Close", "Panel has no operation Close"},
        {"call Panel.Add many", "expected an integer argument, got \"many\""},
        {"print value Panel.missing", "Panel has no field missing"},
        {"set Panel.panel 3", "Panel.panel is not a plain field"},
        {"scene Nowhere", "unknown scene Nowhere"},
        {"scene #9", "no scene with build index 9"},
        {"print nonsense", "unknown print target nonsense"},
        {"jump 3", "unknown command jump"},
        {"autoplay", "autoplay: no level is loaded"},
        {"reach wifi", "reachability must be none, carrier or lan, got \"wifi\""},
        // Time asked for is a finite, non-negative stretch of at most 10^7 s.
        {"wait", "expected a number seconds, got \"\""},
        {"wait nan", "seconds must be a finite number, got \"nan\""},
        {"wait inf", "seconds must be a finite number, got \"inf\""},
        {"wait -inf", "seconds must be a finite number, got \"-inf\""},
        {"wait -5", "seconds must not be negative, got \"-5\""},
        {"wait 1e30", "seconds 1e30 is too long (at most 10000000 s)"},
        {"wait 10000001", "seconds 10000001 is too long (at most 10000000 s)"},
        {"frame -5", "frame count must not be negative, got \"-5\""},
        {"frame 600000001", "frame count 600000001 is too long (at most 600000000 frames, 10000000 s)"},
        {"frame 99999999999", "expected an integer frame count, got \"99999999999\""},
        {"autoplay nan", "seconds must be a finite number, got \"nan\""},
        {"autoplay inf", "seconds must be a finite number, got \"inf\""},
        {"autoplay 1e30", "seconds 1e30 is too long (at most 10000000 s)"},
        {"autoplay -1", "seconds must not be negative, got \"-1\""},
        // Numbers set or passed are finite and within their type's range.
        {"set Panel.ratio nan", "argument must be a finite number, got \"nan\""},
        {"set Panel.ratio inf", "argument must be a finite number, got \"inf\""},
        {"set Panel.ratio -inf", "argument must be a finite number, got \"-inf\""},
        {"set Panel.ratio 1e39", "expected a number argument, got \"1e39\""},
        {"set Panel.count 2147483648", "expected an integer argument, got \"2147483648\""},
        {"set Panel.shared -2147483649", "expected an integer argument, got \"-2147483649\""},
        {"call Panel.Scale nan", "argument must be a finite number, got \"nan\""},
        {"ads sometimes", "ads must be fail, fill or fill:ID[,ID...], got \"sometimes\""},
        {"ads fill:a,,b", "ads: empty placement id in \"fill:a,,b\""},
        {"press", "expected the name of a button's object"},
        {"press Nowhere", "no button Nowhere on the screen"},
        {"press Frame/Missing", "no button Frame/Missing on the screen"},
        {"press Frame", "no button Frame on the screen"},
    };
    for (const Case& c : cases) {
        // All cases share one engine and runner, so a failed line must also leave them fit for the
        // next script. The streams are emptied because run() returns all they hold.
        output_.str("");
        errors_.str("");
        // The tested line is the fourth: the comment and the blank line count toward the number in
        // the message. `print scene` after it would leave output if the run went on.
        Outcome r = run(std::string("# comment\n\nframe\n") + c.line + "\nprint scene\n");
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_EQ(r.err, std::string("test.scenario:4: ") + c.reason + "\n") << c.line;
        EXPECT_EQ(r.out, "") << c.line; // nothing after the failing line runs
    }
}

TEST_F(ScenarioRunnerTest, ALineAbove1MiBStopsTheRunAtItsNumber) {
    const std::string longest(ScenarioRunner::maxLineBytes, ' ');
    Outcome r = run("frame\n" + longest + "\nprint scene\n" + longest + "x\nprint scene\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "test.scenario:4: the line is longer than 1 MiB (1048576 bytes)\n");
    EXPECT_EQ(r.out, "scene = Menu\n") << "the line of exactly 1 MiB runs; nothing after the longer one";
}

TEST_F(ScenarioRunnerTest, FailureEchoesAreCutAt200Characters) {
    struct Case {
        std::string line, reason;
    };
    const std::string prefix = "unknown command "; // 16 characters
    // The 16 characters of the prefix leave 184 for the echo: 184 fit whole, and 185 are cut to
    // 184. The dots come on top of the 200, and the "test.scenario:1: " in front is not counted.
    const Case cases[] = {
        {std::string(184, 'x'), prefix + std::string(184, 'x')},
        {std::string(185, 'x'), prefix + std::string(184, 'x') + "..."},
        {std::string(100000, 'x'), prefix + std::string(184, 'x') + "..."},
        // Characters, not bytes: a two-byte letter is never split.
        [] {
            std::string letters;
            for (int i = 0; i < 300; ++i)
                letters += "\xc3\xa9";
            // 184 letters of two bytes each are 368 bytes. A cut that counted bytes would keep
            // only 92 of them.
            return Case{letters, "unknown command " + letters.substr(0, std::size_t{2} * 184) + "..."};
        }(),
    };
    for (const Case& c : cases) {
        errors_.str("");
        Outcome r = run(c.line + "\n");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, "test.scenario:1: " + c.reason + "\n") << c.line.size();
    }
}

} // namespace
} // namespace wp
