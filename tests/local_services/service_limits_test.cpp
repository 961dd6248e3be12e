// What one caller may take of what every player needs: hashing, stored data, new guests, uploads, mailed codes and
// their guesses, ad servings, waiting friend requests.
// Each attacker is a client of the services' own protocol, calling from a loopback address of its own, as a player
// behind another router would.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "local_services/accounts/account_service.h"
#include "local_services/backend/title_content.h"
#include "local_services/http_host.h"
#include "local_services/secrets.h"
#include "local_services/storage/database.h"
#include "local_services/uploads/picture_service.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "support/chat_peer.h"
#include "support/http_from.h"
#include "support/riders.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;
using Seconds = std::chrono::duration<double>;

/// The median time that seven calls of another player take, each of which must succeed.
double SettingsLatency(int port) {
    std::vector<double> seconds;
    for (int call = 0; call < 7; ++call) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PostFrom("127.0.0.1", port, "/api/GetClientSettings", "", "{}").status, 200);
        seconds.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(seconds);
    return seconds[seconds.size() / 2];
}

/// One call of the services' protocol sent whole over a connection of its own, whose answer is read as it comes.
struct OpenCall {
    int socket = -1;
    std::string answer;
    bool isDone = false;

    /// The answer's code, once it has come whole; 0 for a connection that was closed on it.
    int Code() const {
        const size_t headEnd = answer.find("\r\n\r\n");
        if (headEnd == std::string::npos) return 0;
        return Json::parse(answer.substr(headEnd + 4), nullptr, false).value("code", 0);
    }
};

void Connect(OpenCall& call, int port) {
    sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(call.socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)), 0);
}

/// A socket for the servers' door, made before it is needed, as when the process may open no more later.
int DoorSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

/// Connects to the servers' door at `door`, as the system's own servers do; false when it may not.
bool ConnectToDoor(int socket, const std::filesystem::path& door) {
    sockaddr_un server{.sun_family = AF_UNIX};
    door.native().copy(server.sun_path, sizeof(server.sun_path) - 1);
    return ::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0;
}

void Connect(OpenCall& call, const std::filesystem::path& door) {
    ASSERT_TRUE(ConnectToDoor(call.socket, door)) << std::strerror(errno);
}

/// Sends a whole call on the connection, made to `to`: a port of the services, or their servers' door.
template <class To>
void Send(OpenCall& call, const To& to, const std::string& token, const std::string& body,
          const std::string& path = "/account/login") {
    Connect(call, to);
    const std::string request = fmt::format(
        "POST {} HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {}\r\nContent-Type: "
        "application/json\r\nContent-Length: {}\r\n\r\n{}",
        path, token, body.size(), body);
    ASSERT_EQ(::send(call.socket, request.data(), request.size(), MSG_NOSIGNAL), std::ssize(request));
}

