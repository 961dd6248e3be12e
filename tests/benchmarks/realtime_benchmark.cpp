// The goals: a game of 64 moving clients at 20 snapshots a second takes under 30 % of one core on the server, three
// such games (192 clients from one address, on the server's own settings) cost no more for each client than one, and
// a client applies a snapshot of 64 views in under 0.1 ms.

#include <benchmark/benchmark.h>

#include "local_services/realtime/realtime_host.h"
#include "platform/scene/application.h"
#include "platform/scene/catalogue.h"
#include "realtime/client/match_making_calls.h"
#include "support/benchmark_runs.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace std::chrono;

/// The most that a game takes on the server's own settings, which its owner may ask for.
constexpr int Players = 64;
constexpr double FrameSeconds = 1.0 / 60;

/// Streams about as much as a car does: a rotation, two velocities and its controls.
class Car : public NorvNetworkViewObserver {
public:
    void SerializeView(DataStreamWriter& writer, NetworkPrecision level) override {
        DataStreamUtility::WriteQuaternion(writer, Object().Rotation(), level);
        for (const Vector3& vector : m_Motion) DataStreamUtility::WriteVector(writer, vector, level);
    }
    void DeSerializeView(DataStreamReader& reader, NetworkPrecision level) override {
        m_Rotation = DataStreamUtility::ReadQuaternion(reader, level);
        for (Vector3& vector : m_Motion) vector = DataStreamUtility::ReadVector(reader, level);
        ++reads;
    }

    static inline int64_t reads = 0;

private:
    Quaternion m_Rotation;
    std::array<Vector3, 5> m_Motion;
};

Ref<NetworkClientController> NewClient() {
    Log::SetConsoleEnabled(false);
    if (!Catalogue::HasTemplate("Car")) {
        Catalogue::RegisterTemplate("Car", [](SceneObject& car) {
            const auto view = car.AddComponent<NorvNetworkView>();
            view->observers = {car.AddComponent<Car>()};
            view->canReadFromStream = view->canWriteToStream = true;
        });
    }
    const auto client = SceneObject::Create("Client")->AddComponent<NetworkClientController>();
    client->roomObjectPrefab.prefabNames = {"Scene", "Car"};
    return client;
}

/// Takes its client on to the game that it made or joined, through the port by which it reached the lobby.
class GoesToItsGame final : public Owner, public IMatchingCallbacks {
public:
    explicit GoesToItsGame(Ref<NetworkClientController> client) : m_Client(std::move(client)) {
        m_Client->AddCallbacks(this);
    }
    void OnCreateOrJoinGameResponse(const CreateOrJoinGameResponseRpc& response) override {
        CreateOrJoinGameResponseRpc answer = response;
        answer.serverPort = m_Client->masterServerConnectionConfig.serverPort;
        m_Client->OnCreateOrJoinGameResponse(answer);
    }

private:
    Ref<NetworkClientController> m_Client;
};

/// In real time. False when the time ran out first.
bool Play(seconds longest, const std::function<bool()>& isDone) {
    const auto end = steady_clock::now() + longest;
    for (auto frame = steady_clock::now(); !isDone(); std::this_thread::sleep_until(frame += 16667us)) {
        if (steady_clock::now() >= end) return false;
        Application::RunFrame(FrameSeconds);
    }
    return true;
}

LocalServices::RealtimeSettings ServerSettings() {
    return {LoadTuning<LocalServices::RealtimeRules>("tuning/game_server.json"),
            "key",
            {},
            [](const std::string& ticket) { return ticket; },
            [](const std::string& id) { return LocalServices::PlayerRecord{.playerId = id}; }};
}

