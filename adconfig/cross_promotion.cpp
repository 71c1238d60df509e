// Cross-promotion: the icon and full-screen lists built from the promotion links, the two cache
// walks that download their pictures into the persistent data folder one at a time, and the
// store links of the menus.
#include "adconfig/picture_cache.h"
#include "adconfig/reader_xml_controller.h"

#include "platform/android.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web.h"

#include <exception>
#include <system_error>

namespace wp {

// The members one cache walk works on: the icon walk and the full-screen walk are the same
// algorithm over different lists.
struct ReaderXMLController::CacheWalk {
    // Pointers to members are bound to no controller, so the two walks below can be constants;
    // saveNext and cacheStep apply them to their own object.
    std::vector<std::string> ReaderXMLController::*list;
    int ReaderXMLController::*index;
    std::string ReaderXMLController::*link;
    std::string ReaderXMLController::*linkKey;
    bool ReaderXMLController::*firstload;
    bool ReaderXMLController::*iterate;
    Routine (ReaderXMLController::*step)();
};

namespace {

using R = ReaderXMLController;
// The values follow the order of the fields in CacheWalk. Swapping two of the same type, such as
// the link and its key, would still compile.
const R::CacheWalk iconWalk{&R::Iconlist,       &R::iterateicon,  &R::temp_iconlink,        &R::icon_linkKey,
                            &R::icon_firstload, &R::icon_iterate, &R::Load_Save_IconRoutine};
const R::CacheWalk fullintersWalk{
    &R::FullInst_list,        &R::iteratefullinters,  &R::temp_fullinterslink,        &R::fullinters_linkKey,
    &R::fullinters_firstload, &R::fullinters_iterate, &R::Load_Save_FullintersRoutine};

} // namespace

// Takes the text after the last slash and cuts it at the last endkey: with ".", "pics/my.game.png"
// gives "my.game". Text without a slash or without endkey gives nothing.
std::optional<std::string> ReaderXMLController::Get_package(std::string_view getstring, std::string_view endkey) {
    if (getstring.find('/') == std::string_view::npos || getstring.find(endkey) == std::string_view::npos)
        return std::nullopt;
    const std::string_view segment = getstring.substr(getstring.rfind('/') + 1);
    const std::size_t end = segment.rfind(endkey);
    // Still needed after the first test, because endkey may stand only before the last slash, as
    // in "a.b/c".
    if (end == std::string_view::npos)
        return std::nullopt;
    // When the segment starts with its only endkey, as in "pics/.png", the result is an empty
    // name, not a missing one.
    return std::string(segment.substr(0, end));
}

bool ReaderXMLController::isapppresent(const std::string& app_packagename) const {
    // The current engine, not the object's: the config tool reads documents with a controller
    // that sits on no object.
    Engine& e = wp::engine();
    // On other platforms each app counts as absent, so no link is dropped from the lists for being
    // installed.
    if (e.app().platform != AppPlatform::android)
        return false;
    try {
        // The answer lies in whether the call throws: getPackageInfo raises an exception for a
        // package that the device does not have. The returned information is not used.
        e.extension<AndroidInterop>()
            .getStatic(AndroidInterop::playerActivityClass, "currentActivity")
            .call("getPackageManager")
            .call("getPackageInfo", {app_packagename, 0});
        return true;
    } catch (const std::exception&) {
        return false; // not installed, or the bridge failed
    }
}

void ReaderXMLController::add_icon_inList() {
    // Both lists start empty, so repeated calls do not pile up links. The order in which the links
    // are added below is the order in which the walks download them.
    Iconlist.clear();
    FullInst_list.clear();
    const auto add = [&](std::vector<std::string>& list, const std::string& link) {
        const std::optional<std::string> package = Get_package(link, ".");
        // An empty link has no slash, so it ends here without a log line.
        if (!package)
            return;
        // Tested before the link is listed, because cacheStep makes a file name from this package
        // name.
        if (!isPlainPackageName(*package)) {
            log::error("promotion link " + link + " skipped: its package name \"" + *package +
                       "\" cannot name a cached picture");
            return;
        }
        if (!isWebLink(link)) {
            log::error("promotion link " + link + " skipped: pictures are downloaded over http:// or https:// only");
            return;
        }
        if (!isapppresent(*package))
            list.push_back(link);
    };
    for (const std::string* link :
         {&ICON_AdA, &ICON_AdB, &ICON_AdC, &ICON_AdD, &ICON_AdE, &ICON_AdF, &ICON_AdG, &ICON_AdH, &ICON_AdI, &ICON_AdJ})
        add(Iconlist, *link);
    for (const std::string* link :
         {&Fullscreen_AdA, &Fullscreen_AdB, &Fullscreen_AdC, &Fullscreen_AdD, &Fullscreen_AdE, &Fullscreen_AdF})
        add(FullInst_list, *link);
}

void ReaderXMLController::save_Adicon() { saveNext(iconWalk); }
void ReaderXMLController::save_FullInterstAd() { saveNext(fullintersWalk); }
Routine ReaderXMLController::Load_Save_IconRoutine() { return cacheStep(iconWalk); }
Routine ReaderXMLController::Load_Save_FullintersRoutine() { return cacheStep(fullintersWalk); }

// Starts the step for the current index, or marks the walk as complete once the index has passed
// the end. cacheStep calls back here after each success, so one outside call drives the whole
// walk.
void ReaderXMLController::saveNext(const CacheWalk& walk) {
    const std::vector<std::string>& list = this->*walk.list;
    // This runs again after each picture, so switching checkAdIcon off also ends a walk under way.
    // The iterate flag is then left as it was.
    if (!checkAdIcon || list.empty())
        return;
    const int index = this->*walk.index;
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        // The step takes no argument, so the link has to be in its member before the routine is
        // created.
        this->*walk.link = list[static_cast<std::size_t>(index)];
        startRoutine((this->*walk.step)());
        return;
    }
    // For the full-screen walk, this flag is what lets icon_Controller choose from the whole list.
    this->*walk.iterate = true;
}

