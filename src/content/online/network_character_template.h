#pragma once

namespace NORV::Velkor {

/// The template "GameServerNetworkCharacter": a player's character view on the game server.
void RegisterNetworkCharacterTemplate();

}  // namespace NORV::Velkor
