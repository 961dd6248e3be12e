#include "platform/net/datagram_host.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "support/datagram_probe.h"

namespace NORV {
namespace {

using Steady = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// Long enough that the library's own resends, which grow ever further apart, would overshoot it by seconds.
constexpr double TimeoutSeconds = 4;

/// The next event of that kind, polling for at most that long.
std::optional<DatagramEvent> Await(DatagramHost& host, DatagramEvent::Kind kind, Seconds limit) {
    for (const auto until = Steady::now() + limit; Steady::now() < until;) {
        if (auto event = host.Poll(5); event && event->kind == kind) return event;
    }
    return std::nullopt;
}

/// Another process that holds one end of a connection until it is killed, as a phone cuts a game off: it never says
/// goodbye. It listens when it is given no port, and tells its own through a pipe.
class Doomed {
public:
    explicit Doomed(uint16_t serverPort) {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        m_Pid = fork();
        if (m_Pid == 0) Live(serverPort, pipeEnds[1]);
        close(pipeEnds[1]);
        EXPECT_EQ(read(pipeEnds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
        close(pipeEnds[0]);
    }

    ~Doomed() { Kill(); }

    void Kill() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(std::exchange(m_Pid, 0), nullptr, 0);
    }

    uint16_t port = 0;

private:
    [[noreturn]] static void Live(uint16_t serverPort, int portPipe) {
        DatagramHost host({.address = serverPort ? "" : "127.0.0.1", .maxPeers = 2, .timeoutSeconds = 60});
        if (serverPort) host.Connect("127.0.0.1", serverPort);
        const uint16_t own = host.Port();
        if (write(portPipe, &own, sizeof own) != sizeof own) _exit(1);
        while (true) {
            while (const auto event = host.Poll(10)) {
                if (event->kind == DatagramEvent::Kind::Message) host.Send(event->peer, event->bytes);
            }
        }
    }

    pid_t m_Pid = 0;
};

void ExpectDroppedWithinASecondOfItsSilence(DatagramHost& survivor, PeerId peer, Doomed& doomed) {
    // A few words both ways first, so that the link has measured its round trip as it would in play.
    for (int i = 0; i < 20; ++i) {
        survivor.Send(peer, "ping");
        ASSERT_TRUE(Await(survivor, DatagramEvent::Kind::Message, Seconds(5)));
    }
    doomed.Kill();
    const auto killedAt = Steady::now();
    const std::optional<DatagramEvent> gone =
        Await(survivor, DatagramEvent::Kind::Disconnected, Seconds(TimeoutSeconds * 4));
    const double silence = Seconds(Steady::now() - killedAt).count();
    ASSERT_TRUE(gone) << "still there after " << silence << " s";
    EXPECT_EQ(gone->peer, peer);
    EXPECT_EQ(gone->closeCode, 0u);
    EXPECT_GE(silence, TimeoutSeconds - 0.05);
    EXPECT_LE(silence, TimeoutSeconds + 1);
}

TEST(DatagramHost, AServerDropsAKilledClientWithinASecondOfItsTimeOut) {
    DatagramHost server({.address = "127.0.0.1", .maxPeers = 4, .timeoutSeconds = TimeoutSeconds});
    Doomed client(server.Port());
    const std::optional<DatagramEvent> joined = Await(server, DatagramEvent::Kind::Connected, Seconds(5));
    ASSERT_TRUE(joined);
    ExpectDroppedWithinASecondOfItsSilence(server, joined->peer, client);
}

TEST(DatagramHost, AClientDropsAKilledServerWithinASecondOfItsTimeOut) {
    Doomed server(0);
    DatagramHost client({.timeoutSeconds = TimeoutSeconds});
    const std::optional<PeerId> peer = client.Connect("127.0.0.1", server.port);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(Await(client, DatagramEvent::Kind::Connected, Seconds(5)));
    ExpectDroppedWithinASecondOfItsSilence(client, *peer, server);
}

TEST(DatagramHost, AConnectionThatIsNeverAnsweredEndsAtItsTimeOut) {
    // A socket that takes datagrams and answers none.
    DatagramHost deaf({.address = "127.0.0.1"});
    DatagramHost client({.timeoutSeconds = 1.5});
    const auto start = Steady::now();
    const std::optional<PeerId> peer = client.Connect("127.0.0.1", deaf.Port());
    ASSERT_TRUE(peer);
    const std::optional<DatagramEvent> gone = Await(client, DatagramEvent::Kind::Disconnected, Seconds(10));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->peer, *peer);
    EXPECT_LE(Seconds(Steady::now() - start).count(), 1.5 + 1);
}

TEST(DatagramHost, APeerThatOnlyListensIsNotSilent) {
    // Neither side sends a message for twice the setting; the link's own keep-alive answers for them.
    DatagramHost server({.address = "127.0.0.1", .maxPeers = 2, .timeoutSeconds = 1});
    DatagramHost client({.timeoutSeconds = 1});
    client.Connect("127.0.0.1", server.Port());
    for (const auto until = Steady::now() + Seconds(3); Steady::now() < until;) {
        for (DatagramHost* host : {&server, &client}) {
            const auto event = host->Poll(5);
            EXPECT_FALSE(event && event->kind == DatagramEvent::Kind::Disconnected);
        }
    }
}

TEST(DatagramHost, AStallOfTheHostsOwnDropsNoPeerThatAnsweredMeanwhile) {
    // The server answers all along, on a thread of its own. The client stops polling for longer than its setting, as a
    // game does in a long frame, with a message of its own on the way whose acknowledgement waits in its socket.
    DatagramHost server({.address = "127.0.0.1", .maxPeers = 2, .timeoutSeconds = 60});
    const uint16_t port = server.Port();
    std::atomic<bool> isDone = false;
    std::thread serving([&] {
        while (!isDone) {
            while (const auto event = server.Poll(5)) {
                if (event->kind == DatagramEvent::Kind::Message) server.Send(event->peer, event->bytes);
            }
        }
    });
    DatagramHost client({.timeoutSeconds = 1});
    const std::optional<PeerId> peer = client.Connect("127.0.0.1", port);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(Await(client, DatagramEvent::Kind::Connected, Seconds(5)));
    client.Send(*peer, "before the stall");
    client.Flush();
    std::this_thread::sleep_for(Seconds(2.5));

    std::vector<DatagramEvent> heard;
    for (const auto until = Steady::now() + Seconds(1); Steady::now() < until;) {
        if (auto event = client.Poll(5)) heard.push_back(std::move(*event));
    }
    isDone = true;
    serving.join();
    ASSERT_THAT(heard, testing::SizeIs(1));
    EXPECT_EQ(heard[0].kind, DatagramEvent::Kind::Message);
    EXPECT_EQ(heard[0].bytes, "before the stall");
}

TEST(DatagramHost, AHostLongAtABacklogStillAnswersAndHearsItsOtherPeers) {
    // One client's burst comes in together, and the server spends 10 ms on each message, passing it on to another,
    // as the chat server passes a line on to thousands: 4 s in all, twice the time that either side waits for a word.
    constexpr int Burst = 400;
    DatagramHost server({.address = "127.0.0.1", .maxPeers = 4, .timeoutSeconds = 2});
    const uint16_t port = server.Port();
    std::atomic<bool> isBurstDue = false, isDone = false;
    std::atomic<int> heard = 0, lost = 0;
    std::thread clients([&] {
        DatagramHost talker({.timeoutSeconds = 2}), listener({.timeoutSeconds = 2});
        const std::optional<PeerId> talkersServer = talker.Connect("127.0.0.1", port);
        listener.Connect("127.0.0.1", port);
        bool hasTalked = false;
        while (!isDone) {
            if (isBurstDue && !std::exchange(hasTalked, true)) {
                for (int i = 0; i < Burst; ++i) talker.Send(*talkersServer, "line " + std::to_string(i));
                talker.Flush();
            }
            for (DatagramHost* host : {&talker, &listener}) {
                while (const auto event = host->Poll(1)) {
                    if (event->kind == DatagramEvent::Kind::Disconnected) ++lost;
                    if (host == &listener && event->kind == DatagramEvent::Kind::Message) ++heard;
                }
            }
        }
    });
    std::vector<PeerId> joined;
    for (const auto until = Steady::now() + Seconds(5); joined.size() < 2 && Steady::now() < until;) {
        if (const auto event = server.Poll(5); event && event->kind == DatagramEvent::Kind::Connected)
            joined.push_back(event->peer);
    }
    ASSERT_EQ(joined.size(), 2u);
    isBurstDue = true;
    // All of it waits in the socket before the server reads any.
    std::this_thread::sleep_for(Seconds(0.3));
    int passedOn = 0, dropped = 0;
    for (const auto until = Steady::now() + Seconds(15); passedOn < Burst && !dropped && Steady::now() < until;) {
        const auto event = server.Poll(1);
        if (!event) continue;
        if (event->kind == DatagramEvent::Kind::Disconnected) ++dropped;
        if (event->kind != DatagramEvent::Kind::Message) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server.Send(event->peer == joined[0] ? joined[1] : joined[0], event->bytes);
        ++passedOn;
    }
    for (const auto until = Steady::now() + Seconds(1); Steady::now() < until && heard < Burst;) {
        if (const auto event = server.Poll(5); event && event->kind == DatagramEvent::Kind::Disconnected) ++dropped;
    }
    isDone = true;
    clients.join();
    EXPECT_EQ(passedOn, Burst);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(heard, Burst);
}

TEST(DatagramHost, AHostLongAtABacklogHearsEveryoneOfACrowdThatGoesOnTalking) {
    // As above, while a crowd goes on talking: each of 32 peers says a word each time round, far more datagrams every
    // 20 ms than one reading of the socket takes in. What is not read waits in the socket until it overflows.
    constexpr int Burst = 400, Crowd = 32;
    DatagramHost server({.address = "127.0.0.1", .maxPeers = Crowd + 1, .timeoutSeconds = 2});
    const uint16_t port = server.Port();
    std::atomic<bool> isBurstDue = false, isDone = false;
    std::atomic<int> lost = 0;
    std::thread clients([&] {
        DatagramHost talker({.timeoutSeconds = 2});
        const std::optional<PeerId> talkersServer = talker.Connect("127.0.0.1", port);
        std::vector<std::pair<std::unique_ptr<DatagramHost>, PeerId>> crowd;
        for (int i = 0; i < Crowd; ++i) {
            auto host = std::make_unique<DatagramHost>(DatagramSettings{.timeoutSeconds = 2});
            const PeerId server = *host->Connect("127.0.0.1", port);
            crowd.emplace_back(std::move(host), server);
        }
        bool hasTalked = false;
        while (!isDone) {
            if (isBurstDue && !std::exchange(hasTalked, true)) {
                for (int i = 0; i < Burst; ++i) talker.Send(*talkersServer, "line " + std::to_string(i));
                talker.Flush();
            }
            while (const auto event = talker.Poll(0)) lost += event->kind == DatagramEvent::Kind::Disconnected;
            for (auto& [host, server] : crowd) {
                if (isBurstDue) host->Send(server, "word", Delivery::Latest);
                host->Flush();
                while (const auto event = host->Poll(0)) lost += event->kind == DatagramEvent::Kind::Disconnected;
            }
        }
    });
    size_t joined = 0;
    std::optional<PeerId> talker;
    for (const auto until = Steady::now() + Seconds(5); joined < Crowd + 1 && Steady::now() < until;) {
        if (const auto event = server.Poll(5); event && event->kind == DatagramEvent::Kind::Connected) {
            if (!talker) talker = event->peer;
            // More than an address's share of connections that have not signed in.
            server.SetSignedIn(event->peer);
            ++joined;
        }
    }
    ASSERT_EQ(joined, Crowd + 1u);
    isBurstDue = true;
    int passedOn = 0, dropped = 0;
    for (const auto until = Steady::now() + Seconds(20); passedOn < Burst && !dropped && Steady::now() < until;) {
        const auto event = server.Poll(1);
        if (!event) continue;
        if (event->kind == DatagramEvent::Kind::Disconnected) ++dropped;
        if (event->kind != DatagramEvent::Kind::Message || event->peer != *talker) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ++passedOn;
    }
    isDone = true;
    clients.join();
    EXPECT_EQ(passedOn, Burst);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(lost, 0);
}

/// Polls the server and the clients until all are connected or that time is over; how many of the clients have been.
size_t ConnectedWithin(DatagramHost& server, std::vector<std::unique_ptr<DatagramHost>>& clients, Seconds limit,
                       const std::function<void(PeerId)>& onServersConnection = {}) {
    std::vector<bool> isConnected(clients.size());
    for (const auto until = Steady::now() + limit; Steady::now() < until && std::ranges::count(isConnected, false);) {
        while (const auto event = server.Poll(1)) {
            if (event->kind == DatagramEvent::Kind::Connected && onServersConnection) onServersConnection(event->peer);
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            while (const auto event = clients[i]->Poll(0)) {
                if (event->kind == DatagramEvent::Kind::Connected) isConnected[i] = true;
            }
        }
    }
    return std::ranges::count(isConnected, true);
}

/// Clients that come from that loopback address, each with one connection to the port under way.
std::vector<std::unique_ptr<DatagramHost>> ClientsFrom(const std::string& address, int count, uint16_t port) {
    std::vector<std::unique_ptr<DatagramHost>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<DatagramHost>(DatagramSettings{.address = address}));
        clients.back()->Connect("127.0.0.1", port);
    }
    return clients;
}

