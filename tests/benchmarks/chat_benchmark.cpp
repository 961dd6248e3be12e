#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>

#include "local_services/chat_server_process.h"
#include "local_services/secrets.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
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
/// The same for a crowd's agent, which cannot know how many lines are to come: a crowd past the server's means comes
/// in fits further apart.
constexpr std::chrono::seconds CrowdQuietSeconds(30);

/// A line says "SPEAKER NUMBER SENT": the speaker's index, its count of lines so far and the steady clock's reading.
double MillisecondsSince(const std::string& line) {
    const std::string_view sentAt = std::string_view(line).substr(line.rfind(' ') + 1);
    return std::chrono::duration<double, std::milli>(
               Steady::now() - Steady::time_point(Steady::duration(std::stoll(std::string(sentAt)))))
        .count();
}

std::string Line(int speaker, int number) {
    return fmt::format("{} {} {}", speaker, number, Steady::now().time_since_epoch().count());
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

/// One client of an agent, which times each line that it hears and counts them by speaker; a speaker also says a
/// line every so often.
class Listener final : public Owner, public Chat::IChatListener {
public:
    Listener(std::vector<float>& delays, std::string channel, int index, int gapMilliseconds)
        : channel(std::move(channel)), index(index), gapMilliseconds(gapMilliseconds), m_Delays(delays) {}

    Ref<Chat::ChatClient> client = Chat::AddChatClient(*SceneObject::Create("Chat"));
    const std::string channel;
    const int index;
    /// 0 for one that only listens.
    const int gapMilliseconds;
    /// It lost the server after it had joined; what was said since never reaches it.
    bool hasDropped = false;
    /// What the server gave as the reason, "-" for none.
    std::string dropReason = "-";
    /// By their speaker's index, how many of his lines it heard, and how far his count went (the last one's number
    /// and 1): one speaker's lines come in order, so lines missed between two that came leave the two apart.
    std::map<int, std::pair<int, int>> heard;
    int said = 0;
    /// Lines of its own that the server refused, and told it so.
    int refused = 0;
    Steady::time_point nextLineAt;
    /// In seconds, when each of its lines left its socket: its agent may be starved, and send them late and together.
    std::vector<double> sentAt;
    /// When it last heard a line, and how long before it lost the server.
    Steady::time_point heardAt = Steady::now();
    double silentSeconds = 0;

    /// How many of its lines the server's pace would refuse, counted as they left its socket: lines that its own
    /// starved agent bunched up, not the server.
    int BunchedAtItsSocket() const {
        RateLimits pace(Chat::LineRate);
        return static_cast<int>(std::ranges::count_if(sentAt, [&](double at) { return !pace.Take({}, at); }));
    }

private:
    void OnDisconnected(const std::string& reason) override {
        hasDropped = true;
        silentSeconds = std::chrono::duration<double>(Steady::now() - heardAt).count();
        if (!reason.empty()) dropReason = ReplaceAll(reason, " ", "_");
    }
    void OnPrivateMessageRefused(const Chat::PrivateMessageRefused&) override { ++refused; }
    void OnChannelTextMessage(const std::string&, const Chat::OnChannelTextMessage& message) override {
        heardAt = Steady::now();
        m_Delays.push_back(static_cast<float>(MillisecondsSince(message.messageContent)));
        std::istringstream words(message.messageContent);
        int speaker = 0, number = 0;
        words >> speaker >> number;
        auto& [count, reach] = heard[speaker];
        ++count;
        reach = std::max(reach, number + 1);
    }

    std::vector<float>& m_Delays;
};

/// What an agent is told, as lines: "PORT SECRET TEXTS SECONDS", then "TICKET ID CHANNEL GAP INDEX" for each of its
/// clients. TEXTS is how many lines each client is to hear, 0 when not known; SECONDS how long its speakers talk, from
/// the start that the agent is sent once every client has joined; a client whose GAP is not 0 says a line every so
/// many milliseconds, give or take a fifth.
struct Orders {
    struct Client {
        std::string ticket, id, channel;
        int gapMilliseconds = 0;
        int index = 0;
    };

    uint16_t port = 0;
    std::string secret;
    int64_t texts = 0;
    int seconds = 0;
    std::vector<Client> clients;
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

template <class T>
void WriteValue(int file, const T& value) {
    WriteAll(file, {reinterpret_cast<const char*>(&value), sizeof(value)});
}

/// Datagrams that the system dropped for want of room in the UDP sockets that the process holds: those that it did not
/// read in time.
int64_t UdpDrops(pid_t process) {
    std::set<std::string> sockets;
    for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/fd", process))) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
    }
    std::ifstream table("/proc/net/udp");
    int64_t drops = 0;
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        // The inode is the tenth field after the slot, the drops the last.
        if (words.size() >= 13 && sockets.contains(words[9])) drops += std::stoll(words.back());
    }
    return drops;
}

