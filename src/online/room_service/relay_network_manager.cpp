/*
 * Thin glue between events, settings and the shared RelayNetworkService asset: the handlers here
 * make calls on the service and keep no room or connection state of their own. Several paths write
 * the room size, and the last one to run wins. Listeners are added at creation and dropped by
 * owner at destruction, so no event reaches a destroyed manager.
 */
#include "online/room_service/relay_network_manager.h"

#include "backend/data/remote_settings.h"
#include "economy/data/store_data.h"
#include "online/data/room_service_events.h"
#include "online/room_service/relay_network_service.h"
#include "platform/base/json_record.h"
#include "platform/scene/time.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {

DEFINE_JSON(RoomServiceTuning, (), (maxPlayersInRoomCreation));

void RelayNetworkManager::OnManagerCreate() {
    m_Tuning = LoadTuning<RoomServiceTuning>("tuning/room_service.json");
    // SetUp puts the room limit back to 8, so it comes before the handlers below can change it.
    m_RelayNetworkData->SetUp();
    m_StoreDataInitialized->AddListener(this, &RelayNetworkManager::OnStoreDataInitialized);
    m_SetRoomPlayerMaxLimit->AddListener(this, &RelayNetworkManager::SetRoomPlayerMaxLimit);
    m_UpdatePlayerName->AddListener(this, &RelayNetworkManager::UpdatePlayerNameResponse);
}

void RelayNetworkManager::OnManagerDestroy() {
    m_RelayNetworkData->TearDown();
    m_StoreDataInitialized->RemoveListeners(this);
    m_SetRoomPlayerMaxLimit->RemoveListeners(this);
    m_UpdatePlayerName->RemoveListeners(this);
}

void RelayNetworkManager::Initialize() {
    const GameSettings& settings = m_RemoteSettingsData->remoteSettings.gameSettings;
    // The limit travels as one byte, so the setting has to fit 0 to 255.
    m_RelayNetworkData->SetRoomPlayersMaxLimit(static_cast<uint8_t>(settings.maxDefaultPlayers));
    m_RelayNetworkData->Initialize(*this, settings.canUseRelay);
}

void RelayNetworkManager::OnFrame() {
    m_RelayNetworkData->Client().Service();
    m_RelayNetworkData->Views().Update(Time::UnscaledNow());
}

void RelayNetworkManager::OnStoreDataInitialized() {
    m_RelayNetworkData->SetRoomPlayersMaxLimit(static_cast<uint8_t>(m_Tuning.maxPlayersInRoomCreation));
}

void RelayNetworkManager::SetRoomPlayerMaxLimit(int number) {
    m_RelayNetworkData->SetRoomPlayersMaxLimit(static_cast<uint8_t>(number));
}

void RelayNetworkManager::UpdatePlayerNameResponse(const UpdatePlayerNameResponseArgs& response) {
    // After a failed rename, the identity already published stays as it is.
    if (response.isSuccess) m_RelayNetworkData->UpdatePlayerCustomProp();
}

}  // namespace NORV::Velkor
