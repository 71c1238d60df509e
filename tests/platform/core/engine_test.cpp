// The engine's semantics that the game relies on: hook order, clocks, delayed calls, routines,
// object lifetime and scene loading.
#include "platform/game_object.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace wp {
namespace {

// Drives the engine through small scenes built in code, ticking frames by hand and comparing the
// result with what should have happened. Probe components write their hooks, named calls and
// finished waits into one shared list of strings, so a single comparison covers both which calls
// ran and their order. The fixture empties that list and gives each test an engine over its own
// temporary directory. A test registers a scene, calls start() to bring it up, then ticks to move
// clocks, delayed calls, routines and destroys along. Tests interested in later events clear the
// list again once the scene is running.
std::vector<std::string> events;

// Records lifecycle hooks as text such as "a.awake", but merely counts update and fixedUpdate. A
// plain frame therefore leaves the event list empty, which the first test depends on.
class Probe : public Component {
    WP_COMPONENT(Probe)
public:
    // Read when a hook runs, not when the component is added, so the fixture can set it right
    // after addComponent and still see it in "a.awake".
    std::string label = "probe";
    int frames = 0;
    int steps = 0;
    void awake() override { events.push_back(label + ".awake"); }
    void onEnable() override { events.push_back(label + ".enable"); }
    void start() override { events.push_back(label + ".start"); }
    void onDisable() override { events.push_back(label + ".disable"); }
    void onDestroy() override { events.push_back(label + ".destroy"); }
    void update() { ++frames; }
    void fixedUpdate() { ++steps; }
    void Ping() { events.push_back(label + ".Ping"); }
    void Count(int n) { events.push_back(label + ".Count" + std::to_string(n)); }
    // Suspends once and logs after the wait, so a routine stopped earlier leaves no trace. The
    // label is read through the component after resuming, so the component has to outlive the
    // wait.
    Routine waitThenLog(float seconds) {
        co_await WaitSeconds{seconds};
        events.push_back(label + ".waited");
    }
};
// Ping and Count can be reached by name through invoke and invokeByName. A public method that
// isn't in this list, such as waitThenLog, has no entry under its name.
const ClassInfo Probe::info{"Probe", {WP_OP(Ping), WP_OP(Count)}, {WP_FIELD(label), WP_FIELD(frames)}};

// A component whose start hook builds more of the scene.
class Spawner : public Component {
    WP_COMPONENT(Spawner)
public:
    // Picks the last root of the newest loaded scene, so the object to wake must be created after
    // the spawner and be a root. If that object is already active, nothing happens.
    void awake() override {
        // Activating an inactive sibling during the creation step wakes it at once.
        if (GameObject* hidden = engine().loadedScenes().back()->roots().back(); !hidden->activeSelf())
            hidden->setActive(true);
    }
};
const ClassInfo Spawner::info{"Spawner", {}, {}};

// Holds references into and out of its own tree.
class Holder : public Component {
    WP_COMPONENT(Holder)
public:
    // The wreck test points this at a child, which a copy must replace with its own child, and
    // points outer at an object outside the tree, which a copy must keep. The chain test points
    // both inside.
    Ref<GameObject> inner;
    Ref<GameObject> outer;
};
const ClassInfo Holder::info{"Holder", {}, {WP_FIELD(inner), WP_FIELD(outer)}};

// A class the engine keeps a list of while live.
class Listed : public Component {
    WP_COMPONENT(Listed)
public:
    // Both classes in these tests that are passed to forEachLive or liveCount declare this flag.
    static constexpr bool listed = true;
    std::string label;
};
// The label is absent from the field list here, yet an instantiated copy still carries it: the
// live list test expects "copy" from a cloned template.
const ClassInfo Listed::info{"Listed", {}, {}};

// Frame hooks of three classes, for the order in which the engine runs them. The last is met by
// the engine (its live list asked for) before any of them has a hook.
class HookFirst : public Component {
    WP_COMPONENT(HookFirst)
public:
    std::string label;
    // Not owned. It must be null or point to a live component whenever update runs, because update
    // calls straight through it after logging its own label.
    Component* switchOff = nullptr; // disabled by this one's update
    void update() {
        events.push_back(label);
        if (switchOff)
            switchOff->setEnabled(false);
    }
};
const ClassInfo HookFirst::info{"HookFirst", {}, {}};

class HookSecond : public Component {
    WP_COMPONENT(HookSecond)
public:
    std::string label;
    void update() { events.push_back(label); }
};
const ClassInfo HookSecond::info{"HookSecond", {}, {}};

// Carries the listed flag so that a test can ask for its live count while no instance exists,
// which fixes its place ahead of the other two hook classes.
class HookMetEarly : public Component {
    WP_COMPONENT(HookMetEarly)
public:
    static constexpr bool listed = true;
    std::string label;
    void update() { events.push_back(label); }
};
const ClassInfo HookMetEarly::info{"HookMetEarly", {}, {}};

// Not exactly representable as a float, so sums of it drift slightly. That is why clocks are
// compared with a tolerance and half-second waits get 31 ticks instead of 30.
constexpr float frame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    // The event list and the log are shared by the whole test program, so leftovers from an
    // earlier test would otherwise show up here. The engine member is already built by now, so
    // anything logged while building it is dropped too.
    void SetUp() override {
        events.clear();
        log::clear();
        log::setEcho(false);
    }
    // Declared before the engine because the engine's config reads its path. Members are destroyed
    // in reverse order, so the directory also outlasts the engine.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};

