#pragma once

// Components with which a developer tries rooms and views by hand. The game places none of them.

#include "platform/scene/catalogue.h"
#include "realtime/data/callbacks.h"
#include "realtime/rooms/norv_network_view.h"
#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::RealtimeMultiplayer {

/// Streams a text, and logs two calls with nested arguments.
class NorvNetworkViewTestObserver : public NorvNetworkViewObserver {
public:
    static void AddMethods(NorvRpcMapping& mapping);
    void SendTest();

    void SerializeView(DataStreamWriter& writer, NetworkPrecision) override;
    void DeSerializeView(DataStreamReader& reader, NetworkPrecision) override;

    FixedString64Bytes data;

private:
    using NumberLists = OrderedMap<std::string, std::vector<int>>;

    void Test(int number, const std::string& text, const std::vector<int>& numbers);
    void Test2(const NumberLists& lists);
};

/// Logs the answers to a rejoin and to the two room listings.
class CallbackTest : public Component, public IMatchmakingCallbacks {
private:
    void OnStart() override;
    void OnRoomReJoined() override;
    void OnRoomList(const std::vector<RoomComponent>& rooms) override;
    void OnRoomPlayerList(const std::string& roomName, const NetworkPlayers& players) override;
};

/// Scatters local copies of a template around itself, one after another.
class ObjectSpawner : public Component {
public:
    AssetReference referenceObject;
    int numberOfCopies = 10;
    Vector3 spawnAreaSize{10, 0, 10};

private:
    void OnStart() override { StartRoutine(Spawn()); }
    Routine Spawn();
};

}  // namespace NORV::RealtimeMultiplayer