// walk is taken by value so that the coroutine holds its own copy across the wait. A failure
// returns without touching the index, which ends the walk at that link.
Routine ReaderXMLController::cacheStep(CacheWalk walk) {
    // A copy, so that a change of the member during the download cannot mix two links.
    const std::string link = this->*walk.link;
    const std::optional<std::string> package = Get_package(link, ".");
    const std::optional<std::string> name = package ? cachedPictureName(*package, this->*walk.linkKey) : std::nullopt;
    if (!name) {
        log::error("promotion link " + link + " cannot name a cached picture; the walk stops");
        co_return;
    }
    const std::filesystem::path file = engine().app().dataPath / *name;
    std::error_code ec;
    // A picture already in the folder is not fetched again. With the error_code form, a failing
    // test counts as absent instead of throwing.
    if (!std::filesystem::exists(file, ec)) {
        if (!isWebLink(link)) {
            log::error("promotion link " + link + " is not an http:// or https:// link; the walk stops");
            co_return;
        }
        const std::shared_ptr<WebRequest> request = engine().web().get(link, maxPictureBytes);
        co_await waitFor(*request);
        if (!request->error().empty()) {
            log::error("Icon not find.");
            log::error("promotion picture " + link + " cannot be fetched: " + request->error());
            co_return;
        }
        // A failed write also leaves the index in place, so a later save call starts with the same
        // link again.
        if (!writeCachedPicture(file, request->bytes()))
            co_return;
    }
    // Has to be tested before the index moves on: at 0, the first picture of the list is now in
    // the folder, and firstload records just that.
    if (this->*walk.index == 0)
        this->*walk.firstload = true;
    ++(this->*walk.index);
    // The next link gets a routine of its own, and this one ends after starting it.
    saveNext(walk);
}

void ReaderXMLController::moreapps_Link() { engine().app().openUrl("market://search?q=pub:" + Account_Name); }

void ReaderXMLController::rateus_Link() {
    engine().app().openUrl("market://details?id=" + std::string(App::packageId()));
}

} // namespace wp