    // Uses one string as both object name and label, so a test can look an object up with find()
    // and match its events by the same text. A null parent makes a root.
    Probe& probe(Scene& scene, const std::string& label, GameObject* parent = nullptr) {
        Probe& p = scene.create(label, parent).addComponent<Probe>();
        p.label = label;
        return p;
    }
};

// Awake and enable come in pairs, object by object, with a parent before its child. The starts
// form a second pass: "a.start" comes after "c.enable", not straight after "a.enable".
TEST_F(EngineTest, SceneWakesAndEnablesEverythingBeforeAnythingStarts) {
    engine_.registerScene("first", [&](Scene& s) {
        probe(s, "a");
        GameObject& b = probe(s, "b").gameObject();
        probe(s, "c", &b);
        GameObject& hidden = probe(s, "hidden").gameObject();
        // Switched off while the scene is still being built, before anything wakes, so this probe
        // gets no hook at all, not even awake or disable.
        hidden.setActive(false);
    });
    engine_.start();
    EXPECT_EQ(events, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable", "c.awake", "c.enable",
                                                "a.start", "b.start", "c.start"}));
    // The starts belong to start() itself. Cleared here, the list must stay empty through the
    // first tick, which shows that no start was put off or repeated.
    events.clear();
    engine_.tick(frame);
    EXPECT_TRUE(events.empty());
}

TEST_F(EngineTest, InactiveObjectsGetNoFramesAndActivationCallsEnableAndDisable) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) { p = &probe(s, "p"); });
    engine_.start();
    engine_.tick(frame);
    engine_.tick(frame);
    EXPECT_EQ(p->frames, 2);
    events.clear();
    p->gameObject().setActive(false);
    engine_.tick(frame);
    EXPECT_EQ(p->frames, 2);
    // The component keeps its state while inactive: the count resumes from 2 and reaches 3 in the
    // very next tick.
    p->gameObject().setActive(true);
    engine_.tick(frame);
    EXPECT_EQ(p->frames, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"p.disable", "p.enable"})); // started only once
}

TEST_F(EngineTest, DeactivatingAParentStopsTheWholeSubtree) {
    Probe* child = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        GameObject& parent = s.create("parent");
        child = &probe(s, "child", &parent);
    });
    engine_.start();
    engine_.tick(frame);
    // Changes the parent's flag alone. The child's own flag stays true while its state in the
    // hierarchy turns false, so its frame count stays at the 1 from the tick before.
    child->gameObject().parent()->setActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    engine_.tick(frame);
    EXPECT_EQ(child->frames, 1);
}

// Sixty ticks at scale 1 give one second and sixty physics steps. Sixty more at scale 0 add a
// second to the real-time clock alone, while update still runs, for 120 frames in total.
TEST_F(EngineTest, FrameTimeFollowsTheTimeScaleAndPhysicsStepsOnlyWhileTheClockRuns) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) { p = &probe(s, "p"); });
    engine_.start();
    for (int i = 0; i < 60; ++i)
        engine_.tick(frame);
    EXPECT_EQ(p->steps, 60);
    EXPECT_NEAR(engine_.time().time, 1.0, 1e-4);
    engine_.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        engine_.tick(frame);
    EXPECT_EQ(p->steps, 60);
    // Exact comparisons work for the two deltas because they belong to a single frame; the running
    // clocks are sums and need the tolerance.
    EXPECT_EQ(engine_.time().deltaTime, 0.0f);
    EXPECT_EQ(engine_.time().unscaledDeltaTime, frame);
    EXPECT_NEAR(engine_.time().time, 1.0, 1e-4);
    EXPECT_NEAR(engine_.time().realtimeSinceStartup, 2.0, 1e-4);
    EXPECT_EQ(p->frames, 120); // frames run while frozen
}

