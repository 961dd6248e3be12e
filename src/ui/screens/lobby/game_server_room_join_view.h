#pragma once

#include <optional>

#include "online/data/game_server_events.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV {
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class PartyService;

/// Asks for the password of a private room and joins it. The master server checks the password.
class GameServerRoomJoinView final : public VelkorDataView<GameServerRoomJoinViewData> {
public:
    Ref<Text> roomNameText;
    Ref<InputField> roomPassword;

    void OnJoinRoom();
    void OnBack();

protected:
    void OnDataShown(const GameServerRoomJoinViewData& data) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnRoomJoinedResponse(const JoinRoomEventResponse& response);
    void OnPartyUpdated();

    Ref<PartyService> m_PartyService;
    RealtimeMultiplayer::GameRoomBasicData m_GameRoomBasicData;
    std::optional<JoinRoomEventArg> m_JoinRoomEventArg;
};

}  // namespace NORV::Velkor
