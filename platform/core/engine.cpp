// The engine: frame loop, hook lists, delayed calls, routines, scenes and object lifetime.
//
// [SECTION] Construction and facilities
// [SECTION] Frame loop
// [SECTION] Live state and hook lists
// [SECTION] Delayed calls and routines
// [SECTION] Scenes
// [SECTION] Objects
#include "platform/engine.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/per_engine.h"
#include "platform/store.h"
#include "platform/web.h"

#include <algorithm>

namespace wp {
namespace {
// Live engines, oldest first; the newest is the current one.
std::vector<Engine*>& liveEngines() {
    // New engines are appended, so back() is the newest.
    static std::vector<Engine*> engines;
    return engines;
}
// With a step of 0.02 this covers 0.2 seconds of game time per frame; tick drops the rest.
constexpr int maxFixedStepsPerFrame = 10;
} // namespace

// [SECTION] Construction and facilities

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), store_(std::move(config_.store)) {
    // Comes before the members made below, so Engine::current() already answers with this engine
    // while they are built.
    liveEngines().push_back(this);
    extension<ClassWideValues>(); // first made, first gone
    time_.fixedDeltaTime = config_.fixedStep;
    app_.platform = config_.platform;
    app_.reachability = config_.reachability;
    app_.dataPath = config_.dataDir;
    app_.assetsPath = config_.assetsDir;
    app_.headless = config_.headless;
    // Index -1 matches no entry of the build order, so no load or unload request can pick this
    // scene. It is activated at once because its objects must run without any load.
    survivors_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    survivors_->activated_ = true;
    // Not activated, so refresh never wakes the components of the templates kept here.
    prefabs_ = std::make_unique<Scene>(*this, "Templates", -1);
}

Engine::~Engine() {
    // Objects go first, while hook lists, extensions and the store still exist for their onDisable
    // and onDestroy. The roots are copied because destroyNow takes objects out of the scene.
    for (auto& scene : scenes_)
        for (GameObject* root : std::vector<GameObject*>(scene->roots()))
            destroyNow(*root);
    for (GameObject* root : std::vector<GameObject*>(survivors_->roots()))
        destroyNow(*root);
    for (GameObject* root : std::vector<GameObject*>(prefabs_->roots()))
        destroyNow(*root);
    // A coroutine handle does not free its frame by itself, so frames still left are destroyed by
    // hand.
    for (RunningRoutine& r : routines_)
        if (r.handle)
            r.handle.destroy();
    routines_.clear();
    scenes_.clear();
    survivors_.reset();
    prefabs_.reset();
    // In the order they were made: the class-wide values before the facilities they point into.
    for (MadeExtension& made : extensions_) {
        // Cleared first, so the slot never points at a freed extension.
        extensionSlots_[static_cast<std::size_t>(made.slot)] = nullptr;
        made.extension.reset();
    }
    extensions_.clear();
    web_.reset();
    store_.reset();
    // Last, so current() keeps working during the teardown. Removal by value lets engines end in
    // an order other than the reverse of their making.
    std::erase(liveEngines(), this);
}

// Needs at least one live engine; ask exists() first when that is not certain.
Engine& Engine::current() { return *liveEngines().back(); }
bool Engine::exists() { return !liveEngines().empty(); }

// Made on first use unless the configuration supplied one, so a game that never saves opens no
// store.
Store& Engine::store() {
    if (!store_)
        store_ = std::make_unique<Store>(config_.dataDir / Store::fileName);
    return *store_;
}

WebClient& Engine::web() {
    if (!web_)
        web_ = std::make_unique<WebClient>();
    return *web_;
}

// [SECTION] Frame loop

