#pragma once

// The lists of the other players in an online game, for those who only show them.

namespace NORV::Velkor {

/// On the game servers, with kick, ban and leaders.
class GameServerInGamePlayerView;
/// On the room service: free roamers, then those in a challenge.
class InGamePlayersView;

void RegisterHudPlayersViews();

}  // namespace NORV::Velkor
