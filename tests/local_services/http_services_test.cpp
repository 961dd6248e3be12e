// The services as a stranger's client meets them: over real sockets.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include "social/data/profile_events.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <future>
#include <iostream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include <random>

#include "local_services/http_host.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "support/http_from.h"
#include "support/services_process.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;

struct Reply {
    /// 0 when no answer came.
    int status = 0;
    Json body;
};

Reply Post(const std::string& url, const std::string& path, const std::string& token, const std::string& body) {
    httplib::Client client(url);
    // Megabytes of pictures take a while in a sanitizer build on a busy machine: wait as long as a test may.
    client.set_read_timeout(std::chrono::seconds(60));
    client.set_write_timeout(std::chrono::seconds(60));
    const httplib::Result result = client.Post(path, {{"Authorization", "Bearer " + token}}, body, "application/json");
    return result ? Reply{result->status, Json::parse(result->body, nullptr, false)} : Reply();
}

class HttpServicesTest : public testing::Test {
protected:
    int Account(const std::string& endpoint, Json body) {
        if (!body.contains("email")) body["email"] = email;
        const Reply reply =
            Post(services.Url(), "/account/" + endpoint, services.Secrets().client.AccountApiToken, body.dump());
        return reply.body.value("code", 0);
    }

    std::string MailedCode() const {
        return Split(Split(*Files::Read(services.MailboxFolder() / (email + ".txt")), '\n').front(), ' ').back();
    }

    Reply Upload(const std::string& id, const std::string& path, const std::string& bytes,
                 std::optional<std::string> ticket = std::nullopt) {
        const Json body = {{"fileId", id},
                           {"extension", "png"},
                           {"path", path},
                           {"fileData", Crypto::ToBase64(bytes)},
                           {"sessionTicket", ticket.value_or(uploader.login.SessionTicket)}};
        return Post(services.Url(), "/upload-file", services.Secrets().client.UploadToken, body.dump());
    }

    TestServices services{SmallTitle()};
    const std::string email = "sara@example.com";
    TestPlayer uploader{services};
    /// One white pixel.
    const std::string gif{
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
        43};
};

TEST_F(HttpServicesTest, AnAccountNeedsTheMailedCodeAndKeepsOnlyAHashOfItsPassword) {
    EXPECT_EQ(Account("register", {{"password", "Dunes2030"}, {"verification_code", ""}}), 1005);
    ASSERT_EQ(Account("send-code", {}), 200);
    const std::string code = MailedCode();
    ASSERT_EQ(Account("register", {{"password", "Dunes2030"}, {"verification_code", code}}), 200);
    EXPECT_EQ(Account("reset-password", {{"new_password", "Stolen2030"}, {"verification_code", code}}), 1005);
    EXPECT_EQ(Account("send-code", {{"email", "SARA@example.com"}}), 1004);

    ASSERT_EQ(Account("forgot-password", {}), 200);
    ASSERT_EQ(Account("reset-password", {{"new_password", "Oasis2031"}, {"verification_code", MailedCode()}}), 200);
    EXPECT_EQ(Account("login", {{"password", "Dunes2030"}}), 1003);
    EXPECT_EQ(Account("login", {{"password", "Oasis2031"}}), 200);

    const std::string stored =
        *Files::Read(services.Path() / "backend.db") + *Files::Read(services.Path() / "backend.db-wal");
    EXPECT_TRUE(Contains(stored, "scrypt$"));
    EXPECT_FALSE(Contains(stored, "Oasis2031"));
}