void Engine::tick(float realDt) {
    // One frame runs in this order: starts, fixed steps, web polling, update, routines, delayed
    // calls, extensions, late update, destruction, scene loads. Hooks depend on it; a routine, for
    // instance, sees what update did in the same frame.
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    // A time scale of 0 freezes time and deltaTime, while the unscaled and realtime values go on.
    time_.deltaTime = realDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += realDt;
    if (store_)
        store_->reportSaves(); // failed and retried saves of the store's writer thread

    // Must come before the hooks, since a component enters the hook lists only after its start.
    runPendingStarts();

    // Collects scaled time and spends it in whole steps. With a step of 0.02 and a frame of 0.05,
    // two steps run and 0.01 carries over.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float step = time_.fixedDeltaTime;
    // The 0.999 absorbs float rounding: with a step of 0.02, a sum of 0.01999 still counts as a
    // full step instead of slipping to the next frame.
    while (fixedAccumulator_ >= step * 0.999f && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        const float frameDelta = time_.deltaTime;
        // Code run inside the step reads the step length as deltaTime; the frame's own value is
        // put back afterwards for update.
        time_.deltaTime = step;
        time_.inFixedStep = true;
        // Components that became live in the previous step get their start before this step's
        // hooks.
        runPendingStarts();
        runHookKind(hookFixedUpdate);
        // Walked by index because an extension made during the loop may grow the vector.
        for (std::size_t i = 0; i < extensions_.size(); ++i)
            extensions_[i].extension->fixedStep(step);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // Drops the backlog so that a long stall is not paid off over later frames. One second at a
    // step of 0.02 asks for 50 steps: ten run and the other 40 are forgotten.
    if (steps == maxFixedStepsPerFrame)
        fixedAccumulator_ = 0;

    if (web_)
        web_->poll();

    runHookKind(hookUpdate);
    runRoutines();
    runInvokes();
    for (std::size_t i = 0; i < extensions_.size(); ++i)
        extensions_[i].extension->frame(time_.deltaTime, realDt);
    runHookKind(hookLateUpdate);

    // Destruction and loads wait until the hooks are done, so objects marked by destroy() stay
    // usable for the rest of the frame.
    endOfFrame();
    // Comes last, so every phase of the frame, including the start of a newly loaded scene, sees
    // the same input.
    input_.endFrame();
}

void Engine::runPendingStarts() {
    if (pendingStarts_.empty())
        return;
    std::vector<Ref<Component>> starting;
    // Swapped out because start() may make other components live; those join the fresh list and
    // wait for the next call.
    starting.swap(pendingStarts_);
    for (Ref<Component>& ref : starting) {
        Component* c = ref.get();
        // A component disabled and enabled again before its start is listed twice, and started_
        // skips the second entry. One that is not live now is dropped and is listed again when
        // refresh next makes it live.
        if (!c || c->started_ || !c->live_)
            continue;
        // Set before the call, so a refresh from within start() does not queue the component
        // again.
        c->started_ = true;
        c->start();
        // start() may have disabled the component; refresh then adds it to the hooks when it is
        // next enabled.
        if (c->live_)
            addToHooks(*c);
    }
}

void Engine::endOfFrame() {
    // Delays that have run out join the queue first, so those objects go in this same frame.
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->due <= time_.time) {
            destroyQueue_.push_back(it->object);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // onDisable and onDestroy may queue further objects, so this repeats until nothing is left. A
    // reference whose object already went, say along with its parent, yields null and is skipped.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (Ref<GameObject>& ref : queue)
            if (GameObject* o = ref.get())
                destroyNow(*o);
    }
    applyLoad();
}

// [SECTION] Live state and hook lists

int Engine::nextClassIndex() {
    // One counter for all engines, so a class has the same index in each; the per-engine tables
    // grow to fit.
    static int next = 0;
    return next++;
}

void Engine::ensureHookList(Hook hook, int index, void (*run)(std::vector<Component*>&, std::size_t)) {
    // A missing run function marks a class as new to this hook, so its index enters hooked_ just
    // once, at its sorted place. Index 5 in a table of 3 grows it to 6, and entries 3 and 4 stay
    // without a run function.
    auto& lists = hooks_[hook];
    if (static_cast<int>(lists.size()) <= index)
        lists.resize(index + 1);
    if (!lists[index].run) {
        std::vector<int>& hooked = hooked_[hook];
        hooked.insert(std::lower_bound(hooked.begin(), hooked.end(), index), index);
    }
    lists[index].run = run;
}

