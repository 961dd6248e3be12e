#pragma once

// A developer's test of the realtime client's rooms without the game: a made-up player goes to a game server, spawns
// a floating, spinning, coloured object that every client sees, streams it, and sends buffered and targeted calls.

#include <array>
#include <string>

#include "platform/scene/component.h"
#include "realtime/data/callbacks.h"
#include "realtime/data/network_player.h"
#include "realtime/rooms/norv_network_view.h"

namespace NORV::RealtimeMultiplayer {
class MatchMakingCalls;
class NetworkClientController;
class NorvRpcMapping;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

/// The template of the harness's object, and its calls.
inline constexpr char RoomObjectTemplate[] = "RoomObject";
void AddHarnessMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);
void BuildRoomObject(SceneObject& object);

class RealtimeNetworkManager : public Component,
                               public RealtimeMultiplayer::IConnectionCallbacks,
                               public RealtimeMultiplayer::IInRoomCallbacks,
                               public RealtimeMultiplayer::IMatchmakingCallbacks,
                               public RealtimeMultiplayer::IMatchingCallbacks {
public:
    /// The first one made.
    static Ref<RealtimeNetworkManager> Instance();

    Ref<RealtimeMultiplayer::NetworkClientController> networkClientController;
    bool assignRandomUser = false;
    /// "Guest" with a filler id, unless set.
    RealtimeMultiplayer::NetworkPlayer networkPlayer;
    /// The player's back-end ticket. Game servers admit only players whom the master server hands over, so the
    /// harness goes there through the master server, as the game does.
    std::string sessionTicket;
    std::string gameMode = "DriftersAndPolice";
    std::string environment = "HighwayDefault";
    Ref<SceneObject> camera;
    Vector3 pos;
    /// The object this client spawned.
    Ref<SceneObject> roomObject;

    /// "Guest" and a number below 500,000, and "A" to "E" each followed by a digit.
    static RealtimeMultiplayer::NetworkPlayer RandomPlayer();

    void OnConnected() override;
    void OnDisconnected(RealtimeMultiplayer::DisconnectReason cause) override;
    void OnConnectionStateChanged(RealtimeMultiplayer::ConnectionState state) override;
    void OnJoinedRoom() override;
    void OnJoinRandomFailed(int16_t returnCode, const std::string& message) override;
    void OnRoomReJoined() override;
    void OnRoomList(const std::vector<RealtimeMultiplayer::RoomComponent>& rooms) override;
    void OnRoomPlayerList(const std::string& roomName, const RealtimeMultiplayer::NetworkPlayers& players) override;
    void OnStartGameFailedResponse(const RealtimeMultiplayer::StartGameFailedResponseRpc& response) override;
    void OnCreateOrJoinGameResponse(const RealtimeMultiplayer::CreateOrJoinGameResponseRpc& response) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
};

/// The harness's object: floats up and down and turns about a random axis, in a random colour that later joiners
/// get from a buffered call.
class RoomObjectController : public RealtimeMultiplayer::NorvNetworkViewObserver {
public:
    static constexpr size_t PaddingBytes = 130;

    Ref<SceneObject> cubeTransform;
    float floatSpeed = 1;
    float floatRange = 1;
    float rotationSpeed = 30;  ///< degrees a second
    Vector3 startPosition, randomDirection, randomRotationAxis;
    std::array<float, 3> selectedColor{};

    void AssignRandomColor(float red, float green, float blue);
    /// Sends the colour again, to every other client or to one.
    void Test();
    void TestToSpeficPlayeer(uint8_t actorId);

    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool IsOwned() const;
};

/// Carries one test call, which only logs its text.
class RpcTest : public RealtimeMultiplayer::NorvNetworkViewObserver {
public:
    static constexpr char Method[] = "RpcTestMessage";
    static constexpr char FillerText[] = "Hello from the harness";

    void RpcTestMessage(const std::string& text);
    /// Sends the call, by its name, to that one actor.
    void Test(uint8_t actorId);
};

/// Hears the master server's lobby answers; of them it only logs the list of a game's players.
class TestCallbacks : public Component, public RealtimeMultiplayer::IMatchingCallbacks {
public:
    Ref<RealtimeMultiplayer::NetworkClientController> client;

    void OnListGamePlayersResponse(const std::string& errorCode,
                                   const RealtimeMultiplayer::ListedPlayers& players) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    RealtimeMultiplayer::MatchMakingCalls* Calls() const;
};

}  // namespace NORV::Velkor
