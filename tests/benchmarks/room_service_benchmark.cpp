// The goals: one room of 16 members, each streaming its car at the send rate, takes under 15 % of one core on the room
// service, and 63 such rooms (1,008 players from one address, on the service's own settings) cost no more for each
// member than one. It also reports what each member receives, in bytes a second, against what the others send.

#include <benchmark/benchmark.h>

#include <thread>

#include "local_services/rooms/room_host.h"
#include "online/room_service/room_service_client.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

using namespace std::chrono;

constexpr int Members = 16;
constexpr double SendRate = 10;
constexpr double StreamSeconds = 10;
/// What one car's update holds: position, rotation, velocity, four wheels and the engine.
constexpr size_t CarBytes = 12 + 16 + 12 + 4 * 5 + 3;

struct Member {
    RoomServiceClient client;
    int64_t receivedBytes = 0;
    int viewId = 0;
};

/// Services every member at 60 frames a second until the condition holds or half a minute passes.
bool RunUntil(std::vector<std::unique_ptr<Member>>& members, const std::function<bool()>& isDone) {
    const auto end = steady_clock::now() + 30s;
    for (auto frame = steady_clock::now(); !isDone(); std::this_thread::sleep_until(frame += 16667us)) {
        if (steady_clock::now() > end) return false;
        for (auto& member : members) member->client.Service();
    }
    return true;
}

void RoomsOf16StreamingCars(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const int count = rooms * Members;
    Log::SetConsoleEnabled(false);
    LocalServices::RoomHost host("127.0.0.1", 0,
                                 {.checkTicket = [](const std::string& ticket) { return std::optional(ticket); }});
    std::vector<std::unique_ptr<Member>> members;
    for (int i = 0; i < count; ++i) {
        auto member = std::make_unique<Member>();
        Member* self = member.get();
        member->client.onStream = [self](int, std::string_view bytes) { self->receivedBytes += bytes.size() + 5; };
        const std::string name = "member" + std::to_string(i);
        member->client.Connect({.address = "127.0.0.1", .port = host.Port(), .nickname = name, .ticket = name});
        members.push_back(std::move(member));
    }
    const auto all = [&members](auto condition) {
        return [&members, condition] {
            return std::all_of(members.begin(), members.end(), [&](const auto& member) { return condition(*member); });
        };
    };
    if (!RunUntil(members, all([](Member& m) { return m.client.IsConnectedAndReady(); }))) {
        return state.SkipWithError("Not all members connected");
    }
    const auto roomName = [](int member) { return "Bench" + std::to_string(member / Members); };
    for (int i = 0; i < count; i += Members)
        members[i]->client.CreateRoom(roomName(i), {.maxPlayers = Members}, "Velkor");
    const auto madeAll = [&] {
        for (int i = 0; i < count; i += Members) {
            if (!members[i]->client.InRoom()) return false;
        }
        return true;
    };
    if (!RunUntil(members, madeAll)) return state.SkipWithError("Not all rooms were made");
    for (int i = 0; i < count; ++i) {
        if (i % Members != 0) members[i]->client.JoinRoom(roomName(i), "");
    }
    if (!RunUntil(members, all([](Member& m) { return m.client.InRoom(); }))) {
        return state.SkipWithError("Not all members joined");
    }
    for (auto& member : members) {
        member->viewId = member->client.AllocateViewId();
        member->client.SendInstantiate(member->viewId, "Car", {}, Quaternion());
    }
    const std::string body(CarBytes, '\x2a');

    for (auto _ : state) {
        const double cpuBefore = host.CpuSeconds();
        const auto start = steady_clock::now();
        for (auto& member : members) member->receivedBytes = 0;
        auto nextSend = start;
        RunUntil(members, [&] {
            if (steady_clock::now() >= nextSend) {
                nextSend += duration_cast<steady_clock::duration>(duration<double>(1 / SendRate));
                for (auto& member : members) {
                    std::string update(1, '\x01');
                    const int32_t id = member->viewId;
                    const uint16_t length = body.size();
                    update.append(reinterpret_cast<const char*>(&id), 4);
                    update.append(reinterpret_cast<const char*>(&length), 2);
                    update += body;
                    member->client.SendStream(update);
                }
            }
            return steady_clock::now() - start >= duration<double>(StreamSeconds);
        });
        const double elapsed = duration<double>(steady_clock::now() - start).count();
        int64_t received = 0;
        for (const auto& member : members) received += member->receivedBytes;
        const double corePercent = 100 * (host.CpuSeconds() - cpuBefore) / elapsed;
        state.counters["server_core_percent"] = corePercent;
        state.counters["core_percent_per_member"] = corePercent / count;
        state.counters["bytes_per_second_per_member"] = received / elapsed / count;
        state.counters["sent_bytes_per_second_per_member"] = (SendRate * (CarBytes + 8));
        // What each member heard of what the other members of its room sent.
        state.counters["heard_share"] = received / elapsed / count / ((Members - 1) * SendRate * (CarBytes + 7 + 5));
    }
}
BENCHMARK(RoomsOf16StreamingCars)->ArgName("rooms")->Arg(1)->Arg(63)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Velkor
