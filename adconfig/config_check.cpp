// The config checker's rules, derived from the attribute table that getAdValues reads.
#include "adconfig/config_check.h"

#include "adconfig/ad_values.h"
#include "adconfig/picture_cache.h"

namespace wp {
namespace {

using XMLType = ReaderXMLController::XMLType;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Problems of one order text: tokens that no placement would match.
void checkOrder(const std::string& where, const std::string& order, std::vector<std::string>& problems) {
    // Splits the text the same way as add_adorderHandler, so the tokens judged here are those the
    // table would hold. An empty order therefore counts as one empty token and is reported.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = order.find(',', start);
        const std::string token = order.substr(start, comma - start);
        // The empty test must come first: for an empty token, size() - 1 wraps around to npos,
        // which is also what find_last_of returns when it finds nothing, so the blanks message
        // would appear instead.
        if (token.empty())
            problems.push_back(where + " has an empty network token");
        else if (token.find_first_of(" \t") == 0 || token.find_last_of(" \t") == token.size() - 1)
            problems.push_back(where + ": network token " + inQuotes(token) + " has blanks around it");
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// Makes its tests in the same order as add_icon_inList and reports the first one that fails, so a
// link gets at most one message. An empty link is no problem, as it just promotes nothing.
void checkLink(const std::string& where, const std::string& link, std::vector<std::string>& problems) {
    if (link.empty())
        return;
    const auto package = ReaderXMLController::Get_package(link, ".");
    if (!package)
        problems.push_back(where + " " + inQuotes(link) +
                           " has no package name (PACKAGE.EXT as its last path segment); the link is skipped");
    else if (!isPlainPackageName(*package))
        problems.push_back(where + " " + inQuotes(link) + ": its package name " + inQuotes(*package) +
                           " cannot name a cached picture; the link is skipped");
    else if (!isWebLink(link))
        problems.push_back(where + " " + inQuotes(link) + " is not an http:// or https:// link; the link is skipped");
}

std::string_view kindName(XMLType kind) {
    switch (kind) {
    case XMLType::local: return "local";
    case XMLType::Acount: return "account";
    case XMLType::Global: return "global";
    }
    return "?";
}

} // namespace

std::vector<std::string> checkConfigDocument(const xml::Element& root, XMLType kind) {
    std::vector<std::string> problems;
    // Of the names that kindName gives for the three kinds, "account" alone needs "an".
    const std::string document = (kind == XMLType::Acount ? "an " : "a ") + std::string(kindName(kind)) + " document";
    // The endings that name the document, made once rather than for every attribute.
    const std::string alwaysOff = ", but " + document + " always switches it off";
    const std::string notRead = " is not read from " + document;
    const std::string ordersIgnored = " is ignored: " + document + " reads ad orders only while CheckAdmb is on";
    bool checkAdmob = false; // as in a fresh run: only a global document can switch it on
    int number = 0;
    for (const xml::Element& element : root.children) {
        if (element.name != "ADDIDs") {
            problems.push_back("element <" + element.name + "> under <" + root.name +
                               "> is ignored; only ADDIDs elements are read");
            continue;
        }
        // Counts ADDIDs elements alone, from 1, so other children under the root do not shift the
        // numbers in the messages.
        ++number;
        const std::string at = "ADDIDs element " + std::to_string(number) + ": ";
        // Settled before the attributes are walked, so an order is judged rightly even when it
        // stands before CheckAdmb in the element. Without the attribute the previous element's
        // value holds on, as it does in readAdValues.
        if (kind == XMLType::Global)
            if (const std::string* admob = element.attribute("CheckAdmb"))
                checkAdmob = switchValue(*admob);
        for (const xml::Attribute& a : element.attributes) {
            const AdValueKey* key = findAdValueKey(a.name);
            if (!key) {
                problems.push_back(at + "unknown attribute " + inQuotes(a.name) + " is ignored");
                continue;
            }
            const std::string where = at + a.name;
            switch (key->group) {
            // The two attributes share a branch but not all messages: a local document reports
            // either one when its value would mean on, while an account document reports CheckAdmb
            // alone, because it does read CheckAdIcon.
            case AdValueGroup::admobSwitch:
            case AdValueGroup::adIconSwitch:
                if (kind == XMLType::local && switchValue(a.value))
                    problems.push_back((where + " is " + inQuotes(a.value)).append(alwaysOff));
                else if (kind == XMLType::Acount && key->group == AdValueGroup::admobSwitch)
                    problems.push_back(where + notRead);
                break;
            case AdValueGroup::switches:
            case AdValueGroup::identifiers:
            case AdValueGroup::followUps:
                // Local and global documents take these values as they stand, so there is nothing
                // to report for them.
                if (kind == XMLType::Acount)
                    problems.push_back(where + notRead);
                break;
            case AdValueGroup::adOrders:
                // An order that will be ignored gets this one message, and its tokens are not
                // checked.
                if (kind == XMLType::Global && !checkAdmob)
                    problems.push_back(where + ordersIgnored);
                else
                    checkOrder(where, a.value, problems);
                break;
            // Each kind of document reads the promotion links, so the kind is not tested here.
            case AdValueGroup::promotion: checkLink(where, a.value, problems); break;
            }
        }
    }
    // Elements of other names do not count, so this message can follow one for each of them.
    if (number == 0)
        problems.push_back("the root element <" + root.name + "> has no ADDIDs element; the document sets nothing");
    return problems;
}

} // namespace wp
