#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "local_services/chat_server_process.h"
#include "local_services/secrets.h"
#include "platform/base/files.h"
#include "platform/scene/application.h"
#include "support/chat_peer.h"

namespace NORV::Testing {
namespace {

using Steady = std::chrono::steady_clock;

/// Deliveries a second that the server is to keep up, shared out among the texts that one sender says.
constexpr int DeliveriesPerSecond = 50'000;
constexpr int Seconds = 10;
/// The listening clients are shared among so many processes, each timing what it hears, so that no one process's
/// own turn-round weighs on every delay. The server has its own process.
constexpr int AgentCount = 8;
/// For each agent. All of them come from one address, and together they ask no more than its share of connections that
/// have not signed in yet; more would wait for the handshake's next try.
constexpr size_t JoiningTogether = 4;
/// How long a listener goes on waiting once it has heard nothing more for so long.
constexpr std::chrono::seconds QuietSeconds(10);

double MillisecondsSince(const std::string& sentAt) {
    return std::chrono::duration<double, std::milli>(Steady::now() -
                                                     Steady::time_point(Steady::duration(std::stoll(sentAt))))
        .count();
}

class TimingPeer : public ChatPeer {
public:
    TimingPeer(TestServices& services, std::vector<float>& delays) : ChatPeer(services), m_Delays(delays) {}

private:
    void OnChannelTextMessage(const std::string&, const Chat::OnChannelTextMessage& message) override {
        m_Delays.push_back(static_cast<float>(MillisecondsSince(message.messageContent)));
    }

    std::vector<float>& m_Delays;
};

/// One client of an agent, which times each text that it hears.
class Listener final : public Owner, public Chat::IChatListener {
public:
    explicit Listener(std::vector<float>& delays) : m_Delays(delays) {}

    Ref<Chat::ChatClient> client = Chat::AddChatClient(*SceneObject::Create("Chat"));
    /// It lost the server after it had joined; what was said since never reaches it.
    bool hasDropped = false;

private:
    void OnDisconnected(const std::string&) override { hasDropped = true; }
    void OnChannelTextMessage(const std::string&, const Chat::OnChannelTextMessage& message) override {
        m_Delays.push_back(static_cast<float>(MillisecondsSince(message.messageContent)));
    }