// The 1.0 second delay is used up in two parts, 30 ticks before the freeze and the rest after it.
// The 100 frozen ticks in between must add nothing, though they are longer than the whole delay.
TEST_F(EngineTest, DelayedCallsCountGameClockTimeAndWaitWhileFrozen) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) { p = &probe(s, "p"); });
    engine_.start();
    p->invoke("Ping", 1.0f);
    for (int i = 0; i < 30; ++i)
        engine_.tick(frame);
    engine_.time().timeScale = 0;
    for (int i = 0; i < 100; ++i)
        engine_.tick(frame);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "p.Ping") == events.end());
    engine_.time().timeScale = 1;
    // 30 + 29 = 59 ticks is about 0.983 seconds, one frame short of the delay. The two ticks that
    // follow allow for rounding, and the count of 1 shows that the call doesn't repeat.
    for (int i = 0; i < 29; ++i)
        engine_.tick(frame);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "p.Ping") == events.end());
    engine_.tick(frame);
    engine_.tick(frame);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Ping"), 1);
}

// A call is refused both for an unknown name and for an argument of the wrong type: Count takes an
// int, so a string is turned down while 3 goes through as "p.Count3".
TEST_F(EngineTest, AnUnknownOperationIsLoggedNotCalled) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) { p = &probe(s, "p"); });
    engine_.start();
    EXPECT_FALSE(invokeByName(*p, "Nope"));
    EXPECT_FALSE(invokeByName(*p, "Count", std::string("text")));
    EXPECT_TRUE(invokeByName(*p, "Count", 3));
    // Due after about 6 frames, so 10 ticks cover it. The test accepts the log line whether it is
    // written on scheduling or when the call falls due, as long as it is the last one.
    p->invoke("Missing", 0.1f);
    for (int i = 0; i < 10; ++i)
        engine_.tick(frame);
    ASSERT_GE(log::lines().size(), 3u);
    EXPECT_EQ(log::lines()[0].text, "Probe has no operation Nope");
    EXPECT_EQ(log::lines().back().text, "Probe has no operation Missing");
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Count3"), 1);
}

// Both routines wait the same time, so the difference in outcome comes from q's object being
// switched off.
TEST_F(EngineTest, RoutinesWaitGameClockSecondsAndStopWithTheirObject) {
    Probe* p = nullptr;
    Probe* q = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        p = &probe(s, "p");
        q = &probe(s, "q");
    });
    engine_.start();
    p->startRoutine(p->waitThenLog(0.5f));
    q->startRoutine(q->waitThenLog(0.5f));
    q->gameObject().setActive(false);
    engine_.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        engine_.tick(frame);
    // One routine is left: q's was removed by the deactivation rather than paused, and p's is
    // still waiting because the frozen ticks didn't count towards its half second.
    EXPECT_EQ(engine_.runningRoutines(), 1u);
    engine_.time().timeScale = 1;
    for (int i = 0; i < 31; ++i)
        engine_.tick(frame);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.waited"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "q.waited"), 0);
    EXPECT_EQ(engine_.runningRoutines(), 0u);
}

TEST_F(EngineTest, RoutineStoppedByHandleAndUntilCondition) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) { p = &probe(s, "p"); });
    engine_.start();
    bool ready = false;
    // The captures live in this lambda object, not in the coroutine's frame. It is kept in a named
    // local so that it outlives the suspended routine; calling a temporary lambda would leave the
    // references dangling on resume.
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return ready; }};
        events.push_back("ready");
    };
    p->startRoutine(waiter());
    RoutineId stopped = p->startRoutine(p->waitThenLog(0.1f));
    p->stopRoutine(stopped);
    // 20 ticks is about 0.33 seconds, well past the 0.1 second wait, so a missing "p.waited" means
    // the stop by id worked and not that time was short. The other routine stays suspended.
    for (int i = 0; i < 20; ++i)
        engine_.tick(frame);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "ready") == events.end());
    // The condition is looked at again during a tick, so changing the variable does nothing by
    // itself and one tick is enough to finish the routine.
    ready = true;
    engine_.tick(frame);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ready"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.waited"), 0);
}

// Destroying the parent takes the child along, and "child.destroy" is the last event. The raw
// pointer p must not be used after the tick, which is why the later checks go through ref and the
// event list.
TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndEndsCallsAndReferences) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        p = &probe(s, "p");
        probe(s, "child", &p->gameObject());
    });
    engine_.start();
    Ref<GameObject> ref(p->gameObject());
    p->invoke("Ping", 0.1f);
    p->startRoutine(p->waitThenLog(0.1f));
    engine_.destroy(p->gameObject());
    EXPECT_TRUE(ref); // still there until the frame ends
    engine_.tick(frame);
    EXPECT_FALSE(ref);
    // Both waits were 0.1 seconds and a single frame has passed, so these zeros mean the call and
    // the routine were dropped with their object, not that they had already run.
    EXPECT_EQ(engine_.pendingInvokes(), 0u);
    EXPECT_EQ(engine_.runningRoutines(), 0u);
    EXPECT_EQ(events.back(), "child.destroy");
    for (int i = 0; i < 20; ++i)
        engine_.tick(frame);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "p.Ping") == events.end());
}