TEST_F(HttpServicesTest, APasswordResetEndsTheOldTokenAndSessionTicket) {
    const auto token = [&](const std::string& endpoint, Json body) {
        body["email"] = email;
        const Reply reply =
            Post(services.Url(), "/account/" + endpoint, services.Secrets().client.AccountApiToken, body.dump());
        return reply.body["data"].value("token", "");
    };
    const auto signIn = [&](const std::string& accountToken) {
        const Json identity = {{"Kind", "OpenId"}, {"Value", accountToken}, {"Connection", "NorvUsers"}};
        return Post(services.Url(), "/api/SignIn", "", Json{{"Identity", identity}}.dump());
    };
    const auto inventory = [&](const std::string& ticket) {
        return Post(services.Url(), "/api/GetInventory", ticket, "{}").status;
    };
    Account("send-code", {});
    const std::string oldToken = token("register", {{"password", "Dunes2030"}, {"verification_code", MailedCode()}});
    const Reply first = signIn(oldToken);
    const std::string oldTicket = first.body.value("SessionTicket", "");
    ASSERT_EQ(inventory(oldTicket), 200);

    Clock::Advance(TimeSpan::FromSeconds(1));
    Account("forgot-password", {});
    ASSERT_EQ(Account("reset-password", {{"new_password", "Oasis2031"}, {"verification_code", MailedCode()}}), 200);
    EXPECT_EQ(signIn(oldToken).body.value("CodeName", ""), "InvalidCredential");
    EXPECT_EQ(inventory(oldTicket), 401);

    const Reply fresh = signIn(token("login", {{"password", "Oasis2031"}}));
    EXPECT_EQ(fresh.body.value("PlayerId", ""), first.body.value("PlayerId", "x"));
    EXPECT_EQ(inventory(fresh.body.value("SessionTicket", "")), 200);

    // A token and a ticket issued while the services' clock was a year ahead, which a thief holds: the owner's reset
    // back on the right clock ends them too, though by their dates they were issued after it.
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    const std::string aheadToken = token("login", {{"password", "Oasis2031"}});
    const std::string aheadTicket = signIn(aheadToken).body.value("SessionTicket", "");
    ASSERT_EQ(inventory(aheadTicket), 200);
    Clock::Hold(rightNow.AddMinutes(1));
    Account("forgot-password", {});
    ASSERT_EQ(Account("reset-password", {{"new_password", "Nakhla2032"}, {"verification_code", MailedCode()}}), 200);
    EXPECT_EQ(signIn(aheadToken).body.value("CodeName", ""), "InvalidCredential");
    EXPECT_EQ(inventory(aheadTicket), 401);
    EXPECT_EQ(inventory(signIn(token("login", {{"password", "Nakhla2032"}})).body.value("SessionTicket", "")), 200);
}

TEST(HttpHostTest, ACallerIsNamedByItsAddressAsTheLimitsCountIt) {
    // Listening on both kinds of address, as services that face IPv6 callers do.
    HttpHost host;
    host.Post("/address", [](const HttpCall& call) { return HttpAnswer{.body = call.address}; });
    const auto port = static_cast<uint16_t>(host.Start("::", 0));
    const auto addressSeen = [&](const char* from) {
        const bool isV6 = std::string_view(from).find(':') != std::string_view::npos;
        sockaddr_storage local{}, remote{};
        if (isV6) {
            auto& mine = reinterpret_cast<sockaddr_in6&>(local) = {.sin6_family = AF_INET6};
            auto& theirs =
                reinterpret_cast<sockaddr_in6&>(remote) = {.sin6_family = AF_INET6, .sin6_port = htons(port)};
            inet_pton(AF_INET6, from, &mine.sin6_addr);
            theirs.sin6_addr = in6addr_loopback;
        } else {
            auto& mine = reinterpret_cast<sockaddr_in&>(local) = {.sin_family = AF_INET};
            auto& theirs = reinterpret_cast<sockaddr_in&>(remote) = {.sin_family = AF_INET, .sin_port = htons(port)};
            inet_pton(AF_INET, from, &mine.sin_addr);
            theirs.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        const socklen_t size = isV6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        const int socket = ::socket(isV6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&local), size), 0) << from;
        EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&remote), size), 0) << from;
        constexpr std::string_view Request = "POST /address HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
        ::send(socket, Request.data(), Request.size(), MSG_NOSIGNAL);
        std::string answer;
        char piece[4096];
        for (ssize_t got; (got = ::recv(socket, piece, sizeof(piece), 0)) > 0;) answer.append(piece, got);
        ::close(socket);
        return answer.substr(std::min(answer.find("\r\n\r\n") + 4, answer.size()));
    };
    // An IPv4 caller is named as IPv6 by such a socket, and counts as itself.
    EXPECT_EQ(addressSeen("127.0.0.2"), "127.0.0.2");
    EXPECT_EQ(addressSeen("127.0.0.3"), "127.0.0.3");
    EXPECT_EQ(addressSeen("::1"), "::/64");
}

/// The answer's body to a call on the servers' door at `door` that bears `bearer`; empty when none came.
std::string CallAtDoor(const std::filesystem::path& door, const std::string& bearer) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    door.native().copy(address.sun_path, sizeof(address.sun_path) - 1);
    std::string answer;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        const std::string request =
            "POST /address HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + bearer + "\r\nContent-Length: 0\r\n\r\n";
        ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
        char piece[4096];
        for (ssize_t got; (got = ::recv(socket, piece, sizeof(piece), 0)) > 0;) answer.append(piece, got);
    }
    ::close(socket);
    return answer.substr(std::min(answer.find("\r\n\r\n") + 4, answer.size()));
}

std::filesystem::perms ModeOf(const std::filesystem::path& path) {
    return std::filesystem::symlink_status(path).permissions();
}

