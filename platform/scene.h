// Scenes: a named, build-ordered set of objects made by a builder function. The builder creates
// objects and templates; the engine then wakes and enables them before any of them starts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wp {

class Engine;
class GameObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] Engine& engine() const { return *engine_; }

    // A new object of this scene (a child of `parent` when given), active by default.
    GameObject& create(std::string name, GameObject* parent = nullptr);

    [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
    [[nodiscard]] bool activated() const { return activated_; }

private:
    friend class Engine;
    friend class GameObject;

    GameObject& adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject& object);
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool activated_ = false;
    // Every object of the scene in creation order (each knows its place); a released object leaves
    // an empty slot until half of them are empty, so that releasing a whole scene costs no
    // shifting per object.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t emptySlots_ = 0;
    std::vector<GameObject*> roots_;
};

} // namespace wp
