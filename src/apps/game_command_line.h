#pragma once

#include "apps/game_host.h"

namespace CLI {
class App;
}

namespace NORV::Velkor {

/// The options that every program that runs the game takes.
void AddGameOptions(CLI::App& app, GameOptions& options);

}  // namespace NORV::Velkor