// Compares the state a component should have with live_ and makes the change, so calling it again
// without a change does nothing. While a scene or a copy is under construction it holds back;
// activateScene or instantiate refreshes the whole tree afterwards.
void Engine::refresh(Component& c) {
    if (c.destroyed_ || constructing_ > 0)
        return;
    GameObject& o = *c.object_;
    const bool objectLive = o.scene_ && o.scene_->activated_ && o.activeInHierarchy();
    // awake() needs only an active object, so a disabled component gets it too. The flag is set
    // first so that a nested refresh cannot repeat the call.
    if (objectLive && !c.awakened_) {
        c.awakened_ = true;
        c.awake();
    }
    // Worked out afresh because awake() may have disabled the component or its object.
    const bool live = !c.destroyed_ && c.enabled_ && o.scene_ && o.scene_->activated_ && o.activeInHierarchy();
    if (live && !c.live_) {
        c.live_ = true;
        // Joins the list of live components before onEnable, so searches made there already find
        // it.
        addToList(c);
        c.onEnable();
        // onEnable may have switched the component off again; the nested refresh has then undone
        // everything, and adding hooks now would leave a disabled component running.
        if (!c.live_)
            return;
        if (c.started_)
            addToHooks(c);
        else
            pendingStarts_.emplace_back(c);
    } else if (!live && c.live_) {
        // Cleared and unlinked before onDisable, so a nested refresh does not call it twice.
        c.live_ = false;
        removeFromHooks(c);
        removeFromList(c);
        c.onDisable();
        // Disabling only the component leaves its routines running; deactivating the object stops
        // them.
        if (!o.activeInHierarchy())
            stopRoutines(c);
    }
}

void Engine::addToHooks(Component& c) {
    for (int h = 0; h < hookKinds; ++h) {
        // A negative hookType_ means the class lacks this hook; a slot of 0 or more means the
        // component is already listed, which makes a repeated call harmless.
        if (c.hookType_[h] < 0 || c.hookSlot_[h] >= 0)
            continue;
        auto& items = hooks_[h][c.hookType_[h]].items;
        c.hookSlot_[h] = static_cast<std::int32_t>(items.size());
        items.push_back(&c);
    }
}

// Must have run for a class index before addToList uses it, as that indexes lists_ without a
// check.
void Engine::ensureList(int index) {
    if (static_cast<int>(lists_.size()) <= index)
        lists_.resize(static_cast<std::size_t>(index) + 1);
}

void Engine::addToList(Component& c) {
    if (c.listType_ < 0)
        return;
    std::vector<Component*>& items = lists_[static_cast<std::size_t>(c.listType_)].items;
    // The stored slot lets removeFromList find the entry without a search.
    c.listSlot_ = static_cast<std::int32_t>(items.size());
    items.push_back(&c);
}

