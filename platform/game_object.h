// Scene objects: a name, a tag, an active flag, a transform in a parent/children tree, and
// components. Objects are owned by their scene; hold them through Ref<GameObject>.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace wp {

class Engine;
class Scene;

class GameObject : public Object {
public:
    GameObject(Engine& engine, Scene* scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    [[nodiscard]] Engine& engine() const { return *engine_; }
    [[nodiscard]] Scene* scene() const { return scene_; }

    // --- Active state ---
    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const;
    void setActive(bool active);

    // --- Hierarchy ---
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
    [[nodiscard]] GameObject* findChild(std::string_view name) const; // direct children only
    // Reparents (null: top level). With keepWorld the world pose stays as it was.
    void setParent(GameObject* parent, bool keepWorld = true);
    [[nodiscard]] bool isAncestorOf(const GameObject& other) const;

    // --- Transform (local values relative to the parent) ---
    // A write of a watched object (see Engine::watchTransform) puts it on the engine's list of
    // moved objects.
    [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local) {
        localPosition_ = local;
        transformWritten();
    }
    [[nodiscard]] const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(Quat local) {
        localRotation_ = local;
        transformWritten();
    }
    [[nodiscard]] const Vec3& localScale() const { return localScale_; }
    void setLocalScale(Vec3 local) {
        localScale_ = local;
        transformWritten();
    }

    // Its writes are reported: it or a descendant is watched (see Engine::watchTransform).
    [[nodiscard]] bool transformWatched() const { return watched_; }

    [[nodiscard]] Vec3 position() const;
    void setPosition(Vec3 world);
    [[nodiscard]] Quat rotation() const;
    void setRotation(Quat world);
    [[nodiscard]] Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    [[nodiscard]] Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    [[nodiscard]] Vec3 lossyScale() const;
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
    // World position, rotation and lossy scale in one walk up the tree (the same values as
    // position(), rotation() and lossyScale()).
    struct Frame {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    [[nodiscard]] Frame worldFrame() const;

    // --- Components ---
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    [[nodiscard]] T* getComponent() const;
    // On this object or, going up, its ancestors.
    template <class T>
    [[nodiscard]] T* getComponentInParent() const;
    // On this object or its descendants (depth first); inactive ones too when asked.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and all descendants, depth first, parents before children.
    template <class F>
    void forEachInTree(F&& visit);

private:
    friend class Engine;
    friend class Scene;

    void attach(std::unique_ptr<Component> component);
    void refreshTree(); // re-evaluates the live state of every component in this subtree
    void transformWritten() {
        if (watched_ && !moved_)
            noteMoved();
    }
    void noteMoved();

    Engine* engine_;
    Scene* scene_;
    std::size_t sceneSlot_ = 0; // its place among the scene's objects
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    bool watched_ = false; // it or a descendant is watched: its writes are reported
    bool moved_ = false;   // on the engine's list of moved objects
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace wp

#include "platform/engine.h"

namespace wp {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    engine_->registerHooks<T>(component);
    attach(std::move(owned));
    return component;
}

namespace detail {

// `component` as a T, or null. dynamic_cast compares class names as texts for every class that
// is not the one asked for; whether a component class is a T never changes, so each thread
// keeps the answer per class (a few pointer compares a component afterwards).
template <class T>
T* componentAs(Component* component) {
    if constexpr (requires { static_cast<T*>(component); }) {
        struct Known {
            const std::type_info* type;
            bool isT;
        };
        thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*component);
        for (const Known& k : known)
            if (k.type == type)
                return k.isT ? static_cast<T*>(component) : nullptr;
        T* cast = dynamic_cast<T*>(component);
        known.push_back({type, cast != nullptr});
        return cast;
    } else {
        return dynamic_cast<T*>(component);
    }
}

} // namespace detail

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (T* t = detail::componentAs<T>(c.get()); t && !c->destroyed_)
            return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>())
            return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (GameObject* child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
T* Engine::findFirst(bool includeInactive) const {
    T* inactive = nullptr;
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (found)
            return;
        if (T* t = o.getComponent<T>()) {
            if (o.activeInHierarchy())
                found = t;
            else if (!inactive)
                inactive = t;
        }
    });
    return found ? found : (includeInactive ? inactive : nullptr);
}

template <class F>
void GameObject::forEachInTree(F&& visit) {
    visit(*this);
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->forEachInTree(visit);
}

} // namespace wp