TEST(HttpHostTest, TheServersDoorIsASocketInAFolderOfTheServicesUserAloneWhereverTheDataFolderLies) {
    using std::filesystem::perms;
    const TemporaryFolder data;
    const auto started = [](const std::filesystem::path& folder) {
        auto host = std::make_unique<HttpHost>();
        host->Post("/address", [](const HttpCall& call) { return HttpAnswer{.body = call.address}; });
        host->TrustBearer("server secret", folder);
        host->Start("127.0.0.1", 0);
        return host;
    };
    {
        // A door left behind by services that were killed answers nobody, and is taken over.
        std::filesystem::create_directory(data.Path() / "door");
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{.sun_family = AF_UNIX};
        (data.Path() / "door" / "servers.sock").native().copy(address.sun_path, sizeof(address.sun_path) - 1);
        ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(left);
        const auto host = started(data.Path() / "door");
        EXPECT_EQ(host->ServersDoor(), data.Path() / "door" / "servers.sock");
        EXPECT_EQ(ModeOf(data.Path() / "door"), perms::owner_all);
        EXPECT_EQ(ModeOf(host->ServersDoor()), perms::owner_read | perms::owner_write);
        // A server's call is counted as this machine's; another is refused.
        EXPECT_EQ(CallAtDoor(host->ServersDoor(), "server secret"), "127.0.0.1");
        EXPECT_THAT(CallAtDoor(host->ServersDoor(), "a player's ticket"), testing::HasSubstr("NotAuthorized"));
        // A second copy of the services on the same folder would take the door's calls from the first.
        EXPECT_THROW(started(data.Path() / "door"), std::runtime_error);
        EXPECT_EQ(CallAtDoor(host->ServersDoor(), "server secret"), "127.0.0.1");
        host->Stop();
        host->Start("127.0.0.1", 0);
        EXPECT_EQ(CallAtDoor(host->ServersDoor(), "server secret"), "127.0.0.1");
    }
    {
        // Too long a path for a socket's: the door is in a private folder, which goes with the host.
        const std::filesystem::path deep = data.Path() / std::string(60, 'd') / std::string(60, 'e');
        std::filesystem::create_directories(deep);
        std::filesystem::path made;
        {
            const auto host = started(deep / "door");
            made = host->ServersDoor().parent_path();
            EXPECT_FALSE(std::filesystem::exists(deep / "door"));
            EXPECT_EQ(ModeOf(made), perms::owner_all);
            EXPECT_EQ(CallAtDoor(host->ServersDoor(), "server secret"), "127.0.0.1");
        }
        EXPECT_FALSE(std::filesystem::exists(made));
    }
    {
        // Whoever could put a link in the data folder could lead the door to a folder that he opens.
        const std::filesystem::path elsewhere = data.Path() / "elsewhere";
        std::filesystem::create_directory(elsewhere);
        std::filesystem::create_directory_symlink(elsewhere, data.Path() / "linked");
        EXPECT_THROW(started(data.Path() / "linked"), std::runtime_error);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    }
}

TEST(HttpHostTest, AStrangersWholeRequestsWaitForAWorkerOnlyUpToHisShareAndNobodyElseWaitsBehindThem) {
    // Each call holds its worker until the test lets them all go, so that what the host keeps can be counted.
    HttpHost host;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    host.Post("/hold", [&](const HttpCall&) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return isReleased; });
        return HttpAnswer{.body = "{}"};
    });
    host.Post("/quick", [](const HttpCall&) { return HttpAnswer{.body = "{}"}; });
    const auto port = static_cast<uint16_t>(host.Start("127.0.0.1", 0));
    const auto send = [&](const char* from, std::string_view path) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const timeval patience{.tv_sec = 20};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        sockaddr_in own{.sin_family = AF_INET};
        inet_pton(AF_INET, from, &own.sin_addr);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(port)};
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof(own)), 0);
        EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)), 0);
        const std::string request = fmt::format("POST {} HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", path);
        ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
        return socket;
    };
    const auto isAnswered = [](int socket) {
        char head[16] = {};
        const bool answered = ::recv(socket, head, sizeof(head) - 1, MSG_WAITALL) > 0 &&
                              std::string_view(head).starts_with("HTTP/1.1 200");
        ::close(socket);
        return answered;
    };

    // A stranger sends far more whole requests than the workers take up, as fast as he can, and keeps them open.
    constexpr int Sent = 1'500;
    std::vector<int> stranger;
    for (int call = 0; call < Sent; ++call) stranger.push_back(send("127.0.0.5", "/hold"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Another player's call is taken up in its turn once a worker is free, before the stranger's waiting ones.
    const int player = send("127.0.0.6", "/quick");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        const std::lock_guard lock(mutex);
        isReleased = true;
    }
    released.notify_all();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(isAnswered(player));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);

    // Beyond the workers and the requests waiting for them, the host holds his connections only as many as it
    // holds of anyone's that are not taken up yet: 8 + 64 + 1,024. The rest went unanswered.
    const auto answered = std::ranges::count_if(stranger, isAnswered);
    EXPECT_GE(answered, 8 + 64);
    EXPECT_LE(answered, 8 + 64 + 1'024);
}

