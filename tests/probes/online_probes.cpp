// Online play on the game servers. The lines raise the session's requests as the room screens do, for the steps
// that have no screen of their own yet, and wait for the answer.
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "online/car/game_server_network_car.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/game_server_network_character.h"
#include "online/data/game_server_events.h"
#include "online/data/game_server_rooms.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "probes/probes.h"
#include "realtime/client/network_client_controller.h"
#include "ui/data/ui_events.h"
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"
#include "ui/screens/hud/players/game_server_in_game_player_view.h"
#include "ui/screens/hud/players/in_game_players_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
namespace Rt = RealtimeMultiplayer;

Rt::NetworkClientController& Client() {
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    if (!client) throw ScenarioFailure("there is no realtime client");
    return *client;
}

GameServerEventCollection& Requests() {
    return *Asset<GameServerEventCollection>();
}

/// Raises the request and waits for its answer.
template <class Request, class Answer>
Answer Ask(Driver& driver, Event<Request>& event, Request request, SharedResponse<Answer> Request::* response) {
    Owner listener;
    std::optional<Answer> answer;
    (request.*response)->AddListener(&listener, [&answer](const Answer& value) { answer = value; });
    event.Raise(request);
    driver.WaitUntil([&] { return answer.has_value(); }, "the session's answer");
    return *answer;
}

/// "other" stands for the first player in the game who is not this one.
std::string PlayerIdNamed(const std::string& name) {
    const std::string& self = Asset<PlayerConfigScriptableData>()->Value().playerBackendId;
    for (const auto& [actor, player] : Client().GetNetworkDataHelper().networkPlayers) {
        if (name == "other" ? player.playerId != self : player.nickName == name) return player.playerId;
    }
    throw ScenarioFailure("nobody in the game is called " + name);
}

/// "NAME [PASSWORD]": makes the player's own room on the highway, as the room setup does, and goes into it.
void CreateRoom(Driver& driver, const Words& words) {
    CreateRoomEventArg request{.roomName = words.Text(0),
                               .roomPassword = words.Count() > 1 ? words.Text(1) : "",
                               .environment = "HighwayDefault",
                               .isWantedSystemEnable = true};
    if (!Ask(driver, Requests().CreateRoom, request, &CreateRoomEventArg::OnCreateRoomResponse).isCreatedRoom) {
        throw ScenarioFailure("the room was not made");
    }
}

/// "NAME" or "other": as the in-game players screen does.
void KickPlayer(Driver& driver, const Words& words) {
    const KickPlayerEventArg request{.playerId = PlayerIdNamed(words.Text(0))};
    if (!Ask(driver, Requests().KickPlayer, request, &KickPlayerEventArg::OnKickPlayerResponse).isPlayerKicked) {
        throw ScenarioFailure("the kick was refused");
    }
}

}  // namespace

