// The base of every component: the hooks the engine calls and the services a component uses
// (delayed calls by name, routines). Declare a component class with WP_COMPONENT(Class) and
// define its binding table `const wp::ClassInfo Class::info{...}` in its source file.
#pragma once

#include "platform/binding.h"
#include "platform/ref.h"
#include "platform/routine.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace wp {

class Collider;
class Engine;
class GameObject;

class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *object_; }
    [[nodiscard]] Engine& engine() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its enabled hook has run.
    [[nodiscard]] bool isActiveAndEnabled() const { return live_; }

    [[nodiscard]] virtual const ClassInfo& classInfo() const = 0;
    // A copy for a template instance; null for classes that cannot be copied.
    [[nodiscard]] virtual std::unique_ptr<Component> clone() const = 0;

    // Calls the bound operation `operation` of this component after `seconds` of game-clock time.
    void invoke(std::string_view operation, float seconds);
    void cancelInvokes();

    // Runs the routine until its first wait; it then resumes on the main thread. It stops when
    // this component's object is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);

    // Hooks. A class may also define `void update()`, `void fixedUpdate()` and `void lateUpdate()`
    // (not virtual): the engine finds them at compile time and calls them grouped by class.
    virtual void awake() {} // created: before any component of its scene starts
    virtual void onEnable() {}
    virtual void start() {} // once, before its first frame
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {} // once per physics step
    virtual void onTriggerExit(Collider&) {}

protected:
    Component() = default;
    Component(const Component& other)
        : Object(other),
          enabled_(other.enabled_), hookType_{other.hookType_[0], other.hookType_[1], other.hookType_[2]},
          listType_(other.listType_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Engine;
    friend class GameObject;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // Slots in the engine's per-class hook lists (-1: none).
    std::int32_t hookType_[3] = {-1, -1, -1};
    std::int32_t hookSlot_[3] = {-1, -1, -1};
    // The engine's list of live components of this class (-1: its class is not listed).
    std::int32_t listType_ = -1;
    std::int32_t listSlot_ = -1;
};

// A class that declares `static constexpr bool listed = true;` is kept in the engine's list of its
// live components (Engine::forEachLive), for readers that would otherwise walk every object.
template <class T>
concept Listed = T::listed;

// A class that defines `void update()` etc. gets that hook; found at compile time.
template <class T>
concept HasUpdate = requires(T& t) {
    t.update();
};
template <class T>
concept HasFixedUpdate = requires(T& t) {
    t.fixedUpdate();
};
template <class T>
concept HasLateUpdate = requires(T& t) {
    t.lateUpdate();
};

} // namespace wp

#define WP_COMPONENT(Class)                                            \
public:                                                                \
    using Self = Class;                                                \
    static const ::wp::ClassInfo info;                                 \
    const ::wp::ClassInfo& classInfo() const override { return info; } \
    std::unique_ptr<::wp::Component> clone() const override {          \
        if constexpr (std::is_copy_constructible_v<Class>)             \
            return std::make_unique<Class>(*this);                     \
        else                                                           \
            return nullptr;                                            \
    }                                                                  \
                                                                       \
private:
