// The configuration singleton: the load chain of the three encrypted configuration documents,
// every advertising property they set, the ad-order table and the cross-promotion picture cache.
//
// [SECTION] Singleton and load chain      (reader_xml_controller.cpp)
// [SECTION] Document properties           (ad_values.cpp)
// [SECTION] Cross-promotion               (cross_promotion.cpp)
// [SECTION] Start-up ad                   (startup_ad.cpp)
#pragma once

#include "adconfig/ad_order.h"
#include "platform/ads.h"
#include "platform/binding.h"
#include "platform/build_settings.h"
#include "platform/component.h"
#include "platform/per_engine.h"
#include "platform/routine.h"
#include "platform/xml.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class GameObject;

// Lives on an object of the first scene and survives every scene load. Other layers read its
// identifiers and switches through `instance`. Properties start empty or false.
class ReaderXMLController : public Component {
    WP_COMPONENT(ReaderXMLController)
public:
    // The kind of a configuration document, in the order of the load chain.
    enum class XMLType { local = 0, Acount = 1, Global = 2 };

    // [SECTION] Singleton and load chain

    static PerEngine<Ref<ReaderXMLController>> instance; // the configuration singleton (the newest one created)
    static PerEngine<AdOrderHandler> adorderhandler;     // the ad-order table; its entries last for the run

    Ref<GameObject> AdsCaller;                                 // template of the ad placements, set in the scene
    std::string xmlpath;                                       // location of the document being fetched or read
    std::string encryption_password = build::configPassphrase; // passphrase of every document
    XMLType type_xml = XMLType::local;                         // kind of the document being (or last) read
    xml::Element xmlObj;                                       // root element of the last parsed document
    bool is_ParsingDone = false;                               // the global document has been read while online
    float time_MainLoading = 0;             // seconds: 20 at start, 5 after the global document, 2 offline
    bool is_Available_adscallerobj = false; // AdsCaller has been instantiated in this run
    bool Ads_Purchase = false;              // ads switched off (nothing sets it)

    // Becomes the singleton and marks its object to survive scene loads.
    void awake() override;
    // The start sequence: reads the packaged "Data.xml" (off Android at once, on Android through
    // a web request) and so starts the load chain.
    void start() override;

    // Reads, decrypts and parses the file at xml_path within the call. A file that cannot be
    // read or decrypted is logged and ends the chain.
    void get_localXmlPath(const std::string& xml_path);
    // The fetch routine for a URL: web request, decryption, Parsing_Xml. Start it with
    // startRoutine. An empty URL logs "xml path is null", a failed request (a document above
    // 1 MiB included) "filenotfound" and then a line with the URL and the reason.
    [[nodiscard]] Routine get_onlineXmlPath(std::string xml_path);
    // Parses plain XML text into xmlObj, then getAdValues. Broken XML is logged and ends the chain.
    void Parsing_Xml(const std::string& xmldata);
    // The decision step after each document: the next fetch, or the start of ads and
    // cross-promotion, by document kind and reachability.
    void parsing_done();
    // True when the internet is reachable over a local network or the carrier's data network.
    [[nodiscard]] bool isNetConnected() const;
    // Instantiates AdsCaller (without the once-per-run flag).
    void start_adscallerobj();
    // The start-up ad is due (1.5 s after the local document, online on Android): load_fbadfirst.
    void show_startappadd();

    // [SECTION] Document properties

    // Reads every "ADDIDs" child of xmlObj under the rules of type_xml, then parsing_done.
    void getAdValues();
    // The reading part of getAdValues: sets the properties, the ad orders and the promotion
    // lists, and reports each property it sets (by its name) to `report` when given. Needs a
    // current engine only for the installed-app query of the promotion lists.
    using Report = std::function<void(std::string_view property, const Value& value)>;
    void readAdValues(const Report& report = {});
    // Replaces the entries of `slot` in the ad-order table with the comma-separated tokens of
    // `order` (nothing trimmed, empty tokens kept), appended at the end of the list.
    static void add_adorderHandler(int slot, const std::string& order);

    // Switches (a value counts as true when it contains "t" or "T").
    bool checkAdmob = false;
    bool checkNative = false;
    bool checkNative_Loading = false;
    bool checkNative_Success = false;
    bool checkNative_Fail = false;
    bool checkNative_Pause = false;
    bool checkNative_Exit = false;
    bool checkFull_Exit = false;
    bool checkFull_Pause = false;
    bool checkFull_LevelMain = false;
    bool checkFull_SuccessFail = false;
    bool checkAdIcon = false; // cross-promotion on