/// Runs in a child forked before any thread: connects its clients, says "R" once all have joined, waits for the start
/// on its own pipe while they listen, and has its speakers talk. Then sends back its report's length and text, "S
/// INDEX CHANNEL SAID REFUSED DROPPED" for each speaker and "L CHANNEL DROPPED SPEAKER:HEARD..." for each client, and
/// the delays that it has timed, as a count and floats.
[[noreturn]] void RunAgent(int ordersFile, int startFile, int answerFile) {
    std::istringstream lines(ReadAll(ordersFile));
    Orders orders;
    lines >> orders.port >> orders.secret >> orders.texts >> orders.seconds;
    for (Orders::Client client;
         lines >> client.ticket >> client.id >> client.channel >> client.gapMilliseconds >> client.index;) {
        orders.clients.push_back(client);
    }

    std::vector<float> delays;
    delays.reserve(orders.clients.size() * static_cast<size_t>(std::max<int64_t>(orders.texts, 1000)));
    std::list<Listener> listeners;
    const auto hasJoined = [](Listener& listener) { return bool(listener.client->FindChannel(listener.channel)); };
    // A few at a time, as players come, so that none waits past the server's time for approval.
    bool haveJoined = true;
    for (size_t first = 0; haveJoined && first < orders.clients.size(); first += JoiningTogether) {
        const size_t end = std::min(orders.clients.size(), first + JoiningTogether);
        for (size_t i = first; i < end; ++i) {
            const Orders::Client& client = orders.clients[i];
            Listener& listener = listeners.emplace_back(delays, client.channel, client.index, client.gapMilliseconds);
            listener.client->SetServerConfig("127.0.0.1", orders.port);
            listener.client->connectionConfig.connectionRequest = {
                .secretKey = orders.secret, .serverVersion = "1", .channelsToSubscribe = {client.channel}};
            listener.client->ConnectWithSessionTicket(client.ticket, {client.id, "Listener"}, &listener);
        }
        haveJoined = AwaitInRealTime([&] { return std::ranges::all_of(listeners, hasJoined); }, 60);
    }
    if (!haveJoined)
        fmt::print(stderr, "{} of {} clients joined\n", std::ranges::count_if(listeners, hasJoined),
                   orders.clients.size());
    WriteAll(answerFile, haveJoined ? "R" : "F");

    const size_t expected = orders.clients.size() * static_cast<size_t>(orders.texts);
    std::mt19937 random(static_cast<unsigned>(getpid()));
    std::optional<Steady::time_point> start;
    // Until all is heard, or nothing more for a while once the talk is over: on a busy machine lines may come many
    // seconds late, and a line that comes late is not lost.
    const auto deadline = Steady::now() + std::chrono::seconds(300 + orders.seconds);
    auto quietUntil = deadline;
    // The longest that it went between two rounds of its clients, in seconds: how starved it was.
    double longestStall = 0;
    Steady::time_point lastRound = Steady::now();
    for (size_t heard = 0;
         haveJoined && (expected == 0 || delays.size() < expected) && Steady::now() < std::min(deadline, quietUntil);) {
        if (std::exchange(heard, delays.size()) != delays.size() ||
            (start && Steady::now() < *start + std::chrono::seconds(orders.seconds))) {
            quietUntil = Steady::now() + (expected == 0 ? CrowdQuietSeconds : QuietSeconds);
        }
        if (pollfd request{startFile, POLLIN}; !start && poll(&request, 1, 0) > 0) {
            int64_t at = 0;
            if (read(startFile, &at, sizeof(at)) == sizeof(at)) start = Steady::time_point(Steady::duration(at));
            for (Listener& listener : listeners) {
                listener.nextLineAt =
                    *start + std::chrono::milliseconds(random() % std::max(listener.gapMilliseconds, 1));
            }
        }
        for (Listener& listener : listeners) {
            const Steady::time_point now = Steady::now();
            if (!start || listener.gapMilliseconds == 0 || now < listener.nextLineAt ||
                now >= *start + std::chrono::seconds(orders.seconds)) {
                continue;
            }
            const int gap =
                listener.gapMilliseconds * 4 / 5 + static_cast<int>(random() % (listener.gapMilliseconds * 2 / 5 + 1));
            // From when it goes: a player types his next line after his game has sent the last, so that an agent's
            // slow frame bunches up none of them.
            listener.nextLineAt = now + std::chrono::milliseconds(gap);
            if (listener.client->SendMessageInChannel(listener.channel, Line(listener.index, listener.said))) {
                ++listener.said;
                listener.client->Network().Flush();
                listener.sentAt.push_back(std::chrono::duration<double>(Steady::now().time_since_epoch()).count());
            }
        }
        Application::RunFrame(0.001);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const Steady::time_point now = Steady::now();
        longestStall = std::max(longestStall, std::chrono::duration<double>(now - lastRound).count());
        lastRound = now;
    }
    std::string report = fmt::format("A {} {}\n", longestStall, UdpDrops(getpid()));
    for (const Listener& listener : listeners) {
        if (listener.gapMilliseconds != 0) {
            report += fmt::format("S {} {} {} {} {} {}\n", listener.index, listener.channel, listener.said,
                                  listener.refused, int(listener.hasDropped), listener.BunchedAtItsSocket());
        }
        report += fmt::format("L {} {} {} {}", listener.channel, int(listener.hasDropped), listener.dropReason,
                              listener.silentSeconds);
        for (const auto& [speaker, counts] : listener.heard)
            report += fmt::format(" {}:{}:{}", speaker, counts.first, counts.second);
        report += '\n';
    }
    WriteValue(answerFile, uint64_t{report.size()});
    WriteAll(answerFile, report);
    WriteValue(answerFile, uint64_t{delays.size()});
    WriteAll(answerFile, {reinterpret_cast<const char*>(delays.data()), delays.size() * sizeof(float)});
    _exit(EXIT_SUCCESS);
}