// Leaves a null in place of the component so the others keep their order and slots. Whoever walks
// these lists must therefore expect nulls.
void Engine::removeFromList(Component& c) {
    if (c.listSlot_ < 0)
        return;
    LiveList& list = lists_[static_cast<std::size_t>(c.listType_)];
    list.items[static_cast<std::size_t>(c.listSlot_)] = nullptr;
    c.listSlot_ = -1;
    // Compacts only once more than half the slots are empty, which spreads the cost over many
    // removals. Of 10 entries, the fifth removal still leaves holes; the sixth shrinks the list to
    // 4.
    if (++list.emptySlots * 2 <= list.items.size())
        return;
    std::erase(list.items, nullptr); // keeps the order
    list.emptySlots = 0;
    // Compaction moved the entries, so each needs its new slot before the next removal.
    for (std::size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->listSlot_ = static_cast<std::int32_t>(i);
}

void Engine::removeFromHooks(Component& c) {
    for (int h = 0; h < hookKinds; ++h) {
        if (c.hookSlot_[h] < 0)
            continue;
        HookList& list = hooks_[h][c.hookType_[h]];
        const std::int32_t slot = c.hookSlot_[h];
        // During a pass over this same hook, moving the last component into the gap could make the
        // pass miss it, so a hole is left instead.
        if (iteratingHook_ == h) {
            list.items[slot] = nullptr; // compacted after the loop
            list.holes = true;
            hookHoles_[h] = true;
        } else {
            // Outside such a pass the last entry fills the gap: quick, but the order within the
            // class is not kept.
            Component* last = list.items.back();
            list.items[slot] = last;
            last->hookSlot_[h] = slot;
            list.items.pop_back();
        }
        // Has to follow the swap: if the component was itself the last entry, the swap has just
        // written its old slot back.
        c.hookSlot_[h] = -1;
    }
}

void Engine::runHookKind(Hook hook) {
    // In class order, over the classes that have this hook and existed when the pass began. A
    // class first met during the pass slots in and is run if it comes later.
    auto& lists = hooks_[hook];
    const std::vector<int>& hooked = hooked_[hook];
    iteratingHook_ = hook;
    // Fixed at the start, so a class whose index lies beyond the table as it was then waits for
    // the next pass.
    const int listCount = static_cast<int>(lists.size());
    for (std::size_t i = 0; i < hooked.size() && hooked[i] < listCount; ++i) {
        const int k = hooked[i];
        HookList& list = lists[static_cast<std::size_t>(k)];
        if (list.items.empty())
            continue;
        const std::size_t known = hooked.size();
        // The size is read before the call and passed along, so components added during the run
        // lie beyond the given count.
        list.run(list.items, list.items.size());
        // An insertion may have shifted this class, so its place is found again. With {2, 5} and 5
        // running at i = 1, a new class 3 gives {2, 3, 5}; i becomes 2, and 5 is not run twice.
        if (hooked.size() != known)
            i = static_cast<std::size_t>(std::lower_bound(hooked.begin(), hooked.end(), k) - hooked.begin());
    }
    // Reset before the clean-up, so later removals fill gaps directly again.
    iteratingHook_ = -1;
    if (!hookHoles_[hook])
        return;
    hookHoles_[hook] = false;
    // Removes the holes left by removeFromHooks and renumbers the remaining components, whose
    // slots must match their positions.
    for (const int k : hooked) {
        HookList& list = lists[static_cast<std::size_t>(k)];
        if (!list.holes)
            continue;
        list.holes = false;
        std::erase(list.items, nullptr);
        for (std::size_t i = 0; i < list.items.size(); ++i)
            list.items[i]->hookSlot_[hook] = static_cast<std::int32_t>(i);
    }
}

// [SECTION] Delayed calls and routines

void Engine::scheduleInvoke(Component& target, std::string_view operation, float seconds) {
    // Due in scaled time, so a frozen clock holds the call back. The running number tells calls
    // with equal due times apart, and the Ref lets the target disappear in the meantime.
    invokes_.push({time_.time + seconds, invokeOrder_++, Ref<Component>(target), std::string(operation)});
}

// A priority queue cannot drop entries from its middle, so it is emptied and the others are pushed
// back with their due times and numbers unchanged.
void Engine::cancelInvokes(const Component& target) {
    std::vector<Invoke> kept;
    while (!invokes_.empty()) {
        if (invokes_.top().target.get() != &target)
            kept.push_back(invokes_.top());
        invokes_.pop();
    }
    for (Invoke& i : kept)
        invokes_.push(std::move(i));
}

std::size_t Engine::pendingInvokes() const { return invokes_.size(); }

void Engine::runInvokes() {
    while (!invokes_.empty() && invokes_.top().due <= time_.time) {
        // Copied and popped before the call, because the operation may itself schedule or cancel
        // calls. One it schedules with zero delay is already due and runs in this same loop.
        Invoke due = invokes_.top();
        invokes_.pop();
        if (Component* c = due.target.get(); c && !c->destroyed_)
            invokeByName(*c, due.operation);
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    // Without a condition runRoutines goes by wakeAt. Waiting 2 seconds from time 10.5 resumes in
    // the first frame whose time has reached 12.5.
    h.promise().until = nullptr;
    h.promise().wakeAt = Engine::current().time().time + seconds;
}

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    // Takes the coroutine frame over from the Routine; from here on the engine must destroy it. An
    // empty routine gives id 0.
    Routine::Handle handle = routine.release();
    if (!handle)
        return 0;
    const RoutineId id = nextRoutine_++;
    // Listed before it first runs, so it can be stopped by id or owner even during that first
    // part.
    routines_.push_back({id, Ref<Component>(owner), handle});
    // The first part runs at once, up to the first suspension, before the caller gets the id.
    resumeRoutine(id, handle);
    return id;
}

void Engine::resumeRoutine(RoutineId id, Routine::Handle handle) {
    // A routine may start another while it runs, so the outer id is saved and put back;
    // stopRoutine relies on it to recognise the running frame.
    const RoutineId outer = resuming_;
    resuming_ = id;
    handle.resume();
    resuming_ = outer;
    // An exception that left the coroutine is stored in its promise. Rethrowing it here gives
    // access to the message, and the failure ends in the log rather than in the frame loop.
    if (handle.promise().failure) {
        try {
            std::rethrow_exception(handle.promise().failure);
        } catch (const std::exception& e) {
            log::error(std::string("routine failed: ") + e.what());
        } catch (...) {
            log::error("routine failed");
        }
    }
    // A finished coroutine stays suspended with its frame allocated, so it has to be destroyed
    // here.
    if (handle.done())
        stopRoutine(id);
}

// Destroys the frame but keeps the entry with an empty handle, because runRoutines may be walking
// the vector; it erases such entries at its end. An unknown or already stopped id does nothing.
void Engine::stopRoutine(RoutineId id) {
    for (RunningRoutine& r : routines_) {
        if (r.id != id || !r.handle)
            continue;
        if (resuming_ == id) {
            r.stopRequested = true; // cannot destroy a frame that is running; done after it yields
            return;
        }
        r.handle.destroy();
        r.handle = {};
        return;
    }
}

// Goes through stopRoutine, so a component that stops its own running routine only marks it for
// later.
void Engine::stopRoutines(const Component& owner) {
    for (RunningRoutine& r : routines_)
        if (r.handle && r.owner.get() == &owner)
            stopRoutine(r.id);
}

void Engine::runRoutines() {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // A copy reached by index, since a resumed routine may start others and make the vector
        // reallocate.
        RunningRoutine r = routines_[i];
        if (!r.handle)
            continue;
        if (r.stopRequested) {
            stopRoutine(r.id);
            continue;
        }
        Component* owner = r.owner.get();
        // A routine does not outlive its owner, even if the component went away without stopping
        // it.
        if (!owner || owner->destroyed_) {
            stopRoutine(r.id);
            continue;
        }
        auto& promise = r.handle.promise();
        // A condition, when set, decides alone; wakeAt counts only without one.
        const bool ready = promise.until ? promise.until() : time_.time >= promise.wakeAt;
        if (ready) {
            // Cleared before resuming, so an old condition cannot hold up the next wait.
            promise.until = nullptr;
            resumeRoutine(r.id, r.handle);
        }
    }
    // Picks up routines that asked to stop while they ran and have now yielded. One still running
    // further up the call stack is passed over.
    for (RunningRoutine& r : routines_)
        if (r.stopRequested && r.handle && resuming_ != r.id) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

std::size_t Engine::runningRoutines() const {
    // A routine marked to stop no longer counts, though its frame may still exist.
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return r.handle && !r.stopRequested; }));
}

