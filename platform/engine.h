// The engine: loaded scenes and their objects, the game clock, the frame loop, per-class hook
// lists, delayed calls, routines, and the facilities (store, web, app facts, input, extensions
// such as physics and tweens). One engine runs per process; tests make one per test.
//
// Frame order (tick):
//   1. clocks advance (game clock = real frame time x time scale)
//   2. pending start hooks
//   3. fixed steps while the game clock has accumulated a step: fixedUpdate, extension steps
//      (physics, trigger calls)
//   4. web requests polled
//   5. update hooks, then routines and delayed calls that are due, then extension frames (tweens)
//   6. lateUpdate hooks (cameras)
//   7. end of frame: destroys take effect, then scene loads and unloads, then the start hooks
//      of the loaded scenes (so their first frame already sees what start did)
#pragma once

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace wp {

class Component;
class GameObject;
class Store;
class WebClient;

// A facility built on top of the engine (physics, tweens, Android interop, ad SDKs): created on
// first use by Engine::extension<T>(), destroyed with the engine.
class Extension {
public:
    virtual ~Extension() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void frame(float /*gameDt*/, float /*realDt*/) {}
    // An object is about to be destroyed (forget anything that points into it).
    virtual void objectDestroyed(GameObject&) {}
};

struct EngineConfig {
    std::filesystem::path dataDir;   // persistent data folder (store, log, caches)
    std::filesystem::path assetsDir; // packaged assets (Data.xml)
    AppPlatform platform = AppPlatform::desktop;
    Reachability reachability = Reachability::lan;
    std::uint32_t seed = 20261222;
    bool headless = true;           // URLs are recorded, not opened
    float fixedStep = 1.0f / 60.0f; // physics step, seconds
    // The store to use, kept by the caller across engines (a harness running many short games
    // on one store it empties between them); null: the engine opens dataDir's on first use.
    std::shared_ptr<Store> store;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process: the most recently created one that is still alive (replacing
    // an engine by a new one leaves the new one current).
    [[nodiscard]] static Engine& current();
    [[nodiscard]] static bool exists();

    // --- Frame loop ---
    void tick(float realDt); // one frame of realDt seconds of real time
    // The next physics step comes once a whole step of game-clock time has passed from now (what
    // earlier frames left over is dropped): a replayed drive steps where its recording did.
    void restartFixedSteps() { fixedAccumulator_ = 0; }

    // --- Facilities ---
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] App& app() { return app_; }
    [[nodiscard]] const App& app() const { return app_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] AudioLog& audio() { return audio_; }
    [[nodiscard]] Store& store();
    [[nodiscard]] WebClient& web();
    [[nodiscard]] const EngineConfig& config() const { return config_; }

    template <class T>
    T& extension();
    template <class T>
    [[nodiscard]] T* findExtension() const;

    // --- Scenes ---
    // Registered in build order: the first registered scene is build index 0.
    void registerScene(std::string name, SceneBuilder builder);
    [[nodiscard]] int sceneCount() const { return static_cast<int>(registry_.size()); }
    [[nodiscard]] int buildIndexOf(std::string_view name) const; // -1 when unknown
    [[nodiscard]] std::string_view sceneNameAt(int buildIndex) const;

    // Replaces every loaded scene (objects marked to survive stay) at the end of this frame.
    // Returns false (and logs) for a scene that is not registered.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    bool loadSceneAdditive(std::string_view name);
    bool unloadScene(std::string_view name);
    // Loads the first scene at once (start of a run).
    void start();

    [[nodiscard]] Scene* activeScene() const { return active_; }
    [[nodiscard]] std::string activeSceneName() const;
    [[nodiscard]] int activeSceneBuildIndex() const;
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    [[nodiscard]] bool loadPending() const { return !pendingLoads_.empty(); }
    [[nodiscard]] std::uint64_t loadPendingCount() const { return pendingLoads_.size(); }
    // Loads and unloads applied so far in this run.
    [[nodiscard]] std::uint64_t loadsApplied() const { return loadsApplied_; }

    // --- Objects ---
    // A new top-level object in the active scene, live at once.
    GameObject& createObject(std::string name);
    // Destroyed at the end of the frame (after `delay` game-clock seconds, if given).
    void destroy(GameObject& object, float delay = 0);
    // Keeps a top-level object (and its subtree) across scene loads.
    void dontDestroyOnLoad(GameObject& object);
    // A deep copy of a template (or any object) as a new top-level object of the active scene.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation);
    GameObject& instantiate(const GameObject& original);
    // Templates live outside every scene for the whole run; built once per name.
    GameObject& prefab(std::string_view name, const std::function<void(GameObject&)>& build);

    // First active object with that name.
    [[nodiscard]] GameObject* find(std::string_view name) const;
    // First component of the class among loaded objects (active ones first, then inactive when
    // asked).
    template <class T>
    [[nodiscard]] T* findFirst(bool includeInactive = false) const;
    [[nodiscard]] Component* findFirstByClass(std::string_view className, bool includeInactive = true) const;
    // Visits every loaded object: the scenes in load order, then the survivors; creation order.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;
    // Visits the live components of a listed class (see Listed) in the order they became live,
    // without walking the objects. The visit must not enable or disable components of that class.
    template <class T, class F>
    requires Listed<T>
    void forEachLive(F&& visit) const;
    template <class T>
    requires Listed<T>
    [[nodiscard]] std::size_t liveCount() const;

    // --- Moved objects ---
    // From now on a write of the object's transform or of an ancestor's (a change of parent
    // included) puts the written object on the list of moved objects. Watching lasts for the
    // object's life, and for its ancestors' at the time (a watched object moved away leaves its old
    // ancestors reporting their writes, which costs a little and misses nothing).
    void watchTransform(GameObject& object);
    // The watched objects (or their ancestors) written since the list was last taken, each once,
    // in the order of their first write; the list starts empty again. A moved object's world pose
    // changed for its whole subtree.
    void takeMovedObjects(std::vector<GameObject*>& into);

    // --- Delayed calls and routines (used through Component) ---
    void scheduleInvoke(Component& target, std::string_view operation, float seconds);
    void cancelInvokes(const Component& target);
    [[nodiscard]] std::size_t pendingInvokes() const;
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    [[nodiscard]] std::size_t runningRoutines() const;

    // --- Hook lists (used by GameObject::addComponent) ---
    template <class T>
    void registerHooks(T& component);
    void refresh(Component& component); // re-evaluates whether a component is live

private:
    friend class GameObject;
    friend class Scene;

    struct HookList {
        std::vector<Component*> items;
        void (*run)(std::vector<Component*>&, std::size_t count) = nullptr;
        bool holes = false;
    };
    enum Hook { hookUpdate, hookFixedUpdate, hookLateUpdate, hookKinds };

    template <class T, Hook H>
    static void runHooks(std::vector<Component*>& items, std::size_t count);
    template <class T>
    static int classIndex();
    static int nextClassIndex();
    void ensureHookList(Hook hook, int classIndex, void (*run)(std::vector<Component*>&, std::size_t));
    void runHookKind(Hook hook);
    void addToHooks(Component& c);
    void removeFromHooks(Component& c);
    void ensureList(int classIndex);
    void addToList(Component& c);
    void removeFromList(Component& c);

    bool requestLoad(std::string_view name, bool additive);
    void runPendingStarts();
    void runRoutines();
    void resumeRoutine(RoutineId id, Routine::Handle handle);
    void runInvokes();
    void endOfFrame();
    void applyLoad();
    void destroyNow(GameObject& object);
    void activateScene(Scene& scene);

    struct PendingLoad {
        enum Kind { replace, additive, unload } kind;
        int buildIndex;
    };
    struct Invoke {
        double due;
        std::uint64_t order;
        Ref<Component> target;
        std::string operation;
        bool operator>(const Invoke& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct RunningRoutine {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopRequested = false;
    };
    struct DelayedDestroy {
        double due;
        Ref<GameObject> object;
    };

    EngineConfig config_;
    Time time_;
    App app_;
    Input input_;
    Random random_;
    AudioLog audio_;
    std::shared_ptr<Store> store_;
    std::unique_ptr<WebClient> web_;
    struct MadeExtension {
        int slot; // its class's index in extensionSlots_
        std::unique_ptr<Extension> extension;
    };
    std::vector<MadeExtension> extensions_;  // in the order they were made
    std::vector<Extension*> extensionSlots_; // by class index (see classIndex), null when not made

    std::vector<std::pair<std::string, SceneBuilder>> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_; // loaded scenes in load order
    std::unique_ptr<Scene> survivors_;           // objects kept across loads
    std::unique_ptr<Scene> prefabs_;             // templates, never live
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;
    std::uint64_t loadsApplied_ = 0;

    std::deque<HookList> hooks_[hookKinds]; // per hook kind, one list per class (stable addresses)
    std::vector<int> hooked_[hookKinds];    // per hook kind, the classes that have it, ascending
    bool hookHoles_[hookKinds] = {};        // a list of this kind has null entries to compact
    // Live components of a listed class in the order they became live; a removed one leaves an
    // empty slot until half of the slots are empty, so that removing many costs no shifting each.
    struct LiveList {
        std::vector<Component*> items;
        std::size_t emptySlots = 0;
    };
    std::vector<LiveList> lists_; // per listed class
    int iteratingHook_ = -1;
    RoutineId resuming_ = 0;
    int constructing_ = 0; // > 0 while a scene or copy is being built: no hooks yet
    std::vector<Ref<Component>> pendingStarts_;
    std::priority_queue<Invoke, std::vector<Invoke>, std::greater<>> invokes_;
    std::uint64_t invokeOrder_ = 0;
    std::vector<RunningRoutine> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<GameObject*> movedObjects_;
    std::vector<GameObject*> walkedChildren_; // GameObject::refreshTree's children still to walk
    std::vector<DelayedDestroy> delayedDestroys_;
    float fixedAccumulator_ = 0;
};

// --- templates ---

template <class T>
T& Engine::extension() {
    if (T* found = findExtension<T>())
        return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    const int slot = classIndex<T>();
    extensions_.push_back({slot, std::move(made)});
    if (static_cast<int>(extensionSlots_.size()) <= slot)
        extensionSlots_.resize(static_cast<std::size_t>(slot) + 1);
    extensionSlots_[static_cast<std::size_t>(slot)] = &ref;
    return ref;
}

template <class T>
T* Engine::findExtension() const {
    const auto slot = static_cast<std::size_t>(classIndex<T>());
    return slot < extensionSlots_.size() ? static_cast<T*>(extensionSlots_[slot]) : nullptr;
}

template <class T>
int Engine::classIndex() {
    static const int index = nextClassIndex();
    return index;
}

template <class T, Engine::Hook H>
void Engine::runHooks(std::vector<Component*>& items, std::size_t count) {
    // Plain (non-virtual) calls over one class's list; entries removed during the loop are null.
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = items[i]) {
            if constexpr (H == hookUpdate)
                static_cast<T*>(c)->update();
            else if constexpr (H == hookFixedUpdate)
                static_cast<T*>(c)->fixedUpdate();
            else
                static_cast<T*>(c)->lateUpdate();
        }
    }
}

template <class T>
void Engine::registerHooks(T& component) {
    const int index = classIndex<T>();
    if constexpr (HasUpdate<T>) {
        ensureHookList(hookUpdate, index, &runHooks<T, hookUpdate>);
        component.hookType_[hookUpdate] = index;
    }
    if constexpr (HasFixedUpdate<T>) {
        ensureHookList(hookFixedUpdate, index, &runHooks<T, hookFixedUpdate>);
        component.hookType_[hookFixedUpdate] = index;
    }
    if constexpr (HasLateUpdate<T>) {
        ensureHookList(hookLateUpdate, index, &runHooks<T, hookLateUpdate>);
        component.hookType_[hookLateUpdate] = index;
    }
    if constexpr (Listed<T>) {
        ensureList(index);
        component.listType_ = index;
    }
}

template <class T, class F>
requires Listed<T>
void Engine::forEachLive(F&& visit) const {
    const auto index = static_cast<std::size_t>(classIndex<T>());
    if (index >= lists_.size())
        return;
    for (Component* c : lists_[index].items)
        if (c)
            visit(*static_cast<T*>(c));
}

template <class T>
requires Listed<T> std::size_t Engine::liveCount()
const {
    const auto index = static_cast<std::size_t>(classIndex<T>());
    return index < lists_.size() ? lists_[index].items.size() - lists_[index].emptySlots : 0;
}

// The engine of this process; shorthand for Engine::current().
[[nodiscard]] inline Engine& engine() { return Engine::current(); }

} // namespace wp

#include "platform/game_object.h"