    std::vector<float>& m_Delays;
};

/// What an agent is told, as lines: "PORT SECRET TEXTS", then "TICKET ID" for each of its clients.
struct Orders {
    uint16_t port = 0;
    std::string secret;
    int64_t texts = 0;
    std::vector<std::pair<std::string, std::string>> clients;
};

std::string ReadAll(int file) {
    std::string text;
    char piece[1 << 16];
    for (ssize_t got; (got = read(file, piece, sizeof(piece))) > 0;) text.append(piece, static_cast<size_t>(got));
    return text;
}

void WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

/// Runs in a child forked before any thread: connects its clients, says "R" once all have joined, then sends back
/// how many of them lost the server and the delays that it has timed, as counts and floats.
[[noreturn]] void RunAgent(int ordersFile, int answerFile) {
    std::istringstream lines(ReadAll(ordersFile));
    Orders orders;
    lines >> orders.port >> orders.secret >> orders.texts;
    for (std::string ticket, id; lines >> ticket >> id;) orders.clients.emplace_back(ticket, id);

    std::vector<float> delays;
    delays.reserve(orders.clients.size() * static_cast<size_t>(orders.texts));
    std::list<Listener> listeners;
    const auto hasJoined = [](Listener& listener) { return bool(listener.client->FindChannel("Global")); };
    // A few at a time, as players come, so that none waits past the server's time for approval.
    bool haveJoined = true;
    for (size_t first = 0; haveJoined && first < orders.clients.size(); first += JoiningTogether) {
        const size_t end = std::min(orders.clients.size(), first + JoiningTogether);
        for (size_t i = first; i < end; ++i) {
            Listener& listener = listeners.emplace_back(delays);
            listener.client->SetServerConfig("127.0.0.1", orders.port);
            listener.client->connectionConfig.connectionRequest = {
                .secretKey = orders.secret, .serverVersion = "1", .channelsToSubscribe = {"Global"}};
            listener.client->ConnectWithSessionTicket(orders.clients[i].first, {orders.clients[i].second, "Listener"},
                                                      &listener);
        }
        haveJoined = AwaitInRealTime([&] { return std::ranges::all_of(listeners, hasJoined); }, 60);
    }
    if (!haveJoined)
        fmt::print(stderr, "{} of {} clients joined\n", std::ranges::count_if(listeners, hasJoined),
                   orders.clients.size());
    WriteAll(answerFile, haveJoined ? "R" : "F");

    const size_t expected = orders.clients.size() * static_cast<size_t>(orders.texts);
    // Until all is heard, or nothing more for a while: on a busy machine lines may come many seconds late, and a
    // line that comes late is not lost.
    const auto deadline = Steady::now() + std::chrono::seconds(300);
    auto quietUntil = deadline;
    for (size_t heard = 0; haveJoined && delays.size() < expected && Steady::now() < std::min(deadline, quietUntil);) {
        if (std::exchange(heard, delays.size()) != delays.size()) quietUntil = Steady::now() + QuietSeconds;
        Application::RunFrame(0.001);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const uint64_t dropped = std::ranges::count_if(listeners, &Listener::hasDropped);
    WriteAll(answerFile, {reinterpret_cast<const char*>(&dropped), sizeof(dropped)});
    const uint64_t count = delays.size();
    WriteAll(answerFile, {reinterpret_cast<const char*>(&count), sizeof(count)});
    WriteAll(answerFile, {reinterpret_cast<const char*>(delays.data()), delays.size() * sizeof(float)});
    _exit(EXIT_SUCCESS);
}

struct Agent {
    pid_t process = 0;
    int orders = -1;
    int answers = -1;
};

/// The earlier agents' pipes are closed in the new one, so that each agent hears the end of its orders.
Agent StartAgent(const std::vector<Agent>& earlier) {
    int orders[2], answers[2];
    if (pipe2(orders, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        for (const Agent& agent : earlier) {
            close(agent.orders);
            close(agent.answers);
        }
        close(orders[1]);
        close(answers[0]);
        RunAgent(orders[0], answers[1]);
    }
    close(orders[0]);
    close(answers[1]);
    return {child, orders[1], answers[0]};
}

/// "VmHWM:" for the peak, "VmRSS:" for now.
double Megabytes(pid_t process, std::string_view field = "VmHWM:") {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string word; status >> word;) {
        if (word == field && status >> word) return std::stod(word) / 1024;
    }
    return 0;
}

/// Seconds of processor time that the process has used.
double CpuSeconds(pid_t process) {
    std::ifstream stat(fmt::format("/proc/{}/stat", process));
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // utime and stime are the 14th and 15th fields; the first two are before the text read.
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double LoadAverage() {
    double load[1] = {};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

/// One client speaks, as fast as the deliveries a second allow, and every client hears it. The sender is one of the
/// clients; the others are shared among the agents.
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

    // Forked before the services start their threads.
    std::vector<Agent> agents;
    for (int i = 0; i < AgentCount; ++i) agents.push_back(StartAgent(agents));

    TestServices services;
    LocalServices::ChatServerProcess& chat = services.StartChat();
    // One sender says what a whole channel would: far past one player's pace.
    AllowFloods(chat);
    const pid_t server = chat.ProcessId();
    const double emptyMegabytes = Megabytes(server, "VmRSS:");
    std::vector<std::string> orders(AgentCount);
    for (std::string& text : orders) {
        text = fmt::format("{} {} {}\n", chat.Port(), services.Secrets().client.ChatSecret, TextCount);
    }
    for (int i = 1; i < ClientCount; ++i) {
        const TestPlayer player(services);
        orders[static_cast<size_t>(i % AgentCount)] += player.login.SessionTicket + " " + player.Id() + "\n";
    }
    for (size_t i = 0; i < agents.size(); ++i) {
        WriteAll(agents[i].orders, orders[i]);
        close(agents[i].orders);
    }
    // The agents' clients join while the services answer in this process.
    std::vector<bool> ready(agents.size());
    const bool haveJoined = AwaitInRealTime(
        [&] {
            for (size_t i = 0; i < agents.size(); ++i) {
                pollfd request{agents[i].answers, POLLIN};
                if (!ready[i] && poll(&request, 1, 0) > 0) {
                    char answer = 0;
                    if (read(agents[i].answers, &answer, 1) != 1 || answer != 'R') return true;
                    ready[i] = true;
                }
            }
            return std::ranges::all_of(ready, std::identity());
        },
        240);
    if (!haveJoined || !std::ranges::all_of(ready, std::identity())) {
        for (const Agent& agent : agents) kill(agent.process, SIGKILL);
        return state.SkipWithError("Not all clients could join");
    }
    // Joins last: a client that runs no frames while the others sign in falls silent and is dropped.
    std::vector<float> delays;
    TimingPeer sender(services, delays);
    sender.client->connectionConfig.connectionRequest.channelsToSubscribe = {"Global"};
    sender.Connect();
    if (!AwaitInRealTime([&] { return bool(sender.client->FindChannel("Global")); }, 30)) {
        for (const Agent& agent : agents) kill(agent.process, SIGKILL);
        return state.SkipWithError("The sender could not join");
    }

    state.counters["idle_kb_per_client"] = (Megabytes(server, "VmRSS:") - emptyMegabytes) * 1024 / ClientCount;

    const double cpuBefore = CpuSeconds(server);
    const Steady::time_point start = Steady::now();
    for (auto _ : state) {
        for (int sent = 0; sent < TextCount; Application::RunFrame(0.001)) {
            if (Steady::now() < start + sendTime(sent)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            sender.client->SendMessageInChannel("Global", std::to_string(Steady::now().time_since_epoch().count()));
            sender.client->Network().Flush();
            ++sent;
        }
        for (auto heard = delays.size();
             std::ssize(delays) < TextCount &&
             AwaitInRealTime([&] { return delays.size() != heard; }, static_cast<double>(QuietSeconds.count()));) {
            heard = delays.size();
        }
    }
    uint64_t dropped = 0;
    for (const Agent& agent : agents) {
        uint64_t agentDropped = 0, count = 0;
        if (read(agent.answers, &agentDropped, sizeof(agentDropped)) != sizeof(agentDropped) ||
            read(agent.answers, &count, sizeof(count)) != sizeof(count)) {
            continue;
        }
        dropped += agentDropped;
        const std::string bytes = ReadAll(agent.answers);
        const size_t had = delays.size();
        delays.resize(had + std::min<size_t>(count, bytes.size() / sizeof(float)));
        std::memcpy(delays.data() + had, bytes.data(), (delays.size() - had) * sizeof(float));
        close(agent.answers);
        waitpid(agent.process, nullptr, 0);
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    std::ranges::sort(delays);
    state.counters["deliveries"] = benchmark::Counter(static_cast<double>(delays.size()), benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(int64_t{ClientCount} * TextCount - std::ssize(delays));
    state.counters["listeners_dropped"] = static_cast<double>(dropped);
    state.counters["p50_ms"] = delays.empty() ? 0 : delays[delays.size() / 2];
    state.counters["p99_ms"] = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    state.counters["server_cpu_pct"] = (CpuSeconds(server) - cpuBefore) * 100 / seconds;
    state.counters["server_mb"] = Megabytes(server);
    state.counters["load"] = LoadAverage();
    Application::Shutdown();
}
BENCHMARK(ClientsInOneChannel)->Arg(4000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Testing
