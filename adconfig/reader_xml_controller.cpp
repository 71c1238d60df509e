// The configuration singleton's binding table, start sequence and load chain: the packaged
// document, then (online) the account and global documents, each decided on by parsing_done.
#include "adconfig/reader_xml_controller.h"

#include "adconfig/string_cipher.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/web.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

namespace wp {
namespace {

// Largest configuration document downloaded, in bytes.
constexpr std::size_t maxDocumentBytes = 1 << 20;

// Exposes the enum to the binding table as its integer, so XMLType::Global reads as 2. Only the
// getter is filled in here.
FieldInfo typeXmlField() {
    FieldInfo f{"type_xml", ValueKind::integer};
    f.get = [](const Component* c) -> Value {
        return static_cast<int>(static_cast<const ReaderXMLController*>(c)->type_xml);
    };
    return f;
}

} // namespace

// clang-format off
const ClassInfo ReaderXMLController::info{"ReaderXMLController",
    {WP_OP(get_localXmlPath), WP_OP(Parsing_Xml), WP_OP(getAdValues), WP_OP(parsing_done),
     WP_OP(start_adscallerobj), WP_OP(show_startappadd), WP_OP(load_fbadfirst), WP_OP(add_icon_inList), WP_OP(save_Adicon),
     WP_OP(save_FullInterstAd), WP_OP(moreapps_Link), WP_OP(rateus_Link)},
    {WP_STATIC(instance), WP_FIELD(AdsCaller), WP_FIELD(xmlpath), typeXmlField(),
     WP_FIELD(is_ParsingDone), WP_FIELD(time_MainLoading), WP_FIELD(is_Available_adscallerobj), WP_FIELD(Ads_Purchase),
     // switches
     WP_FIELD(checkAdmob), WP_FIELD(checkNative), WP_FIELD(checkNative_Loading), WP_FIELD(checkNative_Success),
     WP_FIELD(checkNative_Fail), WP_FIELD(checkNative_Pause), WP_FIELD(checkNative_Exit), WP_FIELD(checkFull_Exit),
     WP_FIELD(checkFull_Pause), WP_FIELD(checkFull_LevelMain), WP_FIELD(checkFull_SuccessFail), WP_FIELD(checkAdIcon),
     // identifiers
     WP_FIELD(Admobbanner), WP_FIELD(AdmobRec), WP_FIELD(AdmobInter), WP_FIELD(AdmobVideo), WP_FIELD(UnityId),
     WP_FIELD(Adcolony_AppId), WP_FIELD(AdcolonyId), WP_FIELD(AdcolonyIdVideo), WP_FIELD(IronSKey), WP_FIELD(ApplovinKey),
     WP_FIELD(FB_BannerId), WP_FIELD(FB_InterId), WP_FIELD(FB_2InterId), WP_FIELD(FB_3InterId),
     WP_FIELD(FB_NativeId), WP_FIELD(FB_2NativeId), WP_FIELD(FB_3NativeId),
     WP_FIELD(FB_NativeId_Loading), WP_FIELD(FB_2NativeId_Loading), WP_FIELD(FB_3NativeId_Loading),
     WP_FIELD(FB_NativeId_Success), WP_FIELD(FB_2NativeId_Success), WP_FIELD(FB_3NativeId_Success),
     WP_FIELD(FB_NativeId_Fail), WP_FIELD(FB_2NativeId_Fail), WP_FIELD(FB_3NativeId_Fail),
     WP_FIELD(FB_NativeId_Pause), WP_FIELD(FB_2NativeId_Pause), WP_FIELD(FB_3NativeId_Pause),
     WP_FIELD(FB_NativeId_Exit), WP_FIELD(FB_2NativeId_Exit), WP_FIELD(FB_3NativeId_Exit),
     WP_FIELD(FB_BannerNativeId), WP_FIELD(FB_2BannerNativeId), WP_FIELD(FB_3BannerNativeId),
     WP_FIELD(StartAppId), WP_FIELD(CBAppId), WP_FIELD(CBSignId), WP_FIELD(Flurry_Id),
     // follow-ups, promotion links, orders
     WP_FIELD(Game_UR), WP_FIELD(Account_UR), WP_FIELD(Account_Name),
     WP_FIELD(Fullscreen_AdA), WP_FIELD(Fullscreen_AdB), WP_FIELD(Fullscreen_AdC), WP_FIELD(Fullscreen_AdD),
     WP_FIELD(Fullscreen_AdE), WP_FIELD(Fullscreen_AdF),
     WP_FIELD(ICON_AdA), WP_FIELD(ICON_AdB), WP_FIELD(ICON_AdC), WP_FIELD(ICON_AdD), WP_FIELD(ICON_AdE),
     WP_FIELD(ICON_AdF), WP_FIELD(ICON_AdG), WP_FIELD(ICON_AdH), WP_FIELD(ICON_AdI), WP_FIELD(ICON_AdJ),
     WP_FIELD(Inster_AdOrder),
     // cross-promotion walks
     WP_FIELD(iterateicon), WP_FIELD(iteratefullinters), WP_FIELD(temp_iconlink), WP_FIELD(temp_fullinterslink),
     WP_FIELD(icon_linkKey), WP_FIELD(fullinters_linkKey), WP_FIELD(icon_firstload), WP_FIELD(fullinters_firstload),
     WP_FIELD(icon_iterate), WP_FIELD(fullinters_iterate),
     // start-up ad
     WP_FIELD(firstIDcheck), WP_FIELD(secondIDcheck)}};
// clang-format on

PerEngine<Ref<ReaderXMLController>> ReaderXMLController::instance;
PerEngine<AdOrderHandler> ReaderXMLController::adorderhandler;

void ReaderXMLController::awake() {
    instance = this;
    Ads_Purchase = false;
    // The callback captures nothing and looks up the singleton at each call, so it follows a newer
    // instance and gives an empty list when there is none.
    engine().extension<AdNetworks>().setPromotions([] {
        const ReaderXMLController* config = instance.get();
        return config ? config->housePromotions() : std::vector<Promotion>{};
    });
    engine().dontDestroyOnLoad(gameObject());
}

void ReaderXMLController::start() {
    is_Available_adscallerobj = false;
    icon_iterate = false;
    icon_firstload = false;
    fullinters_iterate = false;
    fullinters_firstload = false;
    // The keys tell the two kinds of picture of one package apart: "com.example.game" gives
    // "com.example.game#icon.png" and "com.example.game%fulladd.png". housePromotions finds no
    // pictures while they are empty.
    icon_linkKey = "#icon";
    fullinters_linkKey = "%fulladd";
    // load_fbadfirst dereferences this listener after the third failed id, so it must exist before
    // the load chain can schedule the start-up ad.
    adfirstEventListener = std::make_shared<AdEventListenerfirstImplementation>();
    type_xml = XMLType::local;
    const App& app = engine().app();
    const std::filesystem::path packaged = app.assetsPath / "Data.xml";
    // Must come before the read: off Android the document is read and parsing_done runs inside the
    // call below, and when offline that lowers the value to 2, which a later assignment would
    // overwrite.
    time_MainLoading = 20;
    if (app.platform == AppPlatform::android) {
        // There the packaged assets lie inside the application package, reachable by URL only.
        xmlpath = fileUrl(packaged);
        startRoutine(get_onlineXmlPath(xmlpath));
    } else {
        xmlpath = packaged.string();
        get_localXmlPath(xmlpath);
    }
}

void ReaderXMLController::get_localXmlPath(const std::string& xml_path) {
    // start passes xmlpath itself, so this can be a self-assignment, which std::string allows.
    xmlpath = xml_path;
    std::error_code ec;
    // The error code overload returns false for a missing path instead of throwing, and a folder
    // is refused before a stream is opened on it.
    if (!std::filesystem::is_regular_file(xml_path, ec)) {
        log::error("configuration document " + xml_path + " is missing or not a file");
        return;
    }
    std::ifstream in(xml_path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A stream that did not open just yields an empty text, so one test after the read covers both
    // a failed open and a failed read.
    if (!in.is_open() || in.bad()) {
        log::error("configuration document " + xml_path + " cannot be read");
        return;
    }
    readDocument(text);
}

// The path is taken by value because the routine suspends: its frame needs its own copy, while
// callers pass members such as Account_UR that can change in the meantime.
Routine ReaderXMLController::get_onlineXmlPath(std::string xml_path) {
    xmlpath = xml_path;
    if (xml_path.empty()) {
        // No further document is configured (the packaged default): the chain ends here.
        log::info("xml path is null");
        co_return;
    }
    // The routine's frame holds this pointer across the wait, so the request is still there when
    // its error and text are read.
    const std::shared_ptr<WebRequest> request = engine().web().get(xml_path, maxDocumentBytes);
    co_await waitFor(*request);
    // Returning here skips parsing_done, so no later document is fetched and type_xml keeps the
    // kind of the document that failed.
    if (!request->error().empty()) {
        log::error("filenotfound");
        log::error("configuration document " + xml_path + " cannot be fetched: " + request->error());
        co_return;
    }
    readDocument(request->text());
}

void ReaderXMLController::readDocument(const std::string& text) {
    // The document is text, so an editor may have saved it with a UTF-8 byte-order mark.
    std::string_view cipherText = text;
    // The mark's three bytes are not Base64 characters, so they are dropped before decoding. Only
    // the view moves; the text itself is not copied.
    if (cipherText.starts_with("\xEF\xBB\xBF"))
        cipherText.remove_prefix(3);
    std::string plain;
    // Decrypt throws for bad Base64, a short document, bad padding or text that is not UTF-8.
    // Catching it here turns each of these into a logged end of the chain.
    try {
        plain = StringCipher::Decrypt(cipherText, encryption_password);
    } catch (const std::exception& e) {
        log::error("configuration document " + xmlpath + " cannot be decrypted: " + e.what());
        return;
    }
    Parsing_Xml(plain);
}

void ReaderXMLController::Parsing_Xml(const std::string& xmldata) {
    try {
        // When parse throws, the assignment does not happen, so xmlObj still holds the previous
        // document.
        xmlObj = xml::parse(xmldata);
    } catch (const xml::ParseError& e) {
        log::error("configuration document " + xmlpath + " is not well-formed: " + e.what());
        return;
    }
    // This closes the loop of the chain: getAdValues reads xmlObj and calls parsing_done, which
    // may fetch the next document and so lead back here.
    getAdValues();
}

// Works as a state machine on type_xml. Online, a full run goes local, Acount, Global, with one
// call after each document; reachability is asked anew each time.
void ReaderXMLController::parsing_done() {
    if (!isNetConnected()) {
        is_ParsingDone = false;
        // Offline, only the packaged document starts the ads and analytics. If the connection
        // drops after a later document, the call changes nothing but is_ParsingDone.
        if (type_xml == XMLType::local) {
            time_MainLoading = 2;
            if (!is_Available_adscallerobj) {
                is_Available_adscallerobj = true;
                startAnalytics();
                instantiateAdsCaller();
            }
        }
        return;
    }
    switch (type_xml) {
    case XMLType::local:
        engine().store().setString("StartAppID", StartAppId);
        if (engine().app().platform == AppPlatform::android)
            invoke("show_startappadd", 1.5f);
        // type_xml moves on before the fetch starts, because getAdValues reads the arriving
        // document under the rules of its current kind.
        type_xml = XMLType::Acount;
        log::info("localcomplete");
        // An empty Account_UR ends the chain inside the routine, so the Acount and Global cases
        // are then not reached.
        startRoutine(get_onlineXmlPath(Account_UR));
        break;
    case XMLType::Acount:
        type_xml = XMLType::Global;
        log::info("Accountcomplete");
        startRoutine(get_onlineXmlPath(Game_UR));
        break;
    case XMLType::Global:
        is_ParsingDone = true;
        time_MainLoading = 5;
        // type_xml stays Global, so a repeated parsing_done lands here again; the flag keeps it
        // from placing a second AdsCaller.
        if (!is_Available_adscallerobj) {
            is_Available_adscallerobj = true;
            instantiateAdsCaller();
            log::info("Flurry_Id-" + Flurry_Id);
            startAnalytics();
        }
        // The strings are operation names from the binding table above, so a rename has to change
        // both. The icon walk starts two seconds before the full-screen walk.
        invoke("save_Adicon", 1.0f);
        invoke("save_FullInterstAd", 3.0f);
        log::info("globalcomplete");
        break;
    }
}

bool ReaderXMLController::isNetConnected() const {
    // Any value other than these two counts as offline.
    const Reachability r = engine().app().reachability;
    return r == Reachability::carrier || r == Reachability::lan;
}

void ReaderXMLController::start_adscallerobj() { instantiateAdsCaller(); }

void ReaderXMLController::instantiateAdsCaller() {
    // An unset template is only logged. parsing_done has already set its flag by then, so it does
    // not try again.
    if (GameObject* original = AdsCaller.get())
        engine().instantiate(*original);
    else
        log::error("ReaderXMLController: the AdsCaller template is not set");
}

void ReaderXMLController::startAnalytics() {
    try {
        // Runs after getAdValues, which reads the document properties, so the key is the one known
        // at that point of the chain.
        engine().extension<Analytics>().startSession(Flurry_Id, Flurry_Id);
    } catch (const std::exception&) {
        // A session that cannot start (no key) leaves the game without analytics, nothing more.
    }
}

} // namespace wp
