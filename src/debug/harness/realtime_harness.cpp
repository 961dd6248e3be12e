/*
 * Plays through a complete session on the realtime client with a simple shared object. The manager
 * connects to the master server, asks for a random game, creates one when that fails, and on
 * reaching the game server starts streaming and spawns the object. The object's owner moves it and
 * writes its pose to the stream, and the other clients apply what they read. Colours and test
 * texts travel as remote calls, which work only once AddHarnessMethods has registered their names.
 */
#include "debug/harness/realtime_harness.h"

#include <fmt/format.h>

#include "platform/base/json.h"
#include "platform/base/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "realtime/client/match_making_calls.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/data/data_stream.h"
#include "realtime/data/lobby_records.h"
#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::Velkor {

namespace Rt = RealtimeMultiplayer;

namespace {

// The first manager created takes this place, later ones leave it alone, and only the holder
// clears it on destruction.
Ref<RealtimeNetworkManager> s_Instance;

}  // namespace

// The names must equal those passed to RPC: the colour name is written out again in both of the
// controller's sending methods, while RpcTest shares its constant.
void AddHarnessMethods(Rt::NorvRpcMapping& mapping) {
    mapping.Add("AssignRandomColor", &RoomObjectController::AssignRandomColor);
    mapping.Add(RpcTest::Method, &RpcTest::RpcTestMessage);
}

void BuildRoomObject(SceneObject& object) {
    const Ref<Rt::NorvNetworkView> view = object.AddComponent<Rt::NorvNetworkView>();
    const Ref<RoomObjectController> controller = object.AddComponent<RoomObjectController>();
    view->observers = {controller, object.AddComponent<RpcTest>()};
    view->hasBufferRpc = true;
    const Ref<SceneObject> cube = object.CreateChild("Cube");
    AddMesh(*cube, MeshBuilder().Box({}, Vector3(1), 0.08f).Build(), Materials::Lit({.smoothness = 0.6f}));
    // The cube is a child that carries the colour, while motion and the streamed pose apply to the
    // parent object.
    controller->cubeTransform = cube;
}

// The manager

Ref<RealtimeNetworkManager> RealtimeNetworkManager::Instance() {
    return s_Instance;
}

// Gives, for example, the nickname "Guest4821" and the id "A3B0C7D9E1", each letter followed by
// its own random number.
Rt::NetworkPlayer RealtimeNetworkManager::RandomPlayer() {
    Rt::NetworkPlayer player;
    player.nickName = fmt::format("Guest{}", Random::Range(0, 500000));
    for (const char letter : std::string("ABCDE")) player.playerId += fmt::format("{}{}", letter, Random::Range(0, 10));
    player.customProperties = {{"harness", "true"}, {"careerType", "None"}};
    return player;
}

void RealtimeNetworkManager::OnCreate() {
    if (!s_Instance) s_Instance = this;
    // The id alone decides: a nickname set without an id is overwritten too.
    if (networkPlayer.playerId.empty()) {
        networkPlayer.playerId = "FILLERPLAYER";
        networkPlayer.nickName = "Guest";
    }
}

void RealtimeNetworkManager::OnDestroy() {
    if (networkClientController) networkClientController->RemoveCallbacks(this);
    if (s_Instance == this) s_Instance = {};
}

void RealtimeNetworkManager::OnStart() {
    if (assignRandomUser) networkPlayer = RandomPlayer();
    if (!networkClientController) return Log::Error("The realtime harness has no client.");
    // The player is settled and the callbacks are registered before connecting, so no early answer
    // is missed. The callbacks below use the client without a null test and rely on the check
    // above.
    networkClientController->AddCallbacks(this);
    networkClientController->Connect(networkPlayer, sessionTicket, Rt::ServerConnection::MasterServer);
}

void RealtimeNetworkManager::OnFrame() {
    if (!networkClientController || !camera) return;
    // This must stay a reference, or the camera's position and angle would be written to a copy
    // that the client never sees.
    Rt::NetworkDataHelper& view = networkClientController->GetNetworkDataHelper();
    view.playerViewCameraPosition = camera->Position();
    view.lookAngleY = camera->EulerAngles().y;
}