TEST(DatagramHost, BareConnectionRequestsFromOneAddressHoldOnlyItsShareAndOnlyForSeconds) {
    DatagramHost server({.address = "127.0.0.1", .maxPeers = 48, .maxUnprovenPerAddress = 8, .handshakeSeconds = 1});
    Testing::HandshakeFlood flood("127.0.0.2");
    flood.Send(server.Port(), 1000);
    server.Poll(0);
    // The rest of the places are others', while the flood goes on.
    auto others = ClientsFrom("127.0.0.1", 8, server.Port());
    flood.Send(server.Port(), 200);
    EXPECT_EQ(ConnectedWithin(server, others, Seconds(1.5)), others.size());
    // The address's share comes back once the handshakes left half done have been given up.
    flood.Send(server.Port(), 200);
    const auto since = Steady::now();
    server.Poll(0);
    auto later = ClientsFrom("127.0.0.2", 8, server.Port());
    EXPECT_EQ(ConnectedWithin(server, later, Seconds(3)), later.size());
    EXPECT_GE(Seconds(Steady::now() - since).count(), 1);
}

TEST(DatagramHost, ConnectionsThatHaveNotSignedInAreBoundedByAddressOnceThePlacesAreNearlyFullAndThenGiveWay) {
    DatagramHost server({.address = "127.0.0.1", .maxPeers = 16, .maxUnprovenPerAddress = 4});
    // One socket with a connection for every place, none of which ever signs in.
    DatagramHost holder({.address = "127.0.0.2", .maxPeers = 16});
    for (int i = 0; i < 16; ++i) holder.Connect("127.0.0.1", server.Port());
    size_t held = 0;
    for (const auto until = Steady::now() + Seconds(1.5); Steady::now() < until;) {
        while (const auto event = server.Poll(1)) held += event->kind == DatagramEvent::Kind::Connected;
        while (holder.Poll(0)) {
        }
    }
    // While there is room its address is not held to its share; the last eighth of the places is kept from it.
    EXPECT_EQ(held, 14u);
    // Players behind another address, who sign in as each comes, all get in, more of them than there are places left:
    // the later ones in place of the holder's connections, which are told why.
    auto players = ClientsFrom("127.0.0.3", 12, server.Port());
    EXPECT_EQ(ConnectedWithin(server, players, Seconds(4), [&](PeerId peer) { server.SetSignedIn(peer); }),
              players.size());
    size_t displaced = 0;
    for (const auto until = Steady::now() + Seconds(1); Steady::now() < until;) {
        while (const auto event = holder.Poll(1)) displaced += event->kind == DatagramEvent::Kind::Disconnected;
    }
    EXPECT_GE(displaced, 10u);
}

