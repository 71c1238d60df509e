// Opens the game window and runs the desktop loop in it.
#include "desktop/desktop_app.h"

#include "desktop/desktop_loop.h"
#include "platform/engine.h"
#include "platform/image.h"

#include <fstream>
#include <iostream>

namespace wp {
namespace {

// Runs one session from saved window settings to process exit status. The loop works on the window
// until it ends, and only then are the settings saved, SDL shut down and the picture written. That
// picture is held in memory, so it outlives the window. An empty encoding counts as a failed
// write, just like a stream error.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.good();
}

} // namespace

std::unique_ptr<Window> openGameWindow(const std::filesystem::path& dataDir, std::string& error) {
    return Window::open("wreckpark", loadWindowSettings(dataDir), error);
}

int playInWindow(Engine& engine, std::unique_ptr<Window> window, const WindowRun& run) {
    Texture last;
    {
        // The inner scope destroys the loop before the window it refers to is reset.
        DesktopLoop loop(engine, *window);
        if (run.frames > 0)
            loop.runFrames(run.frames, last);
        else
            loop.run();
    }
    if (run.frames == 0) { // a counted run's window is not the player's
        WindowSettings remembered = window->settings();
        // Taken from the quality level at the end of the run, so the next window opens to suit it.
        remembered.depthBuffer = depthBufferFor(engine.app().qualityLevel);
        saveWindowSettings(engine.app().dataPath, remembered);
    }
    window.reset();
    SDL_Quit();
    if (!run.screenshot.empty()) {
        if (last.rgba.empty()) {
            std::cerr << "wreckpark: no screenshot: the game ended before frame " << run.frames << "\n";
            return 1;
        }
        if (!writeFile(run.screenshot, encodePng(last))) {
            std::cerr << "wreckpark: cannot write the screenshot " << run.screenshot.string() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace wp