// [SECTION] Scenes

void Engine::registerScene(std::string name, SceneBuilder builder) {
    // The position in this list is the build index that scenes and queued loads keep, and start()
    // loads entry 0.
    registry_.emplace_back(std::move(name), std::move(builder));
}

// With duplicate names the first registered wins; -1 means unknown.
int Engine::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].first == name)
            return static_cast<int>(i);
    return -1;
}

std::string_view Engine::sceneNameAt(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < sceneCount() ? std::string_view(registry_[buildIndex].first)
                                                        : std::string_view();
}

// Only queues the load; true means accepted, not loaded. applyLoad carries it out, normally at the
// end of the frame, so the calling object is not destroyed under its own code.
bool Engine::requestLoad(std::string_view name, bool additive) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log::error("Scene '" + std::string(name) + "' cannot be loaded: it is not in the build order");
        return false;
    }
    pendingLoads_.push_back({additive ? PendingLoad::additive : PendingLoad::replace, index});
    return true;
}

bool Engine::loadScene(std::string_view name) { return requestLoad(name, false); }
bool Engine::loadSceneAdditive(std::string_view name) { return requestLoad(name, true); }

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: the build order has " +
                   std::to_string(sceneCount()) + " scenes");
        return false;
    }
    pendingLoads_.push_back({PendingLoad::replace, buildIndex});
    return true;
}

