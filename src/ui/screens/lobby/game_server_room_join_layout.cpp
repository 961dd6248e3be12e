/*
 * Builds the password dialog for joining a room, leaving the name text and the password field with
 * the view, which fills and reads them, and binding the buttons to its methods.
 */
#include "platform/canvas/input_field.h"
#include "ui/screens/lobby/game_server_room_join_view.h"
#include "ui/screens/lobby/lobby_layouts.h"

namespace NORV::Velkor {

void BuildRoomJoinView(GameServerRoomJoinView& view, Kit::Screen screen) {
    const auto dialog = screen.Dialog("Join Room", {&view, &GameServerRoomJoinView::OnBack});
    dialog.Emblem("lock");
    view.roomNameText = dialog.PlayerName().Centred().Named("RoomName");
    dialog.Caption("Join Room Password Hint").Centred();
    view.roomPassword = dialog.TextField("Room Password", "key").Named("RoomPassword");
    // Makes the field treat what is typed as a password.
    view.roomPassword->SetContent(InputField::Content::Password);
    dialog.PrimaryButton("Join", {&view, &GameServerRoomJoinView::OnJoinRoom}, "login").Named("JoinRoom");
}

}  // namespace NORV::Velkor
