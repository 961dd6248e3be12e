/*
 * Takes the player into multiplayer gameplay and back out as the room's state changes. The started
 * mark can be seen on joining or in a later property update, and m_IsInGamePlay lets whichever
 * comes first load the scene, once per stay in a room. Loading stops the client's message queue;
 * leaving the room, one frame later, starts it again and resets the flag.
 */
#include "online/room_service/relay_scene_service.h"

#include "core/data/game_state.h"
#include "core/scenes/game_scene_manager.h"
#include "online/data/selected_map_type_data.h"
#include "online/room_service/relay_network_service.h"
#include "platform/base/log.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

void RelaySceneService::LoadMultiPlayerScene() {
    // MultiplayerGameManager lets the messages through once play begins, so nothing arrives before its scene exists.
    const auto scenes = GetManager<GameSceneManager>();
    // Returns before the queue is stopped, so messages are not held for a scene that nobody will
    // load.
    if (!scenes) return;
    m_RelayNetworkService->Client().SetMessageQueueRunning(false);
    scenes->LoadMultiplayerGameplay();
}

void RelaySceneService::OnJoinedRoom() {
    Log::Info("OnJoinedRoom");
    const CurrentRoom* room = m_RelayNetworkService->Client().Room();
    if (!room) return;
    // The map is selected before the scene load further down can begin. An unknown name is logged
    // and the earlier selection stays; the join goes on.
    if (const auto map = room->customProperties.find(RelayNetworkService::SelectedMap);
        map != room->customProperties.end()) {
        if (const auto parsed = ParseEnum<GameplayMapType>(map->second)) {
            Asset<SelectedMapTypeData>()->SetSelectedMap(*parsed);
        } else {
            Log::Error("The room's map {0} is not known", map->second);
        }
    }
    const auto started = room->customProperties.find(RelayNetworkService::GameStartedStat);
    // With "C1" at "1" the player goes straight into the running game; otherwise the scene waits
    // for OnRoomPropertiesUpdate.
    if (!m_IsInGamePlay && started != room->customProperties.end() && started->second == "1") {
        m_IsInGamePlay = true;
        LoadMultiPlayerScene();
    }
}

void RelaySceneService::OnRoomPropertiesUpdate(const RoomProperties& changed) {
    const auto started = changed.find(RelayNetworkService::GameStartedStat);
    // The update may lack "C1" when something else changed. It may also repeat "1", as the master
    // sends all properties with each new member table, and the flag keeps that from loading the
    // scene again.
    if (!m_IsInGamePlay && started != changed.end() && started->second == "1") {
        m_IsInGamePlay = true;
        LoadMultiPlayerScene();
    }
}

void RelaySceneService::OnLeftRoom() {
    const auto scenes = GetManager<GameSceneManager>();
    if (!scenes) return;
    // The scene manager hosts the routine, which uses this service after the wait, so the service
    // must outlive it.
    scenes->StartRoutine([this]() -> Routine {
        co_await NextFrame();
        // Read after the frame has passed, so the choice below rests on the connection as it is
        // then, not as it was during the callback.
        const bool connected = m_RelayNetworkService->Client().IsConnected();
        Log::Info("OnLeftRoom : {0}", connected ? "True" : "False");
        // Without this reset the next room's started game would not load.
        m_IsInGamePlay = false;
        // Whatever was held for the scene is of a room that is gone.
        m_RelayNetworkService->Client().SetMessageQueueRunning(true);
        if (connected) {
            BackToGarage();
        } else {
            Asset<ShowDisconnectedFromGameMessageEvent>()->Raise({.okAction = {this, [] { BackToGarage(); }}});
        }
    });
}

void RelaySceneService::BackToGarage() {
    // Checked when the return actually happens, which after a drop is when the message is
    // confirmed. A player who left a room outside gameplay stays where they are.
    if (Asset<GameStateScriptableData>()->Value().gameState != GameState::Gameplay) return;
    if (const auto scenes = GetManager<GameSceneManager>()) scenes->LoadBackToGarage();
}

void RelaySceneService::OnCreatedRoom() {
    Log::Info("OnCreatedRoom");
}

void RelaySceneService::OnCreateRoomFailed(int16_t code, const std::string& message) {
    Log::Error("OnCreateRoomFailed : Code = {0} Message = {1}", code, message);
}

void RelaySceneService::OnJoinRoomFailed(int16_t code, const std::string& message) {
    Log::Error("OnJoinRoomFailed : Code = {0} Message = {1}", code, message);
}

// Only logs, even when no room was found; RelayRoomService handles the same callback and creates a
// room in that case.
void RelaySceneService::OnJoinRandomFailed(int16_t code, const std::string& message) {
    Log::Error("OnJoinRandomFailed : Code = {0} Message = {1}", code, message);
}

void RelaySceneService::OnFriendListUpdate(const std::vector<FriendInfo>& friends) {
    Log::Info("OnFriendListUpdate");
}

}  // namespace NORV::Velkor