// The delay runs on the game clock: 60 frozen ticks, a full real second, don't bring the end
// closer, and 31 running ticks then cover the 0.5 seconds.
TEST_F(EngineTest, DestroyAfterGameClockSeconds) {
    GameObject* o = nullptr;
    engine_.registerScene("first", [&](Scene& s) { o = &s.create("o"); });
    engine_.start();
    Ref<GameObject> ref(*o);
    engine_.destroy(*o, 0.5f);
    engine_.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        engine_.tick(frame);
    EXPECT_TRUE(ref);
    engine_.time().timeScale = 1;
    for (int i = 0; i < 31; ++i)
        engine_.tick(frame);
    EXPECT_FALSE(ref);
}

// References to an object and to its component, taken before and after a tick, must all empty
// together. The copy is a separate object, so a reference to its probe has to stay filled.
TEST_F(EngineTest, ReferencesTakenAtAnyTimeEmptyWithTheirObjectAndNotWithItsCopy) {
    Probe* p = nullptr;
    engine_.registerScene("first", [&](Scene& s) { p = &probe(s, "p"); });
    engine_.start();
    GameObject& copy = engine_.instantiate(p->gameObject());
    Probe& copied = *copy.getComponent<Probe>();
    const Ref<GameObject> early(p->gameObject());
    const Ref<Probe> copiedRef(copied);
    engine_.tick(frame);
    const Ref<GameObject> late(p->gameObject());
    const Ref<Probe> component(p); // the first reference to the component itself
    engine_.destroy(p->gameObject());
    // Between destroy() and the end of the frame the object is still whole, so even a reference
    // made now starts out filled and empties with the others.
    const Ref<GameObject> afterTheCall(p->gameObject());
    EXPECT_TRUE(early && late && component && afterTheCall);
    engine_.tick(frame);
    EXPECT_FALSE(early);
    EXPECT_FALSE(late);
    EXPECT_FALSE(component);
    EXPECT_FALSE(afterTheCall);
    EXPECT_EQ(copiedRef.get(), &copied);
    EXPECT_TRUE(copied.alive());
}

// Scene indexes follow the order of registration, counted from 0, so "second" is 1. start() brings
// up the scene registered first.
TEST_F(EngineTest, LoadReplacesTheSceneAfterTheCallAndSurvivorsStay) {
    Probe* keeper = nullptr;
    Probe* local = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        keeper = &probe(s, "keeper");
        local = &probe(s, "local");
    });
    engine_.registerScene("second", [&](Scene& s) { probe(s, "next"); });
    engine_.start();
    engine_.dontDestroyOnLoad(keeper->gameObject());
    Ref<Probe> keeperRef(keeper), localRef(local);
    // Both calls fall due long after the load. Only the one on the surviving object may fire; the
    // other has to vanish with its object in the scene change.
    keeper->invoke("Ping", 0.5f);
    local->invoke("Ping", 0.5f);
    EXPECT_TRUE(engine_.loadScene("second"));
    EXPECT_EQ(engine_.activeSceneName(), "first"); // not before the frame ends
    engine_.tick(frame);
    EXPECT_EQ(engine_.activeSceneName(), "second");
    EXPECT_EQ(engine_.activeSceneBuildIndex(), 1);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(localRef);
    EXPECT_NE(engine_.find("next"), nullptr);
    for (int i = 0; i < 40; ++i)
        engine_.tick(frame);
    EXPECT_EQ(std::count(events.begin(), events.end(), "keeper.Ping"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "local.Ping"), 0);
    // An unknown name and an index past the two registered scenes are both reported by the return
    // value.
    EXPECT_FALSE(engine_.loadScene("nowhere"));
    EXPECT_FALSE(engine_.loadScene(7));
}

// An additive load leaves "base" as the active scene and puts the new one beside it. Each change
// is checked after a tick, and unloading a scene that is already gone returns false.
TEST_F(EngineTest, AdditiveLoadAndUnload) {
    engine_.registerScene("base", [&](Scene& s) { probe(s, "base"); });
    engine_.registerScene("overlay", [&](Scene& s) { probe(s, "over"); });
    engine_.start();
    engine_.loadSceneAdditive("overlay");
    engine_.tick(frame);
    ASSERT_EQ(engine_.loadedScenes().size(), 2u);
    EXPECT_EQ(engine_.activeSceneName(), "base");
    EXPECT_NE(engine_.find("over"), nullptr);
    EXPECT_TRUE(engine_.unloadScene("overlay"));
    engine_.tick(frame);
    EXPECT_EQ(engine_.loadedScenes().size(), 1u);
    EXPECT_EQ(engine_.find("over"), nullptr);
    EXPECT_NE(engine_.find("base"), nullptr);
    EXPECT_FALSE(engine_.unloadScene("overlay"));
}

