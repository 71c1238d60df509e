// data/vehicles.json (the player's vehicles, in garage order) and data/enemies.json (enemy
// kinds): bodies and handling, with unique names.
#include "content/levels/data_files.h"

#include <set>

namespace wp::content {
namespace {

// Reads from the entry itself rather than a nested node, so both callers' allowOnly lists have to
// name color, mass and size.
Build readBuild(const DataNode& n) {
    return {.color = n.at("color").color(), .mass = n.at("mass").real(200, 20000), .size = n.at("size").vec3(0.5f, 12)};
}

Handling readHandling(const DataNode& n) {
    return {.acceleration = n.at("acceleration").integer(0, 100),
            .handling = n.at("handling").integer(0, 100),
            .grip = n.at("grip").integer(0, 100),
            .brake = n.at("brake").integer(0, 100),
            .topSpeed = n.at("topSpeed").real(10, 400)};
}

// The set belongs to the caller and lives for one file, so a player vehicle and an enemy kind may
// share a name. insert reports false in its second member when the name is already there; the
// comparison is exact, so names differing only in case count as different.
void checkUnique(const DataNode& entry, std::set<std::string>& names, const std::string& name) {
    if (name.empty())
        entry.at("name").fail("a name is needed");
    if (!names.insert(name).second)
        entry.at("name").fail("the name \"" + name + "\" is used twice");
}

} // namespace

std::vector<VehicleDef> readVehicles(const DataNode& root) {
    root.allowOnly({"vehicles"});
    const std::vector<DataNode> entries = root.at("vehicles").items();
    // Together with a non-zero playerVehicleCount this guarantees that out.front() below has an
    // element to look at.
    if (entries.size() != playerVehicleCount)
        root.at("vehicles")
            .fail("expected " + std::to_string(playerVehicleCount) + " vehicles, found " +
                  std::to_string(entries.size()));
    std::vector<VehicleDef> out;
    std::set<std::string> names;
    // Entries are appended in file order, so a vehicle's index in the result is its place in the
    // file.
    for (const DataNode& e : entries) {
        e.allowOnly(
            {"name", "price", "color", "mass", "size", "acceleration", "handling", "grip", "brake", "topSpeed"});
        VehicleDef v{.name = e.at("name").text(),
                     .price = e.at("price").integer(0, 1000000),
                     .build = readBuild(e),
                     .handling = readHandling(e)};
        // Has to come before the push_back, which moves v and its name away.
        checkUnique(e, names, v.name);
        out.push_back(std::move(v));
    }
    // out and entries run in parallel, so the front of one is the front of the other and the error
    // lands on the right price node.
    if (out.front().price != 0)
        entries.front().at("price").fail("the first vehicle is every player's and costs 0");
    return out;
}

std::vector<EnemyKind> readEnemyKinds(const DataNode& root) {
    root.allowOnly({"kinds"});
    const std::vector<DataNode> entries = root.at("kinds").items();
    if (entries.empty())
        root.at("kinds").fail("at least one enemy kind is needed");
    std::vector<EnemyKind> out;
    std::set<std::string> names;
    for (const DataNode& e : entries) {
        // The same keys as a player vehicle's except price, which enemies do not have.
        e.allowOnly({"name", "color", "mass", "size", "acceleration", "handling", "grip", "brake", "topSpeed"});
        EnemyKind k{.name = e.at("name").text(), .build = readBuild(e), .handling = readHandling(e)};
        checkUnique(e, names, k.name);
        out.push_back(std::move(k));
    }
    return out;
}

} // namespace wp::content
