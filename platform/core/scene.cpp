// Scene objects ownership: a scene owns every object created in it, in creation order.
#include "platform/scene.h"

#include "platform/game_object.h"

#include <algorithm>

namespace wp {

// Keeps the owning list of a scene's objects and, beside it, a list of plain pointers to the
// roots. Creation adopts the object, places it under a parent or among the roots, and only then
// refreshes it if the scene is activated. Each object stores its index in the owning list, so
// release finds it without a search.
Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::create(std::string name, GameObject* parent) {
    GameObject& object = adopt(std::make_unique<GameObject>(*engine_, this, std::move(name)));
    if (parent)
        object.setParent(parent, false);
    else
        addRoot(object);
    if (activated_)
        object.refreshTree();
    return object;
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::release(GameObject& object) {
    const std::size_t slot = object.sceneSlot_;
    // An object of another scene, or one already released, fails this test and gives null.
    if (object.scene_ != this || slot >= objects_.size() || objects_[slot].get() != &object)
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // Emptied slots stay until they exceed half the list: of 4 slots, the third release compacts.
    // Order is kept, but the stored indexes must be rewritten.
    if (++emptySlots_ * 2 > objects_.size()) {
        std::erase(objects_, nullptr);
        emptySlots_ = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->sceneSlot_ = i;
    }
    if (!object.parent_) // only objects without a parent are roots
        removeRoot(object);
    return owned;
}

void Scene::addRoot(GameObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end())
        roots_.push_back(&object);
}

void Scene::removeRoot(GameObject& object) {
    if (const auto it = std::find(roots_.begin(), roots_.end(), &object); it != roots_.end())
        roots_.erase(it);
}

} // namespace wp