TEST(DatagramHost, AFullHostGivesTheIdlestPlaceOfTheAddressThatHoldsTheMostToANewcomerBelowItsShare) {
    DatagramHost server({.address = "127.0.0.1",
                         .maxPeers = 12,
                         .maxSignedIn = 8,
                         .displacedFarewell = "full",
                         .displacedCloseCode = 7});
    // How many of the clients' sign-ins the server takes, as each of their connections comes.
    const auto signIn = [&](std::vector<std::unique_ptr<DatagramHost>>& clients) {
        size_t arrived = 0, taken = 0;
        const auto onArrival = [&](PeerId peer) {
            ++arrived;
            taken += server.SetSignedIn(peer);
        };
        ConnectedWithin(server, clients, Seconds(3), onArrival);
        for (const auto until = Steady::now() + Seconds(1); arrived < clients.size() && Steady::now() < until;) {
            if (const auto event = server.Poll(1); event && event->kind == DatagramEvent::Kind::Connected)
                onArrival(event->peer);
        }
        return taken;
    };
    // While there is room, one address takes every place; one more from it is refused.
    auto home = ClientsFrom("127.0.0.2", 8, server.Port());
    EXPECT_EQ(signIn(home), 8u);
    auto beyond = ClientsFrom("127.0.0.2", 1, server.Port());
    EXPECT_EQ(signIn(beyond), 0u);
    // All of them but the first talk.
    for (size_t i = 1; i < home.size(); ++i) home[i]->Send(1, "here");
    for (const auto until = Steady::now() + Seconds(0.5); Steady::now() < until;) {
        while (server.Poll(1)) {
        }
        for (auto& client : home) client->Poll(0);
    }

    // Newcomers behind another address take places up to its share, half of them, the silent one's first.
    auto newcomers = ClientsFrom("127.0.0.3", 5, server.Port());
    EXPECT_EQ(signIn(newcomers), 4u);
    std::vector<std::string> heard(home.size());
    std::vector<uint32_t> closeCodes(home.size());
    for (const auto until = Steady::now() + Seconds(1); Steady::now() < until;) {
        while (server.Poll(1)) {
        }
        for (size_t i = 0; i < home.size(); ++i) {
            while (const auto event = home[i]->Poll(0)) {
                if (event->kind == DatagramEvent::Kind::Message) heard[i] += event->bytes;
                if (event->kind == DatagramEvent::Kind::Disconnected) closeCodes[i] = event->closeCode;
            }
        }
    }
    EXPECT_EQ(heard[0], "full");
    EXPECT_EQ(closeCodes[0], 7u);
    EXPECT_EQ(std::ranges::count(closeCodes, 7u), 4);
}

