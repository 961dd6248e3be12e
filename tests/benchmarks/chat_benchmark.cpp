#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "local_services/chat_server_process.h"
#include "platform/base/files.h"
#include "platform/scene/application.h"
#include "support/chat_peer.h"

namespace NORV::Testing {
namespace {

using Steady = std::chrono::steady_clock;

/// Deliveries a second that the server is to keep up, shared out among the texts that one sender says.
constexpr int DeliveriesPerSecond = 50'000;
constexpr int Seconds = 10;

class TimingPeer : public ChatPeer {
public:
    TimingPeer(TestServices& services, std::vector<double>& delays) : ChatPeer(services), m_Delays(delays) {}

private:
    void OnChannelTextMessage(const std::string&, const Chat::OnChannelTextMessage& message) override {
        const Steady::time_point sentAt(Steady::duration(std::stoll(message.messageContent)));
        m_Delays.push_back(std::chrono::duration<double, std::milli>(Steady::now() - sentAt).count());
    }

    std::vector<double>& m_Delays;
};

/// "VmHWM:" for the peak, "VmRSS:" for now.
double Megabytes(pid_t process, std::string_view field = "VmHWM:") {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string word; status >> word;) {
        if (word == field && status >> word) return std::stod(word) / 1024;
    }
    return 0;
}

/// All clients share this one process, whose own turn-round is part of each delay. One client speaks, as fast as
/// the deliveries a second allow, and every client hears it.
void ClientsInOneChannel(benchmark::State& state) {
    const int ClientCount = static_cast<int>(state.range(0));
    // Paced by the deliveries, so that a count of clients that does not divide them still asks for the full rate.
    const int TextCount = std::max(1, Seconds * DeliveriesPerSecond / ClientCount);
    const auto sendTime = [&](int text) {
        return std::chrono::microseconds(int64_t{text} * Seconds * 1'000'000 / TextCount);
    };
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    Log::SetConsoleEnabled(false);

    TestServices services;
    const pid_t server = services.StartChat().ProcessId();
    const double emptyMegabytes = Megabytes(server, "VmRSS:");
    std::vector<double> delays;
    std::list<TimingPeer> peers;
    for (int i = 0; i < ClientCount; ++i) peers.emplace_back(services, delays);
    int started = 0;
    for (TimingPeer& peer : peers) {
        peer.client->connectionConfig.connectionRequest.channelsToSubscribe = {"Global"};
        peer.Connect();
        if (++started % 50 == 0 && !peer.Hears("subscribed")) return state.SkipWithError("A client could not join");
    }
    const auto haveAllJoined = [&] {
        return std::ranges::all_of(peers, [](auto& peer) { return bool(peer.client->FindChannel("Global")); });
    };
    if (!AwaitInRealTime(haveAllJoined, 180)) return state.SkipWithError("Not all clients could join");
    state.counters["idle_kb_per_client"] = (Megabytes(server, "VmRSS:") - emptyMegabytes) * 1024 / ClientCount;

    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        for (int sent = 0; sent < TextCount; Application::RunFrame(0.001)) {
            if (Steady::now() < start + sendTime(sent)) continue;
            peers.front().client->SendMessageInChannel("Global",
                                                       std::to_string(Steady::now().time_since_epoch().count()));
            peers.front().client->Network().Flush();
            ++sent;
        }
        std::ignore = AwaitInRealTime([&] { return std::ssize(delays) == int64_t{ClientCount} * TextCount; }, 10);
    }
    std::ranges::sort(delays);
    state.counters["deliveries"] = benchmark::Counter(delays.size(), benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(int64_t{ClientCount} * TextCount - std::ssize(delays));
    state.counters["p50_ms"] = delays.empty() ? 0 : delays[delays.size() / 2];
    state.counters["p99_ms"] = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    state.counters["server_mb"] = Megabytes(server);
    Application::Shutdown();
}
BENCHMARK(ClientsInOneChannel)->Arg(4000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Testing