// Called for the master server and for the game server alike, so the client's state decides the
// next step.
void RealtimeNetworkManager::OnConnected() {
    Log::Error("Connected Callback : {}", EnumName(networkClientController->GetClientState()));
    switch (networkClientController->GetClientState()) {
        case Rt::ClientState::ConnectedToMasterServer:
            // A random game first; OnStartGameFailedResponse makes one.
            networkClientController->StartGame();
            break;
        case Rt::ClientState::ConnectedToGameServer:
            networkClientController->StartServerStreaming(true, pos);
            // Keeping the result lets OnJoinedRoom see that the object exists.
            roomObject = networkClientController->InstantiateNetworkLocal(RoomObjectTemplate, pos, {});
            break;
        default:
            break;
    }
}

void RealtimeNetworkManager::OnDisconnected(Rt::DisconnectReason cause) {
    Log::Error("DisConnected Callback : {}", EnumName(cause));
    // Losing the game server leads back to the master server, where OnConnected asks for a game
    // again. Any other lost connection is only logged.
    if (networkClientController->GetServerConnection() == Rt::ServerConnection::GameServer)
        networkClientController->Connect(networkPlayer, sessionTicket, Rt::ServerConnection::MasterServer);
}

void RealtimeNetworkManager::OnConnectionStateChanged(Rt::ConnectionState state) {
    Log::Error("State Changed : {}", EnumName(state));
}

void RealtimeNetworkManager::OnJoinedRoom() {
    StartTask(this, [this]() -> Routine {
        co_await NextFrame();
        // Tested after the wait, so an object that OnConnected makes in the meantime is not
        // doubled.
        if (!roomObject) roomObject = networkClientController->InstantiateNetworkLocal(RoomObjectTemplate, pos, {});
    });
}

// The reason for the failure is not looked at: each one leads to a new game. The frame's wait
// keeps the new request out of the client's own callback.
void RealtimeNetworkManager::OnJoinRandomFailed(int16_t, const std::string&) {
    StartTask(this, [this]() -> Routine {
        co_await NextFrame();
        networkClientController->CreateNewGame(gameMode, environment, "");
    });
}

void RealtimeNetworkManager::OnStartGameFailedResponse(const Rt::StartGameFailedResponseRpc& response) {
    OnJoinRandomFailed(0, response.errorCode.ToString());
}

// Passes the answer on to the client with only its port changed to the one configured for the
// master server. If that is 9000, an answer naming 9105 continues as 9000.
void RealtimeNetworkManager::OnCreateOrJoinGameResponse(const Rt::CreateOrJoinGameResponseRpc& response) {
    Rt::CreateOrJoinGameResponseRpc local = response;
    local.serverPort = networkClientController->masterServerConnectionConfig.serverPort;
    networkClientController->OnCreateOrJoinGameResponse(local);
}

void RealtimeNetworkManager::OnRoomReJoined() {
    Log::Info("On Room Rejoined");
}

void RealtimeNetworkManager::OnRoomList(const std::vector<Rt::RoomComponent>& rooms) {
    Log::Info("OnRoomList : {}", rooms.size());
}

void RealtimeNetworkManager::OnRoomPlayerList(const std::string& roomName, const Rt::NetworkPlayers& players) {
    Log::Info("OnRoomPlayerList : {} : {}", roomName, players.size());
}

// The object

bool RoomObjectController::IsOwned() const {
    // Without a view the object counts as not owned, so it neither moves itself nor announces a
    // colour.
    return GetNorvNetworkView() && GetNorvNetworkView()->IsMine();
}

void RoomObjectController::OnStart() {
    // The view has to be attached before IsOwned is asked, since ownership is read from it.
    if (!GetNorvNetworkView()) InitializeView(GetComponent<Rt::NorvNetworkView>());
    const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView();
    if (IsOwned()) {
        startPosition = Object().Position();
        randomDirection = {Random::Range(-10.f, 10.f), Random::Range(-5.f, 5.f), 0};
        const Vector3 axis = Random::InsideUnitSphere();
        // A vector this short has no usable direction; the axis stays zero and OnFrame then skips
        // the rotation.
        randomRotationAxis = Length(axis) < 0.00001f ? Vector3() : Normalized(axis);
        selectedColor = {Random::Value(), Random::Value(), Random::Value()};
        // Applied locally as well, because the call that Test sends goes only to the others.
        AssignRandomColor(selectedColor[0], selectedColor[1], selectedColor[2]);
        Test();
    }
    // Set on the owner and on the copies alike: the one writes its pose, the others read it.
    if (view) view->canReadFromStream = view->canWriteToStream = true;
}