    // Network identifiers.
    std::string Admobbanner, AdmobRec, AdmobInter, AdmobVideo;
    std::string UnityId;
    std::string Adcolony_AppId, AdcolonyId, AdcolonyIdVideo;
    std::string IronSKey, ApplovinKey;
    std::string FB_BannerId;
    std::string FB_InterId, FB_2InterId, FB_3InterId; // interstitial, first to third choice
    std::string FB_NativeId, FB_2NativeId, FB_3NativeId;
    std::string FB_NativeId_Loading, FB_2NativeId_Loading, FB_3NativeId_Loading;
    std::string FB_NativeId_Success, FB_2NativeId_Success, FB_3NativeId_Success;
    std::string FB_NativeId_Fail, FB_2NativeId_Fail, FB_3NativeId_Fail;
    std::string FB_NativeId_Pause, FB_2NativeId_Pause, FB_3NativeId_Pause;
    std::string FB_NativeId_Exit, FB_2NativeId_Exit, FB_3NativeId_Exit;
    std::string FB_BannerNativeId, FB_2BannerNativeId, FB_3BannerNativeId; // native banner, first to third
    std::string StartAppId;
    std::string CBAppId, CBSignId;
    std::string Flurry_Id; // analytics key

    // Follow-up documents and the publisher.
    std::string Game_UR;      // URL of the global document
    std::string Account_UR;   // URL of the account document
    std::string Account_Name; // publisher name in the application store

    // Promotion links: pictures whose last path segment is "PACKAGE.EXT".
    std::string Fullscreen_AdA, Fullscreen_AdB, Fullscreen_AdC, Fullscreen_AdD, Fullscreen_AdE, Fullscreen_AdF;
    std::string ICON_AdA, ICON_AdB, ICON_AdC, ICON_AdD, ICON_AdE, ICON_AdF, ICON_AdG, ICON_AdH, ICON_AdI, ICON_AdJ;

    std::string Inster_AdOrder; // the last order text handed to the ad-order table

    // [SECTION] Cross-promotion

    std::vector<std::string> Iconlist;                         // icon links to cache, in order
    std::vector<std::string> FullInst_list;                    // full-screen links to cache and show, in order
    int iterateicon = 0;                                       // next index of the icon walk
    int iteratefullinters = 0;                                 // next index of the full-screen walk
    std::string temp_iconlink, temp_fullinterslink;            // the link each walk is caching
    std::string icon_linkKey, fullinters_linkKey;              // "#icon" and "%fulladd" once started
    bool icon_firstload = false, fullinters_firstload = false; // the first link is cached
    bool icon_iterate = false, fullinters_iterate = false;     // the walk passed its list's end

    // The last path segment of `getstring` up to the last `endkey` in it, or nothing when
    // `getstring` has no "/" or the segment has no `endkey` (".../com.example.game.png" with
    // "." gives "com.example.game").
    [[nodiscard]] static std::optional<std::string> Get_package(std::string_view getstring, std::string_view endkey);
    // True when the app is installed: on Android, asked of the package manager through the Java
    // bridge (any error counts as not installed); false elsewhere.
    [[nodiscard]] bool isapppresent(const std::string& app_packagename) const;
    // Rebuilds both promotion lists from the links, skipping links without a usable package
    // name and apps that are installed.
    void add_icon_inList();
    // One step of each cache walk: caches the next link of its list, one at a time, until the
    // end of the list (then icon_iterate / fullinters_iterate) or the first failed download.
    void save_Adicon();
    void save_FullInterstAd();
    [[nodiscard]] Routine Load_Save_IconRoutine();
    [[nodiscard]] Routine Load_Save_FullintersRoutine();
    // Store pages opened through the system: the publisher's apps, this game's page.
    void moreapps_Link();
    void rateus_Link();
    // The games house ads promote: each package of the full-screen list, then of the icon list,
    // once, with its cached full-screen picture and icon (those without either, and this game,
    // are left out); last the publisher's page of games ("More games"), when the account is named.
    [[nodiscard]] std::vector<Promotion> housePromotions() const;

    struct CacheWalk;

    // [SECTION] Start-up ad

    // Logs what the StartApp network shows of the start-up ad.
    class AdDisplayListenerfirstImplementation : public startapp::AdDisplayListener {
    public:
        void adHidden(startapp::StartAppAd& ad) override;
        void adDisplayed(startapp::StartAppAd& ad) override;
        void adClicked(startapp::StartAppAd& ad) override;
    };
    // Shows the StartApp start-up ad once received.
    class AdEventListenerfirstImplementation : public startapp::AdEventListener {
    public:
        AdDisplayListenerfirstImplementation adDisplayListener;
        void onReceiveAd(startapp::StartAppAd& ad) override;
        void onFailedToReceiveAd(startapp::StartAppAd& ad) override;
    };

    std::shared_ptr<AdEventListenerfirstImplementation> adfirstEventListener; // made in start
    std::shared_ptr<fb::InterstitialAd> interstitialAd;                       // the start-up ad's current attempt
    bool firstIDcheck = false;                                                // the first interstitial id failed
    bool secondIDcheck = false;                                               // the second one failed too

    // FB_InterId, then FB_2InterId after a failure, then FB_3InterId.
    [[nodiscard]] std::string get_fbid() const;
    // One attempt: shown as soon as it loads; a failure moves to the next id, after the third
    // to the StartApp network.
    void load_fbadfirst();

private:
    std::shared_ptr<startapp::StartAppAd> startAppAd_; // the StartApp fallback, once asked

    void readDocument(const std::string& text);
    void startAnalytics();
    void instantiateAdsCaller();
    void saveNext(const CacheWalk& walk);
    Routine cacheStep(CacheWalk walk); // by value: it outlives the call
};

} // namespace wp