bool Engine::unloadScene(std::string_view name) {
    // Only a scene loaded right now qualifies; one still waiting in the queue is refused.
    const bool loaded = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->name() == name; });
    if (!loaded) {
        log::error("Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded");
        return false;
    }
    pendingLoads_.push_back({PendingLoad::unload, buildIndexOf(name)});
    return true;
}

void Engine::start() {
    if (sceneCount() == 0) {
        log::error("no scene is registered");
        return;
    }
    // Applied straight away instead of at the end of a frame, so the first tick already has a
    // scene.
    pendingLoads_.push_back({PendingLoad::replace, 0});
    applyLoad();
}

std::string Engine::activeSceneName() const { return active_ ? active_->name() : std::string(); }
int Engine::activeSceneBuildIndex() const { return active_ ? active_->buildIndex() : -1; }

// Works through the requests in the order made. A replace of A followed by an additive B in one
// frame leaves both loaded, with A active.
void Engine::applyLoad() {
    while (!pendingLoads_.empty()) {
        // Copied and removed before the work, since destroy callbacks and scene builders may queue
        // further loads; the same loop takes those too.
        const PendingLoad load = pendingLoads_.front();
        pendingLoads_.erase(pendingLoads_.begin());
        ++loadsApplied_;
        if (load.kind == PendingLoad::unload) {
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const auto& s) { return s->buildIndex() == load.buildIndex; });
            // The scene may have gone through an earlier request, such as a replace; the unload is
            // then skipped quietly.
            if (it == scenes_.end())
                continue;
            Scene* scene = it->get();
            for (GameObject* root : std::vector<GameObject*>(scene->roots()))
                destroyNow(*root);
            // Searched again by address instead of reusing the iterator from before the destroy
            // callbacks ran.
            it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
            scenes_.erase(it);
            // The oldest scene still loaded takes over as the active one.
            if (active_ == scene)
                active_ = scenes_.empty() ? nullptr : scenes_.front().get();
            continue;
        }
        if (load.kind == PendingLoad::replace) {
            // Touches only the loaded scenes; objects moved by dontDestroyOnLoad live in
            // survivors_ and stay.
            for (auto& scene : scenes_)
                for (GameObject* root : std::vector<GameObject*>(scene->roots()))
                    destroyNow(*root);
            scenes_.clear();
            active_ = nullptr;
        }
        scenes_.push_back(std::make_unique<Scene>(*this, registry_[load.buildIndex].first, load.buildIndex));
        Scene& scene = *scenes_.back();
        // Set before the builder runs, so createObject places its objects in the new scene. An
        // additive scene becomes active only when there is no other.
        if (load.kind == PendingLoad::replace || !active_)
            active_ = &scene;
        // Holds refresh back, so no awake() runs until the builder has finished and every object
        // it made is in place. It is a counter because a builder may call instantiate, which
        // raises it again.
        ++constructing_;
        registry_[load.buildIndex].second(scene);
        --constructing_;
        activateScene(scene);
    }
    // A loaded scene starts before its first frame, so that frame already sees what start did
    // (a frozen clock, a panel shown).
    runPendingStarts();
}

void Engine::activateScene(Scene& scene) {
    // Has to be set before the refreshes, which ignore objects in a scene that is not activated.
    scene.activated_ = true;
    // A copy, because awake and onEnable may create or move roots.
    for (GameObject* root : std::vector<GameObject*>(scene.roots()))
        if (root->alive())
            root->refreshTree();
}