// The spawner comes first and "late" is the last root, which is what Spawner::awake looks for.
// Each hook appears once, so the creation step must not wake the object again when it gets to it.
TEST_F(EngineTest, ActivatingAnObjectDuringTheCreationStepWakesItAtOnce) {
    engine_.registerScene("first", [&](Scene& s) {
        s.create("spawner").addComponent<Spawner>();
        probe(s, "late").gameObject().setActive(false);
    });
    engine_.start();
    EXPECT_EQ(events, (std::vector<std::string>{"late.awake", "late.enable", "late.start"}));
}

// A small class tree for looking components up by class: two kinds of vehicle part, a class
// whose Component part is not its first base, and an interface outside the component tree.
class Part : public Component {
    WP_COMPONENT(Part)
};
const ClassInfo Part::info{"Part", {}, {}};
class Wheel : public Part {
    WP_COMPONENT(Wheel)
};
const ClassInfo Wheel::info{"Wheel", {}, {}};
class Door : public Part {
    WP_COMPONENT(Door)
};
const ClassInfo Door::info{"Door", {}, {}};
// Has a virtual destructor, so it is polymorphic, but no tie to Component. A pointer to it can be
// reached from a component only through the full object.
struct Tinted {
    virtual ~Tinted() = default;
    float tint = 0.5f;
};
// With Tinted as the first base, the Component part normally sits at a different address from the
// Tinted part. Reusing one address for the other type would give a wrong pointer, so lookups have
// to convert properly.
class Window : public Tinted, public Component {
    WP_COMPONENT(Window)
};
const ClassInfo Window::info{"Window", {}, {}};

// The template is built once under a name and then cloned. References inside the tree must lead to
// the clone's own objects, and references leading out must stay as they were.
TEST_F(EngineTest, InstantiateCopiesTheTreeAndRebindsInnerReferences) {
    GameObject* outside = nullptr;
    engine_.registerScene("first", [&](Scene& s) { outside = &s.create("outside"); });
    engine_.start();
    GameObject& tpl = engine_.prefab("wreck", [&](GameObject& root) {
        root.tag = "Wreck";
        GameObject& part = root.scene()->create("part", &root);
        part.setLocalPosition({1, 0, 0});
        probe(*root.scene(), "tplprobe", &part);
        Holder& holder = root.addComponent<Holder>();
        holder.inner = &part;
        holder.outer = outside;
    });
    // The part sits at local x = 1 under a root placed at x = 10 without rotation, hence the world
    // position of 11 below.
    GameObject& copy = engine_.instantiate(tpl, {10, 0, 0}, Quat{});
    EXPECT_EQ(copy.tag, "Wreck");
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_FLOAT_EQ(copy.child(0)->position().x, 11.0f);
    EXPECT_NE(copy.child(0)->child(0)->getComponent<Probe>(), nullptr);
    EXPECT_EQ(copy.getComponent<Holder>()->inner.get(), copy.child(0));
    EXPECT_EQ(copy.getComponent<Holder>()->outer.get(), outside);
    // One awake and one enable for two probes, the template's and the copy's. No "tplprobe.start"
    // is there yet: instantiate wakes and enables at once, but start doesn't come within the call.
    EXPECT_EQ(events, (std::vector<std::string>{"tplprobe.awake", "tplprobe.enable"})); // template itself never live
    // Asking again for a known name returns the same template without running the builder, which
    // would fail the test.
    EXPECT_EQ(&engine_.prefab("wreck", [](GameObject&) { FAIL(); }), &tpl);
}

// Each object has references both down and up the chain, so some targets are copied after the
// object that points to them. Rebinding has to cope with either order.
TEST_F(EngineTest, InstantiateRebindsEveryReferenceIntoTheCopiedTree) {
    engine_.registerScene("first", [](Scene&) {});
    engine_.start();
    // A chain of parts, each holding the part after it and the part two before it.
    constexpr int parts = 12;
    GameObject& tpl = engine_.prefab("chain", [&](GameObject& root) {
        std::vector<GameObject*> made{&root};
        for (int i = 1; i < parts; ++i)
            made.push_back(&root.scene()->create("part" + std::to_string(i), made.back()));
        for (int i = 0; i < parts; ++i) {
            Holder& holder = made[static_cast<std::size_t>(i)]->addComponent<Holder>();
            holder.inner = made[static_cast<std::size_t>((i + 1) % parts)];
            // Adding parts before the subtraction keeps the remainder from going negative: for i =
            // 0 it gives (0 + 12 - 2) % 12 = 10, whereas -2 % 12 is -2 in C++ and would index far
            // out of range.
            holder.outer = made[static_cast<std::size_t>((i + parts - 2) % parts)];
        }
    });
    GameObject& copy = engine_.instantiate(tpl);
    std::vector<GameObject*> copied{&copy};
    // Each object has the next one as its sole child, so following child(0) lists the copies in
    // the same order as made.
    for (int i = 1; i < parts; ++i)
        copied.push_back(copied.back()->child(0));
    for (int i = 0; i < parts; ++i) {
        SCOPED_TRACE(i);
        const Holder* holder = copied[static_cast<std::size_t>(i)]->getComponent<Holder>();
        EXPECT_EQ(holder->inner.get(), copied[static_cast<std::size_t>((i + 1) % parts)]);
        EXPECT_EQ(holder->outer.get(), copied[static_cast<std::size_t>((i + parts - 2) % parts)]);
    }
}

