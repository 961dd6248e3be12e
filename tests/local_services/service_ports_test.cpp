/*
 * Starts the chat, room and voice servers through TestServices and compares the port each was
 * given, the port it reports once running and the port the title data tells the games. The tests
 * cover ports set by option, no ports at all, ports set by a changed title entry, and starts that
 * must fail. Fixed ports come from helpers that bind a free port and let it go again, so nothing
 * reserves the number between the helper's return and the server's start.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "local_services/backend/backend_server.h"
#include "local_services/chat_server_process.h"
#include "local_services/rooms/room_host.h"
#include "local_services/service_host.h"
#include "local_services/voice/voice_host.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/net/datagram_host.h"
#include "platform/net/tcp.h"
#include "support/chat_peer.h"
#include "support/test_services.h"

namespace NORV::LocalServices {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::HasSubstr;

/// UDP ports that were free a moment ago, each another.
std::vector<uint16_t> FreeUdpPorts(int count) {
    // Holds every socket open until the function returns. If each closed before the next was
    // bound, the system could hand out the same number twice.
    std::vector<std::unique_ptr<DatagramHost>> held;
    std::vector<uint16_t> ports;
    for (int taken = 0; taken < count; ++taken) {
        ports.push_back(
            held.emplace_back(std::make_unique<DatagramHost>(DatagramSettings{.address = "127.0.0.1"}))->Port());
    }
    return ports;
}

uint16_t FreeTcpPort() {
    // Port 0 lets the system choose. The temporary listener lives until the end of this statement,
    // so the number is read while it is still bound and is free again for the caller.
    return TcpListener("127.0.0.1", 0, 1).Port();
}

/// Whether the chat server's monitoring takes a tool's connection on TCP `port`, once it has started.
bool MonitoringListensOn(const ChatServerProcess& chat, uint16_t port) {
    // A connection alone could be answered by some other process on that port, so the chat
    // server's own log must name the port first.
    return AwaitInRealTime([&] {
        const std::string started = fmt::format("WebSocket server started on TCP port {}.", port);
        // A log that can't be read counts as empty, which means not started yet rather than an
        // error.
        if (!Contains(Files::Read(chat.Folder() / "chat_server.log").value_or(""), started)) return false;
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The result is kept so that the socket is closed whether or not the connection succeeded.
        const bool isTaken = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(socket);
        return isTaken;
    });
}

/// What the title data tells the games of a server's place, whatever the order of its fields.
nlohmann::json TitleEntry(ServiceHost& services, const char* key) {
    // Writing the entry out and parsing it again gives a plain nlohmann::json, which sorts object
    // keys, so the comparisons below don't depend on field order.
    return nlohmann::json::parse(services.Backend().Title().Data(key).dump());
}

TEST(ServicePortsTest, EachServerListensOnThePortGivenForItAndTheTitleTellsTheGamesSo) {
    // An operator behind a firewall opens these ports to players: each server must be there at every start.
    const std::vector<uint16_t> ports = FreeUdpPorts(3);
    const uint16_t monitoring = FreeTcpPort();
    // The three UDP ports differ, so two servers with swapped ports would fail the checks. The
    // monitoring port is TCP, a separate number space, and can't clash with them.
    TestServices services(
        {.roomPort = ports[0], .chatPort = ports[1], .voicePort = ports[2], .chatMonitoringPort = monitoring});
    const ChatServerProcess& chat = services.StartChat();
    EXPECT_EQ(chat.Port(), ports[1]);
    EXPECT_EQ(services.StartRooms().Port(), ports[0]);
    EXPECT_EQ(services.StartVoice().Port(), ports[2]);
    // The chat entry is nested under "1", while the room and voice entries are flat.
    EXPECT_EQ(TitleEntry(services, "NorvChatServerConfig"),
              nlohmann::json({{"1", {{"address", ""}, {"port", ports[1]}}}}));
    EXPECT_EQ(TitleEntry(services, "RoomServiceConfig"), nlohmann::json({{"address", ""}, {"port", ports[0]}}));
    EXPECT_EQ(TitleEntry(services, "VoiceServiceConfig"), nlohmann::json({{"address", ""}, {"port", ports[2]}}));
    EXPECT_TRUE(MonitoringListensOn(chat, monitoring));
    // The servers still run here, so binding their ports again must throw. This catches a port
    // that is reported but not really bound.
    for (const uint16_t port : ports)
        EXPECT_ANY_THROW(DatagramHost({.address = "127.0.0.1", .port = port})) << port << " is not taken";
}

TEST(ServicePortsTest, WithoutPortsEachServerTakesAFreeOneAndTheMonitoringTheChatPortsNumber) {
    TestServices services;
    const ChatServerProcess& chat = services.StartChat();
    const uint16_t rooms = services.StartRooms().Port(), voice = services.StartVoice().Port();
    EXPECT_NE(chat.Port(), 0);
    EXPECT_NE(rooms, 0);
    EXPECT_NE(voice, 0);
    EXPECT_NE(rooms, voice);
    EXPECT_EQ(TitleEntry(services, "NorvChatServerConfig")["1"]["port"], chat.Port());
    EXPECT_EQ(TitleEntry(services, "RoomServiceConfig")["port"], rooms);
    EXPECT_EQ(TitleEntry(services, "VoiceServiceConfig")["port"], voice);
    // The same number can serve both, as chat holds it on UDP and monitoring on TCP.
    EXPECT_TRUE(MonitoringListensOn(chat, chat.Port()));
}

TEST(ServicePortsTest, AnOperatorsChangeOfAServersTitleEntryIsWhatTheGamesAreToldAndWhereItListens) {
    // Where the start wrote over the change, the games were told a free port that the operator had not opened.
    const std::vector<uint16_t> ports = FreeUdpPorts(2);
    // Each entry changes different fields: chat both, rooms the port alone, voice the address
    // alone. The fields left out must still be filled in, with an empty address for rooms and the
    // port actually taken for voice.
    TestServices services(
        {.titleChanges = {{"NorvChatServerConfig", {{"1", {{"address", "chat.example.com"}, {"port", ports[0]}}}}},
                          {"RoomServiceConfig", {{"port", ports[1]}}},
                          {"VoiceServiceConfig", {{"address", "voice.example.com"}}}}});
    EXPECT_EQ(services.StartChat().Port(), ports[0]);
    EXPECT_EQ(services.StartRooms().Port(), ports[1]);
    const uint16_t voice = services.StartVoice().Port();
    EXPECT_EQ(TitleEntry(services, "NorvChatServerConfig"),
              nlohmann::json({{"1", {{"address", "chat.example.com"}, {"port", ports[0]}}}}));
    EXPECT_EQ(TitleEntry(services, "RoomServiceConfig"), nlohmann::json({{"address", ""}, {"port", ports[1]}}));
    EXPECT_EQ(TitleEntry(services, "VoiceServiceConfig"),
              nlohmann::json({{"address", "voice.example.com"}, {"port", voice}}));
}

TEST(ServicePortsTest, APortAskedForTwiceOrTakenStopsTheStartAndIsNamed) {
    const std::vector<uint16_t> ports = FreeUdpPorts(2);
    // Gives the exception's text, or "it started" if nothing was thrown. That phrase holds none of
    // the expected substrings, so a start that wrongly succeeds fails the match.
    const auto failureOf = [](const std::function<void()>& start) {
        try {
            start();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("it started");
    };
    {
        // The option and the title entry name different ports. The error must show both numbers
        // and the option.
        TestServices services(
            {.chatPort = ports[0], .titleChanges = {{"NorvChatServerConfig", {{"1", {{"port", ports[1]}}}}}}});
        EXPECT_THAT(
            failureOf([&] { services.StartChat(); }),
            AllOf(HasSubstr("--chat-port"), HasSubstr(std::to_string(ports[0])), HasSubstr(std::to_string(ports[1]))));
    }
    {
        // The port is a JSON string instead of a number, and the message must quote it as written.
        TestServices services({.titleChanges = {{"VoiceServiceConfig", {{"port", "9000"}}}}});
        EXPECT_THAT(failureOf([&] { services.StartVoice(); }), HasSubstr("\"9000\""));
    }
    // Unlike the helpers' sockets, these two stay bound to the end of the test, so the starts
    // below meet an occupied port. Monitoring needs the TCP one, since a UDP socket wouldn't block
    // it.
    const DatagramHost takenUdp({.address = "127.0.0.1"});
    const TcpListener takenTcp("127.0.0.1", 0, 1);
    const std::string udp = std::to_string(takenUdp.Port()), tcp = std::to_string(takenTcp.Port());
    TestServices chatOnTaken({.chatPort = takenUdp.Port()});
    EXPECT_THAT(failureOf([&] { chatOnTaken.StartChat(); }), HasSubstr(udp));
    TestServices monitoringOnTaken({.chatMonitoringPort = takenTcp.Port()});
    EXPECT_THAT(failureOf([&] { monitoringOnTaken.StartChat(); }), AllOf(HasSubstr("monitoring"), HasSubstr(tcp)));
    TestServices voiceOnTaken({.voicePort = takenUdp.Port()});
    EXPECT_THAT(failureOf([&] { voiceOnTaken.StartVoice(); }), HasSubstr(udp));
}

}  // namespace
}  // namespace NORV::LocalServices