struct Agent {
    pid_t process = 0;
    int orders = -1;
    int start = -1;
    int answers = -1;
};

/// The earlier agents' pipes are closed in the new one, so that each agent hears the end of its orders.
Agent StartAgent(const std::vector<Agent>& earlier) {
    int orders[2], start[2], answers[2];
    if (pipe2(orders, O_CLOEXEC) != 0 || pipe2(start, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        for (const Agent& agent : earlier) {
            close(agent.orders);
            close(agent.start);
            close(agent.answers);
        }
        close(orders[1]);
        close(start[1]);
        close(answers[0]);
        RunAgent(orders[0], start[0], answers[1]);
    }
    close(orders[0]);
    close(start[0]);
    close(answers[1]);
    return {child, orders[1], start[1], answers[0]};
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

/// The services, the chat server and the agents of one run, with what the agents heard.
class Crowd {
public:
    explicit Crowd(RateLimit lineRate) {
        // Thousands of clients, all from one address, as the server's own rule lets in while there is room.
        ChangeSettings(chat, [lineRate](Chat::Server::ChatServerSettings& settings) { settings.lineRate = lineRate; });
        emptyMegabytes = Megabytes(chat.ProcessId(), "VmRSS:");
    }

    ~Crowd() {
        for (const Agent& agent : m_Agents) kill(agent.process, SIGKILL);
        for (const Agent& agent : m_Agents) waitpid(agent.process, nullptr, 0);
        Application::Shutdown();
    }

    /// A new player, whose client is one of an agent's, in that channel; a gap other than 0 makes him a speaker.
    void Add(const std::string& channel, int gapMilliseconds = 0) {
        const TestPlayer player(services);
        const int index = m_Count++;
        m_Orders[static_cast<size_t>(index % AgentCount)] +=
            fmt::format("{} {} {} {} {}\n", player.login.SessionTicket, player.Id(), channel, gapMilliseconds, index);
    }

    /// Sends the orders and returns once every client has joined; false if some could not.
    bool Join(int64_t textsEach, int seconds) {
        for (size_t i = 0; i < m_Agents.size(); ++i) {
            WriteAll(m_Agents[i].orders, fmt::format("{} {} {} {}\n", chat.Port(), services.Secrets().client.ChatSecret,
                                                     textsEach, seconds) +
                                             m_Orders[i]);
            close(m_Agents[i].orders);
        }
        // The agents' clients join while the services answer in this process.
        std::vector<bool> ready(m_Agents.size());
        bool hasFailed = false;
        const bool haveJoined = AwaitInRealTime(
            [&] {
                for (size_t i = 0; i < m_Agents.size(); ++i) {
                    pollfd request{m_Agents[i].answers, POLLIN};
                    if (!ready[i] && poll(&request, 1, 0) > 0) {
                        char answer = 0;
                        hasFailed |= read(m_Agents[i].answers, &answer, 1) != 1 || answer != 'R';
                        ready[i] = true;
                    }
                }
                return hasFailed || std::ranges::all_of(ready, std::identity());
            },
            240);
        return haveJoined && !hasFailed;
    }

    /// The agents' speakers start then.
    void Start(Steady::time_point at) {
        const int64_t count = at.time_since_epoch().count();
        for (const Agent& agent : m_Agents) WriteValue(agent.start, count);
    }

    /// Waits for every agent's report, running frames meanwhile.
    void Collect() {
        for (const Agent& agent : m_Agents) {
            // Each waits until nothing more has come for a while, so this may take as long as the slowest.
            std::ignore = AwaitInRealTime(
                [&] {
                    pollfd request{agent.answers, POLLIN};
                    return poll(&request, 1, 0) > 0;
                },
                600);
            uint64_t length = 0, count = 0;
            if (read(agent.answers, &length, sizeof(length)) != sizeof(length)) continue;
            std::string text = ReadExactly(agent.answers, length);
            if (read(agent.answers, &count, sizeof(count)) != sizeof(count)) continue;
            const std::string bytes = ReadExactly(agent.answers, count * sizeof(float));
            const size_t had = delays.size();
            delays.resize(had + bytes.size() / sizeof(float));
            std::memcpy(delays.data() + had, bytes.data(), (delays.size() - had) * sizeof(float));
            Read(text);
            close(agent.answers);
            waitpid(agent.process, nullptr, 0);
        }
        m_Agents.clear();
        std::ranges::sort(delays);
    }

    struct Speaker {
        std::string channel;
        int said = 0, refused = 0;
        bool hasDropped = false;
        /// Of its lines, those that the pace would refuse as they left its socket.
        int bunched = 0;
    };
    struct Hearer {
        std::string channel;
        bool hasDropped = false;
        std::string dropReason;
        /// How long it had heard no line when it lost the server.
        double silentSeconds = 0;
        std::map<int, std::pair<int, int>> heard;
    };

private:
    /// Forked before the services start their threads.
    static std::vector<Agent> StartAgents() {
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        Log::SetConsoleEnabled(false);
        std::vector<Agent> agents;
        for (int i = 0; i < AgentCount; ++i) agents.push_back(StartAgent(agents));
        return agents;
    }

    std::vector<Agent> m_Agents = StartAgents();

public:
    TestServices services;
    LocalServices::ChatServerProcess& chat = services.StartChat();
    double emptyMegabytes = 0;
    std::map<int, Speaker> speakers;
    std::vector<Hearer> hearers;
    /// In milliseconds, sorted once collected.
    std::vector<float> delays;
    /// The longest that any agent went between two rounds of its clients, in seconds.
    double longestAgentStall = 0;
    /// Datagrams that the agents' sockets had no room for.
    int64_t agentUdpDrops = 0;

private:
    static std::string ReadExactly(int file, size_t length) {
        std::string bytes(length, '\0');
        for (size_t got = 0; got < length;) {
            const ssize_t piece = read(file, bytes.data() + got, length - got);
            if (piece <= 0) return bytes.substr(0, got);
            got += static_cast<size_t>(piece);
        }
        return bytes;
    }

    void Read(const std::string& report) {
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "A") {
                double stall = 0;
                int64_t drops = 0;
                words >> stall >> drops;
                longestAgentStall = std::max(longestAgentStall, stall);
                agentUdpDrops += drops;
            } else if (kind == "S") {
                int index = 0, dropped = 0;
                Speaker speaker;
                words >> index >> speaker.channel >> speaker.said >> speaker.refused >> dropped >> speaker.bunched;
                speaker.hasDropped = dropped != 0;
                speakers[index] = speaker;
            } else if (kind == "L") {
                Hearer& hearer = hearers.emplace_back();
                int dropped = 0;
                words >> hearer.channel >> dropped >> hearer.dropReason >> hearer.silentSeconds;
                hearer.hasDropped = dropped != 0;
                for (std::string pair; words >> pair;) {
                    const std::vector<std::string> parts = Split(pair, ':');
                    hearer.heard[std::stoi(parts.at(0))] = {std::stoi(parts.at(1)), std::stoi(parts.at(2))};
                }
            }
        }
    }

    std::vector<std::string> m_Orders = std::vector<std::string>(AgentCount);
    int m_Count = 0;
};