// The parent's 90 degree turn about y carries the child's local +z onto world +x, so the offset
// (0, 0, 1) from a parent at (0, 0, 10) ends up at (1, 0, 10).
TEST_F(EngineTest, WorldTransformsThroughParents) {
    engine_.registerScene("first", [&](Scene& s) {
        GameObject& parent = s.create("parent");
        parent.setLocalPosition({0, 0, 10});
        parent.setEulerAngles({0, 90, 0});
        GameObject& child = s.create("child", &parent);
        child.setLocalPosition({0, 0, 1});
    });
    engine_.start();
    GameObject* child = engine_.find("child");
    ASSERT_NE(child, nullptr);
    EXPECT_NEAR(child->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->position().z, 10.0f, 1e-5f);
    EXPECT_NEAR(child->forward().x, 1.0f, 1e-5f);
    // Detaching keeps the world transform: the child takes over the parent's 90 degrees as its own
    // rotation instead of falling back to its local values.
    child->setParent(nullptr);
    EXPECT_NEAR(child->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->eulerAngles().y, 90.0f, 1e-3f);
}

// The hidden probe is created first, so a search that ignored activity would return it. Without an
// active match the result is null unless inactive objects are asked for.
TEST_F(EngineTest, FindFirstPrefersActiveObjects) {
    engine_.registerScene("first", [&](Scene& s) {
        probe(s, "hidden").gameObject().setActive(false);
        probe(s, "shown");
    });
    engine_.start();
    EXPECT_EQ(engine_.findFirst<Probe>()->label, "shown");
    EXPECT_EQ(static_cast<Probe*>(engine_.findFirstByClass("Probe"))->label, "shown");
    engine_.find("shown")->setActive(false);
    EXPECT_EQ(engine_.findFirst<Probe>(), nullptr);
    EXPECT_EQ(engine_.findFirst<Probe>(true)->label, "hidden");
    EXPECT_EQ(engine_.find("shown"), nullptr);
}

// Components are numbered in the order they were added, so on the car Wheel is 1, Window 2 and
// Door 3. Asking for Part gives the Wheel, the first that fits, although the Door fits as well.
TEST_F(EngineTest, GetComponentFindsTheFirstOfAClassOrItsSubclassesEveryTime) {
    GameObject* car = nullptr;
    GameObject* van = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        car = &s.create("car");
        car->addComponent<Probe>();
        car->addComponent<Wheel>();
        car->addComponent<Window>();
        car->addComponent<Door>();
        van = &s.create("van");
        van->addComponent<Door>();
    });
    engine_.start();
    const auto at = [](GameObject* o, std::size_t i) { return o->components()[i].get(); };
    // Hits and misses are both repeated, so an answer remembered from the first round must be
    // right for each pair of object and class, not just for the class.
    for (int round = 0; round < 2; ++round) { // the second round asks again
        SCOPED_TRACE(round);
        EXPECT_EQ(car->getComponent<Component>(), at(car, 0));
        EXPECT_EQ(car->getComponent<Part>(), at(car, 1));
        EXPECT_EQ(car->getComponent<Wheel>(), at(car, 1));
        EXPECT_EQ(car->getComponent<Door>(), at(car, 3));
        EXPECT_EQ(van->getComponent<Part>(), at(van, 0));
        EXPECT_EQ(van->getComponent<Wheel>(), nullptr);
        EXPECT_EQ(van->getComponent<Window>(), nullptr);
        Window* window = car->getComponent<Window>();
        // Compared as Component pointers, since the stored pointer and the Window pointer may
        // differ in address. An assertion, because the following checks build on window.
        ASSERT_EQ(static_cast<Component*>(window), at(car, 2));
        Tinted* tinted = car->getComponent<Tinted>();
        ASSERT_EQ(tinted, static_cast<Tinted*>(window));
        EXPECT_EQ(tinted->tint, 0.5f);
        EXPECT_EQ(van->getComponent<Tinted>(), nullptr);
    }
}

