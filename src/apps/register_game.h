#pragma once

namespace NORV::Velkor {

/// Fills the catalogue with the game's scenes, templates and assets. Nothing is generated until it is loaded.
void RegisterGame();

}  // namespace NORV::Velkor