/// Games of 64 moving clients, each game made by its first client and joined by the others, all from one address.
void GamesOf64MovingClients(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const int count = games * Players;
    LocalServices::RealtimeHost server("127.0.0.1", 0, ServerSettings());
    std::vector<Ref<NetworkClientController>> clients;
    std::vector<std::unique_ptr<GoesToItsGame>> ways;
    for (int number = 0; number < count; ++number) {
        NetworkPlayer player;
        player.playerId = std::to_string(number);
        clients.push_back(NewClient());
        clients.back()->masterServerConnectionConfig.serverPort = server.Port();
        clients.back()->masterServerConnectionConfig.connectionRequest.secretKey = "key";
        clients.back()->Connect(player, player.playerId, ServerConnection::MasterServer);
        ways.push_back(std::make_unique<GoesToItsGame>(clients.back()));
    }
    const auto allReach = [&](ClientState goal, int from, int to) {
        return Play(30s, [&] {
            return std::all_of(clients.begin() + from, clients.begin() + to,
                               [&](auto client) { return client->GetClientState() == goal; });
        });
    };
    if (!allReach(ClientState::ConnectedToMasterServer, 0, count))
        return state.SkipWithError("Not all reached the lobby");
    for (int game = 0; game < games; ++game) {
        clients[game * Players]->GetNetworkCalls<MatchMakingCalls>()->CreateGameRoom(
            {.gameName = "Bench", .maxPlayers = Players});
    }
    for (int game = 0; game < games; ++game) {
        if (!allReach(ClientState::ConnectedToGameServer, game * Players, game * Players + 1)) {
            return state.SkipWithError("A game was not made");
        }
        const std::string id = clients[game * Players]->gameServerConnectionConfig.connectionRequest.secretKey;
        for (int number = game * Players + 1; number < (game + 1) * Players; ++number)
            clients[number]->JoinGame(id, "");
    }
    if (!allReach(ClientState::ConnectedToGameServer, 0, count)) return state.SkipWithError("Not all reached the game");

    std::vector<Ref<SceneObject>> cars;
    for (const auto& client : clients) {
        client->StartServerStreaming(true, {});
        client->RequestForMiniMapSync(true);
        cars.push_back(client->InstantiateNetworkLocal("Car", {}, {}));
    }
    // The worst case: all of a game circle within one cell, so that each sees every other at the highest precision.
    const auto drive = [&] {
        for (int number = 0; number < count; ++number) {
            const Quaternion heading = Euler(0, Time::Now() * 40 + number * 5, 0);
            cars[number]->SetPose(Vector3(40, 0, 40) + heading * Vector3(30, 0, 0), heading);
            clients[number]->GetNetworkDataHelper().playerViewCameraPosition = cars[number]->Position();
        }
        return false;
    };
    Play(2s, drive);

    for (auto _ : state) {
        const double cpuBefore = server.CpuSeconds();
        const auto start = steady_clock::now();
        Car::reads = 0;
        Play(10s, drive);
        const double elapsed = duration<double>(steady_clock::now() - start).count();
        const double corePercent = 100 * (server.CpuSeconds() - cpuBefore) / elapsed;
        state.counters["server_core_percent"] = corePercent;
        state.counters["core_percent_per_client"] = corePercent / count;
        state.counters["snapshots_per_second"] = Car::reads / elapsed / (count * (Players - 1));
    }
    Application::Shutdown();
}
BENCHMARK(GamesOf64MovingClients)->ArgName("games")->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

void ApplySnapshotOf64Views(benchmark::State& state) {
    const Ref<NetworkClientController> client = NewClient();
    const std::string block(76, '\1');
    DataStreamWriter snapshot(MaxFrameBytes);
    snapshot.Write<uint8_t>(Players);
    for (uint8_t actorId = 1; actorId <= Players; ++actorId) {
        snapshot.Write(actorId);
        snapshot.Write<uint32_t>(0);
    }
    WriteShortVector(snapshot, {});
    snapshot.Write<uint16_t>(Players);
    for (uint8_t actorId = 1; actorId <= Players; ++actorId)
        SnapshotEntry{.actorId = actorId, .templateId = 1, .data = block}.Write(snapshot);
    client->ApplySnapshot(snapshot.Bytes());

    for (auto _ : state) client->ApplySnapshot(snapshot.Bytes());
    state.counters["views"] = client->GetPlayerViews().size();
    Application::Shutdown();
}
BENCHMARK(ApplySnapshotOf64Views)->Iterations(Testing::Runs(20000))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
