// The full-screen promotion screen: choosing, loading and showing a cached picture, and closing.
#include "adconfig/full_screen_inters_controller.h"

#include "adconfig/picture_cache.h"
#include "adconfig/reader_xml_controller.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/web.h"

#include <system_error>

namespace wp {
namespace {

// Decodes a picture into the display and shows it; an undecodable one is logged and stays hidden.
void show(GameObject& object, std::span<const std::uint8_t> bytes, const std::string& source) {
    std::string why;
    std::shared_ptr<Texture> texture = decodeImage(bytes, &why);
    if (!texture) {
        log::error("promotion picture " + source + " cannot be shown: " + why);
        return;
    }
    if (RawImage* display = object.getComponent<RawImage>()) {
        display->texture = std::move(texture);
        display->setEnabled(true);
    }
}

} // namespace

const ClassInfo FullScreen_IntersController::info{"FullScreen_IntersController",
    {WP_OP(icon_Controller), WP_OP(on_CloseButton), WP_OP(on_ClickAdButton)},
    {WP_FIELD(temp_iconurl), WP_FIELD(temp_addpackage)}};

void FullScreen_IntersController::onEnable() {
    if (RawImage* display = gameObject().getComponent<RawImage>())
        display->setEnabled(false);
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    if (config && config->is_ParsingDone && config->checkAdIcon && !config->Ads_Purchase)
        icon_Controller();
    else
        engine().unloadScene(sceneName);
}

void FullScreen_IntersController::icon_Controller() {
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    if (!config || config->FullInst_list.empty())
        return;
    const std::vector<std::string>& list = config->FullInst_list;
    std::size_t index = 0;
    if (config->fullinters_firstload && config->fullinters_iterate)
        index = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(list.size())));
    else if (!config->fullinters_firstload)
        return; // nothing cached yet: the screen stays open without a picture
    temp_iconurl = list[index];
    temp_addpackage = ReaderXMLController::Get_package(temp_iconurl, ".").value_or("");
    startRoutine(LoadSave_Icon_Routine());
}

Routine FullScreen_IntersController::LoadSave_Icon_Routine() {
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    const std::optional<std::string> name =
        config ? cachedPictureName(temp_addpackage, config->fullinters_linkKey) : std::nullopt;
    if (!name) {
        log::error("promotion link " + temp_iconurl + " cannot name a cached picture");
        co_return;
    }
    const std::filesystem::path file = engine().app().dataPath / *name;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (const std::optional<std::string> bytes = readCachedPicture(file))
            show(gameObject(), {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, file.string());
        co_return;
    }
    if (!isWebLink(temp_iconurl)) {
        log::error("promotion link " + temp_iconurl + " is not an http:// or https:// link");
        co_return;
    }
    const std::shared_ptr<WebRequest> request = engine().web().get(temp_iconurl, maxPictureBytes);
    co_await waitFor(*request);
    if (!request->error().empty()) {
        log::error("icon not find");
        log::error("promotion picture " + temp_iconurl + " cannot be fetched: " + request->error());
        gameObject().setActive(false);
        co_return;
    }
    show(gameObject(), request->bytes(), temp_iconurl);
    writeCachedPicture(file, request->bytes());
}

void FullScreen_IntersController::update() {
    if (engine().input().backUp())
        on_CloseButton();
}

void FullScreen_IntersController::on_CloseButton() { engine().unloadScene(sceneName); }

void FullScreen_IntersController::on_ClickAdButton() {
    engine().app().openUrl("market://details?id=" + temp_addpackage);
}

} // namespace wp
