/*
 * Hand-testing components that exercise the view streams, the remote calls, the matchmaking
 * callbacks and local spawning. The observer registers two methods in the shared table, calls them
 * by name on its view, and logs what arrives. The callback component puts itself on the client's
 * list at start and logs the answers, while the spawner runs as a routine that makes one copy per
 * wait.
 */
#include "realtime/rooms/developer_components.h"

#include "platform/base/random.h"
#include "realtime/client/network_client_controller.h"

namespace NORV::RealtimeMultiplayer {
namespace {

constexpr double SpawnIntervalSeconds = 0.25;

}  // namespace

void NorvNetworkViewTestObserver::AddMethods(NorvRpcMapping& mapping) {
    mapping.Add("Test", &NorvNetworkViewTestObserver::Test);
    mapping.Add("Test2", &NorvNetworkViewTestObserver::Test2);
}

void NorvNetworkViewTestObserver::SendTest() {
    // The receiver decodes by the parameter types of the registered method, so the values here
    // must match its signature in type and order.
    GetNorvNetworkView()->RPC("Test", RpcTarget::AllViaServer, 7, "a test", std::vector{1, 2, 3});
    // Names the type because a bare braced list cannot be deduced by RPC's `auto` parameters.
    GetNorvNetworkView()->RPC("Test2", RpcTarget::AllViaServer, NumberLists{{"A", {10, 20}}, {"B", {30, 40}}});
}

void NorvNetworkViewTestObserver::SerializeView(DataStreamWriter& writer, NetworkPrecision) {
    writer.WriteSized(data.View());
}

void NorvNetworkViewTestObserver::DeSerializeView(DataStreamReader& reader, NetworkPrecision) {
    data = reader.ReadSized(FixedString64Bytes::Capacity);
}

void NorvNetworkViewTestObserver::Test(int, const std::string& text, const std::vector<int>& numbers) {
    Log::Info("Hello from inside :  : {0}", text);
    for (const int number : numbers) Log::Info("{0}", number);
}

void NorvNetworkViewTestObserver::Test2(const NumberLists& lists) {
    for (const auto& [key, numbers] : lists) {
        Log::Error(key);
        for (const int number : numbers) Log::Info("{0}", number);
    }
}

void CallbackTest::OnStart() {
    NetworkClientController::Instance()->AddCallbacks(this);
}

void CallbackTest::OnRoomReJoined() {
    Log::Info("OnRoom ReJoined");
}

void CallbackTest::OnRoomList(const std::vector<RoomComponent>& rooms) {
    Log::Info("OnRoomList : {0}", rooms.size());
}

void CallbackTest::OnRoomPlayerList(const std::string& roomName, const NetworkPlayers& players) {
    Log::Info("OnRoomPlayerList : {0} : {1}", roomName, players.size());
}

Routine ObjectSpawner::Spawn() {
    if (!referenceObject.IsSet()) co_return Log::Error("Reference Object is not assigned!");
    for (int made = 0; made < numberOfCopies; ++made) {
        // A fraction of the area per axis, centred on zero: with an area of 10, 0, 10, copies land
        // up to 5 units away on x and z, at the spawner's own height.
        const Vector3 share{Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)};
        Instantiate(referenceObject, {Object().Position() + share * spawnAreaSize, Quaternion()});
        // Waits after the last copy too, so 10 copies keep the routine busy for about 2.5 seconds.
        co_await Seconds(SpawnIntervalSeconds);
    }
}

}  // namespace NORV::RealtimeMultiplayer
