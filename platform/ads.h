// The ad networks' clients: the "fb" network (interstitial, rewarded video, native banner, banner
// view) and the "StartApp" network (an automatic-mode interstitial with listeners). There is no
// vendor network behind them: the backend (AdFill) decides which loads fill, and a filled ad is a
// house ad of our own, promoting the games of the cross-promotion lists (never this game).
//
// Every ad object is made with std::make_shared and held by the game; the networks keep only weak
// references (and the full-screen ad on screen, until it closes, as its screen would), so an
// event of an ad that was let go, disposed, or whose attached object was destroyed is dropped,
// never delivered. Events arrive on the main thread in the AdNetworks
// extension's frame, in the order they were posted: the outcome of a load in the frame after the
// request, an ad attached to an object only while that object is active.
#pragma once

#include "platform/engine.h"
#include "platform/ref.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class AdNetworks;
class GameObject;
class PictureDecoding;
struct Texture;

// Which loads fill: "fail" (none), "fill" (all) or "fill:ID[,ID...]" (only loads for the listed
// placement ids; "startapp" stands for the StartApp network). An empty placement id never fills.
class AdFill {
public:
    static constexpr std::string_view startApp = "startapp";

    // Throws std::invalid_argument for any other text.
    [[nodiscard]] static AdFill parse(std::string_view text);
    [[nodiscard]] bool fills(std::string_view placementId) const;
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_ = "fail";
    bool all_ = false;
    std::vector<std::string> ids_;
};

// A game to promote in house ads: its package and the pictures cached for it (empty when none).
// `title` and `link` name and open something other than a game's store page (the publisher's
// page of games); empty, they come from the package.
struct Promotion {
    std::string package;
    std::filesystem::path picture; // full-screen picture
    std::filesystem::path icon;
    std::string title;
    std::string link;
};

// What a filled ad shows: never this game. Without a picture it is a card naming what it
// promotes; without anything to promote, a card of more games that opens nothing.
struct HouseAd {
    std::string package;           // the promoted package, or empty
    std::string title;             // the advertiser name shown
    std::filesystem::path picture; // the full-screen picture, or empty for a plain card
    std::filesystem::path icon;    // the icon, or empty
    std::string link;              // opened instead of the package's store page, when set
    [[nodiscard]] std::string storeUrl() const {
        if (!link.empty() || package.empty())
            return link;
        return "market://details?id=" + package;
    }
};

// The icon of a house ad without a picture of its own: a card of four game tiles.
[[nodiscard]] std::shared_ptr<const Texture> houseCardIcon();

namespace ads {

enum class Event {
    loaded,
    failed,          // with the network's error text
    mediaDownloaded, // native banner: its pictures arrived
    impression,
    clicked,
    closed,          // a full-screen ad left the screen
    screenDestroyed, // after closed: the ad's screen went away
    validated,       // rewarded video: the server confirmed the reward
    validationFailed,
    displayed, // StartApp: the ad is on screen
    hidden,    // StartApp: the ad left the screen
};

// One ad object of a network: its placement, whether it is loaded, its attached object, and the
// events the network posts to it.
class Client : public std::enable_shared_from_this<Client> {
public:
    explicit Client(std::string placementId);
    virtual ~Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    [[nodiscard]] const std::string& placementId() const { return placementId_; }
    // Loaded, not disposed, and (full-screen ads) not shown yet.
    [[nodiscard]] bool isLoaded() const { return loaded_ && !disposed_ && !shown_; }
    [[nodiscard]] const HouseAd& content() const { return content_; }

    // Registers the ad with a scene object: its events then arrive while that object is active,
    // and are dropped once it is destroyed.
    void attach(GameObject& object);

protected:
    friend class wp::AdNetworks;
    [[nodiscard]] AdNetworks& networks() const;
    // Runs the handler of an event (the network has checked that the ad is still wanted).
    virtual void deliver(Event event, const std::string& text) = 0;
    // Asks the network for an ad; `line` goes to the request log.
    void requestLoad(std::string line, bool media = false);
    void markDisposed(std::string line = {});

    std::string placementId_;
    bool loaded_ = false;
    bool disposed_ = false;
    bool shown_ = false;
    HouseAd content_;
    Ref<GameObject> object_;
    bool attached_ = false;
};

} // namespace ads

