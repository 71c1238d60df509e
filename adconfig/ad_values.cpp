// The attribute table of the configuration documents and getAdValues, which reads a parsed
// document into the configuration singleton under the rules of its kind; also the ad-order step.
#include "adconfig/ad_values.h"

#include "platform/log.h"

#include <exception>

namespace wp {
namespace {

using R = ReaderXMLController;
using G = AdValueGroup;

// The member name is used twice: # turns it into the property text and &R:: into the member
// pointer, so the two cannot drift apart. The type of the pointer also picks the variant's
// alternative, text or bool.
#define WP_KEY(attribute, member, group) \
    AdValueKey { attribute, #member, G::group, &R::member }
// All four order attributes share the member Inster_AdOrder, so after a reading it holds the text
// of the order read last. The separate orders live on as entries of the ad-order table.
#define WP_ORDER(attribute, fallback) \
    AdValueKey { attribute, "Inster_AdOrder", G::adOrders, &R::Inster_AdOrder, fallback }

// clang-format off
const AdValueKey keys[] = {
    WP_KEY("CheckAdmb",             checkAdmob,            admobSwitch),

    WP_KEY("CheckNative",           checkNative,           switches),
    WP_KEY("CheckNative_Load",      checkNative_Loading,   switches),
    WP_KEY("CheckNative_Comp",      checkNative_Success,   switches),
    WP_KEY("CheckNative_fail",      checkNative_Fail,      switches),
    WP_KEY("CheckNative_Pause",     checkNative_Pause,     switches),
    WP_KEY("CheckNative_Exit",      checkNative_Exit,      switches),
    WP_KEY("CheckFull_Exit",        checkFull_Exit,        switches),
    WP_KEY("CheckFull_Pause",       checkFull_Pause,       switches),
    WP_KEY("CheckFull_LevelMain",   checkFull_LevelMain,   switches),
    WP_KEY("CheckFull_SFail",       checkFull_SuccessFail, switches),

    WP_KEY("AdmbBan_ID",            Admobbanner,           identifiers),
    WP_KEY("AdmbRec_ID",            AdmobRec,              identifiers),
    WP_KEY("AdmbInter_ID",          AdmobInter,            identifiers),
    WP_KEY("AdmbVideo_ID",          AdmobVideo,            identifiers),
    WP_KEY("Unity_ID",              UnityId,               identifiers),
    WP_KEY("AdcolonyApp_ID",        Adcolony_AppId,        identifiers),
    WP_KEY("Adcolony_ID",           AdcolonyId,            identifiers),
    WP_KEY("Adcolony_VideoID",      AdcolonyIdVideo,       identifiers),
    WP_KEY("IrnS_ID",               IronSKey,              identifiers),
    WP_KEY("ApplovinKey_ID",        ApplovinKey,           identifiers),
    WP_KEY("FbBaner_ID",            FB_BannerId,           identifiers),
    WP_KEY("FbInter_ID",            FB_InterId,            identifiers),
    WP_KEY("FbInterN_ID",           FB_2InterId,           identifiers),
    WP_KEY("FbInterN2_ID",          FB_3InterId,           identifiers),
    WP_KEY("FbNative_ID",           FB_NativeId,           identifiers),
    WP_KEY("FbNativeN_ID",          FB_2NativeId,          identifiers),
    WP_KEY("FbNativeN2_ID",         FB_3NativeId,          identifiers),
    WP_KEY("FbNative_ID_Loading",   FB_NativeId_Loading,   identifiers),
    WP_KEY("FbNativeN_ID_Loading",  FB_2NativeId_Loading,  identifiers),
    WP_KEY("FbNativeN2_ID_Loading", FB_3NativeId_Loading,  identifiers),
    WP_KEY("FbNative_ID_Comp",      FB_NativeId_Success,   identifiers),
    WP_KEY("FbNativeN_ID_Comp",     FB_2NativeId_Success,  identifiers),
    WP_KEY("FbNativeN2_ID_Comp",    FB_3NativeId_Success,  identifiers),
    WP_KEY("FbNative_ID_Fail",      FB_NativeId_Fail,      identifiers),
    WP_KEY("FbNativeN_ID_Fail",     FB_2NativeId_Fail,     identifiers),
    WP_KEY("FbNativeN2_ID_Fail",    FB_3NativeId_Fail,     identifiers),
    WP_KEY("FbNative_ID_Pause",     FB_NativeId_Pause,     identifiers),
    WP_KEY("FbNativeN_ID_Pause",    FB_2NativeId_Pause,    identifiers),
    WP_KEY("FbNativeN2_ID_Pause",   FB_3NativeId_Pause,    identifiers),
    WP_KEY("FbNative_ID_Exit",      FB_NativeId_Exit,      identifiers),
    WP_KEY("FbNativeN_ID_Exit",     FB_2NativeId_Exit,     identifiers),
    WP_KEY("FbNativeN2_ID_Exit",    FB_3NativeId_Exit,     identifiers),
    WP_KEY("Fb_Banr_Native_ID",     FB_BannerNativeId,     identifiers),
    WP_KEY("Fb_Banr_NativeN_ID",    FB_2BannerNativeId,    identifiers),
    WP_KEY("Fb_Banr_NativeN2_ID",   FB_3BannerNativeId,    identifiers),
    WP_KEY("StartApp_ID",           StartAppId,            identifiers),
    WP_KEY("CBApp_ID",              CBAppId,               identifiers),
    WP_KEY("CBSign_ID",             CBSignId,              identifiers),
    WP_KEY("Flurry_ID",             Flurry_Id,             identifiers),

    WP_KEY("GO_UR",                 Game_UR,               followUps),
    WP_KEY("AO_UR",                 Account_UR,            followUps),
    WP_KEY("AO_N",                  Account_Name,          followUps),

    WP_ORDER("Inster_StartAdOrder", "admob,unity,fb,adcolony"),
    WP_ORDER("Inster_GPAdOrder",    "fb,unity,admob,adcolony"),
    WP_ORDER("Inster_ExitAdOrder",  "unity,fb,adcolony"),
    WP_ORDER("Video_AdOrder",       "unity,admob,adcolony,applovin"),

    WP_KEY("FULAdA",                Fullscreen_AdA,        promotion),
    WP_KEY("FULAdB",                Fullscreen_AdB,        promotion),
    WP_KEY("FULAdC",                Fullscreen_AdC,        promotion),
    WP_KEY("FULAdD",                Fullscreen_AdD,        promotion),
    WP_KEY("FULAdE",                Fullscreen_AdE,        promotion),
    WP_KEY("FULAdF",                Fullscreen_AdF,        promotion),
    WP_KEY("PakgeA",                ICON_AdA,              promotion),
    WP_KEY("PakgeB",                ICON_AdB,              promotion),
    WP_KEY("PakgeC",                ICON_AdC,              promotion),
    WP_KEY("PakgeD",                ICON_AdD,              promotion),
    WP_KEY("PakgeE",                ICON_AdE,              promotion),
    WP_KEY("PakgeF",                ICON_AdF,              promotion),
    WP_KEY("PakgeG",                ICON_AdG,              promotion),
    WP_KEY("PakgeH",                ICON_AdH,              promotion),
    WP_KEY("PakgeI",                ICON_AdI,              promotion),
    WP_KEY("PakgeJ",                ICON_AdJ,              promotion),

    WP_KEY("CheckAdIcon",           checkAdIcon,           adIconSwitch),
};
// clang-format on

#undef WP_KEY
#undef WP_ORDER

} // namespace

std::span<const AdValueKey> adValueKeys() { return keys; }

// The pointer leads into the static table, so it stays valid for the whole run and the caller must
// not free it.
const AdValueKey* findAdValueKey(std::string_view attribute) {
    for (const AdValueKey& key : keys)
        if (key.attribute == attribute)
            return &key;
    return nullptr;
}

// By this rule "1" and "yes" count as off, and so does an empty value.
bool switchValue(std::string_view value) { return value.find_first_of("tT") != std::string_view::npos; }

// Calls readAdValues without a report, and parsing_done only after the whole document was read. A
// std::exception on the way is logged and ends here instead of reaching the caller.
void ReaderXMLController::getAdValues() {
    try {
        readAdValues();
    } catch (const std::exception& e) {
        // The document stops here; the values read so far stay.
        log::error("configuration document " + xmlpath + " cannot be read: " + e.what());
        return;
    }
    parsing_done();
}

// Applies the table group by group to each ADDIDs element, in document order. The elements write
// the same members, so a later one overrides an earlier one, and identifiers, follow-ups or
// promotion links that it leaves out are reset to empty text.
void ReaderXMLController::readAdValues(const Report& report) {
    const auto setText = [&](const AdValueKey& key, std::string value) {
        // The report has to come before the assignment, which moves the text out of value.
        if (report)
            report(key.property, value);
        // std::get throws when the entry points to a bool member, so each row of a text group must
        // name a string member.
        this->*std::get<std::string R::*>(key.member) = std::move(value);
    };
    const auto setSwitch = [&](const AdValueKey& key, bool value) {
        if (report)
            report(key.property, value);
        this->*std::get<bool R::*>(key.member) = value;
    };

    for (const xml::Element& element : xmlObj.children) {
        if (element.name != "ADDIDs")
            continue;
        const auto read = [&](AdValueGroup group) {
            // Counts ad orders alone, and relies on their rows standing in slot order:
            // Inster_StartAdOrder gets 0, Video_AdOrder gets 3. Reordering those rows would move
            // the orders to other slots.
            int slot = 0;
            for (const AdValueKey& key : keys) {
                if (key.group != group)
                    continue;
                const std::string* value = element.attribute(key.attribute);
                switch (group) {
                case G::admobSwitch:
                    // An absent CheckAdmb leaves checkAdmob as it was, so a value from an earlier
                    // element or document can still decide whether a global document's orders are
                    // read.
                    if (value)
                        setSwitch(key, type_xml == XMLType::Global && switchValue(*value));
                    break;
                case G::switches:
                    if (value)
                        setSwitch(key, switchValue(*value));
                    break;
                case G::identifiers:
                case G::followUps:
                // Unlike the switches, an absent attribute clears its member here, so no ID or
                // link of an earlier document stays behind.
                case G::promotion: setText(key, value ? *value : std::string()); break;
                case G::adOrders: {
                    // A present but empty order stays empty: only an absent one takes the default.
                    const std::string order = value ? *value : std::string(key.fallback);
                    setText(key, order);
                    // The slot advances for an absent attribute too, since that one still stores
                    // its fallback order; slot and row therefore stay in step.
                    add_adorderHandler(slot++, order);
                    break;
                }
                case G::adIconSwitch:
                    if (!value)
                        break;
                    // A local document turns the switch off whatever the value says, and leaves
                    // Iconlist as it is.
                    if (type_xml == XMLType::local) {
                        setSwitch(key, false);
                    } else if (switchValue(*value)) {
                        setSwitch(key, true);
                        // Builds the lists from the promotion links of this same element, which is
                        // why the promotion group has to be read before this one.
                        add_icon_inList();
                    } else if (type_xml == XMLType::Global && value->find_first_of("nN") != std::string::npos) {
                        // Reached by a value with an n or N and no t or T, such as "no". A value
                        // like "0" passes neither test and leaves switch and list alone.
                        Iconlist.clear();
                        setSwitch(key, false);
                    }
                    break;
                }
            }
        };

        // An account document skips these groups, so the switches, identifiers and follow-ups set
        // by earlier documents survive it.
        if (type_xml != XMLType::Acount) {
            read(G::admobSwitch);
            read(G::switches);
            read(G::identifiers);
            // checkAdmob was settled by the admobSwitch group just before, so an element's own
            // CheckAdmb already counts for its orders. While it is off, the ad-order table keeps
            // the entries it had.
            if (type_xml == XMLType::Global && checkAdmob)
                read(G::adOrders);
            read(G::followUps);
        }
        // The complement of the global case above, so no element has its orders read twice.
        if (type_xml != XMLType::Global)
            read(G::adOrders);
        read(G::promotion);
        read(G::adIconSwitch);
    }
}

void ReaderXMLController::add_adorderHandler(int slot, const std::string& order) {
    // Requires adorderhandler to point to a handler before any document with ad orders is read.
    std::vector<AdOrderData>& list = adorderhandler->instance.ad_list;
    // Dropping the slot's old entries first makes a second element or document replace the order
    // instead of adding to it. The entries of other slots keep their sequence.
    std::erase_if(list, [slot](const AdOrderData& d) { return d.AdOrder == slot; });
    int number = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = order.find(',', start);
        // At the last token comma is npos, and npos - start is at least as long as what is left,
        // so substr takes the rest. "fb,unity" gives "fb" with number 0 and "unity" with 1; an
        // empty order gives one entry with an empty name.
        adorderhandler->add_data(slot, order.substr(start, comma - start), number++);
        if (comma == std::string::npos)
            break;
        // After a trailing comma start equals the length of the text. substr still accepts that,
        // and yields one last empty token.
        start = comma + 1;
    }
}

} // namespace wp
