// The full-screen cross-promotion screen, opened over another scene: the picture (with its
// controller), an ad button that opens the app's store page, and a close button.
#include "content/scene_builders.h"

#include "adconfig/full_screen_inters_controller.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace wp::content {
namespace {

Button& addButton(Scene& scene, GameObject& canvas, const char* name, const char* caption, Vec2 position) {
    GameObject& object = scene.create(name, &canvas);
    RectTransform& rect = object.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    rect.anchoredPosition = position;
    rect.size = {260, 80};
    object.addComponent<Label>().text = caption;
    return object.addComponent<Button>();
}

} // namespace

void buildFullScreenInterstitialScene(Scene& scene) {
    GameObject& canvas = scene.create("Canvas");
    canvas.addComponent<Canvas>().sortOrder = 100; // above the scene it is opened over

    GameObject& picture = scene.create("FullScreenPicture", &canvas);
    RectTransform& rect = picture.addComponent<RectTransform>();
    rect.anchorMin = {0.05f, 0.15f};
    rect.anchorMax = {0.95f, 0.95f};
    rect.size = {0, 0};
    picture.addComponent<RawImage>();
    FullScreen_IntersController& controller = picture.addComponent<FullScreen_IntersController>();

    addButton(scene, canvas, "AdButton", "Install", {-160, 60}).bind(controller, "on_ClickAdButton");
    addButton(scene, canvas, "CloseButton", "Close", {160, 60}).bind(controller, "on_CloseButton");
}

} // namespace wp::content
