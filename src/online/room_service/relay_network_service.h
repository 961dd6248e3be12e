#pragma once

// The game's use of the room service, for the whole run: it picks the region from the player's location, connects
// with the back-end id as nickname and the player's identity as a published property, joins the "Velkor" lobby,
// makes, joins and matches rooms, and writes the room properties that the lobby filters on. Its modules
// (RelayRoomService, RelaySceneService) turn the room service's callbacks into what screens and scenes need.
//
// RelayNetworkManager runs SetUp and TearDown, calls Initialize, services the client every frame and hosts the timed
// routines. With the remote setting `canUseRelay` the connection is kept open; otherwise an operation that needs it
// opens it.
//
//     auto rooms = relay->GetRelayService<RelayRoomService>();
//     rooms->onRoomJoinFail = {this, [this] { ShowWrongPassword(); }};
//     relay->JoinRoom("Dunes", typedPassword);             // the service checks it
//
// Room properties: "C0" marks a private room (the service keeps its password and shows only a mark), "C1" is "1" once
// the game has started, "C2" names the map and "C3" the challenge of a challenge room.

#include <memory>
#include <vector>

#include "core/data/game_state.h"
#include "gameplay/missions/data/challenge_data.h"
#include "online/data/selected_map_type_data.h"
#include "online/room_service/relay_service.h"
#include "online/room_service/room_network_view.h"
#include "platform/backend_client/records.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class BackendLoginScriptableEvent;
class BackendPlayerScriptableData;
class PartyServiceData;
class RelayNetworkManager;

/// The region table of the title data "RelayRegionSettings".
struct RelayRegionSetting {
    static constexpr const char* RelayRegionTitleKey = "RelayRegionSettings";

    /// Region code to the two-letter countries it serves, in the order they are tried.
    OrderedMap<std::string, std::vector<std::string>> regionCountryMap;
    /// Continent code to region code.
    OrderedMap<std::string, std::string> regionMap;

    /// Throws JsonError on a malformed text.
    static RelayRegionSetting GetRegionSetting(const std::string& json);
};
DECLARE_JSON(RelayRegionSetting);

/// Where the room service listens: the title data "RoomServiceConfig". An empty address is the back-end's host.
struct RoomServiceConfig {
    static constexpr const char* TitleKey = "RoomServiceConfig";

    std::string address;
    uint16_t port = 0;
};
DECLARE_JSON(RoomServiceConfig);

struct RoomCreateProperty {
    /// Empty lets the room service name the room.
    std::string name;
    /// Empty for a public room.
    std::string password;
    bool isGameStarted = false;
    GameplayMapType gameplayMapType = GameplayMapType::HighwayDefault;
};

struct ChallengeRoomProperty {
    std::string name;
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    GameplayMapType gameplayMapType = GameplayMapType::HighwayDefault;
};

class RelayNetworkService : public DataAsset, public IRoomConnectionCallbacks {
public:
    static constexpr const char* RoomPassword = "C0";
    static constexpr const char* GameStartedStat = "C1";
    static constexpr const char* SelectedMap = "C2";
    static constexpr const char* ChallengeModeTypeKey = "C3";
    static constexpr const char* RoomPlayerList = "PlayerList";
    static constexpr const char* OnlineUserModelPlayerPropKey = "onlineUserModel";
    static constexpr const char* lobbyName = "Velkor";
    /// The region when the table or the location says nothing.
    static constexpr const char* DefaultRegion = "asia";
    /// Between two connection attempts, so that an offline device does not try every frame.
    static constexpr double RetryDelaySeconds = 2;
    /// How long an operation waits for its connection before it reports failure.
    static constexpr double ConnectTimeoutSeconds = 15;

    RelayNetworkService();
    ~RelayNetworkService() override;

    // Set-up and teardown, run by RelayNetworkManager.
    void SetUp();
    void TearDown();
    void Initialize(RelayNetworkManager& manager, bool canUseRelay);

    RoomServiceClient& Client() { return m_Client; }
    RoomViews& Views() { return m_Views; }

    // Connection
    void Connect();
    void Connect(const std::string& userId, const std::string& regionToConnect,
                 const RoomProperties& playerCustomProperty);
    void UpdatePlayerCustomProp();
    void OnConnected() override;
    void OnConnectedToMaster() override;
    void OnDisconnected(RoomDisconnectCause cause) override;