/// One call on the servers' door, as PostFrom makes it on a port.
Reply PostAtDoor(const std::filesystem::path& door, const std::string& path, const std::string& token,
                 const std::string& body) {
    OpenCall call{.socket = DoorSocket()};
    const timeval patience{.tv_sec = 60};
    setsockopt(call.socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    Send(call, door, token, body, path);
    const Reply reply = ReplyOn(call.socket);
    ::close(call.socket);
    return reply;
}

/// Reads what has come on the calls for up to that long; true once each of them is done.
bool ReadAnswers(std::vector<OpenCall*> calls, int milliseconds) {
    std::erase_if(calls, [](const OpenCall* call) { return call->isDone; });
    std::vector<pollfd> polled;
    for (const OpenCall* call : calls) polled.push_back({.fd = call->socket, .events = POLLIN});
    if (::poll(polled.data(), polled.size(), milliseconds) <= 0) return calls.empty();
    std::array<char, 4096> chunk;
    for (size_t index = 0; index < calls.size(); ++index) {
        if (!polled[index].revents) continue;
        const ssize_t count = ::recv(calls[index]->socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (count > 0) calls[index]->answer.append(chunk.data(), count);
        calls[index]->isDone = count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR);
    }
    return std::ranges::all_of(calls, &OpenCall::isDone);
}

/// While it lives, the process may open the files that it has open now, those that the services keep back and a few
/// dozen players' sockets more, the services' and the test's own together. Every socket of a crowd is made before:
/// the other end of a connection is one of this process's files too.
class FewFilesLeft {
public:
    FewFilesLeft() {
        getrlimit(RLIMIT_NOFILE, &m_Limit);
        const rlim_t open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
        rlimit lowered = m_Limit;
        lowered.rlim_cur = open + HttpHost::ReservedFiles + 48;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~FewFilesLeft() { Lift(); }
    /// The limit as it was, before the test closes its sockets.
    void Lift() {
        if (std::exchange(m_IsCut, false)) setrlimit(RLIMIT_NOFILE, &m_Limit);
    }

private:
    rlimit m_Limit{};
    bool m_IsCut = true;
};

class ServiceLimitsTest : public testing::Test {
protected:
    int Port() const { return std::stoi(Split(services.Url(), ':').back()); }

    Reply Api(const std::string& from, const std::string& operation, const Json& body, const std::string& ticket = "") {
        return PostFrom(from, Port(), "/api/" + operation, ticket, body.dump());
    }
    /// The answer's code.
    int Account(const std::string& from, const std::string& endpoint, const Json& body) {
        return PostFrom(from, Port(), "/account/" + endpoint, services.Secrets().client.AccountApiToken, body.dump())
            .body.value("code", 0);
    }
    std::string MailedCode(const std::string& email) const {
        return Split(Split(*Files::Read(services.MailboxFolder() / (email + ".txt")), '\n').front(), ' ').back();
    }
    /// An e-mail account with the password "Dunes2030", made from an address of its own.
    std::string Register(int number) {
        const std::string email = fmt::format("player{}@example.com", number);
        const std::string from = fmt::format("127.0.2.{}", number + 1);
        EXPECT_EQ(Account(from, "send-code", {{"email", email}}), 200);
        EXPECT_EQ(Account(from, "register",
                          {{"email", email}, {"password", "Dunes2030"}, {"verification_code", MailedCode(email)}}),
                  200);
        return email;
    }

    Reply SignIn(const std::string& from, const std::string& device) {
        return Api(from, "SignIn", {{"Identity", {{"Kind", "CustomId"}, {"Value", device}}}, {"CreateAccount", true}});
    }
    /// A new guest's whole way in, as the game goes: sign in, have the default inventory, sign in again.
    Reply NewGuest(const std::string& from, const std::string& device = Crypto::NewGuid()) {
        const Reply login = SignIn(from, device);
        if (login.status != 200) return login;
        Api(from, "ExecuteFunction", {{"FunctionName", "Grant Default Inventories"}, {"Parameter", Json::object()}},
            login.body.value("SessionTicket", ""));
        return SignIn(from, device);
    }

    /// The slowest call that a guest can make, over and over from each of `addresses` addresses of its own, from
    /// 127.0.`subnet`.1 on, until `isDone`: three values of 299,000 bytes into his data, which replace what he wrote
    /// the time before and so never run into his share. Returns once every guest has written once.
    std::vector<std::jthread> LoopDataWrites(int addresses, int subnet, const std::atomic<bool>& isDone,
                                             std::atomic<int>& writes) {
        std::vector<std::jthread> writers;
        std::atomic<int> started = 0;
        for (int address = 0; address < addresses; ++address) {
            writers.emplace_back([&, from = fmt::format("127.0.{}.{}", subnet + address / 200, address % 200 + 1)] {
                const std::string ticket = NewGuest(from).body.value("SessionTicket", "");
                Json data = Json::object();
                for (int key = 0; key < 3; ++key) data[fmt::format("Key{}", key)] = std::string(299'000, 'x');
                const std::string body = Json{{"Data", data}}.dump();
                for (bool isFirst = true; isFirst || !isDone; isFirst = false) {
                    writes += PostFrom(from, Port(), "/api/UpdateUserData", ticket, body).status == 200;
                    if (isFirst) ++started;
                }
            });
        }
        while (started < addresses) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return writers;
    }

    /// A rider's sign-in with his right password, as his game sends it.
    static Json RiderSignIn(int number) { return {{"email", RiderEmail(number)}, {"password", RiderPassword}}; }
    /// Sends rider `number`'s sign-in on the call's connection.
    void SendSignIn(OpenCall& call, int number) {
        Send(call, Port(), services.Secrets().client.AccountApiToken, RiderSignIn(number).dump());
    }
    void AddRiders(int count) { Testing::AddRiders(services.Path(), count); }

    /// A crowd that holds every socket that players may have: its `addresses` addresses, 127.0.`subnet`.1 on, have
    /// each signed in to a rider of its own lately (riders 0 on), and then send their riders' sign-ins again and
    /// again, over connections made in turn from each address. Its sockets are made at once, before the files are
    /// cut; `SendCrowd` sends on them.
    std::vector<OpenCall> CrowdSockets(int addresses, int subnet, size_t connections) {
        m_CrowdAddresses = addresses;
        m_CrowdSubnet = subnet;
        for (int number = 0; number < addresses; ++number)
            EXPECT_EQ(Account(CrowdAddress(number), "login", RiderSignIn(number)), 200);
        std::vector<OpenCall> crowd(connections);
        for (size_t index = 0; index < crowd.size(); ++index) crowd[index].socket = SocketFrom(CrowdAddress(index));
        return crowd;
    }
    /// Sends the sign-ins of the crowd's connections from `from` up to `to`, each for its address's rider, and adds
    /// them to the calls that are read.
    void SendCrowd(std::vector<OpenCall>& crowd, size_t from, size_t to, std::vector<OpenCall*>& calls) {
        for (size_t index = from; index < to; ++index) {
            SendSignIn(crowd[index], static_cast<int>(index % m_CrowdAddresses));
            calls.push_back(&crowd[index]);
        }
    }

    TestServices services{SmallTitle()};

private:
    /// The address of the crowd's connection of that index.
    std::string CrowdAddress(size_t index) const {
        return fmt::format("127.0.{}.{}", m_CrowdSubnet, index % m_CrowdAddresses + 1);
    }

    int m_CrowdAddresses = 1;
    int m_CrowdSubnet = 0;
};

TEST_F(ServiceLimitsTest, HashingHoldsOnlyItsOwnWorkersAndTakesTurnsAndIsPacedByAddress) {
    constexpr int Victims = 40;
    std::vector<std::string> victims;
    for (int number = 0; number < Victims; ++number) victims.push_back(Register(number));
    const std::string sara = Register(Victims);

    const auto settingsLatency = [&] { return SettingsLatency(Port()); };
    const double alone = settingsLatency();

    // Fifty connections of one address: wrong passwords spread over forty accounts, as many as it can send, and new
    // passwords with wrong codes, which cost nothing to check.
    std::atomic<bool> isDone = false;
    std::atomic<int> hashed = 0, paced = 0, wrongCodes = 0;
    std::vector<std::jthread> attackers;
    const auto attackStart = std::chrono::steady_clock::now();
    for (int connection = 0; connection < 50; ++connection) {
        attackers.emplace_back([&, connection] {
            for (int round = 0; !isDone; ++round) {
                if (connection % 5 == 4) {
                    const int code = Account("127.0.0.2", "register",
                                             {{"email", victims[connection % Victims]},
                                              {"password", "Dunes2031"},
                                              {"verification_code", "000000"}});
                    wrongCodes += code == 1005;
                    continue;
                }
                const std::string& victim = victims[(connection + 50 * round) % Victims];
                const int code = Account("127.0.0.2", "login", {{"email", victim}, {"password", "Wrong2030"}});
                hashed += code == 1003;
                paced += code == 1009;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double besieged = settingsLatency();
    const auto start = std::chrono::steady_clock::now();
    const int saraSignsIn = Account("127.0.0.3", "login", {{"email", sara}, {"password", "Dunes2030"}});
    const double saraSeconds = Seconds(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    isDone = true;
    attackers.clear();
    const double attackSeconds = Seconds(std::chrono::steady_clock::now() - attackStart).count();

    std::cout << fmt::format(
        "A call takes {:.3f} s alone and {:.3f} s beside the attack; another player signs in in {:.2f} s; the attacker "
        "had {} passwords hashed and {} refused for its pace in {:.1f} s, and {} wrong codes checked\n",
        alone, besieged, saraSeconds, hashed.load(), paced.load(), attackSeconds, wrongCodes.load());
    EXPECT_LT(besieged, alone + 0.1);
    EXPECT_EQ(saraSignsIn, 200);
    EXPECT_LT(saraSeconds, 1.5);
    // Its burst, and one a second for as long as the attack went on, which a busy machine draws out.
    EXPECT_LE(hashed, 32 + static_cast<int>(attackSeconds) + 1);
    EXPECT_GT(paced, 0);
    EXPECT_GT(wrongCodes, 0);
    // Nothing that the pace refused counted as a wrong password: every victim still signs in.
    for (int number = 0; number < Victims; number += 13) {
        EXPECT_EQ(Account(fmt::format("127.0.3.{}", number + 1), "login",
                          {{"email", victims[number]}, {"password", "Dunes2030"}}),
                  200);
    }
}

/// The median and the slowest of some seconds.
std::pair<double, double> MedianAndSlowest(std::vector<double> seconds) {
    std::ranges::sort(seconds);
    return {seconds[seconds.size() / 2], seconds.back()};
}

/// The seconds that `call` takes, for each of `times` calls one after another.
std::vector<double> Timed(int times, const std::function<void()>& call) {
    std::vector<double> seconds;
    for (int each = 0; each < times; ++each) {
        const auto start = std::chrono::steady_clock::now();
        call();
        seconds.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
    }
    return seconds;
}

/// The seconds that the slowest of `count` calls made at once took, each on a thread of its own: `call` makes the one
/// of that number and returns its answer's status, which must be 200.
double SlowestAtOnce(int count, const std::function<int(int number)>& call) {
    std::vector<std::future<std::pair<int, double>>> calls;
    for (int number = 0; number < count; ++number) {
        calls.push_back(std::async(std::launch::async, [&, number] {
            const auto start = std::chrono::steady_clock::now();
            const int status = call(number);
            return std::pair(status, Seconds(std::chrono::steady_clock::now() - start).count());
        }));
    }
    double slowest = 0;
    for (auto& made : calls) {
        const auto [status, seconds] = made.get();
        EXPECT_EQ(status, 200);
        slowest = std::max(slowest, seconds);
    }
    return slowest;
}

TEST_F(ServiceLimitsTest, ASignInFromAQuietAddressIsHashedAtOnceWhateverOtherAddressesAreOwed) {
    // Each address of the crowd signs in to an account of its own with its right password, over and over: nothing
    // locks, and each is owed its burst and then one hash a second, far more together than the hashing workers do.
    constexpr int Crowd = 150, Victims = 5;
    AddRiders(Crowd + Victims);
    std::atomic<bool> isDone = false;
    std::atomic<int> hashed = 0;
    std::vector<std::jthread> crowd;
    for (int number = 0; number < Crowd; ++number) {
        crowd.emplace_back([&, number] {
            while (!isDone) {
                hashed += Account(fmt::format("127.0.6.{}", number + 1), "login", RiderSignIn(number)) == 200;
            }
        });
    }
    while (hashed < 2 * Crowd) std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::vector<double> seconds;
    for (int victim = 0; victim < Victims; ++victim) {
        seconds.push_back(Timed(1, [&] {
            EXPECT_EQ(Account(fmt::format("127.0.0.{}", 80 + victim), "login", RiderSignIn(Crowd + victim)), 200);
        })[0]);
    }
    isDone = true;
    crowd.clear();
    const auto [median, slowest] = MedianAndSlowest(seconds);
    std::cout << fmt::format("With {} addresses signing in, a quiet address signs in in {:.2f} s, {:.2f} s at worst\n",
                             Crowd, median, slowest);
    EXPECT_LT(median, 1.0);
}

TEST_F(ServiceLimitsTest, ASignInFromAQuietAddressIsTakenInOverTheCallsOfACrowdThatHoldsEverySocket) {
    // Each address of the crowd has signed in lately, and then sends six sign-ins at once, with its right password,
    // more than the services may hold sockets for: the services can't open one more for anybody. A quiet address's
    // sign-in is let in over the newest call of the address that holds the most, and hashed before the crowd's.
    constexpr int Crowd = 40, CallsEach = 6;
    AddRiders(Crowd + 1);
    std::vector<OpenCall> crowd = CrowdSockets(Crowd, 8, Crowd * CallsEach);
    OpenCall victim{.socket = SocketFrom("127.0.0.91")};
    FewFilesLeft files;
    std::vector<OpenCall*> calls;
    SendCrowd(crowd, 0, crowd.size(), calls);
    // Until the services have taken in all they can.
    ReadAnswers(calls, 300);

    const auto hashed = [&] {
        return std::ranges::count_if(crowd, [](const OpenCall& call) { return call.Code() == 200; });
    };
    const auto before = hashed();
    SendSignIn(victim, Crowd);
    calls.push_back(&victim);
    for (int round = 0; round < 1200 && !victim.isDone; ++round) ReadAnswers(calls, 50);
    const auto place = hashed() - before;
    for (int round = 0; round < 1200 && !ReadAnswers(calls, 50); ++round) {
    }
    files.Lift();
    for (OpenCall* call : calls) ::close(call->socket);

    const auto refused = std::ranges::count_if(crowd, [](const OpenCall& call) { return call.Code() != 200; });
    std::cout << fmt::format(
        "{} of the crowd's sign-ins were hashed before the quiet address's, and {} of {} refused\n", place, refused,
        crowd.size());
    EXPECT_EQ(victim.Code(), 200);
    EXPECT_LE(place, 2 * static_cast<int>(AccountService::HashingWorkers));
}

TEST_F(ServiceLimitsTest, AQuietSignInIsHashedInTurnWithTheFirstSignInsOfACrowdOfFreshAddresses) {
    // A crowd of addresses that the services have never answered begins two sign-ins each at once, and then a quiet
    // address sends its one: each of them is as fresh as he is, but each asks twice what he asks, so he is hashed
    // after those already under way, and not behind one sign-in of every address.
    constexpr int Crowd = 150;
    AddRiders(Crowd + 1);
    std::vector<OpenCall> crowd(2 * Crowd);
    std::vector<OpenCall*> calls;
    for (size_t index = 0; index < crowd.size(); ++index) {
        crowd[index].socket = SocketFrom(fmt::format("127.0.11.{}", index % Crowd + 1));
        SendSignIn(crowd[index], static_cast<int>(index % Crowd));
        calls.push_back(&crowd[index]);
    }
    // Until the services have read them all.
    ReadAnswers(calls, 200);
    OpenCall quiet{.socket = SocketFrom("127.0.12.1")};
    SendSignIn(quiet, Crowd);
    calls.push_back(&quiet);
    for (int round = 0; round < 1200 && !quiet.isDone; ++round) ReadAnswers(calls, 50);
    const auto before = std::ranges::count_if(crowd, [](const OpenCall& call) { return call.Code() == 200; });
    for (int round = 0; round < 1200 && !ReadAnswers(calls, 50); ++round) {
    }
    for (OpenCall* call : calls) ::close(call->socket);

    std::cout << fmt::format("{} of the crowd's {} sign-ins were hashed before the quiet address's\n", before,
                             crowd.size());
    EXPECT_EQ(quiet.Code(), 200);
    EXPECT_LE(before, 4 * static_cast<int>(AccountService::HashingWorkers));
    EXPECT_EQ(std::ranges::count_if(crowd, [](const OpenCall& call) { return call.Code() == 200; }), 2 * Crowd);
}

TEST_F(ServiceLimitsTest, SignInsFromQuietAddressesAreNeverToldBusyBesideACrowdHoldingASocketEach) {
    // Each address of the crowd has signed in lately, and then holds one sign-in open, more of them than the services
    // may hold sockets for, and keeps sending more as its own are answered or turned away. Every address then holds
    // as many connections as a quiet address with one sign-in waiting: the crowd's newcomers must push out the
    // crowd's calls, never the quiet addresses'.
    constexpr int Crowd = 64, Quiet = 6, Wave = 32;
    AddRiders(Crowd + Quiet);
    // Each crowd address's first call, then its calls that follow each quiet address's.
    std::vector<OpenCall> crowd = CrowdSockets(Crowd, 9, Crowd + Quiet * Wave), quiet(Quiet);
    for (int round = 0; round < Quiet; ++round) quiet[round].socket = SocketFrom(fmt::format("127.0.10.{}", round + 1));
    std::vector<OpenCall*> calls;
    FewFilesLeft files;
    SendCrowd(crowd, 0, Crowd, calls);
    ReadAnswers(calls, 300);
    for (int round = 0; round < Quiet; ++round) {
        SendSignIn(quiet[round], Crowd + round);
        calls.push_back(&quiet[round]);
        ReadAnswers(calls, 50);
        SendCrowd(crowd, Crowd + round * Wave, Crowd + (round + 1) * Wave, calls);
        ReadAnswers(calls, 100);
    }
    for (int round = 0; round < 1200 && !ReadAnswers(calls, 50); ++round) {
    }
    files.Lift();
    for (OpenCall* call : calls) ::close(call->socket);

    const auto isBusy = [](const OpenCall& call) { return call.answer.starts_with("HTTP/1.1 503"); };
    const auto answered = std::ranges::count_if(crowd, [](const OpenCall& call) { return call.Code() == 200; });
    const auto busy = std::ranges::count_if(crowd, isBusy);
    std::cout << fmt::format(
        "{} of the crowd's {} sign-ins answered, {} told busy, the rest closed unread; {} of {} quiet ones answered\n",
        answered, crowd.size(), busy,
        std::ranges::count_if(quiet, [](const OpenCall& call) { return call.Code() == 200; }), quiet.size());
    // Neither told busy nor closed unread.
    for (const OpenCall& call : quiet) EXPECT_EQ(call.Code(), 200) << call.answer;
    // The crowd's own calls are answered, or pushed out by its own newcomers, as before.
    EXPECT_GT(answered, 0);
    EXPECT_GT(busy, 0);
}

TEST_F(ServiceLimitsTest, QuietSignInsOnTheirWayAreNeverDroppedForACrowdOfAddressesPastTheConnectionsReadAtOnce) {
    // More connections are on their way than the services read at once, from a crowd of addresses that each hold one,
    // as many as a quiet address whose sign-in is still on its way, and that have each been answered lately: beyond
    // the bound it is the crowd's connections that go, neither the quiet sign-ins nor a server's call on its door.
    constexpr int Crowd = 1500, Quiet = 8;
    AddRiders(Quiet);
    const std::string ticketCheck =
        Json{{"SessionTicket", NewGuest("127.0.0.9").body.value("SessionTicket", "")}}.dump();
    const auto crowdAddress = [](int number) { return fmt::format("127.1.{}.{}", number / 200, number % 200 + 1); };
    for (int number = 0; number < Crowd; ++number)
        ASSERT_EQ(PostFrom(crowdAddress(number), Port(), "/api/GetClientSettings", "", "{}").status, 200);
    // Each sends the first half of its call, and the rest once the crowd has come.
    std::vector<OpenCall> crowd(Crowd), quiet(Quiet + 1);
    std::vector<std::string> rests;
    const auto sendHalf = [&](OpenCall& call, const auto& to, const std::string& path, const std::string& token,
                              const std::string& body) {
        Connect(call, to);
        const std::string request = fmt::format(
            "POST {} HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {}\r\nContent-Type: "
            "application/json\r\nContent-Length: {}\r\n\r\n{}",
            path, token, body.size(), body);
        ASSERT_EQ(::send(call.socket, request.data(), request.size() / 2, MSG_NOSIGNAL), std::ssize(request) / 2);
        rests.push_back(request.substr(request.size() / 2));
    };
    for (int number = 0; number < Crowd; ++number) {
        crowd[number].socket = SocketFrom(crowdAddress(number));
        Connect(crowd[number], Port());
        ::send(crowd[number].socket, "POST /account/login HTTP/1.1\r\n", 30, MSG_NOSIGNAL);
        if (const int rider = number / (Crowd / Quiet); number % (Crowd / Quiet) == 0 && rider < Quiet) {
            quiet[rider].socket = SocketFrom(fmt::format("127.2.0.{}", rider + 1));
            sendHalf(quiet[rider], Port(), "/account/login", services.Secrets().client.AccountApiToken,
                     RiderSignIn(rider).dump());
        }
    }
    quiet[Quiet].socket = DoorSocket();
    sendHalf(quiet[Quiet], services.ServersDoor(), "/api/AuthenticateTicket", services.Secrets().serverSecret,
             ticketCheck);
    std::vector<OpenCall*> calls;
    for (OpenCall& call : crowd) calls.push_back(&call);
    for (OpenCall& call : quiet) calls.push_back(&call);
    // Until the services have dropped what is beyond the bound.
    const auto dropped = [&] {
        return std::ranges::count_if(calls, [](const OpenCall* call) { return call->isDone; });
    };
    for (int round = 0; round < 100 && dropped() < Crowd + Quiet - 1024; ++round) ReadAnswers(calls, 50);
    EXPECT_EQ(dropped(), Crowd + Quiet - 1024);
    std::vector<OpenCall*> ours;
    for (size_t index = 0; index < quiet.size(); ++index) {
        ::send(quiet[index].socket, rests[index].data(), rests[index].size(), MSG_NOSIGNAL);
        ours.push_back(&quiet[index]);
    }
    for (int round = 0; round < 200 && !ReadAnswers(ours, 50); ++round) {
    }
    for (OpenCall* call : calls) ::close(call->socket);
    for (const OpenCall& call : quiet) EXPECT_TRUE(call.answer.starts_with("HTTP/1.1 200")) << call.answer;
}

/// Whether the services have accepted the connection of `socket`, one of this process's: until then the system holds
/// it for them, with no file of theirs, and lists its other end with no inode.
bool IsAccepted(int socket) {
    sockaddr_in own{};
    socklen_t size = sizeof(own);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&own), &size) != 0) return false;
    // As the system lists an address: its four bytes as one number of this machine's order, then the port.
    const std::string ownAddress = fmt::format("{:08X}:{:04X}", own.sin_addr.s_addr, ntohs(own.sin_port));
    std::ifstream connections("/proc/net/tcp");
    for (std::string line; std::getline(connections, line);) {
        std::istringstream fields(line);
        std::string number, local, remote, state, queues, timer, retransmits, user, timeout, inode;
        fields >> number >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout >> inode;
        if (remote == ownAddress) return inode != "0";
    }
    return false;
}

/// Takes every file that the process may open, while it lives. The limit is set from the highest descriptor open,
/// not from their count: one closed below others is free too, and would let the services open a file.
class AllFilesTaken {
public:
    AllFilesTaken() {
        getrlimit(RLIMIT_NOFILE, &m_Limit);
        int highest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename()));
        rlimit lowered = m_Limit;
        lowered.rlim_cur = highest + 1;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        for (int file; (file = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) m_Taken.push_back(file);
    }
    ~AllFilesTaken() {
        for (const int file : m_Taken) ::close(file);
        setrlimit(RLIMIT_NOFILE, &m_Limit);
    }

private:
    rlimit m_Limit{};
    std::vector<int> m_Taken;
};

TEST_F(ServiceLimitsTest, ACallThatFindsNoFileToOpenIsToldTheServicesAreBusyAndIsTakenOnceFilesAreFree) {
    // The services are fresh: their database has no reader yet, and the sign-in's read must open one. They have
    // taken the call's connection in while files were free, and its last byte comes once none is left: the call is
    // sound, and so is the file.
    const std::string device = Crypto::NewGuid();
    const std::string body =
        Json{{"Identity", {{"Kind", "CustomId"}, {"Value", device}}}, {"CreateAccount", true}}.dump();
    const std::string request = fmt::format(
        "POST /api/SignIn HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Type: application/json\r\nContent-Length: "
        "{}\r\n\r\n{}",
        Port(), body.size(), body);
    const int socket = SocketFrom("127.0.0.9");
    const timeval patience{.tv_sec = 60};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(Port()))};
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)), 0);
    ASSERT_EQ(::send(socket, request.data(), request.size() - 1, MSG_NOSIGNAL), std::ssize(request) - 1);
    ASSERT_TRUE(AwaitInRealTime([&] { return IsAccepted(socket); }, 30));
    Reply busy;
    {
        const AllFilesTaken taken;
        ASSERT_EQ(::send(socket, &request.back(), 1, MSG_NOSIGNAL), 1);
        busy = ReplyOn(socket);
    }
    ::close(socket);
    EXPECT_EQ(busy.status, 503) << busy.body;
    EXPECT_EQ(busy.body.value("CodeName", ""), "TooManyRequests") << busy.body;

    EXPECT_EQ(SignIn("127.0.0.9", device).status, 200);
}