// To be listed, a component has to be enabled, on an active object and under active parents. The
// order is that of becoming live, which differs from creation order as soon as something is
// switched on late.
TEST_F(EngineTest, ListedComponentsAreVisitedWhileLiveInTheOrderTheyBecameLive) {
    GameObject* hidden = nullptr;
    GameObject* doomed = nullptr;
    Listed* disabled = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        s.create("a").addComponent<Listed>().label = "a";
        hidden = &s.create("hidden");
        hidden->addComponent<Listed>().label = "hidden";
        hidden->setActive(false);
        doomed = &s.create("doomed");
        doomed->addComponent<Listed>().label = "doomed";
        disabled = &s.create("off").addComponent<Listed>();
        disabled->label = "off";
        disabled->setEnabled(false);
        GameObject& parent = s.create("parent");
        s.create("child", &parent).addComponent<Listed>().label = "child";
    });
    engine_.start();
    GameObject& tpl = engine_.prefab("copied", [](GameObject& root) { root.addComponent<Listed>().label = "copy"; });
    const auto labels = [&] {
        std::vector<std::string> seen;
        engine_.forEachLive<Listed>([&](const Listed& l) { seen.push_back(l.label); });
        // Checks the count against the visit on each call, so the two can't drift apart unnoticed.
        EXPECT_EQ(seen.size(), engine_.liveCount<Listed>());
        return seen;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"a", "doomed", "child"})); // the template is never live

    // These two were created before "child" but go live now, so they are listed after it. The copy
    // joins at the end without waiting for a tick.
    hidden->setActive(true);
    disabled->setEnabled(true);
    engine_.destroy(*doomed);
    engine_.tick(frame);
    engine_.instantiate(tpl);
    EXPECT_EQ(labels(), (std::vector<std::string>{"a", "child", "hidden", "off", "copy"}));

    // Switching off a parent takes the child's component off the list, though the component itself
    // is still enabled. The scene load then removes the rest, including the instantiated copy.
    engine_.find("parent")->setActive(false);
    EXPECT_EQ(labels(), (std::vector<std::string>{"a", "hidden", "off", "copy"}));
    engine_.registerScene("second", [](Scene& s) { s.create("b").addComponent<Listed>().label = "b"; });
    engine_.loadScene("second");
    engine_.tick(frame);
    EXPECT_EQ(labels(), (std::vector<std::string>{"b"}));
}

// Frame hooks run class by class, in the order the engine first met the classes, and within a
// class in the order the components became live; one switched off during the pass is skipped.
TEST_F(EngineTest, HooksRunClassByClassAndSkipWhatAnEarlierHookSwitchedOff) {
    // Has to come before the scene is built. The question itself introduces the class to the
    // engine, which is why "c1" runs first below even though its object is created fifth.
    EXPECT_EQ(engine_.liveCount<HookMetEarly>(), 0u);
    HookFirst* first = nullptr;
    HookSecond* doomed = nullptr;
    engine_.registerScene("first", [&](Scene& s) {
        first = &s.create("a1").addComponent<HookFirst>();
        first->label = "a1";
        s.create("b1").addComponent<HookSecond>().label = "b1";
        s.create("a2").addComponent<HookFirst>().label = "a2";
        doomed = &s.create("b2").addComponent<HookSecond>();
        doomed->label = "b2";
        s.create("c1").addComponent<HookMetEarly>().label = "c1";
        s.create("b3").addComponent<HookSecond>().label = "b3";
    });
    engine_.start();
    events.clear();
    engine_.tick(frame);
    EXPECT_EQ(events, (std::vector<std::string>{"c1", "a1", "a2", "b1", "b2", "b3"}));

    // a1 runs before the b class, so b2 is switched off in the middle of the pass and must miss
    // this very frame, not just the next one.
    first->switchOff = doomed;
    events.clear();
    engine_.tick(frame);
    EXPECT_EQ(events, (std::vector<std::string>{"c1", "a1", "a2", "b1", "b3"}));
    // Cleared first, or a1 would switch b2 off again during the next tick. Once enabled again, b2
    // goes to the end of its own class, after b3.
    first->switchOff = nullptr;
    doomed->setEnabled(true);
    events.clear();
    engine_.tick(frame);
    EXPECT_EQ(events, (std::vector<std::string>{"c1", "a1", "a2", "b1", "b3", "b2"}));
}

// Many components switched off and on in a scrambled order (so that removals leave gaps and the
// list is packed again several times) keep the order in which they last became live.
TEST_F(EngineTest, ListedOrderAndCountHoldThroughManyRemovals) {
    std::vector<Listed*> all;
    engine_.registerScene("first", [&](Scene& s) {
        for (int i = 0; i < 40; ++i) {
            all.push_back(&s.create("l" + std::to_string(i)).addComponent<Listed>());
            all.back()->label = std::to_string(i);
        }
    });
    engine_.start();
    std::vector<std::string> expected;
    expected.reserve(all.size());
    for (const Listed* l : all)
        expected.push_back(l->label);
    std::uint32_t state = 12345;
    for (int step = 0; step < 400; ++step) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same sequence in each run. The
        // low bits of such a generator repeat quickly, hence the shift. The first state is
        // 87628868, shifted 342300, and 342300 % 40 picks all[20].
        state = state * 1664525u + 1013904223u;
        Listed& l = *all[(state >> 8) % all.size()];
        // expected follows the same rule as the engine: switching on appends, switching off
        // removes. Labels are unique, so the erase takes out exactly one entry.
        l.setEnabled(!l.enabled());
        if (l.enabled())
            expected.push_back(l.label);
        else
            std::erase(expected, l.label);
        std::vector<std::string> seen;
        engine_.forEachLive<Listed>([&](const Listed& live) { seen.push_back(live.label); });
        ASSERT_EQ(seen, expected) << "after step " << step;
        ASSERT_EQ(engine_.liveCount<Listed>(), expected.size()) << "after step " << step;
    }
}

