/*
 * Declares the builders that RegisterHudPlayersViews hands to the view registry for the two player
 * lists.
 */
#pragma once

#include "ui/framework/kit/kit.h"
#include "ui/screens/hud/players/players_views.h"

namespace NORV::Velkor {

void BuildGameServerInGamePlayerView(GameServerInGamePlayerView& view, Kit::Screen screen);
void BuildInGamePlayersView(InGamePlayersView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