TEST_F(ServiceLimitsTest, TheServersCallsAndTheDatabasesReadersHaveFilesThatACrowdHoldingEverySocketCannotTake) {
    // The crowd of the test before holds every socket that players may have, and more connections than the servers'
    // door keeps are held open on it, saying nothing.
    constexpr int Crowd = 40, CallsEach = 6, Silent = 40, Chats = 8;
    AddRiders(Crowd);
    const std::filesystem::path& door = services.ServersDoor();
    const std::string ticketCheck =
        Json{{"SessionTicket", NewGuest("127.0.0.9").body.value("SessionTicket", "")}}.dump();
    // A whole call on the door without the servers' secret is refused, whatever it asks; a server's is answered.
    EXPECT_EQ(PostAtDoor(door, "/api/AuthenticateTicket", "", ticketCheck).status, 403);
    EXPECT_EQ(PostAtDoor(door, "/api/GetClientSettings", "", "{}").status, 403);
    ASSERT_EQ(PostAtDoor(door, "/api/AuthenticateTicket", services.Secrets().serverSecret, ticketCheck).status, 200);
    std::vector<OpenCall> crowd = CrowdSockets(Crowd, 8, Crowd * CallsEach);
    std::vector<ChatPeer> chats;
    for (int chat = 0; chat < Chats; ++chat) chats.emplace_back(services);

    std::vector<OpenCall> silent(Silent), checks(Chats);
    for (OpenCall& call : silent) call.socket = DoorSocket();
    for (OpenCall& check : checks) check.socket = DoorSocket();
    FewFilesLeft files;
    for (OpenCall& call : silent) Connect(call, door);
    std::vector<OpenCall*> calls;
    SendCrowd(crowd, 0, crowd.size(), calls);
    ReadAnswers(calls, 300);

    // As the chat server checks the tickets of players who sign in to it at once, and then the chat server itself.
    for (OpenCall& check : checks) {
        Send(check, door, services.Secrets().serverSecret, ticketCheck, "/api/AuthenticateTicket");
        calls.push_back(&check);
    }
    for (int round = 0; round < 600 && !std::ranges::all_of(checks, &OpenCall::isDone); ++round) ReadAnswers(calls, 50);
    for (ChatPeer& chat : chats) chat.Connect();
    const auto approved = [&] {
        return std::ranges::count_if(
            chats, [](const ChatPeer& chat) { return std::ranges::count(chat.heard, "connected") > 0; });
    };
    const bool isEveryChatIn = AwaitInRealTime([&] { return approved() == Chats; }, 30);
    for (int round = 0; round < 1200 && !ReadAnswers(calls, 50); ++round) {
    }
    files.Lift();
    for (OpenCall* call : calls) ::close(call->socket);
    for (OpenCall& call : silent) ::close(call.socket);

    const auto answered =
        std::ranges::count_if(checks, [](const OpenCall& check) { return check.answer.starts_with("HTTP/1.1 200"); });
    const auto hashed = std::ranges::count_if(crowd, [](const OpenCall& call) { return call.Code() == 200; });
    std::cout << fmt::format(
        "Beside a crowd holding every socket: {} of {} ticket checks on the servers' door answered, {} of {} chat "
        "sign-ins approved; {} of the crowd's {} sign-ins hashed\n",
        answered, Chats, approved(), Chats, hashed, crowd.size());
    EXPECT_EQ(answered, Chats);
    EXPECT_TRUE(isEveryChatIn);
    // The crowd was served as before, only from the files that players may have.
    EXPECT_GT(hashed, 0);
}

