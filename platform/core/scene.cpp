// Scene objects ownership: a scene owns every object created in it, in creation order.
#include "platform/scene.h"

#include "platform/game_object.h"

#include <algorithm>

namespace wp {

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
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::release(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    removeRoot(object);
    return owned;
}

void Scene::addRoot(GameObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end())
        roots_.push_back(&object);
}

void Scene::removeRoot(GameObject& object) { std::erase(roots_, &object); }

} // namespace wp