// Objects destroyed in a scrambled order, some moved to the survivors, leave the rest visited in
// creation order and found by name; a scene load then ends all but the survivors.
TEST_F(EngineTest, ObjectsKeepCreationOrderThroughScatteredDestroys) {
    std::vector<GameObject*> all;
    engine_.registerScene("first", [&](Scene& s) {
        for (int i = 0; i < 60; ++i) {
            GameObject& root = s.create("o" + std::to_string(i));
            all.push_back(&root);
            s.create("o" + std::to_string(i) + "/child", &root);
        }
    });
    engine_.registerScene("second", [](Scene& s) { s.create("next"); });
    engine_.start();
    std::vector<std::string> expected;
    // Each root is followed directly by its child, the order in which the builder created them.
    for (const GameObject* o : all)
        expected.insert(expected.end(), {o->name, o->name + "/child"});
    std::vector<std::string> kept;
    std::uint32_t state = 777;
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 8; ++k) {
            state = state * 1664525u + 1013904223u;
            GameObject* o = all[(state >> 8) % all.size()];
            // A root picked earlier has a null slot, so such a pick is skipped and a round may
            // handle fewer than eight.
            if (!o)
                continue;
            // A chosen root leaves the active scene with its child whether it is destroyed or made
            // a survivor, so both names go in either case.
            std::erase(expected, o->name);
            std::erase(expected, o->name + "/child");
            // Picks 0 and 4 of a round survive and the others are destroyed. With this seed the
            // very first pick is all[56], which is kept.
            if (k % 4 == 0) {
                kept.push_back(o->name);
                engine_.dontDestroyOnLoad(*o);
            } else {
                engine_.destroy(*o);
            }
            // The object may be gone after the tick, so its pointer must not be picked again. The
            // cast is needed because std::replace wants the old and new value to have the same
            // type.
            std::replace(all.begin(), all.end(), o, static_cast<GameObject*>(nullptr));
        }
        engine_.tick(frame);
        std::vector<std::string> seen;
        engine_.forEachObject([&](GameObject& o) {
            // Survivors are still visited but no longer belong to the active scene, so they are
            // filtered out here.
            if (o.scene() == engine_.activeScene())
                seen.push_back(o.name);
        });
        ASSERT_EQ(seen, expected) << "after round " << round;
        for (const std::string& name : expected)
            ASSERT_NE(engine_.find(name), nullptr) << name;
    }
    engine_.loadScene("second");
    engine_.tick(frame);
    std::vector<std::string> seen;
    engine_.forEachObject([&](GameObject& o) {
        // Survivors keep their children, so just the roots are compared. They come after the new
        // scene's object and in the order they were made survivors.
        if (!o.parent())
            seen.push_back(o.name);
    });
    kept.insert(kept.begin(), "next");
    EXPECT_EQ(seen, kept);
}

// Creating a second engine makes it the current one. Ending the older must not disturb that, and
// with both gone there is no current engine.
TEST(EngineCurrent, TheNewestLiveEngineIsCurrentWhicheverEndsFirst) {
    test::TempDir a, b;
    auto first = std::make_unique<Engine>(EngineConfig{.dataDir = a.path()});
    auto second = std::make_unique<Engine>(EngineConfig{.dataDir = b.path()});
    EXPECT_EQ(&Engine::current(), second.get());
    first.reset(); // the older one ends first (an engine replaced by assignment)
    EXPECT_EQ(&Engine::current(), second.get());
    second.reset();
    EXPECT_FALSE(Engine::exists());
}

TEST(ValueFormat, ShortestRoundTrip) {
    EXPECT_EQ(formatValue(300.0f), "300");
    EXPECT_EQ(formatValue(0.85f), "0.85");
    // This is the float just above 0.4f, so the shorter "0.4" would read back as a different
    // value. Whole floats such as 300 are written without a decimal point.
    EXPECT_EQ(formatValue(0.40000004f), "0.40000004");
    EXPECT_EQ(formatValue(true), "true");
    EXPECT_EQ(formatValue(-3), "-3");
}

} // namespace
} // namespace wp