// Another backend of the loads (the JVM's network adapters): it decides each load and answers
// later, on the main thread, through AdNetworks::fillLoad or post(failed). It also hears of the
// shows and disposes of the ads it loaded.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual void load(ads::Client& ad, bool media) = 0;
    virtual void show(ads::Client&) {}
    virtual void dispose(const ads::Client&) {}
    // At the start of the networks' frame, before events are delivered: post the answers that
    // arrived (and when the backend is replaced, the last ones).
    virtual void frame() {}
};

// The full-screen ad on screen, for the front end that draws it.
struct ShownAd {
    enum class Kind { interstitial, rewarded, startApp } kind;
    HouseAd content;
    double since = 0; // real time it appeared (Time::realtimeSinceStartup)
};

// The networks of one engine: the backend, the request log (SdkLog), event delivery, the
// full-screen ad on screen and the house-ad content.
class AdNetworks : public Extension {
public:
    // A shown full-screen ad closes by itself this long (real time) after it appeared, unless the
    // front end closes it (setAutoClose(false)).
    static constexpr double autoCloseSeconds = 2.0;
    static constexpr std::string_view noFill = "No fill";
    static constexpr std::string_view moreGames = "More games"; // the card with nothing to promote
    static constexpr std::string_view emptyPlacement = "Empty placement id";

    explicit AdNetworks(Engine& engine);

    // The backend of every request from now on.
    void setFill(AdFill fill) { fill_ = std::move(fill); }
    [[nodiscard]] const AdFill& fill() const { return fill_; }
    // Another backend of every request from now on (null: the fill rule decides again).
    void setBackend(std::shared_ptr<AdBackend> backend);
    [[nodiscard]] AdBackend* backend() const { return backend_.get(); }

    // The games house ads promote, asked at each filled load (the configuration provides them).
    void setPromotions(std::function<std::vector<Promotion>()> source) { promotions_ = std::move(source); }

    // --- The front end ---
    void setAutoClose(bool autoClose) { autoClose_ = autoClose; }
    // The full-screen ad on screen, or null.
    [[nodiscard]] const ShownAd* shown() const { return shown_ ? &*shown_ : nullptr; }
    // The player closed it (close button, Back key) or clicked it (opens its store page).
    void closeShown();
    void clickShown();
    // The player tapped a loaded ad (a native banner's registered view, a banner): the ad reports
    // a click and its store page opens.
    void clickAd(ads::Client& ad);
    // Native banners with registered views, for hit tests (loaded and not disposed).
    struct NativeViews {
        std::weak_ptr<ads::Client> ad;
        Ref<GameObject> icon, callToAction;
    };
    [[nodiscard]] std::vector<NativeViews> nativeViews() const;
    // Banner views on screen, for drawing.
    struct ShownBanner {
        std::weak_ptr<ads::Client> ad;
        HouseAd content;
        int position = 0; // 0 custom (at offsetY from the top), 1 top, 2 bottom
        double offsetY = 0;
        int height = 50;
    };
    [[nodiscard]] std::vector<ShownBanner> banners() const;

    // --- The clients ---
    void record(std::string line);
    // Posts an event to `ad`, delivered in the frame after this one at the earliest, or `delay`
    // seconds of real time from now.
    void post(ads::Client& ad, ads::Event event, std::string text = {}, double delay = 0);
    // Decides a load: posts loaded (and media downloaded) or failed.
    void answerLoad(ads::Client& ad, bool media);
    // A backend filled the load: the ad gets its content, and loaded is posted.
    void fillLoad(ads::Client& ad, bool media);
    // Puts a loaded full-screen ad on screen: impression (and displayed), then the close events.
    void present(ads::Client& ad, ShownAd::Kind kind, std::vector<ads::Event> closing);
    void registerNativeViews(ads::Client& ad, GameObject* icon, GameObject* callToAction);
    void showBanner(ads::Client& ad, int position, double offsetY, int height);
    void forget(const ads::Client& ad);

    void frame(float gameDt, float realDt) override;
    // Number of events waiting (for leak checks).
    [[nodiscard]] std::size_t pendingEvents() const { return pending_.size(); }

private:
    struct Pending {
        std::weak_ptr<ads::Client> ad;
        ads::Event event;
        std::string text;
        std::uint64_t afterFrame;
        double due;
    };
    [[nodiscard]] HouseAd pickContent(bool wantPicture, bool wantIcon);

    Engine& engine_;
    AdFill fill_;
    std::shared_ptr<AdBackend> backend_;
    std::function<std::vector<Promotion>()> promotions_;
    std::size_t nextPromotion_ = 0;
    bool autoClose_;
    std::vector<Pending> pending_;
    std::optional<ShownAd> shown_;
    std::shared_ptr<ads::Client> shownAd_; // kept while on screen
    std::vector<ads::Event> closing_;
    std::vector<NativeViews> native_;
    std::vector<ShownBanner> banners_;
};