/// A client that comes in and is then left alone: never polled again, it neither reads nor acknowledges.
struct DeafClient {
    explicit DeafClient(DatagramHost& server) {
        host.Connect("127.0.0.1", server.Port());
        for (const auto until = Steady::now() + Seconds(5); !peer && Steady::now() < until; host.Poll(0)) {
            if (const auto joined = Await(server, DatagramEvent::Kind::Connected, Seconds(0.005))) peer = joined->peer;
        }
    }

    DatagramHost host{{.timeoutSeconds = 30}};
    /// The server's name for it.
    std::optional<PeerId> peer;
};

/// A server whose queue cap is under test, with one deaf client in it, and the counts that its other clients keep.
struct BesideADeafClient {
    BesideADeafClient(size_t peers, size_t cap)
        : server({.address = "127.0.0.1", .maxPeers = peers, .maxQueuedBytes = cap, .timeoutSeconds = 30}) {}

    DatagramHost server;
    const uint16_t port = server.Port();
    const DeafClient deaf{server};
    std::atomic<bool> isDone = false;
    std::atomic<int> heard = 0, lost = 0;
};

TEST(DatagramHost, APeerThatNeverAcknowledgesIsDroppedAloneAtTheQueueCapAndTheOthersHearEveryLine) {
    // Each line goes to everyone at once, as a channel's line does. The honest peers say when they have heard a round,
    // and the next waits for them, so that what they hold stays far below the cap however busy the machine is; the
    // one that never acknowledges holds every line, three times the cap in all.
    constexpr size_t Cap = 2 << 20, LineBytes = 4096, RoundLines = 32;
    constexpr int Honest = 8, Rounds = 3 * Cap / LineBytes / RoundLines;
    BesideADeafClient at(Honest + 1, Cap);
    auto& [server, port, deaf, isDone, heard, lost] = at;
    ASSERT_TRUE(deaf.peer);
    std::thread clients([&] {
        std::vector<std::pair<std::unique_ptr<DatagramHost>, PeerId>> crowd;
        for (int i = 0; i < Honest; ++i) {
            auto host = std::make_unique<DatagramHost>(DatagramSettings{.timeoutSeconds = 30});
            const PeerId server = *host->Connect("127.0.0.1", port);
            crowd.emplace_back(std::move(host), server);
        }
        std::vector<size_t> lines(Honest);
        while (!isDone) {
            for (int i = 0; i < Honest; ++i) {
                auto& [host, server] = crowd[i];
                while (const auto event = host->Poll(0)) {
                    lost += event->kind == DatagramEvent::Kind::Disconnected;
                    if (event->kind != DatagramEvent::Kind::Message) continue;
                    ++heard;
                    if (++lines[i] % RoundLines == 0) host->Send(server, "heard");
                }
            }
        }
    });
    std::vector<PeerId> everyone{*deaf.peer};
    for (const auto until = Steady::now() + Seconds(5); everyone.size() < Honest + 1 && Steady::now() < until;) {
        if (const auto event = Await(server, DatagramEvent::Kind::Connected, Seconds(0.005))) {
            everyone.push_back(event->peer);
        }
    }
    ASSERT_EQ(everyone.size(), Honest + 1u);
    const std::string line(LineBytes, 'x');
    std::vector<PeerId> dropped;
    for (int round = 0; round < Rounds && dropped.size() <= 1; ++round) {
        for (size_t i = 0; i < RoundLines; ++i) server.Send(everyone, line);
        int answers = 0;
        for (const auto until = Steady::now() + Seconds(10); answers < Honest && Steady::now() < until;) {
            const auto event = server.Poll(1);
            if (event && event->kind == DatagramEvent::Kind::Disconnected) dropped.push_back(event->peer);
            answers += event && event->kind == DatagramEvent::Kind::Message;
        }
        ASSERT_EQ(answers, Honest) << "round " << round;
    }
    isDone = true;
    clients.join();
    EXPECT_THAT(dropped, testing::ElementsAre(*deaf.peer));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(heard, Honest * Rounds * static_cast<int>(RoundLines));
}

