// The games that house ads promote: those of the two promotion lists whose pictures are cached
// (never this game), then the publisher's page of games.
#include "adconfig/reader_xml_controller.h"

#include "adconfig/picture_cache.h"
#include "platform/app.h"
#include "platform/engine.h"

#include <algorithm>
#include <system_error>

namespace wp {

std::vector<Promotion> ReaderXMLController::housePromotions() const {
    const std::filesystem::path folder = engine().app().dataPath;
    const auto cached = [&](const std::string& package, const std::string& linkKey) -> std::filesystem::path {
        const std::optional<std::string> name = linkKey.empty() ? std::nullopt : cachedPictureName(package, linkKey);
        std::error_code ec;
        if (!name || !std::filesystem::is_regular_file(folder / *name, ec))
            return {};
        return folder / *name;
    };
    std::vector<Promotion> promotions;
    const auto add = [&](const std::vector<std::string>& links) {
        for (const std::string& link : links) {
            const std::optional<std::string> package = Get_package(link, ".");
            if (!package || std::any_of(promotions.begin(), promotions.end(),
                                        [&](const Promotion& p) { return p.package == *package; }))
                continue;
            if (*package == App::packageId())
                continue; // never this game
            Promotion p{*package, cached(*package, fullinters_linkKey), cached(*package, icon_linkKey)};
            if (!p.picture.empty() || !p.icon.empty())
                promotions.push_back(std::move(p));
        }
    };
    add(FullInst_list);
    add(Iconlist);
    // Last, the publisher's page of games, for ads with nothing else to promote.
    if (!Account_Name.empty())
        promotions.push_back({{}, {}, {}, std::string(AdNetworks::moreGames), "market://search?q=pub:" + Account_Name});
    return promotions;
}

} // namespace wp