    // Regions
    void OnBackendLogin(const LoginResult& login);
    std::string GetBestRelayRegion(const std::optional<PlayerLocation>& location) const;
    void CheckForRegionSwitch();
    void PartyLeftAction(const std::string& partyId);
    void PartyUpdateAction();
    void GameStateChangeEvent(GameState state);

    // Lobby
    void JoinNetworkLobby();
    void LeaveNetworkLobby();

    // Rooms
    void CreateRoom(const RoomCreateProperty& property);
    /// Tells whoever asked through CreateRelayRoomEvent that the room was not created.
    void NotifyCreateRoomFailed();
    bool CreateRoomInNetwork(const RoomCreateProperty& property);
    RoomCreateProperty GetRoomCreateProperty(const std::string& roomName, const std::string& password) const;
    void JoinRoom(const std::string& roomName, const std::string& password);
    void JoinRandomRoom();
    void JoinChallengeRoom(ChallengeModeType type);
    static ChallengeRoomProperty GetChallengeRoomProperty(ChallengeModeType type);
    void JoinOrCreate(const std::string& roomId, const std::string& region, const std::string& selectedMap);
    void JoinOrCreate();
    void LeaveRoom();
    void StartMultiPlayerGame();
    bool IsMasterPlayer() const { return m_Client.IsMasterClient(); }
    bool IsPrivateRoom() const;
    /// Removes another member; only the master client may.
    bool KickPlayer(int actorNumber);
    /// Lets a friend in without the password and tells it, if it is online.
    bool InvitePlayer(const std::string& userId);

    SelectedMapTypeData& GetSelectedMapTypeData() { return *m_SelectedMapTypeData; }
    const std::string& BestRegionToJoin() const { return m_BestRegionToJoin; }
    const std::string& CurrentRegionToJoin() const { return m_CurrentRegionToJoin; }
    uint8_t NetworkMaxPlayer() const { return m_NetworkMaxPlayer; }
    void SetRoomPlayersMaxLimit(uint8_t limit) { m_NetworkMaxPlayer = limit; }
    bool CanUseRelay() const { return m_CanUseRelay; }
    /// Where the room service listens, as the last sign-in's title data says; an empty host before it.
    std::pair<std::string, uint16_t> ServiceAddress() const;

    template <class T>
    T* GetRelayService() const {
        for (const auto& service : m_RelayServices) {
            const RelayService& module = *service;
            if (typeid(module) == typeid(T)) return static_cast<T*>(service.get());
        }
        return nullptr;
    }

    std::string roomId;
    Action<> onLobbyJoined, onLobbyLeaved, onConnectedToMaster;

private:
    void RetryConnectAfterTime();
    /// Waits until the client is connected and ready; false after the time-out.
    Routine WaitUntilReady(std::shared_ptr<bool> ready);
    Routine ConnectAndCreateRoom(RoomCreateProperty property);
    Routine ConnectAndJoinRoom(std::string roomName, std::string password);
    Routine ConnectAndJoinRandomRoom();
    Routine ConnectAndJoinChallengeRoom(ChallengeModeType type);
    Routine SwitchRegionAndJoinRoom(std::string roomId, std::string region, std::string selectedMap);
    Routine WaitForConnectionUntilDisconnected();
    bool Run(std::function<Routine()> routine);
    RoomProperties PlayerProperties();
    void InvokeJoinFail();
    void InvokeCreateFail();

    RoomServiceClient m_Client;
    RoomViews m_Views{m_Client};
    uint8_t m_NetworkMaxPlayer = 20;
    Asset<BackendPlayerScriptableData> m_BackendPlayerData;
    Asset<PartyServiceData> m_PartyServiceData;
    Asset<BackendLoginScriptableEvent> m_BackendLoginEvent;
    Asset<GameStateScriptableEvent> m_GameStateChangeEvent;
    Asset<SelectedMapTypeData> m_SelectedMapTypeData;
    RelayRegionSetting m_RelayRegionSetting;
    RoomServiceConfig m_ServiceConfig;
    std::string m_BestRegionToJoin;
    std::string m_CurrentRegionToJoin;
    std::vector<std::unique_ptr<RelayService>> m_RelayServices;
    Ref<RelayNetworkManager> m_RelayNetworkManager;
    /// Of the room being created through CreateRelayRoomEvent.
    Action<> m_OnCreateFailed;
    bool m_CanUseRelay = false;
    bool m_ShouldDisconnectAfterGameEnd = false;
    /// A retry is already waiting.
    bool m_IsRetrying = false;
    /// The player has been told that the service is full, and the service has not let it in since.
    bool m_HasToldFull = false;
};

}  // namespace NORV::Velkor
