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

// Shows a decoded picture in the display; an undecodable one is logged and stays hidden.
void show(GameObject& object, const PictureDecoding& decoded, const std::string& source) {
    if (!decoded.texture()) {
        log::error("promotion picture " + source + " cannot be shown: " + decoded.error());
        return;
    }
    if (RawImage* display = object.getComponent<RawImage>()) {
        // The texture is set before the display is enabled, since onEnable hid it until there is a
        // picture to show.
        display->texture = decoded.texture();
        display->setEnabled(true);
    }
}

} // namespace

const ClassInfo FullScreen_IntersController::info{
    "FullScreen_IntersController",
    {WP_OP(icon_Controller), WP_OP(on_CloseButton), WP_OP(on_ClickAdButton)},
    {WP_FIELD(temp_iconurl), WP_FIELD(temp_addpackage)}};

void FullScreen_IntersController::onEnable() {
    // Hidden first, so that no earlier or blank texture is seen while the new picture loads.
    if (RawImage* display = gameObject().getComponent<RawImage>())
        display->setEnabled(false);
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    // A missing controller is treated like an unfinished configuration: the scene is unloaded
    // again.
    if (config && config->is_ParsingDone && config->checkAdIcon && !config->Ads_Purchase)
        icon_Controller();
    else
        engine().unloadScene(sceneName);
}

void FullScreen_IntersController::icon_Controller() {
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    // Also guards the code below, where both the random choice and list[index] need at least one
    // entry.
    if (!config || config->FullInst_list.empty())
        return;
    const std::vector<std::string>& list = config->FullInst_list;
    std::size_t index = 0;
    // With both flags set, the walk has been through the whole list and any entry may be picked.
    // With firstload alone, index stays 0, the one picture sure to have been cached; without
    // firstload the method returns.
    if (config->fullinters_firstload && config->fullinters_iterate)
        index = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(list.size())));
    else if (!config->fullinters_firstload)
        return; // nothing cached yet: the screen stays open without a picture
    // Both members are set before the routine starts, because it reads them, as does
    // on_ClickAdButton later.
    temp_iconurl = list[index];
    temp_addpackage = ReaderXMLController::Get_package(temp_iconurl, ".").value_or("");
    startRoutine(LoadSave_Icon_Routine());
}

Routine FullScreen_IntersController::LoadSave_Icon_Routine() {
    const ReaderXMLController* config = ReaderXMLController::instance.get();
    // The key must be the one that the full-screen walk uses, or the name would not match the file
    // that cacheStep wrote.
    const std::optional<std::string> name =
        config ? cachedPictureName(temp_addpackage, config->fullinters_linkKey) : std::nullopt;
    if (!name) {
        log::error("promotion link " + temp_iconurl + " cannot name a cached picture");
        co_return;
    }
    const std::filesystem::path file = engine().app().dataPath / *name;
    std::error_code ec;
    // Pictures decode on the worker thread; the display shows one in a later frame.
    std::shared_ptr<const PictureDecoding> decoding;
    if (std::filesystem::exists(file, ec)) {
        const std::optional<std::string> bytes = readCachedPicture(file);
        // When the file exists but cannot be read, the routine ends with the display still hidden,
        // and no download is tried.
        if (!bytes)
            co_return;
        decoding = decodeImageInBackground({bytes->begin(), bytes->end()});
        // The lambda holds a raw pointer, which stays good for the whole wait because decoding, in
        // the coroutine's own frame, keeps the object alive.
        co_await WaitUntil{[pending = decoding.get()] { return pending->done(); }};
        show(gameObject(), *decoding, file.string());
        co_return;
    }
    // From here on the picture is missing from the data folder, so the link itself has to be fit
    // for a download.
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
    // The result is not needed: the picture is decoded from the bytes of the request, so it can be
    // shown even when it could not be stored.
    writeCachedPicture(file, request->bytes());
    decoding = decodeImageInBackground({request->bytes().begin(), request->bytes().end()});
    co_await WaitUntil{[pending = decoding.get()] { return pending->done(); }};
    show(gameObject(), *decoding, temp_iconurl);
}

void FullScreen_IntersController::update() {
    if (engine().input().backUp())
        on_CloseButton();
}

void FullScreen_IntersController::on_CloseButton() { engine().unloadScene(sceneName); }

void FullScreen_IntersController::on_ClickAdButton() {
    // Uses the package name stored by icon_Controller, so the page belongs to the picture picked
    // last.
    engine().app().openUrl("market://details?id=" + temp_addpackage);
}

} // namespace wp
