#pragma once

// The templates of the lobby's screens, which RegisterLobbyViews makes known.

#include "ui/framework/kit/kit.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV::Velkor {

void BuildRoomListView(GameServerRoomListView& view, Kit::Screen screen);
void BuildRoomJoinView(GameServerRoomJoinView& view, Kit::Screen screen);
void BuildAddLeadersView(AddLeadersView& view, Kit::Screen screen);
void BuildRoomSetupView(GameServerRoomSetupView& view, Kit::Screen screen);
/// The room service's room list, password prompt, room creation and waiting room.
void RegisterRoomServiceRoomViews();

}  // namespace NORV::Velkor
