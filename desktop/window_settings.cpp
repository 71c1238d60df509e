// Reads and writes "window.json": {"width": 1280, "height": 720, "fullscreen": false, "depth": false}.
#include "desktop/window_settings.h"

#include "platform/json.h"
#include "platform/log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace wp {
namespace {

// Throws json::ParseError, or a runtime_error naming the member that is wrong.
WindowSettings read(std::string_view text) {
    const json::Value document = json::parse(text);
    if (document.kind != json::Kind::object)
        throw std::runtime_error("not an object");
    WindowSettings s;
    // A member missing from the file keeps its default from WindowSettings.
    for (const json::Member& m : document.members) {
        const bool size = m.key == "width" || m.key == "height";
        // Tested before the casts below, so the value fits an int. 100000 is accepted, while
        // 100001 rejects the whole file.
        if (size && (m.value.kind != json::Kind::number || m.value.number < 1 || m.value.number > 100000))
            throw std::runtime_error(m.key + " is not a size in pixels");
        if (m.key == "width")
            s.width = static_cast<int>(m.value.number);
        else if (m.key == "height")
            s.height = static_cast<int>(m.value.number);
        else if (m.key == "fullscreen" && m.value.kind == json::Kind::boolean)
            s.fullscreen = m.value.boolean;
        else if (m.key == "fullscreen")
            throw std::runtime_error("fullscreen is not true or false");
        else if (m.key == "depth" && m.value.kind == json::Kind::boolean)
            s.depthBuffer = m.value.boolean;
        else if (m.key == "depth")
            throw std::runtime_error("depth is not true or false");
        // Other members belong to a later version; they are left alone.
    }
    // Too small is not an error: a width of 50 passes the range test above and becomes 320 here.
    s.width = std::max(s.width, smallestWindowWidth);
    s.height = std::max(s.height, smallestWindowHeight);
    return s;
}

} // namespace

WindowSettings loadWindowSettings(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / windowSettingsFile;
    std::ifstream in(file);
    // A file that cannot be opened, as on a first run, gives the defaults without a log line.
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Settings are taken whole or not at all: a bad height makes read throw, which discards a
        // good width too.
        return read(text.str());
    } catch (const std::exception& e) {
        log::error("window settings: " + file.string() + ": " + e.what() + "; the default window opens");
        return {};
    }
}

void saveWindowSettings(const std::filesystem::path& folder, const WindowSettings& s) {
    const std::filesystem::path file = folder / windowSettingsFile;
    std::ofstream out(file, std::ios::trunc);
    // The keys have to match those that read tests for; depthBuffer is stored as "depth".
    out << "{\"width\": " << s.width << ", \"height\": " << s.height
        << ", \"fullscreen\": " << (s.fullscreen ? "true" : "false")
        << ", \"depth\": " << (s.depthBuffer ? "true" : "false") << "}\n";
    // Stream errors stick, so this one test also catches a failed open or write. Without the
    // flush, buffered text would go out in the destructor, where a failure passes unnoticed.
    if (!out.flush())
        log::error("window settings: cannot write " + file.string());
}

} // namespace wp