// --- The "fb" network ---
namespace fb {

// An interstitial: load, then show once.
class InterstitialAd : public ads::Client {
public:
    using Client::Client;
    std::function<void()> onLoaded, onImpression, onClicked, onClosed, onScreenDestroyed;
    std::function<void(const std::string& error)> onFailed;

    void load();
    // Shows the loaded ad; false (nothing shown) when it is not loaded.
    bool show();
    void dispose();

protected:
    void deliver(ads::Event event, const std::string& text) override;
};

// A rewarded video: as the interstitial, with the server's validation of the reward.
class RewardedVideoAd : public ads::Client {
public:
    using Client::Client;
    std::function<void()> onLoaded, onImpression, onClicked, onClosed, onScreenDestroyed, onValidated,
        onValidationFailed;
    std::function<void(const std::string& error)> onFailed;

    void load();
    bool show();
    void dispose();

protected:
    void deliver(ads::Event event, const std::string& text) override;
};

// A native banner: texts once loaded, its icon picture in the media that arrive after the load.
class NativeBannerAd : public ads::Client {
public:
    using Client::Client;
    std::function<void()> onLoaded, onMediaDownloaded, onImpression, onClicked;
    std::function<void(const std::string& error)> onFailed;

    void load();
    // The views the network makes clickable; its icon (a RawImage on `iconView`) shows once the
    // media arrived and the icon decoded on the pictures' worker (onMediaDownloaded then runs, in a
    // later frame than the load). No camera: the views are screen widgets.
    void registerViewsForInteraction(GameObject& iconView, GameObject& callToActionView);
    [[nodiscard]] std::string advertiserName() const;
    [[nodiscard]] std::string sponsoredTranslation() const;
    [[nodiscard]] std::string callToAction() const;
    void dispose();

protected:
    void deliver(ads::Event event, const std::string& text) override;

private:
    void showIcon();
    void receiveMedia(const std::string& round);
    void showMedia(std::shared_ptr<const Texture> icon);

    Ref<GameObject> iconView_;
    std::shared_ptr<const Texture> icon_;
    std::shared_ptr<const PictureDecoding> iconDecoding_;
    std::uint64_t mediaRound_ = 0; // counts loads: a decode started for an earlier one is dropped
    bool media_ = false;
};

// A banner strip of the network's height-50 size, shown at the top, the bottom or an offset.
class AdView : public ads::Client {
public:
    static constexpr int bannerHeight50 = 50;
    enum class Position { custom = 0, top = 1, bottom = 2 };

    AdView(std::string placementId, int height) : Client(std::move(placementId)), height_(height) {}
    std::function<void()> onLoaded, onImpression, onClicked;
    std::function<void(const std::string& error)> onFailed;

    void load();
    void show(Position edge);
    void show(double offsetY);
    [[nodiscard]] Position position() const { return position_; }
    [[nodiscard]] double offsetY() const { return offsetY_; }
    [[nodiscard]] int height() const { return height_; }
    void dispose();

protected:
    void deliver(ads::Event event, const std::string& text) override;

private:
    int height_;
    Position position_ = Position::custom;
    double offsetY_ = 0;
};

} // namespace fb

// --- The "StartApp" network ---
namespace startapp {

class StartAppAd;

class AdEventListener {
public:
    virtual ~AdEventListener() = default;
    virtual void onReceiveAd(StartAppAd& ad) = 0;
    virtual void onFailedToReceiveAd(StartAppAd& ad) = 0;
};

class AdDisplayListener {
public:
    virtual ~AdDisplayListener() = default;
    virtual void adHidden(StartAppAd& ad) = 0;
    virtual void adDisplayed(StartAppAd& ad) = 0;
    virtual void adClicked(StartAppAd& ad) = 0;
};

// The network's interstitial in automatic mode. The listeners must outlive the ad object.
class StartAppAd : public ads::Client {
public:
    StartAppAd() : Client(std::string(AdFill::startApp)) {}

    void loadAd(AdEventListener& listener, bool use3D = false);
    // Shows the received ad; false when none is loaded.
    bool showAd(AdDisplayListener& listener);

protected:
    void deliver(ads::Event event, const std::string& text) override;

private:
    AdEventListener* events_ = nullptr;
    AdDisplayListener* display_ = nullptr;
};

} // namespace startapp

} // namespace wp