TEST(DatagramHost, TheQueueCapDropsThePeerThatHoldsTheMostBytesRatherThanTheMostMessages) {
    // A peer that acknowledges nothing holds a few long messages, nearly the cap; a burst of short ones, a sign-in's
    // worth of statuses, has just been queued for another that acknowledges all. The next long one passes the cap.
    constexpr size_t Cap = 1 << 20, LongBytes = 64 << 10;
    constexpr int Long = Cap / LongBytes - 1, Short = 2000;
    BesideADeafClient at(2, Cap);
    auto& [server, port, deaf, isDone, heard, lost] = at;
    ASSERT_TRUE(deaf.peer);
    std::thread client([&] {
        DatagramHost host({.timeoutSeconds = 30});
        host.Connect("127.0.0.1", port);
        while (!isDone) {
            while (const auto event = host.Poll(1)) {
                lost += event->kind == DatagramEvent::Kind::Disconnected;
                heard += event->kind == DatagramEvent::Kind::Message;
            }
        }
    });
    const std::optional<DatagramEvent> honest = Await(server, DatagramEvent::Kind::Connected, Seconds(5));
    ASSERT_TRUE(honest);
    const std::string longMessage(LongBytes, 'x');
    for (int i = 0; i < Long; ++i) server.Send(*deaf.peer, longMessage);
    for (int i = 0; i < Short; ++i) server.Send(honest->peer, "online");
    server.Send(*deaf.peer, longMessage);
    std::vector<PeerId> dropped;
    for (const auto until = Steady::now() + Seconds(10); heard < Short && Steady::now() < until;) {
        if (const auto event = server.Poll(1); event && event->kind == DatagramEvent::Kind::Disconnected) {
            dropped.push_back(event->peer);
        }
    }
    isDone = true;
    client.join();
    EXPECT_THAT(dropped, testing::ElementsAre(*deaf.peer));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(heard, Short);
}

}  // namespace
}  // namespace NORV
