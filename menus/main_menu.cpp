// The build-order main menu.
// Depends on the engine's scenes and the configuration singleton.
#include "menus/main_menu.h"

#include "adconfig/reader_xml_controller.h"
#include "gameplay/scene_refs.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace wp {

// Shows four buttons and moves on by build order. Play takes one of two paths, chosen by
// firstcheck, which outlives this screen: the first press of a run raises the overlay and
// schedules playnextscene, later ones load at once, and both end in loadNext. Exit and ButtonNo
// are a mirrored pair that swaps the buttons for the dialog and back.
const ClassInfo MainMenu::info{"MainMenu",
                               {WP_OP(showbutton), WP_OP(Play), WP_OP(playnextscene), WP_OP(MoreApps), WP_OP(RateUs),
                                WP_OP(Exit), WP_OP(ButtonYes), WP_OP(ButtonNo)},
                               {WP_STATIC(firstcheck), WP_FIELD(btplay), WP_FIELD(btmoreapps), WP_FIELD(btrateus),
                                WP_FIELD(btexit), WP_FIELD(dialogexit), WP_FIELD(loading)}};

PerEngine<bool> MainMenu::firstcheck{false};

void MainMenu::start() { showbutton(); }

void MainMenu::click() { playOneShotOn(*this, buttonSound); }

void MainMenu::showButtons(bool shown) {
    setShown(btplay, shown, "MainMenu.btplay");
    setShown(btmoreapps, shown, "MainMenu.btmoreapps");
    setShown(btrateus, shown, "MainMenu.btrateus");
    setShown(btexit, shown, "MainMenu.btexit");
}

void MainMenu::showbutton() { showButtons(true); }

// The target is relative: a menu at build index 1 opens scene 2, so reordering the build's scenes
// changes where Play leads.
void MainMenu::loadNext() { engine().loadScene(engine().activeSceneBuildIndex() + 1); }

void MainMenu::Play() {
    click();
    if (firstcheck) {
        loadNext();
        return;
    }
    // Set at the press, not when the delay ends, so a second Play during the wait takes the branch
    // above and loads at once.
    firstcheck = true;
    setShown(loading, true, "MainMenu.loading");
    // The call is made by name; renaming playnextscene means changing this string too.
    invoke("playnextscene", firstPlayDelay);
}

void MainMenu::playnextscene() { loadNext(); }

void MainMenu::MoreApps() {
    click();
    if (ReaderXMLController* config = ReaderXMLController::instance.get())
        config->moreapps_Link();
    else
        log::error("MainMenu: no configuration to open more apps with");
}

void MainMenu::RateUs() {
    click();
    if (ReaderXMLController* config = ReaderXMLController::instance.get())
        config->rateus_Link();
    else
        log::error("MainMenu: no configuration to open the store page with");
}

void MainMenu::Exit() {
    click();
    setShown(dialogexit, true, "MainMenu.dialogexit");
    showButtons(false);
}

void MainMenu::ButtonYes() {
    click();
    engine().app().quit();
}

void MainMenu::ButtonNo() {
    click();
    setShown(dialogexit, false, "MainMenu.dialogexit");
    showButtons(true);
}

} // namespace wp