/// Where the program was not built with the benchmark, every client would wait for a server that is not there.
constexpr const char* NoChatServer = "velkor-chat-server could not be started beside the benchmark: build it too";

/// Peers that the server's log says it dropped: the number before `after` in each line that has both, or 1 a line
/// for lines that have `before` alone.
int64_t CountDropped(const std::string& log, std::string_view before, std::string_view after) {
    int64_t count = 0;
    for (const std::string& line : Split(log, '\n')) {
        const size_t at = line.find(before);
        if (at == std::string_view::npos) continue;
        if (after.empty()) {
            ++count;
            continue;
        }
        const size_t end = line.find(after, at);
        if (end == std::string_view::npos) continue;
        count += std::atoll(line.substr(at + before.size(), end - at - before.size()).c_str());
    }
    return count;
}

void CountDelays(benchmark::State& state, const Crowd& crowd) {
    const std::vector<float>& delays = crowd.delays;
    state.counters["deliveries"] = benchmark::Counter(static_cast<double>(delays.size()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = delays.empty() ? 0 : delays[delays.size() / 2];
    state.counters["p99_ms"] = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    state.counters["server_mb"] = Megabytes(crowd.chat.ProcessId());
    state.counters["load"] = LoadAverage();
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
    // One sender says what a whole channel would: far past one player's pace.
    Crowd crowd({.burst = 1e9, .perSecond = 1e9});
    const pid_t server = crowd.chat.ProcessId();
    if (server == 0) return state.SkipWithError(NoChatServer);
    for (int i = 1; i < ClientCount; ++i) crowd.Add("Global");
    if (!crowd.Join(TextCount, 0)) return state.SkipWithError("Not all clients could join");
    // Joins last: a client that runs no frames while the others sign in falls silent and is dropped.
    std::vector<float> delays;
    TimingPeer sender(crowd.services, delays);
    sender.client->connectionConfig.connectionRequest.channelsToSubscribe = {"Global"};
    sender.Connect();
    if (!AwaitInRealTime([&] { return bool(sender.client->FindChannel("Global")); }, 30))
        return state.SkipWithError("The sender could not join");

    state.counters["idle_kb_per_client"] = (Megabytes(server, "VmRSS:") - crowd.emptyMegabytes) * 1024 / ClientCount;

    const double cpuBefore = CpuSeconds(server);
    const Steady::time_point start = Steady::now();
    crowd.Start(start);
    for (auto _ : state) {
        for (int sent = 0; sent < TextCount; Application::RunFrame(0.001)) {
            if (Steady::now() < start + sendTime(sent)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            sender.client->SendMessageInChannel("Global", Line(0, sent));
            sender.client->Network().Flush();
            ++sent;
        }
        for (auto heard = delays.size();
             std::ssize(delays) < TextCount &&
             AwaitInRealTime([&] { return delays.size() != heard; }, static_cast<double>(QuietSeconds.count()));) {
            heard = delays.size();
        }
    }
    crowd.Collect();
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    crowd.delays.insert(crowd.delays.end(), delays.begin(), delays.end());
    std::ranges::sort(crowd.delays);
    CountDelays(state, crowd);
    state.counters["lost"] = static_cast<double>(int64_t{ClientCount} * TextCount - std::ssize(crowd.delays));
    state.counters["listeners_dropped"] =
        static_cast<double>(std::ranges::count_if(crowd.hearers, &Crowd::Hearer::hasDropped));
    state.counters["server_cpu_pct"] = (CpuSeconds(server) - cpuBefore) * 100 / seconds;
}
BENCHMARK(ClientsInOneChannel)->Arg(4000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A crowd at a person's pace: the clients are shared among a few channels, and some of them in each say a line every
/// so often (the gap, in milliseconds, give or take a fifth) for so many seconds, under the server's own pace for
/// lines. Each client counts what it heard from each speaker against what the speaker said and was not told was
/// refused: what is missing from a client that stayed connected is lost.
void ACrowdInAFewChannels(benchmark::State& state) {
    const int ClientCount = static_cast<int>(state.range(0)), ChannelCount = static_cast<int>(state.range(1)),
              SpeakerCount = static_cast<int>(state.range(2)), GapMilliseconds = static_cast<int>(state.range(3));
    constexpr int TalkSeconds = 20;
    Crowd crowd(Chat::LineRate);
    const pid_t server = crowd.chat.ProcessId();
    if (server == 0) return state.SkipWithError(NoChatServer);
    // The first clients speak, so that the speakers are shared among the channels and the agents.
    for (int i = 0; i < ClientCount; ++i)
        crowd.Add(fmt::format("Crowd{}", i % ChannelCount), i < SpeakerCount ? GapMilliseconds : 0);
    if (!crowd.Join(0, TalkSeconds)) return state.SkipWithError("Not all clients could join");

    const double cpuBefore = CpuSeconds(server);
    const Steady::time_point start = Steady::now() + std::chrono::milliseconds(500);
    for (auto _ : state) {
        crowd.Start(start);
        crowd.Collect();
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    CountDelays(state, crowd);
    // What each speaker's lines should have brought to each client of his channel.
    int64_t said = 0, refused = 0, lost = 0, lostBetween = 0, lostWithSpeaker = 0, missedByDropped = 0, extra = 0;
    // A refusal of a line that its speaker sent at the pace, as its own socket saw, is the server's; one of lines that
    // his starved agent bunched up is his own.
    int64_t refusedAtPace = 0;
    for (const auto& [index, speaker] : crowd.speakers) {
        said += speaker.said, refused += speaker.refused;
        refusedAtPace += std::max(0, speaker.refused - speaker.bunched);
    }
    for (const Crowd::Hearer& hearer : crowd.hearers) {
        for (const auto& [index, speaker] : crowd.speakers) {
            if (speaker.channel != hearer.channel) continue;
            const auto found = hearer.heard.find(index);
            const auto [heard, reach] = found == hearer.heard.end() ? std::pair(0, 0) : found->second;
            const int owed = speaker.said - speaker.refused;
            // Missed between two lines that came, beyond all that the speaker was told of: none of them came late.
            if (!hearer.hasDropped && !speaker.hasDropped) lostBetween += std::max(0, reach - heard - speaker.refused);
            // A speaker who lost the server was told so, whatever he had said that never left his game.
            (hearer.hasDropped    ? missedByDropped
             : speaker.hasDropped ? lostWithSpeaker
                                  : lost) += std::max(0, owed - heard);
            extra += std::max(0, heard - owed);
        }
    }
    state.counters["lines_said"] = static_cast<double>(said);
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["refused_at_pace"] = static_cast<double>(refusedAtPace);
    state.counters["refused_bunched"] = static_cast<double>(refused - refusedAtPace);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["lost_between"] = static_cast<double>(lostBetween);
    state.counters["lost_with_dropped_speaker"] = static_cast<double>(lostWithSpeaker);
    state.counters["missed_by_dropped"] = static_cast<double>(missedByDropped);
    std::map<std::string, int> reasons;
    for (const Crowd::Hearer& hearer : crowd.hearers) {
        if (hearer.hasDropped) ++reasons[hearer.dropReason];
    }
    for (const auto& [reason, count] : reasons) fmt::print(stderr, "{} dropped, told \"{}\"\n", count, reason);
    // Whose side dropped whom: a listener that had heard nothing for about its time-out lost a silent server; the
    // server says in its log whom it dropped as silent and whom for its queue.
    const auto droppedAfterSilence = std::ranges::count_if(
        crowd.hearers, [](const Crowd::Hearer& hearer) { return hearer.hasDropped && hearer.silentSeconds >= 9; });
    state.counters["dropped_after_silence"] = static_cast<double>(droppedAfterSilence);
    const std::string log = Files::Read(crowd.chat.Folder() / "chat_server.log").value_or("");
    state.counters["server_dropped_silent"] = static_cast<double>(CountDropped(log, "Dropped ", " silent peers"));
    state.counters["server_dropped_at_queue_cap"] =
        static_cast<double>(CountDropped(log, "Dropped the peer that held the most of the queue", {}));
    state.counters["longest_agent_stall_s"] = crowd.longestAgentStall;
    state.counters["agent_udp_drops"] = static_cast<double>(crowd.agentUdpDrops);
    state.counters["server_udp_drops"] = static_cast<double>(UdpDrops(server));
    state.counters["extra"] = static_cast<double>(extra);
    state.counters["listeners_dropped"] =
        static_cast<double>(std::ranges::count_if(crowd.hearers, &Crowd::Hearer::hasDropped));
    state.counters["server_cpu_pct"] = (CpuSeconds(server) - cpuBefore) * 100 / seconds;
}
// Speakers type a line every 1.2 s, as fast as the quickest typists. A quick look; then 4,000 clients in four channels,
// with 60 speakers (about a million deliveries), twice and more than three times as many.
BENCHMARK(ACrowdInAFewChannels)
    ->Args({1000, 2, 50, 1200})
    ->Args({4000, 4, 60, 1200})
    ->Args({4000, 4, 120, 1200})
    ->Args({4000, 4, 200, 1200})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Testing