void AddOnlineProbes(Driver& driver) {
    // The popups that say why the player was sent home, counted from the start.
    static Owner popupCounter;
    static int popups = 0;
    popups = 0;
    Asset<ShowDisconnectedFromGameMessageEvent>()->RemoveListeners(&popupCounter);
    Asset<ShowDisconnectedFromGameMessageEvent>()->AddListener(&popupCounter, [] { ++popups; });
    driver.AddProbe("online.disconnect_popups", [] { return popups; });

    driver.AddCommand("online create", [&driver](const Words& words) { CreateRoom(driver, words); });
    driver.AddCommand("online kick", [&driver](const Words& words) { KickPlayer(driver, words); });

    // How many names in the list of the game's players are cut short.
    driver.AddProbe("online.players_cut", [] {
        int cut = 0;
        for (const Ref<GameServerInGamePlayersItem>& row : Scenes::FindAll<GameServerInGamePlayersItem>())
            cut += row->IsActiveAndEnabled() && row->playerName->IsCut();
        for (const Ref<InGamePlayersItem>& row : Scenes::FindAll<InGamePlayersItem>())
            cut += row->IsActiveAndEnabled() && row->playerName->IsCut();
        return cut;
    });
    // The actions of the owner's menu beside a player's row that are written smaller than the menu's words are.
    driver.AddProbe("online.actions_squeezed", [] {
        int squeezed = 0;
        for (const Ref<GameServerInGamePlayerView>& view : Scenes::FindAll<GameServerInGamePlayerView>()) {
            if (!view->IsActiveAndEnabled() || !view->actionPopupRect) continue;
            for (const Ref<Button>& action : view->actionPopupRect->GetComponentsInChildren<Button>()) {
                squeezed += action->label && action->label->IsActiveAndEnabled() &&
                            action->label->ShownFontSize() < action->label->FontSize();
            }
        }
        return squeezed;
    });
    driver.AddProbe("online.state", [] { return EnumName(Client().GetClientState()); });
    driver.AddProbe("online.players",
                    [] { return static_cast<int>(Client().GetNetworkDataHelper().networkPlayers.size()); });
    driver.AddProbe("online.names", [] {
        Driver::Value names = Driver::Value::array();
        for (const auto& [actor, player] : Client().GetNetworkDataHelper().networkPlayers) {
            names.push_back(player.nickName);
        }
        return names;
    });
    // The cars of the game on this screen, the player's own included, and how many are in view of the server.
    driver.AddProbe("online.cars", [] {
        int count = 0;
        for (const Ref<GameServerNetworkCar>& car : Scenes::FindAll<GameServerNetworkCar>(Search::IncludeInactive)) {
            const Ref<VehicleController> vehicle = car->GeneratedCar();
            count += vehicle && vehicle->Object().IsActive();
        }
        return count;
    });
    // How far the nearest other player's car stands from this player's own, in metres.
    driver.AddProbe("online.nearest_other_car", [] {
        Driver::Value nearest;
        std::optional<Vector3> own;
        std::vector<Vector3> others;
        for (const Ref<GameServerNetworkCar>& car : Scenes::FindAll<GameServerNetworkCar>()) {
            const Ref<VehicleController> vehicle = car->GeneratedCar();
            if (!vehicle || !vehicle->Object().IsActive()) continue;
            const Vector3 at = vehicle->Object().Position();
            car->GetNorvNetworkView()->IsMine() ? void(own = at) : others.push_back(at);
        }
        for (const Vector3& other : others) {
            if (own && (nearest.is_null() || Distance(*own, other) < nearest.get<float>()))
                nearest = Distance(*own, other);
        }
        return nearest;
    });
    // Other players' characters that this game shows walking.
    driver.AddProbe("online.others_on_foot", [] {
        int count = 0;
        for (const Ref<GameServerNetworkCharacter>& character : Scenes::FindAll<GameServerNetworkCharacter>()) {
            if (character->IsMine() || !character->IsCharacterInitialized()) continue;
            const Ref<GameServerCharacterSync> sync = character->GetCharacterObserver<GameServerCharacterSync>();
            count += sync && sync->CurrentCharacterState() == NetworkCharacterState::Roaming;
        }
        return count;
    });
    driver.AddProbe("online.game", [] {
        const auto& room = Asset<PlayerConfigScriptableData>()->Value().joinedGameServerRoom;
        return room ? Driver::Value(room->gameId) : Driver::Value();
    });
    driver.AddProbe("online.own_room", [] {
        const auto& room = Asset<PlayerConfigScriptableData>()->Value().ownGameServerRoom;
        return room ? Driver::Value(room->gameServerRoom.gameName.ToString()) : Driver::Value();
    });
    driver.AddProbe("online.ping_ms", [] { return Client().RTT(); });
    driver.AddProbe("online.ping", [] {
        const Ref<MultiplayerGamePlayView> view = Scenes::FindFirst<MultiplayerGamePlayView>();
        return view && view->pingText ? Driver::Value(view->pingText->GetText()) : Driver::Value();
    });
}

}  // namespace NORV::Testing