// [SECTION] Objects

GameObject& Engine::createObject(std::string name) {
    // Without an active scene the object lands among the survivors, so no scene load will remove
    // it.
    Scene& scene = active_ ? *active_ : *survivors_;
    return scene.create(std::move(name));
}

void Engine::watchTransform(GameObject& object) {
    // Marks the object and its ancestors, as a parent's move carries it along. The climb stops at
    // the first marked one, on the rule that everything above it is marked already.
    for (GameObject* o = &object; o && !o->watched_; o = o->parent_)
        o->watched_ = true;
}

void Engine::takeMovedObjects(std::vector<GameObject*>& into) {
    into.clear();
    // Swapping hands the list over without copying and leaves the caller's emptied vector to
    // collect the next moves.
    into.swap(movedObjects_);
    // Cleared so that the next move can list the object again.
    for (GameObject* o : into)
        o->moved_ = false;
}

// Destroys nothing yet. A zero or negative delay means the next end of frame; a positive one
// counts in scaled time.
void Engine::destroy(GameObject& object, float delay) {
    if (delay > 0)
        delayedDestroys_.push_back({time_.time + delay, Ref<GameObject>(object)});
    else
        destroyQueue_.emplace_back(object);
}

// Ends a whole tree in stages: every onDisable runs before the first onDestroy, and no object is
// freed until all have been through both. Callbacks can thus still reach other objects of the
// tree.
void Engine::destroyNow(GameObject& root) {
    // An object may be queued twice, or a child queued beside its parent.
    if (root.destroyed_)
        return;
    std::vector<GameObject*> tree;
    root.forEachInTree([&](GameObject& o) { tree.push_back(&o); });
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c->live_) {
                // Cleared before onDisable, so a refresh triggered there does not call it again.
                c->live_ = false;
                removeFromHooks(*c);
                removeFromList(*c);
                c->onDisable();
            }
    for (GameObject* o : tree) {
        // From here refresh ignores the object's components, so onDestroy cannot bring them back
        // to life.
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            // A component that was never awakened gets no onDestroy, which keeps the two calls
            // paired.
            if (c->awakened_)
                c->onDestroy();
            cancelInvokes(*c);
            stopRoutines(*c);
        }
        // Extensions hear of it while the object is still intact, so they can look up what they
        // hold for it.
        for (MadeExtension& made : extensions_)
            made.extension->objectDestroyed(*o);
    }
    if (root.parent_)
        std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
    Scene* scene = root.scene_;
    // Holds the objects released by the scene, so endLife has run on the entire tree before any
    // memory goes.
    std::vector<std::unique_ptr<GameObject>> owned;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        (*it)->endLife();
        for (auto& c : (*it)->components_)
            c->endLife();
        if (scene)
            owned.push_back(scene->release(**it));
    }
    // `owned` frees the objects here, children before parents.
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    // Whole trees move, so asking for a child takes its root and all siblings along.
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root->scene_ == survivors_.get())
        return;
    Scene* from = root->scene_;
    std::vector<GameObject*> tree;
    root->forEachInTree([&](GameObject& o) { tree.push_back(&o); });
    // Ownership passes object by object, and only the root is then entered as a root of the
    // survivors.
    for (GameObject* o : tree)
        survivors_->adopt(from->release(*o));
    survivors_->addRoot(*root);
}

