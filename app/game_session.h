// A run of the game: the engine set up from the command line with every scene registered.
#pragma once

#include "app/game_options.h"
#include "platform/engine.h"

#include <memory>

namespace wp {

// The persistent data folder of these options: --data-dir, or the user's data folder.
[[nodiscard]] std::filesystem::path dataFolder(const GameOptions& options);

// Makes the engine for these options (creating the data folder), registers the scenes and the
// platform's clients, and opens the first scene. Throws jni::JvmUnavailable when the options ask
// for the Java virtual machine and it cannot start. A `store` given is used in place of the data
// folder's (see EngineConfig::store).
std::unique_ptr<Engine> startGame(const GameOptions& options, std::shared_ptr<Store> store = nullptr);

} // namespace wp
