// Scene objects: active state, hierarchy and transform.
#include "platform/game_object.h"

#include <algorithm>

namespace wp {
namespace {

// Room made at the first component and the first child: most objects get a few of each, so a
// scene's objects grow their lists once instead of at every doubling.
constexpr std::size_t componentsReserved = 4;
constexpr std::size_t childrenReserved = 4;

} // namespace

GameObject::GameObject(Engine& engine, Scene* scene, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), scene_(scene) {}

// The engine's list holds raw pointers, so a listed object must take itself out before it dies;
// moved_ spares the other objects the search.
GameObject::~GameObject() {
    if (moved_)
        std::erase(engine_->movedObjects_, this);
}

// Appends without testing moved_, so a second call on a listed object adds a second entry; the
// destructor's erase removes them all.
void GameObject::noteMoved() {
    moved_ = true;
    engine_->movedObjects_.push_back(this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_)
            return false;
    // Only this object's own destroyed_ flag counts; the walk above reads just active_ of the
    // ancestors.
    return !destroyed_;
}

void GameObject::setActive(bool active) {
    if (active_ == active)
        return;
    // Written before the walk, so a hook that asks activeInHierarchy() sees the new state.
    active_ = active;
    refreshTree();
}

void GameObject::refreshTree() {
    // The index and the size are read anew each turn because a refresh may attach components and
    // reallocate the list.
    for (std::size_t i = 0; i < components_.size(); ++i)
        engine_->refresh(*components_[i]);
    // Hooks may change the tree while it is walked: the children are taken first, onto a list
    // that nested walks share (it stops growing once it holds the deepest walk).
    std::vector<GameObject*>& taken = engine_->walkedChildren_;
    // Cuts the shared list back to its length on entry, also when a hook throws. If the outer walk
    // took entries 0 to 2, a nested one appends from 3 and leaves 3 entries behind.
    struct Untake {
        std::vector<GameObject*>& taken;
        std::size_t first;
        ~Untake() { taken.resize(first); }
    } untake{taken, taken.size()};
    taken.insert(taken.end(), children_.begin(), children_.end());
    const std::size_t end = taken.size();
    // Indexes survive the growth that nested walks cause, where iterators would not. The parent
    // test skips children that a hook has moved elsewhere.
    for (std::size_t i = untake.first; i < end; ++i)
        if (GameObject* child = taken[i]; child->parent_ == this)
            child->refreshTree();
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name == childName)
            return c;
    return nullptr;
}

bool GameObject::isAncestorOf(const GameObject& other) const {
    for (const GameObject* o = other.parent_; o; o = o->parent_)
        if (o == this)
            return true;
    return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    // Hanging an object below itself or a descendant would close a loop, and the walks along
    // parent_ would never end. A null parent is valid and makes the object a root.
    if (parent == parent_ || parent == this || (parent && isAncestorOf(*parent)))
        return;
    // Only a move that keeps the world pose needs it (scene building attaches without).
    const Vec3 worldPosition = keepWorld ? position() : Vec3{};
    const Quat worldRotation = keepWorld ? rotation() : Quat{};
    const Vec3 worldScale = keepWorld ? lossyScale() : Vec3{};
    // The old list is left while parent_ still names it. A new object from Scene::create() is not
    // yet a root, and removeRoot() then does nothing.
    if (parent_)
        std::erase(parent_->children_, this);
    else if (scene_)
        scene_->removeRoot(*this);
    parent_ = parent;
    if (parent_) {
        if (parent_->children_.empty())
            parent_->children_.reserve(childrenReserved);
        parent_->children_.push_back(this);
    } else if (scene_)
        scene_->addRoot(*this);
    if (watched_) {
        // Marks the new ancestors as watched, stopping at the first one that already is: its own
        // ancestors were marked when it was.
        for (GameObject* o = parent_; o && !o->watched_; o = o->parent_)
            o->watched_ = true;
        transformWritten();
    }
    // The setters convert through parent_, so they run only after the new parent is in place.
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        setLocalScale({worldScale.x / parentScale.x, worldScale.y / parentScale.y, worldScale.z / parentScale.z});
    }
    if (scene_ && scene_->activated())
        refreshTree();
}

GameObject::Frame GameObject::worldFrame() const {
    if (!parent_)
        return {localPosition_, localRotation_, localScale_};
    // Builds the frame from the root down by recursion. With the parent at x = 10, scale 2 and no
    // rotation, a local x of 1 lands at 12.
    const Frame up = parent_->worldFrame();
    return {up.position + up.rotation * (localPosition_ * up.scale), up.rotation * localRotation_,
            up.scale * localScale_};
}

Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 GameObject::transformPoint(Vec3 local) const {
    const Frame f = worldFrame();
    return f.position + f.rotation * (local * f.scale);
}

Vec3 GameObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    const Frame up = parent_->worldFrame();
    // Undoes worldFrame() in reverse order: offset, rotation, then scale. In the same example 12
    // becomes 2, then 1; a parent scale of zero on an axis has no inverse.
    const Vec3 local = up.rotation.inverse() * (world - up.position);
    setLocalPosition({local.x / up.scale.x, local.y / up.scale.y, local.z / up.scale.z});
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void GameObject::setRotation(Quat world) { setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world); }

void GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Taken before the move below empties the pointer; the component itself stays where it is when
    // the list grows.
    Component& c = *component;
    if (components_.empty())
        components_.reserve(componentsReserved);
    components_.push_back(std::move(component));
    if (scene_ && scene_->activated())
        engine_->refresh(c);
}

} // namespace wp