GameObject& Engine::instantiate(const GameObject& original) {
    // Uses the original's local pose, so a copy of a child gets that child's offset as its
    // position in the scene.
    return instantiate(original, original.localPosition(), original.localRotation());
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    Scene& scene = active_ ? *active_ : *survivors_;
    // Each original of the tree with its copy, and the copied components.
    std::vector<std::pair<const Object*, Object*>> copies;
    std::vector<Component*> madeComponents;
    // Keeps awake() from running until references and pose are final.
    ++constructing_;
    std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& from,
                                                                          GameObject* parent) -> GameObject& {
        GameObject& to = scene.create(from.name, parent);
        copies.emplace_back(&from, &to);
        to.tag = from.tag;
        to.active_ = from.active_;
        to.setLocalPosition(from.localPosition());
        to.setLocalRotation(from.localRotation());
        to.setLocalScale(from.localScale());
        to.components_.reserve(from.components_.size());
        for (const auto& c : from.components_) {
            std::unique_ptr<Component> made = c->clone();
            // The copy goes on without this component. References to it find no partner below and
            // keep pointing at the original.
            if (!made) {
                log::error(std::string(c->classInfo().name()) + " cannot be copied; left out of " + from.name);
                continue;
            }
            copies.emplace_back(c.get(), made.get());
            madeComponents.push_back(made.get());
            made->object_ = &to;
            to.components_.push_back(std::move(made));
        }
        to.children_.reserve(from.children_.size());
        for (const GameObject* child : from.children_)
            copy(*child, &to);
        return to;
    };
    GameObject& root = copy(original, nullptr);
    // References into the copied tree point at the copies.
    const auto byOriginal = [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); };
    std::sort(copies.begin(), copies.end(), byOriginal);
    for (Component* component : madeComponents) {
        for (const FieldInfo& f : component->classInfo().fields()) {
            // A static field belongs to the class, so redirecting it would affect the original
            // too.
            if (!f.setRef || f.isStatic)
                continue;
            const std::pair<const Object*, Object*> target{f.getRef(component), nullptr};
            // Only references into the copied tree are redirected. A turret's field pointing at
            // its own barrel gets the copied barrel, while one pointing at a player outside the
            // tree, or at nothing, stays as it is.
            if (auto it = std::lower_bound(copies.begin(), copies.end(), target, byOriginal);
                it != copies.end() && it->first == target.first)
                f.setRef(component, it->second);
        }
    }
    root.setLocalPosition(position);
    root.setLocalRotation(rotation);
    --constructing_;
    // In a scene still being built this is left to activateScene.
    if (scene.activated_)
        root.refreshTree();
    return root;
}

GameObject& Engine::prefab(std::string_view name, const std::function<void(GameObject&)>& build) {
    // A name is built once; later calls return the stored template and ignore their build
    // function.
    for (GameObject* root : prefabs_->roots())
        if (root->name == name)
            return *root;
    GameObject& made = prefabs_->create(std::string(name));
    // Runs in the scene that is not activated, so components added here stay asleep until
    // instantiate copies them.
    build(made);
    return made;
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // The walk cannot be broken off, so the test on found keeps the first match. Inactive
        // objects are passed over.
        if (!found && o.name == name && o.activeInHierarchy())
            found = &o;
    });
    return found;
}

// Prefers a match on an active object, even if an inactive one was met earlier. Active refers to
// the object; a disabled component on an active object still counts.
Component* Engine::findFirstByClass(std::string_view className, bool includeInactive) const {
    Component* active = nullptr;
    Component* inactive = nullptr;
    forEachObject([&](GameObject& o) {
        if (active)
            return;
        for (auto& c : o.components_) {
            if (c->destroyed_)
                continue;
            bool matches = false;
            // Climbs the base classes, so asking for a base also finds components of derived
            // classes.
            for (const ClassInfo* info = &c->classInfo(); info && !matches; info = info->base())
                matches = info->name() == className;
            if (!matches)
                continue;
            if (o.activeInHierarchy()) {
                active = c.get();
                return;
            }
            if (!inactive)
                inactive = c.get();
        }
    });
    return active ? active : (includeInactive ? inactive : nullptr);
}

// Visits loaded scenes in load order, then the survivors; templates are left out, so searches
// never return them.
void Engine::forEachObject(const std::function<void(GameObject&)>& visit) const {
    auto walk = [&](Scene& scene) {
        // Reads the size anew each time and tests for null, because visit may create or remove
        // objects.
        for (std::size_t i = 0; i < scene.objects_.size(); ++i)
            if (scene.objects_[i] && !scene.objects_[i]->destroyed_)
                visit(*scene.objects_[i]);
    };
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        walk(*scenes_[i]);
    walk(*survivors_);
}

} // namespace wp