void RoomObjectController::OnFrame() {
    if (!IsOwned()) return;
    const float time = static_cast<float>(Time::Now());
    // The position is computed from the start each time, so it swings without drifting. With
    // direction {4, -2, 0} and a range of 0.5, the furthest point is start + {2, -1, 0}. The
    // rotation, in contrast, adds up frame by frame.
    Object().SetPosition(startPosition + randomDirection * (std::sin(time * floatSpeed) * floatRange));
    if (Length(randomRotationAxis) > 0)
        Object().SetRotation(AngleAxis(rotationSpeed * Time::Delta(), randomRotationAxis) * Object().Rotation());
}

// The order, position x, y, z and then rotation x, y, z, w, must match DeSerializeView. The zeros
// come last, so the pose keeps its place whatever PaddingBytes is.
void RoomObjectController::SerializeView(Rt::DataStreamWriter& writer, Rt::NetworkPrecision) {
    const Vector3 position = Object().Position();
    const Quaternion rotation = Object().Rotation();
    for (const float value : {position.x, position.y, position.z}) writer.Write(value);
    for (const float value : {rotation.x, rotation.y, rotation.z, rotation.w}) writer.Write(value);
    for (size_t index = 0; index < PaddingBytes; ++index) writer.Write<uint8_t>(0);
}

void RoomObjectController::DeSerializeView(Rt::DataStreamReader& reader, Rt::NetworkPrecision) {
    Vector3 position;
    for (const int axis : {0, 1, 2}) position[axis] = reader.Read<float>();
    Quaternion rotation;
    rotation.x = reader.Read<float>();
    rotation.y = reader.Read<float>();
    rotation.z = reader.Read<float>();
    rotation.w = reader.Read<float>();
    // The owner leaves only after reading, so the reader has moved past the pose in either case.
    // Its own motion is not overwritten.
    if (IsOwned()) return;
    Object().SetPose(position, rotation);
}

// Runs both as a direct call on the owner and as the remote call on other clients. The colour is
// stored even without a cube; a renderer, if found, needs at least one material.
void RoomObjectController::AssignRandomColor(float red, float green, float blue) {
    selectedColor = {red, green, blue};
    if (!cubeTransform) return;
    if (const Ref<MeshRenderer> renderer = cubeTransform->GetComponent<MeshRenderer>())
        renderer->materials.at(0)->SetColor("_BaseColor", Color{red, green, blue, 1});
}

// Sends the stored colour, so selectedColor has to be chosen first, as OnStart does.
void RoomObjectController::Test() {
    if (const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView())
        view->RPC("AssignRandomColor", Rt::RpcTarget::OthersBuffered, selectedColor[0], selectedColor[1],
                  selectedColor[2]);
}

// Sends the same stored colour to a single actor instead of all the others.
void RoomObjectController::TestToSpeficPlayeer(uint8_t actorId) {
    if (const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView())
        view->RPC("AssignRandomColor", actorId, selectedColor[0], selectedColor[1], selectedColor[2]);
}

// The test call and the lobby's answers

void RpcTest::RpcTestMessage(const std::string& text) {
    Log::Error("{}", text);
}

void RpcTest::Test(uint8_t actorId) {
    // The text is passed as std::string, the type that RpcTestMessage takes.
    if (const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView()) view->RPC(Method, actorId, std::string(FillerText));
}

// Looked up on each use and null without a client, so callers test the result before using it.
Rt::MatchMakingCalls* TestCallbacks::Calls() const {
    return client ? client->GetNetworkCalls<Rt::MatchMakingCalls>() : nullptr;
}

void TestCallbacks::OnStart() {
    if (Rt::MatchMakingCalls* calls = Calls()) calls->AddCallbacks(this);
}

void TestCallbacks::OnDestroy() {
    if (Rt::MatchMakingCalls* calls = Calls()) calls->RemoveCallbacks(this);
}

void TestCallbacks::OnListGamePlayersResponse(const std::string& errorCode, const Rt::ListedPlayers& players) {
    // Starting from an explicit array makes an empty answer print as [] instead of null. Each
    // player becomes a pair of id and name.
    Json list = Json::array();
    for (const auto& [id, name] : players) list.push_back({id, name});
    Log::Info("OnListGamePlayersResponse: errorCode={}, players={}", errorCode, list.dump());
}

}  // namespace NORV::Velkor