// More connections than the servers' door keeps are held on it, each sending a byte of a call every 0.3 s that it
// never finishes: the chat server's ticket checks waited until their ten seconds were out (8.5 s), since only a
// connection that had said nothing was pushed out. A server's call comes whole as soon as it has connected, so a
// connection still unfinished after its time is no server's.
TEST_F(ServiceLimitsTest, ConnectionsThatDribbleOnTheServersDoorKeepNoServersCallWaiting) {
    constexpr int Dribblers = 40, Checks = 8;
    const std::filesystem::path& door = services.ServersDoor();
    const std::string ticketCheck =
        Json{{"SessionTicket", NewGuest("127.0.0.9").body.value("SessionTicket", "")}}.dump();
    std::vector<OpenCall> dribblers(Dribblers), checks(Checks);
    for (OpenCall& dribbler : dribblers) {
        dribbler.socket = DoorSocket();
        Connect(dribbler, door);
    }
    const auto dribble = [&] {
        for (const OpenCall& dribbler : dribblers) ::send(dribbler.socket, "P", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    };
    for (int round = 0; round < 5; ++round) {
        dribble();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<OpenCall*> calls;
    for (OpenCall& check : checks) {
        check.socket = DoorSocket();
        Send(check, door, services.Secrets().serverSecret, ticketCheck, "/api/AuthenticateTicket");
        calls.push_back(&check);
    }
    for (int round = 0; round < 100 && !std::ranges::all_of(checks, &OpenCall::isDone); ++round) {
        dribble();
        ReadAnswers(calls, 100);
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (OpenCall& call : checks) ::close(call.socket);
    for (OpenCall& dribbler : dribblers) ::close(dribbler.socket);
    const auto answered =
        std::ranges::count_if(checks, [](const OpenCall& check) { return check.answer.starts_with("HTTP/1.1 200"); });
    std::cout << fmt::format("{} of {} ticket checks beside {} dribbling connections answered in {:.2f} s\n", answered,
                             Checks, Dribblers, waited);
    EXPECT_EQ(answered, Checks);
    // Well before the dribblers' ten seconds are out, on a busy machine too.
    EXPECT_LT(waited, 5);
}

/// The TCP ports that this process listens on.
std::vector<int> OwnListeningPorts() {
    std::set<std::string> ownSockets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[")) ownSockets.insert(target.substr(8, target.size() - 9));
    }
    std::vector<int> ports;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream sockets(table);
        std::string line;
        std::getline(sockets, line);
        while (std::getline(sockets, line)) {
            std::istringstream fields(line);
            std::string number, local, remote, state, queues, timer, retransmits, user, timeout, inode;
            fields >> number >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout >> inode;
            // 0A is a listening socket's state; the port follows the address, in hexadecimal.
            if (state == "0A" && ownSockets.contains(inode))
                ports.push_back(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
        }
    }
    return ports;
}

/// A stranger on the services' own machine: a child process under the id of another user (nobody's), which opens up to
/// `count` connections with `connect` and holds them, saying nothing, while this object lives.
class Stranger {
public:
    static constexpr uid_t Nobody = 65534;

    Stranger(int count, const std::function<int()>& connect) {
        int report[2], release[2];
        EXPECT_EQ(::pipe2(report, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(release, O_CLOEXEC), 0);
        m_Child = ::fork();
        if (m_Child == 0) {
            // Only calls that are safe in a child of a process with threads, from here on.
            ::close(report[0]);
            ::close(release[1]);
            int counts[2] = {0, 0};
            if (::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0) {
                for (int index = 0; index < count; ++index) {
                    if (connect() >= 0) {
                        ++counts[0];
                    } else {
                        counts[1] = errno;
                    }
                }
            } else {
                counts[1] = -1;
            }
            [[maybe_unused]] const ssize_t sent = ::write(report[1], counts, sizeof(counts));
            char byte;
            [[maybe_unused]] const ssize_t ended = ::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(release[0]);
        m_Release = release[1];
        int counts[2] = {0, -1};
        EXPECT_EQ(::read(report[0], counts, sizeof(counts)), static_cast<ssize_t>(sizeof(counts)));
        ::close(report[0]);
        held = counts[0];
        refusal = counts[1];
    }
    ~Stranger() {
        ::close(m_Release);
        ::waitpid(m_Child, nullptr, 0);
    }

    /// The connections that it holds, and the error of the last that it could not have (-1 when it could not become
    /// the other user).
    int held = 0;
    int refusal = 0;

private:
    pid_t m_Child = -1;
    int m_Release = -1;
};

// A stranger on the services' machine finds the servers' door and holds thousands of connections on it, saying
// nothing, while players sign in to the chat server and a player is banned from chat: the chat server's ticket checks
// waited behind his connections in the system's queue, each pushed out only after its second (93 s for 3,000), so that
// no sign-in was approved, and the ban was not held while its review waited.
TEST_F(ServiceLimitsTest, AStrangerOnTheServicesMachineHoldsNeitherTheChatServersSignInsNorItsBans) {
    if (::geteuid() != 0) GTEST_SKIP() << "Only root can be another user";
    constexpr int Held = 3000, Chats = 8;
    std::deque<ChatPeer> players;
    ChatPeer &banned = players.emplace_back(services), &listener = players.emplace_back(services);
    for (ChatPeer* peer : {&banned, &listener}) {
        peer->Connect();
        ASSERT_TRUE(peer->Hears("connected"));
        peer->client->SubscribeChannel({Chat::ChannelType::Public, {"Global"}, 100, false, {}});
        ASSERT_TRUE(peer->Hears("subscribed Global Success"));
    }
    // The services' data folder is open to every user of the machine, as a home's may be: only the door's own folder
    // keeps the stranger out. He would find a door on a port of loopback, so there is none beside the players'.
    std::filesystem::permissions(services.Path(),
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_THAT(OwnListeningPorts(), testing::ElementsAre(Port()));
    const Stranger stranger(Held, [door = services.ServersDoor()] {
        const int socket = DoorSocket();
        return ConnectToDoor(socket, door) ? socket : -1;
    });
    std::cout << fmt::format("The stranger holds {} connections on the servers' door ({})\n", stranger.held,
                             std::strerror(stranger.refusal));
    EXPECT_EQ(stranger.held, 0);
    EXPECT_EQ(stranger.refusal, EACCES);
    // The same stranger reaches the players' port, as anybody may.
    const Stranger player(1, [port = Port()] {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0 ? socket : -1;
    });
    EXPECT_EQ(player.held, 1);

    // Newcomers sign in to the chat server, and a ban is given to one of two players already in.
    std::vector<ChatPeer> chats;
    for (int chat = 0; chat < Chats; ++chat) chats.emplace_back(services);
    for (ChatPeer& chat : chats) chat.Connect();
    const auto approved = [&] {
        return std::ranges::count_if(
            chats, [](const ChatPeer& chat) { return std::ranges::count(chat.heard, "connected") > 0; });
    };
    banned.player.Arrange([](Player& account) {
        account.SetData(DataKind::ReadOnly, "ModuleBanStatus",
                        R"([{"moduleBanType":"ChatBan","reason":"spam","bannedUntil":-1}])");
    });
    EXPECT_TRUE(AwaitInRealTime([&] { return approved() == Chats; }, 30)) << approved() << " of " << Chats;
    // The ban holds at the chat server's next review of its players' bans, a few seconds on.
    const auto isRefused = [&] {
        return std::ranges::count(banned.heard, "refused You have been banned from using chat!") > 0;
    };
    for (int round = 0; round < 30 && !isRefused(); ++round) {
        banned.client->SendPrivateMessage(listener.Id(), R"({"messageType":2,"message":"psst"})", true);
        std::ignore = AwaitInRealTime(isRefused, 1);
    }
    EXPECT_TRUE(isRefused());
    banned.client->SendMessageInChannel("Global", "spam");
    listener.client->SendMessageInChannel("Global", "control");
    // The channel's lines come in the order sent: the banned player's would be heard first.
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(listener.heard, "Global: control") > 0; }));
    EXPECT_EQ(std::ranges::count(listener.heard, "Global: spam"), 0);
}

// Connections on the servers' door send calls of the largest size but their last byte: each held its 12 MiB until
// its ten seconds were out, so that 64 of them held 490 MiB more of the services. What the door reads of unfinished
// calls is bounded as the players' side is: beyond room for one such call, the connection holding the most goes.
TEST_F(ServiceLimitsTest, UnfinishedCallsOnTheServersDoorHoldNoMoreThanRoomForOne) {
    constexpr int Calls = 8;
    const std::string body(HttpHost::MaxBodyBytes - 4'096, 'x');
    const std::string request = fmt::format(
        "POST /api/UpdateUserData HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {}\r\nContent-Type: "
        "application/json\r\nContent-Length: {}\r\n\r\n{}",
        services.Secrets().serverSecret, body.size(), body);
    std::vector<OpenCall> calls(Calls);
    std::atomic<int> sentWhole = 0;
    {
        std::vector<std::jthread> senders;
        for (OpenCall& call : calls) {
            call.socket = DoorSocket();
            Connect(call, services.ServersDoor());
            const timeval patience{.tv_sec = 30};
            setsockopt(call.socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
            senders.emplace_back([&, socket = call.socket] {
                sentWhole +=
                    ::send(socket, request.data(), request.size() - 1, MSG_NOSIGNAL) == std::ssize(request) - 1;
            });
        }
    }
    const std::string ticketCheck =
        Json{{"SessionTicket", NewGuest("127.0.0.9").body.value("SessionTicket", "")}}.dump();
    const Reply check =
        PostAtDoor(services.ServersDoor(), "/api/AuthenticateTicket", services.Secrets().serverSecret, ticketCheck);
    for (OpenCall& call : calls) ::close(call.socket);
    std::cout << fmt::format("{} of {} calls of {:.1f} MiB but their last byte held on the servers' door\n",
                             sentWhole.load(), Calls, static_cast<double>(request.size()) / (1 << 20));
    EXPECT_LE(sentWhole, 1);
    EXPECT_EQ(check.status, 200);
}

TEST_F(ServiceLimitsTest, TheAccountServiceReadsItsCallsAsEveryClientsJson) {
    const std::string token = services.Secrets().client.AccountApiToken;
    const std::string nested = std::string(2'000, '[') + std::string(2'000, ']');
    for (const std::string& body :
         {R"({"email":"rider@example.com","password":)" + nested + "}",
          std::string(R"({"email":"rider@example.com","email":"other@example.com","password":"Dunes2030"})")}) {
        EXPECT_EQ(PostFrom("127.0.5.1", Port(), "/account/login", token, body).status, 400) << body.substr(0, 60);
    }
    // As a game writes it: read, and told that there is no such account.
    EXPECT_EQ(Account("127.0.5.1", "login", {{"email", "rider@example.com"}, {"password", "Dunes2030"}}), 1008);
}

TEST(DatabaseReadersTest, AReadThatCanOpenNoFileOfItsOwnTakesAnotherReadsReaderOnceItIsDone) {
    const TemporaryFolder folder;
    Database data(folder.Path() / "backend.db");
    data.Transact([&] { data.RunScript("CREATE TABLE seen (id TEXT)"); });
    std::promise<void> isReading, isDone;
    std::jthread reading([&] {
        data.Read([&] {
            isReading.set_value();
            isDone.get_future().wait();
        });
    });
    isReading.get_future().wait();
    // Every file that the process may open is taken, as by a crowd's sockets; the other read ends soon after.
    std::optional<AllFilesTaken> taken(std::in_place);
    std::jthread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        isDone.set_value();
    });
    std::optional<int64_t> rows;
    EXPECT_NO_THROW(data.Read([&] { rows = data.Integer("SELECT COUNT(*) FROM seen"); }));
    taken.reset();
    EXPECT_EQ(rows, 0);
}

TEST_F(ServiceLimitsTest, ReadsAndSignInsWaitBehindNoOtherPlayersWrites) {
    const std::string device = Crypto::NewGuid();
    ASSERT_EQ(NewGuest("127.0.0.9", device).status, 200);
    const auto signIns = [&] {
        return MedianAndSlowest(Timed(15, [&] { EXPECT_EQ(SignIn("127.0.0.9", device).status, 200); }));
    };
    const auto settings = [&] {
        return MedianAndSlowest(
            Timed(15, [&] { EXPECT_EQ(Api("127.0.0.9", "GetClientSettings", Json::object()).status, 200); }));
    };
    const auto quiet = signIns();

    std::atomic<bool> isDone = false;
    std::atomic<int> writes = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::jthread> crowd = LoopDataWrites(150, 10, isDone, writes);
    const auto besieged = signIns();
    const auto besiegedSettings = settings();
    const int written = writes;
    const double crowdSeconds = Seconds(std::chrono::steady_clock::now() - start).count();
    isDone = true;
    crowd.clear();
    std::cout << fmt::format(
        "A sign-in takes {:.3f} s, {:.3f} s at worst, alone, and {:.3f} s, {:.3f} s at worst, beside 150 addresses "
        "writing, which wrote {} times in {:.1f} s; the client settings take {:.3f} s, {:.3f} s at worst\n",
        quiet.first, quiet.second, besieged.first, besieged.second, written, crowdSeconds, besiegedSettings.first,
        besiegedSettings.second);
    // Each waits for a worker to be free, and the sign-in for the one write under way, but for nobody's turn. The
    // figures of a build for players are the benchmark's.
    EXPECT_LT(besieged.first, 1.5);
    EXPECT_LT(besiegedSettings.first, 1.5);
}

TEST_F(ServiceLimitsTest, TheServersOwnCallsWaitInNoPlayersTurns) {
    const std::string ticket = NewGuest("127.0.0.9").body.value("SessionTicket", "");
    ChatPeer chat(services);
    std::atomic<bool> isDone = false;
    std::atomic<int> writes = 0;
    std::vector<std::jthread> crowd = LoopDataWrites(50, 10, isDone, writes);
    // As the chat server asks about each of the players whom other addresses have sign in to it without end, and
    // about each of sixty players who sign in to it at once, all from its one address.
    const auto authenticate = [&] {
        return PostFrom("127.0.0.1", Port(), "/api/AuthenticateTicket", services.Secrets().serverSecret,
                        Json{{"SessionTicket", ticket}}.dump())
            .status;
    };
    for (int asker = 0; asker < 8; ++asker) {
        crowd.emplace_back([&] {
            while (!isDone) authenticate();
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double slowest = SlowestAtOnce(60, [&](int) { return authenticate(); });
    // And the chat server itself, which asks about a player who signs in to it.
    const double chatSeconds = Timed(1, [&] {
        chat.Connect();
        EXPECT_TRUE(AwaitInRealTime([&] { return std::ranges::count(chat.heard, "connected") > 0; }, 30));
    })[0];
    isDone = true;
    crowd.clear();
    std::cout << fmt::format(
        "The slowest of 60 calls of a server took {:.2f} s beside 50 addresses writing, and a sign-in to chat {:.2f} "
        "s\n",
        slowest, chatSeconds);
    EXPECT_LT(slowest, 2.0);
    EXPECT_LT(chatSeconds, 5.0);
}

TEST_F(ServiceLimitsTest, SixtyFourGamesGetInTogetherAndThirtyTwoOfThemBehindOneAddress) {
    constexpr int Games = 64;
    std::vector<std::string> emails;
    for (int number = 0; number < Games / 2; ++number) emails.push_back(Register(number));

    const double slowest = SlowestAtOnce(Games, [&](int game) {
        // The first half share one address; by e-mail and as guests alike.
        const std::string from = game < Games / 2 ? "127.0.0.20" : fmt::format("127.0.1.{}", game);
        if (game % 2 != 0) return NewGuest(from).status;
        const Reply token = PostFrom(from, Port(), "/account/login", services.Secrets().client.AccountApiToken,
                                     Json{{"email", emails[game / 2]}, {"password", "Dunes2030"}}.dump());
        const Json identity = {
            {"Kind", "OpenId"}, {"Value", token.body["data"].value("token", "")}, {"Connection", "NorvUsers"}};
        return Api(from, "SignIn", {{"Identity", identity}}).status;
    });
    std::cout << fmt::format("The slowest of {} games got in in {:.2f} s\n", Games, slowest);
    // The game waits 15 s for an answer.
    EXPECT_LT(slowest, 10);
}

TEST_F(ServiceLimitsTest, APlayersDataIsBoundedAsAWholeAndSoIsWhatItsSignInReturns) {
    const std::string device = Crypto::NewGuid();
    const Reply guest = NewGuest("127.0.0.30", device);
    const std::string ticket = guest.body.value("SessionTicket", "");
    ASSERT_FALSE(guest.body["Characters"].empty());
    const std::string car = guest.body["Characters"][0].value("Id", "");
    const std::string value(299'000, 'x');

    int stored = 0;
    Reply refused;
    for (; stored < 255; ++stored) {
        const Reply reply =
            Api("127.0.0.30", "UpdateUserData", {{"Data", {{fmt::format("Key{}", stored), value}}}}, ticket);
        if (reply.status != 200) {
            refused = reply;
            break;
        }
    }
    EXPECT_EQ(refused.body.value("CodeName", ""), "DataLimitExceeded");
    EXPECT_GE(stored, 12);
    EXPECT_LE(stored, 14);

    // The car's data is part of the same whole; a value that takes no more room than the one it replaces still fits.
    EXPECT_EQ(Api("127.0.0.30", "UpdateCharacterData", {{"CharacterId", car}, {"Data", {{"Design", value}}}}, ticket)
                  .body.value("CodeName", ""),
              "DataLimitExceeded");
    EXPECT_EQ(Api("127.0.0.30", "UpdateUserData", {{"Data", {{"Key0", std::string(299'000, 'y')}}}}, ticket).status,
              200);
    EXPECT_EQ(Api("127.0.0.30", "UpdateUserData", {{"KeysToRemove", {"Key0"}}}, ticket).status, 200);
    EXPECT_EQ(
        Api("127.0.0.30", "UpdateCharacterData", {{"CharacterId", car}, {"Data", {{"Design", value}}}}, ticket).status,
        200);

    const Reply again = SignIn("127.0.0.30", device);
    EXPECT_EQ(again.status, 200);
    EXPECT_GT(again.bytes, 3'500'000u);
    EXPECT_LT(again.bytes, guest.bytes + (4u << 20));
}

TEST_F(ServiceLimitsTest, WhatThePlayersOfOneAddressAddToTheirDataIsPacedTogether) {
    // Each guest within its own share, one after another from one address, as guests made a minute apart would.
    const std::string value(299'000, 'x');
    const auto fill = [&](const std::string& from, int guests) {
        int stored = 0;
        Reply refused;
        for (int guest = 0; guest < guests; ++guest) {
            const std::string ticket = NewGuest(from, Crypto::NewGuid()).body.value("SessionTicket", "");
            for (int key = 0; key < 12; key += 3) {
                Json data = Json::object();
                for (int each = key; each < key + 3; ++each) data[fmt::format("Key{}", each)] = value;
                const Reply reply = Api(from, "UpdateUserData", {{"Data", data}}, ticket);
                if (reply.status != 200) refused = reply;
                stored += reply.status == 200 ? 3 : 0;
            }
        }
        return std::pair{stored, refused};
    };
    const auto [stored, refused] = fill("127.0.0.41", 20);
    // The address's 64 MiB, and what the time that the test takes brings back, not twenty players' shares.
    EXPECT_GE(stored, 3 * ((64 << 20) / (3 * 299'008)));
    EXPECT_LE(stored, 234);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body.value("CodeName", ""), "TooManyRequests");
    // Another address is not held back, and a value that takes no more room than before still goes.
    EXPECT_EQ(fill("127.0.0.42", 1).first, 12);
}

TEST_F(ServiceLimitsTest, AnAddressesPaceDrawnOnAClockAheadComesBackAtItsOwnRateOnTheRightClock) {
    // One guest comes while the services run a year ahead; back on the right clock the address's others come at once,
    // and then one more a minute, as they would have without the wrong clock.
    Clock::Advance(TimeSpan::FromDays(365));
    ASSERT_EQ(SignIn("127.0.0.46", Crypto::NewGuid()).status, 200);
    Clock::Advance(TimeSpan::FromDays(-365));
    for (int guest = 1; guest < 40; ++guest) ASSERT_EQ(SignIn("127.0.0.46", Crypto::NewGuid()).status, 200) << guest;
    EXPECT_EQ(SignIn("127.0.0.46", Crypto::NewGuid()).status, 429);
    Clock::Advance(TimeSpan::FromSeconds(61));
    EXPECT_EQ(SignIn("127.0.0.46", Crypto::NewGuid()).status, 200) << "the address waits a minute, not a year";
}

TEST_F(ServiceLimitsTest, NewGuestsUploadsAndCodesArePacedByAddressAndPlayer) {
    // Forty guests behind one router get in at once, and one more a minute; another address is not held back.
    for (int guest = 0; guest < 40; ++guest) ASSERT_EQ(SignIn("127.0.0.40", Crypto::NewGuid()).status, 200) << guest;
    const Reply refused = SignIn("127.0.0.40", Crypto::NewGuid());
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body.value("CodeName", ""), "TooManyRequests");
    EXPECT_EQ(SignIn("127.0.0.41", Crypto::NewGuid()).status, 200);
    Clock::Advance(TimeSpan::FromSeconds(61));
    EXPECT_EQ(SignIn("127.0.0.40", Crypto::NewGuid()).status, 200);
    EXPECT_EQ(SignIn("127.0.0.40", Crypto::NewGuid()).status, 429);

    const std::string gif{
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
        43};
    const auto upload = [&](const std::string& from, const std::string& ticket, const std::string& bytes) {
        const Json body = {
            {"fileId", "design"}, {"path", "Decals"}, {"fileData", Crypto::ToBase64(bytes)}, {"sessionTicket", ticket}};
        return PostFrom(from, Port(), "/upload-file", services.Secrets().client.UploadToken, body.dump()).status;
    };
    const auto ticket = [&](const std::string& from) {
        return SignIn(from, Crypto::NewGuid()).body.value("SessionTicket", "");
    };
    // Each file counts, however small.
    const std::string small = ticket("127.0.0.42");
    for (int file = 0; file < 20; ++file) ASSERT_EQ(upload("127.0.0.42", small, gif), 200) << file;
    EXPECT_EQ(upload("127.0.0.42", small, gif), 429);
    EXPECT_EQ(upload("127.0.0.42", ticket("127.0.0.42"), gif), 200);
    // Four new guests fill their shares, and a fifth from the same address must wait.
    const std::string large = gif + std::string(8'000'000, '\0');
    for (int guest = 0; guest < 4; ++guest) {
        const std::string own = ticket("127.0.0.43");
        EXPECT_EQ(upload("127.0.0.43", own, large), 200);
        EXPECT_EQ(upload("127.0.0.43", own, large), 200);
    }
    EXPECT_EQ(upload("127.0.0.43", ticket("127.0.0.43"), large), 429);
    EXPECT_EQ(upload("127.0.0.44", ticket("127.0.0.44"), large), 200);

    // Codes to made-up receivers, from one address; each code's mail goes once the code is void.
    for (int code = 0; code < 32; ++code) {
        ASSERT_EQ(Account("127.0.0.45", "send-code", {{"email", fmt::format("nobody{}@example.com", code)}}), 200);
    }
    EXPECT_EQ(Account("127.0.0.45", "send-code", {{"email", "nobody@example.com"}}), 1009);
    EXPECT_EQ(Account("127.0.0.46", "send-code", {{"email", "somebody@example.com"}}), 200);
    Clock::Advance(TimeSpan::FromMinutes(21));
    EXPECT_EQ(Account("127.0.0.46", "send-code", {{"email", "anybody@example.com"}}), 200);
    const auto mails = std::distance(std::filesystem::directory_iterator(services.MailboxFolder()), {});
    EXPECT_EQ(mails, 1);
}

TEST_F(ServiceLimitsTest, AStrangersWrongCodesMakeOnlyHisAddressWaitAndManyAddressesVoidACodeOnlyTogether) {
    const std::string email = Register(1);
    const std::string owner = "127.0.2.2", stranger = "127.0.0.60";
    const auto verify = [&](const std::string& from, const std::string& code, const std::string& to = "") {
        return Account(from, "verify-code", {{"email", to.empty() ? email : to}, {"verification_code", code}});
    };
    const std::string wrong = "00000x";

    // Knowing only the address, a stranger asks for a reset and guesses: after five wrong codes his address waits,
    // even with the right one, 30 s and then twice as long after each wrong one, while the owner's code still works.
    ASSERT_EQ(Account(stranger, "forgot-password", {{"email", email}}), 200);
    for (int guess = 0; guess < 5; ++guess) EXPECT_EQ(verify(stranger, wrong), 1005) << guess;
    EXPECT_EQ(verify(stranger, MailedCode(email)), 1009);
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(verify(stranger, wrong), 1005);
    Clock::Advance(TimeSpan::FromSeconds(59));
    EXPECT_EQ(verify(stranger, wrong), 1009);
    EXPECT_EQ(Account(owner, "reset-password",
                      {{"email", email}, {"new_password", "Oasis2031"}, {"verification_code", MailedCode(email)}}),
              200);

    // Guesses from many addresses void a code only once there are 25 of them; each code voided in a row doubles the
    // wait for the next, up to a code's lifetime, and a new code does not end an address's wait.
    int next = 0;
    const auto freshAddress = [&] { return fmt::format("127.0.3.{}", ++next); };
    for (const double wait : {25, 50, 100, 200, 400, 600, 600}) {
        ASSERT_EQ(Account(owner, "forgot-password", {{"email", email}}), 200) << wait;
        if (wait == 25) EXPECT_EQ(verify(stranger, MailedCode(email)), 1009);
        std::string from;
        for (int guess = 0; guess < 24; ++guess) {
            if (guess % 5 == 0) from = freshAddress();
            EXPECT_EQ(verify(from, wrong), 1005) << guess;
        }
        EXPECT_EQ(verify(owner, MailedCode(email)), 200);
        EXPECT_EQ(verify(from, wrong), 1005);
        EXPECT_EQ(verify(owner, MailedCode(email)), 1005);
        Clock::Advance(TimeSpan::FromSeconds(wait - 1));
        EXPECT_EQ(Account(owner, "forgot-password", {{"email", email}}), 1009) << wait;
        Clock::Advance(TimeSpan::FromSeconds(1));
    }

    // One address spreads its guesses over many receivers' codes: 32 wrong ones, then one every 30 s.
    for (int receiver = 0; receiver < 33; ++receiver) {
        const std::string other = fmt::format("newcomer{}@example.com", receiver);
        ASSERT_EQ(Account(fmt::format("127.0.4.{}", receiver / 32 + 1), "send-code", {{"email", other}}), 200);
        EXPECT_EQ(verify("127.0.0.61", receiver < 32 ? wrong : MailedCode(other), other), receiver < 32 ? 1005 : 1009)
            << receiver;
    }
    EXPECT_EQ(verify("127.0.0.62", MailedCode("newcomer32@example.com"), "newcomer32@example.com"), 200);
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(verify("127.0.0.61", wrong, "newcomer32@example.com"), 1005);
}

TEST_F(ServiceLimitsTest, AStrangersAsksForNewCodesVoidNoCodeThatItsOwnerWasMailed) {
    const std::string account = Register(1);
    const std::string owner = "127.0.2.2", stranger = "127.0.0.63";
    const auto ask = [&](const std::string& from, const std::string& endpoint, const std::string& email) {
        return Account(from, endpoint, {{"email", email}});
    };
    const auto later = [] { Clock::Advance(TimeSpan::FromSeconds(25)); };

    // While the owner types the code that he asked for, to sign up or to reset his password, a stranger asks for new
    // ones as often as the receiver's wait allows: each new code leaves the earlier ones good, and once the receiver
    // has three, nobody gets another until one lapses.
    struct Way {
        std::string email, ask, use, passwordKey;
    };
    for (const Way& way : {Way{"newcomer@example.com", "send-code", "register", "password"},
                           Way{account, "forgot-password", "reset-password", "new_password"}}) {
        ASSERT_EQ(ask(owner, way.ask, way.email), 200);
        const std::string typed = MailedCode(way.email);
        for (const auto& [from, code] :
             {std::pair(stranger, 200), {stranger, 200}, {stranger, 1009}, {"127.0.6.1", 1009}, {owner, 1009}}) {
            later();
            EXPECT_EQ(ask(from, way.ask, way.email), code) << way.ask << " from " << from;
        }
        EXPECT_EQ(Account(owner, way.use,
                          {{"email", way.email}, {way.passwordKey, "Oasis2031"}, {"verification_code", typed}}),
                  200)
            << way.use;
    }

    // One address holds two of a receiver's codes at a time, so that a stranger alone leaves the owner room to ask.
    for (const auto& [from, code] : {std::pair(stranger, 200), {stranger, 200}, {stranger, 1009}, {owner, 200}}) {
        later();
        EXPECT_EQ(ask(from, "forgot-password", account), code) << from;
    }
    Clock::Advance(TimeSpan::FromMinutes(10));
    ASSERT_EQ(ask(stranger, "forgot-password", account), 200);

    // A wrong code counts against every code that is still good, and each code keeps its own count: 25 wrong ones
    // from many addresses void the codes that they were tried against, and no later one.
    later();
    ASSERT_EQ(ask(owner, "forgot-password", account), 200);
    const std::string first = MailedCode(account);
    const auto verify = [&](const std::string& from, const std::string& code) {
        return Account(from, "verify-code", {{"email", account}, {"verification_code", code}});
    };
    for (int guess = 0; guess < 20; ++guess)
        EXPECT_EQ(verify(fmt::format("127.0.7.{}", guess / 5 + 1), "00000x"), 1005);
    later();
    ASSERT_EQ(ask(stranger, "forgot-password", account), 200);
    const std::string second = MailedCode(account);
    for (int guess = 0; guess < 5; ++guess) EXPECT_EQ(verify("127.0.7.5", "00000x"), 1005);
    EXPECT_EQ(verify(owner, first), 1005);
    EXPECT_EQ(verify(owner, second), 200);
}

TEST(OldDatabaseTest, KeepsItsMailedCodeWithItsTriesItsEventsWithTheirWritersAndItsFriendRequests) {
    const TemporaryFolder folder;
    const std::string email = "sara@example.com";
    {
        Database data(folder.Path() / "backend.db");
        data.Transact([&] {
            data.RunScript(R"(
                CREATE TABLE mailed_codes (
                    contact TEXT PRIMARY KEY, digest TEXT NOT NULL, issued INTEGER NOT NULL, expires INTEGER NOT NULL,
                    wrong_tries INTEGER NOT NULL DEFAULT 0, used_up_codes INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
                CREATE TABLE events (
                    position INTEGER PRIMARY KEY, time INTEGER NOT NULL, player TEXT, name TEXT NOT NULL,
                    body TEXT NOT NULL);
                INSERT INTO events (time, player, name, body) VALUES (0, NULL, 'old', '{}'), (0, 'P1', 'old', '{}');
                CREATE TABLE friends (player TEXT NOT NULL, friend TEXT NOT NULL, tag TEXT NOT NULL,
                    UNIQUE (player, friend));
                INSERT INTO friends VALUES ('P1', 'P2', 'Pending');
            )");
            data.Run("INSERT INTO mailed_codes VALUES (?, ?, ?, ?, 24, 0)", email, Digest(email + "123456"),
                     Clock::UtcNow().Ticks(), Clock::UtcNow().AddMinutes(10).Ticks());
        });
    }
    ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
    const int port = std::stoi(Split(services.Url(), ':').back());
    const auto verify = [&](const std::string& code) {
        return PostFrom("127.0.0.1", port, "/account/verify-code", services.Secrets().client.AccountApiToken,
                        Json{{"email", email}, {"verification_code", code}}.dump())
            .body.value("code", 0);
    };
    EXPECT_EQ(verify("123456"), 200);
    EXPECT_EQ(verify("000000"), 1005);
    EXPECT_EQ(verify("123456"), 1005);

    Database data(folder.Path() / "backend.db");
    EXPECT_EQ(data.Text("SELECT group_concat(writer || ' ' || count) FROM event_writers ORDER BY writer"), " 1,P1 1");
    // Its waiting friend requests count as one unknown address's.
    EXPECT_EQ(data.Text("SELECT player || friend || tag || '.' || address || '.' FROM friends"), "P1P2Pending..");
}

TEST_F(ServiceLimitsTest, APlayerLinksAFewSignInsAndNotARowForEveryCall) {
    TestPlayer player(services);
    for (int link = 1; link < 32; ++link) {
        ASSERT_EQ(player.ErrorOf(LinkAccountRequest{{CredentialKind::CustomId, fmt::format("device {}", link)}}),
                  std::nullopt);
    }
    EXPECT_EQ(player.ErrorOf(LinkAccountRequest{{CredentialKind::CustomId, "device 32"}}),
              BackendErrorCode::DataLimitExceeded);
    // Linking one again changes nothing, and each signs in as the player.
    EXPECT_EQ(player.ErrorOf(LinkAccountRequest{{CredentialKind::CustomId, "device 31"}}), std::nullopt);
    EXPECT_EQ(SignIn("127.0.0.50", "device 31").body.value("PlayerId", ""), player.Id());
}

TEST_F(ServiceLimitsTest, AStrangersAdLoadsPushOutOnlyHisOwnServingsAndNameNoOtherPlayersServing) {
    const auto ads = [&](const std::string& from, const std::string& operation, const Json& body) {
        return PostFrom(from, Port(), std::string("/ads/") + operation, "", body.dump());
    };
    const Json rewarded = {{"UnitId", "velkor-android-rewarded-1"}, {"AdFormat", "Rewarded"}, {"Language", "en"}};
    const auto load = [&](const std::string& from) { return ads(from, "load", rewarded).body.value("ResponseId", ""); };
    const auto impression = [&](const std::string& from, const std::string& id) {
        return ads(from, "impression", {{"ResponseId", id}}).status;
    };

    // A player's game holds its ad for later. A stranger cannot spend it by naming the servings before his own.
    const std::string kept = load("127.0.0.70");
    load("127.0.0.71");
    for (int serving = 1; serving <= 64; ++serving) {
        const std::string guess = fmt::format("house-{}", serving);
        EXPECT_EQ(impression("127.0.0.71", guess), 404) << guess;
    }

    // Nor push it out by loading ads from one address, then from many: his own oldest go first, those beyond his
    // address's share, then those of the addresses that hold the most.
    std::vector<std::string> strangers;
    for (int serving = 0; serving < 600; ++serving) strangers.push_back(load("127.0.0.71"));
    for (int address = 0; address < 20; ++address) {
        for (int serving = 0; serving < 256; ++serving) load(fmt::format("127.0.5.{}", address + 1));
    }
    EXPECT_EQ(impression("127.0.0.71", strangers.front()), 404);
    EXPECT_EQ(impression("127.0.0.71", strangers.back()), 200);
    EXPECT_EQ(impression("127.0.0.70", kept), 200);
}

TEST_F(ServiceLimitsTest, AStrangersTelemetryPushesOutOnlyHisOwnEvents) {
    const std::string key = services.Secrets().client.TelemetryKey;
    const auto write = [&](const std::string& from, const std::string& name, int count, const std::string& ticket) {
        const Json event = {{"Namespace", "test"}, {"Name", name}, {"Payload", {{"n", 1}}}};
        const Json body = {{"Events", std::vector<Json>(count, event)}, {"TelemetryKey", ticket.empty() ? key : ""}};
        return Api(from, "WriteTelemetry", body, ticket).status;
    };
    const auto kept = [&](const std::string& name) {
        Database data(services.Path() / "backend.db");
        return data.Integer("SELECT count(*) FROM events WHERE name = ?", "test." + name).value_or(0);
    };

    // A player's game and a game that has yet to sign in write what they saw; then a guest, and a game of another
    // address with the key, write far more than is kept.
    const std::string player = SignIn("127.0.0.80", Crypto::NewGuid()).body.value("SessionTicket", "");
    const std::string stranger = SignIn("127.0.0.81", Crypto::NewGuid()).body.value("SessionTicket", "");
    ASSERT_EQ(write("127.0.0.80", "player", 3, player), 200);
    ASSERT_EQ(write("127.0.0.82", "unsigned", 3, ""), 200);
    for (int batch = 0; batch < 60; ++batch) {
        ASSERT_EQ(write("127.0.0.81", "flood", 200, stranger), 200);
        ASSERT_EQ(write("127.0.0.81", "flood", 200, ""), 200);
    }
    EXPECT_EQ(kept("player"), 3);
    EXPECT_EQ(kept("unsigned"), 3);
    EXPECT_EQ(kept("flood"), 20'000 - 6);
}

TEST_F(ServiceLimitsTest, AStrangersGuestsPushOutOnlyTheirOwnWaitingFriendRequests) {
    struct Guest {
        std::string id;
        std::string ticket;
    };
    const auto guest = [&](const std::string& from) {
        const Reply login = SignIn(from, Crypto::NewGuid());
        EXPECT_EQ(login.status, 200) << from;
        return Guest{login.body.value("PlayerId", ""), login.body.value("SessionTicket", "")};
    };
    const auto ask = [&](const std::string& from, const Guest& sender, const Guest& receiver) {
        const Json entry = {{"BackendId", sender.id}, {"FriendBackendId", receiver.id}, {"Tags", {""}}};
        const Json argument = {{"ScriptName", "sendFriendRequest"}, {"Argument", {{"requestSend", entry}}}};
        return Api(from, "ExecuteScript", argument, sender.ticket).status;
    };
    const Guest player = guest("127.0.0.90");
    const auto waiting = [&] {
        const Reply friends = Api("127.0.0.90", "GetFriends", Json::object(), player.ticket);
        std::vector<std::string> senders;
        for (const Json& entry : friends.body.at("Friends")) senders.push_back(entry.at("PlayerId"));
        return senders;
    };

    // Three friends ask from their homes; then a stranger's guests, made from a few addresses, all ask from his.
    std::vector<std::string> friends;
    for (int number = 1; number <= 3; ++number) {
        const std::string home = fmt::format("127.0.0.{}", 90 + number);
        const Guest other = guest(home);
        ASSERT_EQ(ask(home, other, player), 200);
        friends.push_back(other.id);
    }
    std::vector<std::string> strangers;
    for (int number = 0; number < 150; ++number) {
        const Guest stranger = guest(fmt::format("127.0.3.{}", number / 40 + 1));
        ASSERT_EQ(ask("127.0.0.99", stranger, player), 200) << number;
        strangers.push_back(stranger.id);
    }
    const std::vector<std::string> kept = waiting();
    EXPECT_EQ(kept.size(), 100u);
    for (const std::string& id : friends) EXPECT_EQ(std::ranges::count(kept, id), 1) << "a friend's request went";
    EXPECT_EQ(std::ranges::count(kept, strangers.front()), 0);
    EXPECT_EQ(std::ranges::count(kept, strangers.back()), 1);
}

TEST_F(ServiceLimitsTest, ACrowdOfAddressesPushesOutNoWaitingFriendRequestAndTheRequestsBeyondAreRefused) {
    const auto guest = [&](const std::string& from) {
        const Reply login = SignIn(from, Crypto::NewGuid());
        EXPECT_EQ(login.status, 200) << from;
        return std::pair{login.body.value("PlayerId", ""), login.body.value("SessionTicket", "")};
    };
    const auto player = guest("127.0.0.90");
    /// The error that the script answered, empty for none.
    const auto ask = [&](const std::string& from) {
        const auto [id, ticket] = guest(from);
        const Json entry = {{"BackendId", id}, {"FriendBackendId", player.first}, {"Tags", {""}}};
        const Json argument = {{"ScriptName", "sendFriendRequest"}, {"Argument", {{"requestSend", entry}}}};
        const Json error = Api(from, "ExecuteScript", argument, ticket).body.value("Error", Json());
        return std::pair{id, error.is_object() ? error.value("Error", "?") : ""};
    };

    // A friend asks from his home; then 110 strangers, each from an address of his own.
    const auto [friendId, friendError] = ask("127.0.0.91");
    ASSERT_EQ(friendError, "");
    std::vector<std::string> refused;
    for (int number = 1; number <= 110; ++number) {
        const auto [id, error] = ask(fmt::format("127.0.4.{}", number));
        if (!error.empty()) refused.push_back(error);
    }
    EXPECT_EQ(refused, std::vector<std::string>(11, "DataLimitExceeded"));
    const Reply friends = Api("127.0.0.90", "GetFriends", Json::object(), player.second);
    ASSERT_EQ(friends.body.at("Friends").size(), 100u);
    EXPECT_EQ(friends.body.at("Friends").front().at("PlayerId"), friendId);
}

TEST_F(ServiceLimitsTest, AFellowMembersRequestTakesTheOldestPlaceOfTheAddressHoldingTheMostStrangersRequests) {
    const auto guest = [&](const std::string& from) {
        const Reply login = SignIn(from, Crypto::NewGuid());
        EXPECT_EQ(login.status, 200) << from;
        return std::pair{login.body.value("PlayerId", ""), login.body.value("SessionTicket", "")};
    };
    const auto player = guest("127.0.0.90");
    const auto fellow = guest("127.0.0.92");
    /// The error that the script answered, empty for none.
    const auto ask = [&](const std::string& from, const std::pair<std::string, std::string>& asking) {
        const Json entry = {{"BackendId", asking.first}, {"FriendBackendId", player.first}, {"Tags", {""}}};
        const Json argument = {{"ScriptName", "sendFriendRequest"}, {"Argument", {{"requestSend", entry}}}};
        const Json error = Api(from, "ExecuteScript", argument, asking.second).body.value("Error", Json());
        return error.is_object() ? error.value("Error", "?") : "";
    };
    // Only the chat server says who was in a party together: a player's word is refused.
    const Json party = {{"PartyId", "dunes"}, {"PlayerIds", {player.first, fellow.first}}};
    EXPECT_EQ(Api("127.0.0.92", "SetPartyMembers", party, fellow.second).status, 403);
    EXPECT_EQ(Api("127.0.0.92", "GetCloseRelations", {{"PlayerId", player.first}}, fellow.second).status, 403);
    EXPECT_EQ(Api("127.0.0.1", "SetPartyMembers", party, services.Secrets().serverSecret).status, 200);

    // Thirty guests of one address ask first, then seventy strangers each of an address of his own.
    std::vector<std::string> guests;
    for (int number = 0; number < 30; ++number) {
        const auto asking = guest("127.0.5.1");
        guests.push_back(asking.first);
        ASSERT_EQ(ask("127.0.5.1", asking), "") << number;
    }
    for (int number = 1; number <= 70; ++number)
        ASSERT_EQ(ask(fmt::format("127.0.4.{}", number), guest(fmt::format("127.0.4.{}", number))), "");
    EXPECT_EQ(ask("127.0.6.1", guest("127.0.6.1")), "DataLimitExceeded");

    // The fellow's takes the place of the first guest's, and then stands against the next crowd.
    EXPECT_EQ(ask("127.0.0.92", fellow), "");
    for (int number = 1; number <= 10; ++number) {
        EXPECT_EQ(ask(fmt::format("127.0.7.{}", number), guest(fmt::format("127.0.7.{}", number))),
                  "DataLimitExceeded");
    }
    std::vector<std::string> waiting;
    const Reply friends = Api("127.0.0.90", "GetFriends", Json::object(), player.second);
    for (const Json& entry : friends.body.at("Friends")) waiting.push_back(entry.at("PlayerId"));
    EXPECT_EQ(waiting.size(), 100u);
    EXPECT_EQ(std::ranges::count(waiting, fellow.first), 1);
    EXPECT_EQ(std::ranges::count(waiting, guests.front()), 0);
    EXPECT_EQ(std::ranges::count(waiting, guests[1]), 1);
}

TEST_F(ServiceLimitsTest, ASenderWhoseWaitingRequestIsDroppedIsToldAtHisNextSignInAndOnlyHeClearsIt) {
    const Reply receiver = SignIn("127.0.0.90", Crypto::NewGuid());
    const std::string receiverId = receiver.body.value("PlayerId", "");
    ASSERT_EQ(
        Api("127.0.0.90", "UpdateDisplayName", {{"DisplayName", "Layla"}}, receiver.body.value("SessionTicket", ""))
            .status,
        200);
    const auto ask = [&](const std::string& from, const Reply& login) {
        const Json entry = {{"BackendId", login.body.value("PlayerId", "")}, {"FriendBackendId", receiverId}};
        const Json argument = {{"ScriptName", "sendFriendRequest"}, {"Argument", {{"requestSend", entry}}}};
        EXPECT_EQ(login.status, 200);
        return Api(from, "ExecuteScript", argument, login.body.value("SessionTicket", "")).body.value("Error", Json());
    };
    const std::string device = Crypto::NewGuid();
    const auto signInAgain = [&] {
        const Json request = {{"Identity", {{"Kind", "CustomId"}, {"Value", device}}},
                              {"ReadOnlyDataKeys", {"DroppedFriendRequests"}}};
        const Reply login = Api("127.0.0.94", "SignIn", request);
        const Json data = login.body.value("ReadOnlyData", Json::object());
        return std::pair{login, data.contains("DroppedFriendRequests")
                                    ? Json::parse(data["DroppedFriendRequests"].value("Value", "{}"))
                                    : Json()};
    };
    const Reply sender = SignIn("127.0.5.1", device);
    const std::string senderId = sender.body.value("PlayerId", "");
    ASSERT_EQ(ask("127.0.5.1", sender), Json());
    // Guests of his address and strangers of their own fill the hundred; one more of his address pushes his out.
    for (int number = 1; number < 30; ++number)
        ASSERT_EQ(ask("127.0.5.1", SignIn("127.0.5.1", Crypto::NewGuid())), Json());
    for (int number = 1; number <= 70; ++number) {
        const std::string from = fmt::format("127.0.4.{}", number);
        ASSERT_EQ(ask(from, SignIn(from, Crypto::NewGuid())), Json());
    }
    ASSERT_EQ(ask("127.0.5.1", SignIn("127.0.5.1", Crypto::NewGuid())), Json());
    const Json told = {{"requests", {{{"receiverId", receiverId}, {"receiverName", "Layla"}}}}};

    // Another player neither reads his notice nor clears it, nor writes one of his own there.
    const Reply other = SignIn("127.0.0.93", Crypto::NewGuid());
    const std::string otherTicket = other.body.value("SessionTicket", "");
    const Reply read = Api("127.0.0.93", "GetReadOnlyData",
                           {{"PlayerId", senderId}, {"Keys", {"DroppedFriendRequests"}}}, otherTicket);
    EXPECT_EQ(read.status, 200);
    EXPECT_FALSE(read.body.value("Data", Json::object()).contains("DroppedFriendRequests")) << read.body;
    const Json clear = {{"ScriptName", "clearDroppedFriendRequests"},
                        {"Argument", {{"receiverIds", {receiverId}}, {"PlayerId", senderId}}}};
    Api("127.0.0.93", "ExecuteScript", clear, otherTicket);
    const Json forged = {{"FunctionName", "UpdateUserReadOnlyData"},
                         {"Parameter", {{"key", "DroppedFriendRequests"}, {"value", "{}"}}}};
    Api("127.0.0.93", "ExecuteFunction", forged, otherTicket);
    Api("127.0.5.1", "ExecuteFunction", forged, sender.body.value("SessionTicket", ""));
    const auto [again, notices] = signInAgain();
    EXPECT_EQ(notices, told);

    // He clears only the notices that his game showed.
    const auto clearOwn = [&](const Json& receiverIds) {
        const Json argument = {{"ScriptName", "clearDroppedFriendRequests"},
                               {"Argument", {{"receiverIds", receiverIds}}}};
        return Api("127.0.0.94", "ExecuteScript", argument, again.body.value("SessionTicket", ""))
            .body.value("Error", Json());
    };
    EXPECT_EQ(clearOwn({"0123456789ABCDEF"}), Json());
    EXPECT_EQ(signInAgain().second, told);
    EXPECT_EQ(clearOwn({receiverId}), Json());
    EXPECT_EQ(signInAgain().second, Json());
}

TEST(PlayerNamesTest, ANameThatLooksLikeAnothersIsRefusedWithoutHoldingTheDataOverEveryPlayersName) {
    // Fifty thousand players took their names before the services kept each name's look.
    constexpr int Named = 50'000;
    const TemporaryFolder folder;
    {
        Database data(folder.Path() / "backend.db");
        data.Transact([&] {
            data.RunScript(R"(
                CREATE TABLE players (
                    id TEXT PRIMARY KEY, name TEXT COLLATE NOCASE UNIQUE, avatar TEXT NOT NULL DEFAULT '',
                    tags TEXT NOT NULL DEFAULT '[]', created INTEGER NOT NULL, last_login INTEGER, push_token TEXT,
                    ban_reason TEXT, ban_end INTEGER) WITHOUT ROWID;
            )");
            for (int player = 0; player < Named; ++player) {
                data.Run("INSERT INTO players (id, name, created) VALUES (?, ?, 0)", fmt::format("{:016X}", player),
                         fmt::format("Rider{:05}", player));
            }
        });
    }
    ServiceHost services({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
    const int port = std::stoi(Split(services.Url(), ':').back());
    const auto api = [&](const std::string& from, const std::string& operation, const Json& body,
                         const std::string& ticket = "") {
        return PostFrom(from, port, "/api/" + operation, ticket, body.dump());
    };
    const double alone = SettingsLatency(port);

    // A new player, without a name, asks again and again for the look of the last name, from eight connections.
    const std::string ticket =
        api("127.0.0.70", "SignIn", {{"Identity", {{"Kind", "CustomId"}, {"Value", "asker"}}}, {"CreateAccount", true}})
            .body.value("SessionTicket", "");
    const auto name = [&](const std::string& wanted) {
        const Reply reply = api("127.0.0.70", "UpdateDisplayName", {{"DisplayName", wanted}}, ticket);
        return reply.status == 200 ? "taken" : reply.body.value("CodeName", "");
    };
    const std::string lookalike = fmt::format("R\u0456der{:05}", Named - 1);
    std::atomic<bool> isDone = false;
    std::atomic<int> refused = 0;
    std::vector<std::jthread> askers;
    for (int connection = 0; connection < 8; ++connection) {
        askers.emplace_back([&] {
            while (!isDone) refused += name(lookalike) == "NameNotAvailable";
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double besieged = SettingsLatency(port);
    isDone = true;
    askers.clear();
    std::cout << fmt::format("A call takes {:.3f} s alone and {:.3f} s beside {} refused names\n", alone, besieged,
                             refused.load());
    EXPECT_GT(refused, 0);
    EXPECT_LT(besieged, alone + 0.1);
    // The looks of names taken before are known, and a new one is kept with its own.
    EXPECT_EQ(name("RIDER00007"), "NameNotAvailable");
    EXPECT_EQ(name("Rider 0000 7"), "NameNotAvailable");
    EXPECT_EQ(name("Rider77777"), "taken");
    const Reply other = api("127.0.0.71", "SignIn",
                            {{"Identity", {{"Kind", "CustomId"}, {"Value", "other"}}}, {"CreateAccount", true}});
    EXPECT_EQ(api("127.0.0.71", "UpdateDisplayName", {{"DisplayName", "R\u0456der77777"}},
                  other.body.value("SessionTicket", ""))
                  .body.value("CodeName", ""),
              "NameNotAvailable");
}

/// The picture service alone, on a port of its own, on a held clock; a ticket "ticket for NAME" proves player NAME.
class PictureUploadsTest : public testing::Test {
protected:
    PictureUploadsTest() {
        Clock::Hold(Clock::UtcNow());
        pictures.playerOfTicket = [](const std::string& ticket) -> std::optional<std::string> {
            constexpr std::string_view Proof = "ticket for ";
            if (!ticket.starts_with(Proof)) return std::nullopt;
            return ticket.substr(Proof.size());
        };
        pictures.AddRoutes(http);
        port = http.Start("127.0.0.1", 0);
    }
    ~PictureUploadsTest() override { Clock::Reset(); }

    /// A picture of `bytes` bytes in all.
    int Upload(const std::string& from, const std::string& player, size_t bytes) {
        const std::string body = UploadFileBody("ticket for " + player, bytes).dump();
        return PostFrom(from, port, "/upload-file", secrets.client.UploadToken, body).status;
    }
    /// Each call's status, all sent at once.
    std::vector<int> AllAtOnce(const std::vector<std::function<int()>>& calls) {
        std::vector<std::future<int>> answers;
        for (const auto& call : calls) answers.push_back(std::async(std::launch::async, call));
        std::vector<int> statuses;
        for (auto& answer : answers) statuses.push_back(answer.get());
        return statuses;
    }
    std::uintmax_t BytesOf(const std::string& player) const {
        std::uintmax_t total = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "uploads" / player))
            total += entry.is_regular_file() ? entry.file_size() : 0;
        return total;
    }

    TemporaryFolder folder;
    ServiceSecrets secrets = ServiceSecrets::LoadOrCreate(folder.Path() / "secrets.json");
    TitleContent title{SmallTitle(), Clock::UtcNow()};
    StoreBound store{folder.Path()};
    PictureService pictures{title, store, secrets, folder.Path() / "uploads", folder.Path() / "pictures"};
    /// Stops before the service goes.
    HttpHost http;
    int port = 0;
};

TEST_F(PictureUploadsTest, UploadsSentAllAtOnceKeepEachPlayersAndEachAddresssBoundsExactly) {
    // Two players behind one address, at once: one sends 30 small files, the other 24 of a sixteenth of his share.
    std::vector<std::function<int()>> calls;
    for (int file = 0; file < 30; ++file) calls.push_back([&] { return Upload("127.0.6.1", "sara", 43); });
    for (int file = 0; file < 24; ++file) calls.push_back([&] { return Upload("127.0.6.1", "noura", 1 << 20); });
    const std::vector<int> statuses = AllAtOnce(calls);
    EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 30, 200), 20);
    EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 30, 429), 10);
    EXPECT_EQ(std::count(statuses.begin() + 30, statuses.end(), 200), 16);
    EXPECT_EQ(std::count(statuses.begin() + 30, statuses.end(), 413), 8);
    EXPECT_EQ(BytesOf("sara"), 20u * 43);
    EXPECT_EQ(BytesOf("noura"), PictureService::QuotaBytes);

    // Five players behind another address fill their shares at once: 80 MiB, of which the address has 64.
    calls.clear();
    for (int file = 0; file < 20; ++file) {
        calls.push_back([&, file] { return Upload("127.0.6.2", fmt::format("guest{}", file % 5), 4 << 20); });
    }
    const std::vector<int> shares = AllAtOnce(calls);
    EXPECT_EQ(std::ranges::count(shares, 200), 16);
    EXPECT_EQ(std::ranges::count(shares, 429), 4);
    std::uintmax_t total = 0;
    for (int guest = 0; guest < 5; ++guest) total += BytesOf(fmt::format("guest{}", guest));
    EXPECT_EQ(total, 64u << 20);
}

TEST_F(PictureUploadsTest, OnePlayersSlowUploadHoldsUpNoOtherPlayersUpload) {
    std::promise<void> writing, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> slowWritten = false;
    pictures.writeFile = [&, write = pictures.writeFile](const std::filesystem::path& file, std::string_view bytes) {
        const bool isSlow = file.string().find("/slow/") != std::string::npos;
        if (isSlow) {
            writing.set_value();
            released.wait_for(std::chrono::seconds(20));
        }
        write(file, bytes);
        if (isSlow) slowWritten = true;
    };

    auto slow = std::async(std::launch::async, [&] { return Upload("127.0.6.3", "slow", 8 << 20); });
    ASSERT_EQ(writing.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Upload("127.0.6.4", "quick", 43), 200);
    std::cout << fmt::format("Another player's upload took {:.3f} s beside one being written\n",
                             Seconds(std::chrono::steady_clock::now() - start).count());
    EXPECT_FALSE(slowWritten);
    release.set_value();
    EXPECT_EQ(slow.get(), 200);
    EXPECT_TRUE(slowWritten);
}

}  // namespace
}  // namespace NORV::Testing