TEST(HttpHostTest, LongRequestsHoldOnlyWorkersOfTheirOwnAndShortCallsGoOnBesideThem) {
    HttpHost host;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    std::atomic<int> held = 0;
    host.Post("/hold", [&](const HttpCall&) {
        ++held;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return isReleased; });
        return HttpAnswer{.body = "{}"};
    });
    host.Post("/quick", [](const HttpCall&) { return HttpAnswer{.body = "{}"}; });
    const int port = host.Start("127.0.0.1", 0);
    const auto release = [&] {
        {
            const std::lock_guard lock(mutex);
            isReleased = true;
        }
        released.notify_all();
    };

    // Twelve strangers each send a body as long as a whole saved game, more than there are workers, and each call
    // holds the worker that answers it.
    std::atomic<int> answered = 0;
    std::vector<std::jthread> strangers;
    for (int number = 0; number < 12; ++number) {
        strangers.emplace_back([&, from = fmt::format("127.0.3.{}", number + 1)] {
            answered += PostFrom(from, port, "/hold", "", std::string(100'000, ' ')).status == 200;
        });
    }
    for (int wait = 0; wait < 500 && held < 4; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(held, 12);

    // Another player's short call is answered while they still hold theirs.
    std::promise<int> quick;
    std::jthread player([&] { quick.set_value(PostFrom("127.0.0.6", port, "/quick", "", "{}").status); });
    const bool isQuick = quick.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release();
    player.join();
    strangers.clear();
    EXPECT_TRUE(isQuick);
    EXPECT_EQ(answered, 12);
}

TEST_F(HttpServicesTest, SlowAndSilentConnectionsDelayNobodyElse) {
    const auto port = static_cast<uint16_t>(std::stoi(Split(services.Url(), ':').back()));
    const auto open = [&] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        return socket;
    };
    const auto latency = [&] {
        std::vector<double> milliseconds;
        for (int call = 0; call < 7; ++call) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(Post(services.Url(), "/api/GetClientSettings", "", "{}").status, 200);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::ranges::sort(milliseconds);
        return milliseconds[milliseconds.size() / 2];
    };
    const double alone = latency();

    // A third say nothing, a third dribble their headers and a third their body, for as long as the test lasts.
    std::vector<int> idle, heads, bodies;
    for (int i = 0; i < 200; ++i) (i % 3 == 0 ? idle : i % 3 == 1 ? heads : bodies).push_back(open());
    constexpr std::string_view StartOfHead = "POST /api/SignIn HTTP/1.1\r\nHost: x\r\n";
    for (const int socket : heads) ::send(socket, StartOfHead.data(), StartOfHead.size(), MSG_NOSIGNAL);
    for (const int socket : bodies) {
        constexpr std::string_view Head = "POST /api/SignIn HTTP/1.1\r\nHost: x\r\nContent-Length: 9000\r\n\r\n{";
        ::send(socket, Head.data(), Head.size(), MSG_NOSIGNAL);
    }
    std::atomic<bool> isDone = false;
    std::jthread dribbler([&] {
        while (!isDone) {
            for (const int socket : heads) ::send(socket, "X", 1, MSG_NOSIGNAL);
            for (const int socket : bodies) ::send(socket, " ", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double besieged = latency();
    isDone = true;
    for (const auto* sockets : {&idle, &heads, &bodies}) {
        for (const int socket : *sockets) ::close(socket);
    }
    std::cout << fmt::format("A call takes {:.1f} ms alone and {:.1f} ms beside 200 slow connections\n", alone,
                             besieged);
    EXPECT_LT(besieged, alone + 100);
}

TEST_F(HttpServicesTest, ACodeExpiresAndAllowsFewTriesAndCodesComeNoFasterThanTheScreenAsks) {
    ASSERT_EQ(Account("send-code", {}), 200);
    EXPECT_EQ(Account("send-code", {}), 1009);
    Clock::Advance(TimeSpan::FromMinutes(10));
    EXPECT_EQ(Account("verify-code", {{"verification_code", MailedCode()}}), 1005);

    // Five wrong tries from one address, and that address waits, even with the right code, for 30 s.
    ASSERT_EQ(Account("send-code", {}), 200);
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(Account("verify-code", {{"verification_code", "000000x"}}), 1005);
    EXPECT_EQ(Account("verify-code", {{"verification_code", MailedCode()}}), 1009);
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(Account("verify-code", {{"verification_code", MailedCode()}}), 200);
}

TEST_F(HttpServicesTest, WrongPasswordsWaitEverLongerAndNewPasswordsKeepTheScreensRule) {
    ASSERT_EQ(Account("send-code", {}), 200);
    for (const char* weak : {"7391", "dunes2030", "DUNES2030", "DunesDunes", "Dun2030"}) {
        EXPECT_EQ(Account("register", {{"password", weak}, {"verification_code", MailedCode()}}), 1010) << weak;
    }
    ASSERT_EQ(Account("register", {{"password", "Dunes2030"}, {"verification_code", MailedCode()}}), 200);

    const auto login = [&](const char* password) { return Account("login", {{"password", password}}); };
    for (int attempt = 0; attempt < 5; ++attempt) EXPECT_EQ(login("Dunes2031"), 1003);
    // The right password waits too, or guessing would go on; the next wrong one doubles the wait.
    EXPECT_EQ(login("Dunes2030"), 1009);
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(login("Dunes2031"), 1003);
    Clock::Advance(TimeSpan::FromSeconds(59));
    EXPECT_EQ(login("Dunes2030"), 1009);
    Clock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(login("Dunes2030"), 200);
    EXPECT_EQ(login("Dunes2031"), 1003);
    EXPECT_EQ(login("Dunes2030"), 200);

    // Tries sent at once are counted before their hashes are compared.
    std::vector<std::jthread> guesses;
    std::atomic<int> wrong = 0;
    for (int guess = 0; guess < 24; ++guess) guesses.emplace_back([&] { wrong += login("Dunes2031") == 1003; });
    guesses.clear();
    EXPECT_EQ(wrong, 5);

    // The mailbox's owner is let in again by a reset, which keeps the rule too.
    ASSERT_EQ(Account("forgot-password", {}), 200);
    EXPECT_EQ(Account("reset-password", {{"new_password", "oasis"}, {"verification_code", MailedCode()}}), 1010);
    ASSERT_EQ(Account("reset-password", {{"new_password", "Oasis2031"}, {"verification_code", MailedCode()}}), 200);
    EXPECT_EQ(login("Oasis2031"), 200);
}

// Wrong passwords and a code asked for while the services ran on a clock a year ahead: back on the right clock each
// wait keeps its own length from now, where a single wrong password kept the owner from his account, a code he asked
// for kept him from a new one to reset its password, and wrong codes kept his address from the right one, for a year.
TEST_F(HttpServicesTest, WaitsBegunOnAClockAheadKeepTheirOwnLengthsBackOnTheRightClock) {
    ASSERT_EQ(Account("send-code", {}), 200);
    ASSERT_EQ(Account("register", {{"password", "Dunes2030"}, {"verification_code", MailedCode()}}), 200);
    const auto login = [&](const char* password) { return Account("login", {{"password", password}}); };
    const DateTime rightNow = Clock::UtcNow();

    Clock::Hold(rightNow.AddDays(365));
    ASSERT_EQ(login("Dunes2031"), 1003);
    Clock::Hold(rightNow.AddMinutes(5));
    EXPECT_EQ(login("Dunes2030"), 200) << "one wrong password, which costs nothing, kept him out a year";

    Clock::Hold(rightNow.AddDays(365).AddMinutes(5));
    for (int attempt = 0; attempt < 5; ++attempt) ASSERT_EQ(login("Dunes2031"), 1003);
    ASSERT_EQ(Account("forgot-password", {}), 200);
    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_EQ(login("Dunes2030"), 1009) << "the wait after five wrong passwords, 30 s from now";
    EXPECT_EQ(Account("forgot-password", {}), 1009) << "the wait for another code, 25 s from now";
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(login("Dunes2030"), 200) << "kept from his account a year";
    ASSERT_EQ(Account("forgot-password", {}), 200) << "kept from a new code a year";
    EXPECT_EQ(Account("reset-password", {{"new_password", "Oasis2031"}, {"verification_code", MailedCode()}}), 200);

    // Five wrong codes from this address on that clock: the address waits its 30 s from now for the right one.
    Clock::Hold(rightNow.AddDays(365).AddMinutes(10));
    ASSERT_EQ(Account("forgot-password", {}), 200);
    for (int attempt = 0; attempt < 5; ++attempt)
        ASSERT_EQ(Account("verify-code", {{"verification_code", "000000x"}}), 1005);
    Clock::Hold(rightNow.AddMinutes(20));
    EXPECT_EQ(Account("verify-code", {{"verification_code", MailedCode()}}), 1009);
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(Account("verify-code", {{"verification_code", MailedCode()}}), 200) << "kept from his codes a year";
}

TEST_F(HttpServicesTest, NoPathLeadsOutOfItsFolder) {
    EXPECT_EQ(Account("send-code", {{"email", "../../a@example.com"}}), 1002);
    for (const auto& [id, path] :
         {std::pair("me", "../.."), {"me", "a/../../b"}, {"me", "/tmp"}, {"../me", "a"}, {"me", ""}}) {
        EXPECT_EQ(Upload(id, path, gif).status, 400) << path << " " << id;
    }
    EXPECT_EQ(Upload("me", "a", "<script>").status, 400);
    EXPECT_FALSE(std::filesystem::exists(services.Path() / "uploads"));

    Upload("me", "a", gif);
    Files::WriteAtomically(services.Path() / "private.gif", gif);
    for (const std::string& path : {std::string("../private.gif"), std::string("%2e%2e/private.gif"),
                                    (services.Path() / "private.gif").string(), std::string("a")}) {
        EXPECT_EQ(httplib::Client(services.Url()).Get("/files/" + path)->status, 404) << path;
    }
}

TEST_F(HttpServicesTest, AnUploadNeedsATicketARealPictureAndRoomInItsPlayersShare) {
    EXPECT_EQ(Upload("me", "Avatars", gif, "").status, 401);
    EXPECT_EQ(Upload("me", "Avatars", gif, "forged").status, 401);
    const std::string zeros = "\x89PNG\r\n\x1a\n" + std::string(1 << 20, '\0');
    EXPECT_EQ(Upload("me", "Avatars", zeros).status, 400);
    EXPECT_EQ(Upload("me", "Avatars", "GIF89a and so on").status, 400);

    // A picture with six megabytes after its end is still a picture, but three are more than a player's share.
    const std::string padded = gif + std::string(6 << 20, '\0');
    EXPECT_EQ(Upload("me", "Avatars", padded).status, 200);
    EXPECT_EQ(Upload("me", "Avatars", padded).status, 200);
    EXPECT_EQ(Upload("me", "Avatars", padded).status, 413);
    const TestPlayer other(services);
    EXPECT_EQ(Upload("me", "Avatars", padded, other.login.SessionTicket).status, 200);
}

TEST_F(HttpServicesTest, AnAvatarMustStayBelowItsLimit) {
    const std::string avatars = Velkor::Constant::ProfileAvatarFilePath;
    const size_t limit = Velkor::Constant::ProfileAvatarMaxBytes;
    EXPECT_EQ(Upload("me", avatars, gif + std::string(limit - gif.size(), '\0')).status, 413);
    EXPECT_EQ(Upload("me", avatars, gif + std::string(limit - gif.size() - 1, '\0')).status, 200);
}

TEST_F(HttpServicesTest, AnUploadNeverReplacesAnother) {
    const std::string first = Upload("me", "Avatars", gif).body.at("filename");
    Upload("me", "Avatars", gif + " from an impostor");
    EXPECT_EQ(httplib::Client(services.Url()).Get(first.substr(services.Url().size()))->body, gif);
}

TEST(PictureServiceTest, TellsAndServesTheCataloguesPictures) {
    const TestServices services;
    const std::string coin = Velkor::Constant::CoinItemId;
    const Reply reply = Post(services.Url(), "/image-data", services.Secrets().imageDataToken,
                             Json{{"ids", {coin, "no-such-item"}}}.dump());
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.at("status"), "success");
    ASSERT_EQ(reply.body.at("data").size(), 1u);
    const auto images = FromJsonTree<std::vector<CatalogImage>>(reply.body.at("data").at(coin));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Tag + " " + images[0].Type, "Required Thumbnail");

    httplib::Client web(services.Url());
    const auto picture = [&](const std::string& path) { return web.Get(path); };
    const httplib::Result listed = picture(images[0].Url.substr(services.Url().size()));
    const httplib::Result byId = picture("/item-pictures/Thumbnail/" + coin + ".png");
    ASSERT_TRUE(listed && byId);
    EXPECT_EQ(byId->status, 200);
    EXPECT_EQ(byId->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(byId->body, listed->body);
    for (const std::string& path :
         {"/item-pictures/Screenshot/" + coin + ".png", std::string("/item-pictures/Thumbnail/no-such-item.png")})
        EXPECT_EQ(picture(path)->status, 404) << path;
}

TEST_F(HttpServicesTest, RefusesWrongTokensAndOversizedBodies) {
    for (const char* path : {"/account/login", "/upload-file", "/upload-image", "/image-data"}) {
        EXPECT_EQ(Post(services.Url(), path, "wrong", "{}").status, 401) << path;
    }
    const Reply reply = Post(services.Url(), "/upload-file", "", std::string(HttpHost::MaxBodyBytes + 1, ' '));
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.body.value("CodeName", ""), "RequestTooLarge");
}

TEST(ServicesProcessTest, AStartWithRoomForTooFewFilesSaysSoWhereverItStops) {
    // From a few files to as many as a start takes: each refusal on the way names its true cause, where the catalogue
    // read as missing and a setting as unreadable. One file at a time while the services' own are opened, and then
    // in steps up to a new player's start.
    std::vector<std::string> refusals;
    std::string line;
    for (rlim_t files = 6; files < 512 && !line.starts_with("Listening on"); files += files < 64 ? 1 : 16) {
        const TemporaryFolder folder;
        line = ServicesProcess(folder.Path(), files).said;
        if (line.starts_with("Listening on")) break;
        EXPECT_THAT(line, testing::ContainsRegex("Too (many|few) open files")) << "with room for " << files << " files";
        refusals.push_back(line);
    }
    EXPECT_THAT(line, testing::StartsWith("Listening on"));
    EXPECT_GE(refusals.size(), 3u);
}

TEST(ServicesProcessTest, AStartWithRoomForFewFilesServesAPlayerOrNamesALimitThatDoes) {
    // Each start either answers a new player's first calls or says that the files are too few, and how many would do;
    // a start with as many answers them. One that listened with no room for a player's calls told him that it was
    // busy. Whether a whole game plays at the limit named is for the script that starts one against it.
    std::signal(SIGPIPE, SIG_IGN);
    const auto answersFirstCalls = [](const ServicesProcess& services, rlim_t files) {
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(Post(services.url, "/api/GetClientSettings", "", "{}").status, 200) << files << " files";
        const Json signIn{{"Identity", {{"Kind", "CustomId"}, {"Value", "first-player"}}}, {"CreateAccount", true}};
        const Reply login = Post(services.url, "/api/SignIn", "", signIn.dump());
        EXPECT_EQ(login.status, 200) << files << " files";
        EXPECT_EQ(Post(services.url, "/api/GetInventory", login.body.value("SessionTicket", ""), "{}").status, 200)
            << files << " files";
    };
    std::set<rlim_t> named;
    for (const rlim_t files : {16, 24, 32, 64, 128, 256, 512}) {
        const TemporaryFolder folder;
        const ServicesProcess services(folder.Path(), files);
        std::smatch limit;
        if (services.said.starts_with("Listening on")) {
            answersFirstCalls(services, files);
        } else if (std::regex_search(services.said, limit, std::regex("open files.*ulimit -n ([0-9]+)"))) {
            named.insert(std::stoul(limit[1]));
        } else {
            ADD_FAILURE() << "with room for " << files << " files: " << services.said;
        }
    }
    ASSERT_FALSE(named.empty());
    for (const rlim_t files : named) {
        const TemporaryFolder folder;
        const ServicesProcess services(folder.Path(), files);
        ASSERT_THAT(services.said, testing::StartsWith("Listening on")) << "with room for the " << files << " named";
        answersFirstCalls(services, files);
    }
}

TEST(ServicesProcessTest, AQuietSignInIsNeverPushedOutForACrowdOfAddressesEachHoldingAnUnfinishedCall) {
    // With room for 320 open files, 300 addresses that the services have never answered each hold one call that they
    // never finish, more than the services have sockets for, and open another as soon as theirs is closed. Each holds
    // as many as a quiet address whose whole sign-in has just come: the crowd's unfinished calls must go, not his,
    // whether his address is new or was answered a moment before the crowd came.
    std::signal(SIGPIPE, SIG_IGN);
    constexpr int Crowd = 300, Quiet = 12;
    const TemporaryFolder folder;
    ServicesProcess services(folder.Path(), 320);
    ASSERT_THAT(services.said, testing::StartsWith("Listening on"));
    const int port = std::stoi(Split(services.url, ':').back());
    const auto quiet = [](int number) { return fmt::format("127.4.0.{}", number + 1); };
    for (int number = 1; number < Quiet; number += 2)
        ASSERT_EQ(PostFrom(quiet(number), port, "/api/GetClientSettings", "", "{}").status, 200);
    std::atomic<bool> isDone = false;
    std::atomic<int> held = 0, pushedOut = 0;
    std::jthread crowd([&] {
        std::vector<pollfd> sockets(Crowd);
        const auto hold = [&](int number) {
            const int socket = SocketFrom(fmt::format("127.3.{}.{}", number / 200, number % 200 + 1));
            sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
            server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0) {
                constexpr std::string_view Head = "POST /api/SignIn HTTP/1.1\r\nHost: 127.0.0.1\r\n";
                ::send(socket, Head.data(), Head.size(), MSG_NOSIGNAL);
            }
            sockets[number] = {.fd = socket, .events = POLLIN};
        };
        for (int number = 0; number < Crowd; ++number) hold(number);
        held = Crowd;
        for (int round = 0; round < 100'000 && !isDone; ++round) {
            if (::poll(sockets.data(), sockets.size(), 20) <= 0) continue;
            for (int number = 0; number < Crowd; ++number) {
                if (!sockets[number].revents) continue;
                ::close(sockets[number].fd);
                ++pushedOut;
                hold(number);
            }
        }
        for (const pollfd& socket : sockets) ::close(socket.fd);
    });
    for (int round = 0; round < 500 && (held < Crowd || pushedOut < Crowd - 200); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const Json signIn{{"Identity", {{"Kind", "CustomId"}, {"Value", "quiet"}}}, {"CreateAccount", true}};
    std::vector<int> codes;
    for (int number = 0; number < Quiet; ++number) {
        codes.push_back(PostFrom(quiet(number), port, "/api/SignIn", "", signIn.dump()).status);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    isDone = true;
    crowd.join();
    std::cout << fmt::format("The crowd's unfinished calls were pushed out {} times\n", pushedOut.load());
    EXPECT_THAT(codes, testing::Each(200));
    EXPECT_GT(pushedOut, Crowd - 200);
    EXPECT_EQ(services.Stop(SIGTERM), 0);
}

TEST(ServicesProcessTest, AKillLosesNoAcknowledgedPurchaseAndLeavesNoneHalfDone) {
    constexpr int Kills = 50, StartingKeys = 10'000'015, StartingNitro = 5;
    std::signal(SIGPIPE, SIG_IGN);
    const TemporaryFolder folder;
    const ServiceOptions options{.dataFolder = folder.Path() / ServicesFolderName, .contentFolder = SmallTitle()};
    std::string ticket;
    {
        ServiceHost services(options);
        TestPlayer player(services);
        player.Arrange([](Player& account) { account.Grant(Velkor::Constant::KeyItemId, 10'000'000); });
        ticket = player.login.SessionTicket;
    }

    const std::string purchase = ToJson(PurchaseItemRequest{"nitro-pack", 1, {{Velkor::Constant::KeyItemId, 10}}});
    std::mt19937 random(7);
    int acknowledged = 0;
    for (int round = 0; round <= Kills; ++round) {
        ServicesProcess server(folder.Path());
        std::map<std::string, int> held;
        for (const auto& item :
             FromJsonTree<InventoryPage>(Post(server.url, "/api/GetInventory", ticket, "{}").body).Items) {
            held[item.Id] = *item.Amount;
        }
        const int paidFor = (StartingKeys - held[Velkor::Constant::KeyItemId]) / 10;
        ASSERT_EQ(held["nitro"], StartingNitro + 5 * paidFor);
        // The kill may fall between a commit and its answer.
        ASSERT_TRUE(paidFor == acknowledged || paidFor == acknowledged + 1) << paidFor << " for " << acknowledged;
        acknowledged = paidFor;
        if (round == Kills) {
            EXPECT_EQ(server.Stop(SIGTERM), 0);
            break;
        }

        const std::jthread buyer([&] {
            while (Post(server.url, "/api/PurchaseItem", ticket, purchase).status == 200) ++acknowledged;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40'000));
        server.Stop(SIGKILL);
    }
    EXPECT_GT(acknowledged, 0);
}

}  // namespace
}  // namespace NORV::Testing

namespace NORV::Testing {
namespace {

TEST(HouseAdServiceTest, ServesOnlyTheTitlesUnitsAndFilesAndPaysEachImpressionOnce) {
    const TestServices services;
    const auto post = [&](const std::string& operation, const Json& body) {
        return Post(services.Url(), "/ads/" + operation, "", body.dump());
    };
    EXPECT_TRUE(post("consent", {{"DeviceId", "d"}, {"Region", "DE"}}).body.at("IsConsentRequired"));
    EXPECT_FALSE(post("consent", {{"DeviceId", "d"}, {"Region", "SA"}}).body.at("IsConsentRequired"));

    const Json rewarded = {{"UnitId", "velkor-android-rewarded-1"}, {"AdFormat", "Rewarded"}, {"Language", "ar"}};
    EXPECT_EQ(post("load", {{"UnitId", "someone-elses"}, {"AdFormat", "Rewarded"}}).status, 400);
    EXPECT_EQ(post("load", {{"UnitId", "velkor-android-rewarded-1"}, {"AdFormat", "Banner"}}).status, 400);
    const Reply first = post("load", rewarded);
    const Reply second = post("load", rewarded);
    ASSERT_EQ(first.status, 200);
    EXPECT_NE(first.body.at("AdId"), second.body.at("AdId"));
    EXPECT_EQ(first.body.at("Headline"), "الطريق السريع لك بعد الغروب");

    const Json serving = {{"ResponseId", first.body.at("ResponseId")}};
    EXPECT_EQ(post("impression", serving).body.at("ValueMicros"), 15000);
    EXPECT_EQ(post("impression", serving).status, 409);
    EXPECT_EQ(post("impression", {{"ResponseId", "house-999"}}).status, 404);

    const std::string media = first.body.at("MediaUrl");
    httplib::Client client(services.Url());
    EXPECT_EQ(client.Get(media.substr(services.Url().size()))->status, 200);
    for (const std::string path : {"backend/settings.json", "../ads/house_ads.json", "ads/house_ads.json"})
        EXPECT_EQ(client.Get("/ads/media/" + path)->status, 404) << path;
}

}  // namespace
}  // namespace NORV::Testing
