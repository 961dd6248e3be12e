#pragma once

// Loads the room-service gameplay scenes when the room's game starts ("C1" becomes "1", or is "1" on joining), and
// goes back to the garage when the room is left; after a drop, only once the player has read the message.

#include "online/room_service/relay_service.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

class RelaySceneService : public RelayService, public Owner {
public:
    /// Holds the room service's messages until the gameplay scene has begun, then loads it.
    void LoadMultiPlayerScene();
    bool IsInGamePlay() const { return m_IsInGamePlay; }

    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int16_t code, const std::string& message) override;
    void OnJoinRandomFailed(int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnFriendListUpdate(const std::vector<FriendInfo>& friends) override;
    void OnRoomPropertiesUpdate(const RoomProperties& changed) override;

private:
    static void BackToGarage();

    bool m_IsInGamePlay = false;
};

}  // namespace NORV::Velkor
