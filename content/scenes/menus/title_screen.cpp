// A canvas with the scene's name as its title.
#include "content/scene_builders.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace wp::content {

void buildTitleScreen(Scene& scene) {
    GameObject& canvas = scene.create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& title = scene.create("Title", &canvas);
    title.addComponent<RectTransform>().size = {800, 120};
    Label& label = title.addComponent<Label>();
    label.text = scene.name();
    label.fontSize = 48;
}

} // namespace wp::content
