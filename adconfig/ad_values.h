// The attributes of a configuration document's "ADDIDs" elements and the properties of the
// configuration singleton they set: one table, read by getAdValues and by the config checker.
#pragma once

#include "adconfig/reader_xml_controller.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace wp {

// How a group of attributes is read, and by which kinds of document. getAdValues reads the
// groups of each element in this order: admobSwitch, switches, identifiers, (adOrders of a
// global document), followUps, (adOrders of a local or account document), promotion,
// adIconSwitch.
enum class AdValueGroup {
    admobSwitch,  // "CheckAdmb": local documents switch it off, global ones by the switch rule
    switches,     // local, global: switch rule, only when present
    identifiers,  // local, global: text, "" when absent
    followUps,    // local, global: text, "" when absent
    adOrders,     // local, account always; global while checkAdmob is on: text, `fallback` when absent
    promotion,    // every kind: text, "" when absent
    adIconSwitch, // "CheckAdIcon": every kind, its own rule per kind
};

struct AdValueKey {
    std::string_view attribute;
    std::string_view property; // the member's name, as in the binding table
    AdValueGroup group;
    std::variant<std::string ReaderXMLController::*, bool ReaderXMLController::*> member;
    std::string_view fallback = {}; // ad orders: the order used when the attribute is absent
};

// Every attribute, groups in reading order; the ad orders in slot order 0..3.
[[nodiscard]] std::span<const AdValueKey> adValueKeys();
// The entry of an attribute name (exact, case-sensitive), or null.
[[nodiscard]] const AdValueKey* findAdValueKey(std::string_view attribute);

// The switch rule: true when the value contains "t" or "T" anywhere ("true", "not").
[[nodiscard]] bool switchValue(std::string_view value);

} // namespace wp
