// The places of every server belong to everyone. However many connections one attacker opens, bare or never signed in,
// they hold no more than that address's share, and not for long: players behind other addresses still get in, and so
// do many players behind one address, all at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <thread>

#include "local_services/chat_server_process.h"
#include "local_services/realtime/realtime_host.h"
#include "local_services/rooms/room_host.h"
#include "local_services/voice/voice_host.h"
#include "online/data/room_service_wire.h"
#include "platform/net/datagram_host.h"
#include "realtime/data/connection_records.h"
#include "realtime/data/server_codes.h"
#include "realtime/rpc/connection_request.h"
#include "realtime/rpc/frame.h"
#include "social/data/voice_wire.h"
#include "support/chat_peer.h"
#include "support/datagram_probe.h"
#include "support/test_services.h"

namespace NORV::LocalServices {
namespace {

namespace Rt = RealtimeMultiplayer;
using namespace std::chrono;

struct Ports {
    uint16_t rooms = 0, voice = 0, game = 0, chat = 0;
};

/// One player's game, as it signs in to the room service (once for each purpose), the voice relay and the lobby from
/// one address: each connection signs in as soon as it is made.
class Visitor {
public:
    Visitor(const Testing::TestPlayer& player, const Ports& ports, const std::string& secret,
            const std::string& fromAddress, std::vector<std::string> purposes = {"rooms"})
        : m_Player(player), m_Secret(secret), m_Purposes(std::move(purposes)) {
        for (size_t i = 0; i < m_Purposes.size(); ++i) {
            m_Peers.push_back(std::make_unique<Testing::ProtocolPeer>(ports.rooms, fromAddress, false));
        }
        for (const uint16_t port : {ports.voice, ports.game}) {
            m_Peers.push_back(std::make_unique<Testing::ProtocolPeer>(port, fromAddress, false));
        }
        m_HasAsked.resize(m_Peers.size());
    }

    /// Signs in where it has just been connected.
    void Poll() {
        for (size_t i = 0; i < m_Peers.size(); ++i) {
            m_Peers[i]->Poll();
            if (m_Peers[i]->IsConnected() && !m_HasAsked[i]) {
                m_HasAsked[i] = true;
                m_Peers[i]->Send(SignIn(i));
            }
        }
    }

    /// Whether each server has let it in, as its answer says: Connected, SignedIn and approved.
    bool IsIn() const { return RoomsIn() == m_Purposes.size() && IsInVoice() && IsInLobby(); }
    size_t RoomsIn() const {
        size_t in = 0;
        for (size_t i = 0; i < m_Purposes.size(); ++i) {
            in += std::ranges::any_of(m_Peers[i]->messages, [](const std::string& bytes) {
                return RoomWire::Decode(RoomWire::Kind::Event, bytes)["op"] == "Connected";
            });
        }
        return in;
    }
    bool IsInVoice() const {
        return std::ranges::any_of(m_Peers[m_Purposes.size()]->messages,
                                   [](const std::string& bytes) { return Json::parse(bytes)["op"] == "SignedIn"; });
    }
    bool IsInLobby() const {
        return std::ranges::any_of(m_Peers[m_Purposes.size() + 1]->messages, [](const std::string& bytes) {
            const std::optional<Rt::Frame> frame = Rt::Frame::Parse(bytes);
            return frame && frame->kind == Rt::FrameKind::Approved;
        });
    }
    /// Whether each of its connections has had an answer: let in, or closed.
    bool IsAnswered() const {
        for (size_t i = 0; i < m_Peers.size(); ++i) {
            const bool isIn = i < m_Purposes.size() ? RoomsIn() == m_Purposes.size()
                                                    : (i == m_Purposes.size() ? IsInVoice() : IsInLobby());
            if (!isIn && !m_Peers[i]->closeCode) return false;
        }
        return true;
    }

    std::vector<Testing::ProtocolPeer*> Peers() const {
        std::vector<Testing::ProtocolPeer*> peers;
        for (const auto& peer : m_Peers) peers.push_back(peer.get());
        return peers;
    }

private:
    std::string SignIn(size_t index) const {
        const std::string& ticket = m_Player.login.SessionTicket;
        if (index < m_Purposes.size()) {
            return RoomWire::Encode(RoomWire::Kind::Request, {{"op", "Connect"},
                                                              {"version", RoomWire::ProtocolVersion},
                                                              {"nickname", m_Player.Id()},
                                                              {"ticket", ticket},
                                                              {"purpose", m_Purposes[index]}});
        }
        if (index == m_Purposes.size()) return Json{{"op", "SignIn"}, {"ticket", ticket}}.dump();
        Rt::ConnectionRequest request{
            .secretKey = m_Secret, .serverVersion = Rt::ServerVersion, .sessionTicket = ticket};
        request.user.playerId = m_Player.Id();
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), m_Secret));
        return Rt::FrameOf(approval);
    }

    const Testing::TestPlayer& m_Player;
    std::string m_Secret;
    std::vector<std::string> m_Purposes;
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> m_Peers;
    std::vector<bool> m_HasAsked;
};

class SharedPlacesTest : public testing::Test {
protected:
    SharedPlacesTest() {
        ports = {.rooms = services.StartRooms().Port(),
                 .voice = services.StartVoice().Port(),
                 .game = services.StartRealtime().Port(),
                 .chat = services.StartChat().Port()};
    }

    /// Polls the visitors until all of them are in; false after that many seconds.
    bool AllIn(std::vector<std::unique_ptr<Visitor>>& visitors, double seconds) {
        for (const auto end = steady_clock::now() + duration<double>(seconds); steady_clock::now() < end;) {
            for (auto& visitor : visitors) visitor->Poll();
            if (std::ranges::all_of(visitors, [](const auto& visitor) { return visitor->IsIn(); })) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    std::unique_ptr<Visitor> NewVisitor(const Testing::TestPlayer& player, const std::string& fromAddress,
                                        std::vector<std::string> purposes = {"rooms"}) {
        return std::make_unique<Visitor>(player, ports, services.Secrets().client.RealtimeSecret, fromAddress,
                                         std::move(purposes));
    }

    Testing::TestServices services{Testing::SmallTitle()};
    Ports ports;
};

TEST_F(SharedPlacesTest, AFloodOfBareConnectionRequestsFromOneAddressKeepsNobodyElseOut) {
    // More requests than any server has places, and more again every 0.8 s, never finished.
    std::atomic<bool> isOver = false;
    std::thread flooding([&] {
        Testing::HandshakeFlood flood("127.0.0.2");
        for (int burst = 4200; !isOver; burst = 600) {
            for (const uint16_t port : {ports.rooms, ports.voice, ports.game, ports.chat}) flood.Send(port, burst);
            for (const auto next = steady_clock::now() + 800ms; !isOver && steady_clock::now() < next;)
                std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(1s);

    Testing::ChatPeer chat(services);
    chat.Connect();
    const bool isInChat = Testing::AwaitInRealTime([&] { return std::ranges::count(chat.heard, "connected") > 0; }, 10);
    const Testing::TestPlayer player(services);
    std::vector<std::unique_ptr<Visitor>> visitors;
    visitors.push_back(NewVisitor(player, "127.0.0.1"));
    const bool isIn = AllIn(visitors, 10);
    isOver = true;
    flooding.join();
    EXPECT_TRUE(isIn) << "a player was kept out of the rooms, voice or the lobby";
    EXPECT_TRUE(isInChat) << "a player was kept out of chat";
}

TEST_F(SharedPlacesTest, ConnectionsThatNeverSignInHoldOnlyTheirAddresssShare) {
    // One socket fills every place of the game servers, the relay and the room service, and says nothing.
    DatagramHost holder({.address = "127.0.0.3", .maxPeers = 2048, .timeoutSeconds = 60});
    for (int i = 0; i < 512; ++i) holder.Connect("127.0.0.1", ports.game);
    for (int i = 0; i < 272; ++i) holder.Connect("127.0.0.1", ports.voice);
    for (int i = 0; i < 1056; ++i) holder.Connect("127.0.0.1", ports.rooms);
    for (const auto until = steady_clock::now() + 1s; steady_clock::now() < until;) {
        while (holder.Poll(1)) {
        }
    }

    const Testing::TestPlayer player(services);
    std::vector<std::unique_ptr<Visitor>> visitors;
    visitors.push_back(NewVisitor(player, "127.0.0.1"));
    // Within the sign-in time that the relay and the room service give the holder's connections.
    for (const auto until = steady_clock::now() + 3s; steady_clock::now() < until && !visitors[0]->IsIn();) {
        while (holder.Poll(0)) {
        }
        visitors[0]->Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(visitors[0]->IsIn()) << "a player was kept out by connections that never signed in";
}

TEST_F(SharedPlacesTest, SixtyFourPlayersAndFortyBehindOneAddressAllGetInAtOnce) {
    std::vector<std::unique_ptr<Testing::TestPlayer>> players;
    for (int i = 0; i < 104; ++i) players.push_back(std::make_unique<Testing::TestPlayer>(services));
    std::vector<std::unique_ptr<Visitor>> visitors;
    for (int i = 0; i < 64; ++i) visitors.push_back(NewVisitor(*players[i], fmt::format("127.0.0.{}", 10 + i)));
    // More than the address's share of connections that have not signed in: the later ones come in as the first sign
    // in.
    for (int i = 64; i < 104; ++i) visitors.push_back(NewVisitor(*players[i], "127.0.0.9"));
    EXPECT_TRUE(AllIn(visitors, 20));
}

TEST_F(SharedPlacesTest, AccountsMadeFromOneAddressHoldOnlyItsShareOfSignedInPlaces) {
    // Guests that one address has made over the hours, each signed in to the relay, the lobby and the room service
    // for two purposes, as a game is: more than the address's share of each.
    constexpr size_t Accounts = 70;
    std::vector<std::unique_ptr<Testing::TestPlayer>> accounts;
    std::vector<std::unique_ptr<Visitor>> attackers;
    for (size_t i = 0; i < Accounts; ++i) {
        accounts.push_back(std::make_unique<Testing::TestPlayer>(services));
        attackers.push_back(NewVisitor(*accounts.back(), "127.0.0.4", {"rooms", "chat"}));
    }
    ASSERT_TRUE(Testing::AwaitInRealTime(
        [&] {
            for (auto& attacker : attackers) attacker->Poll();
            return std::ranges::all_of(attackers, [](const auto& attacker) { return attacker->IsAnswered(); });
        },
        20));
    // Those beyond the share hear that the server is full, as in its protocol.
    const auto isFull = [](const Testing::ProtocolPeer& peer, uint32_t code) { return peer.closeCode == code; };
    const auto isGameFull = [](const Testing::ProtocolPeer& peer) {
        return std::ranges::any_of(peer.messages, [](const std::string& bytes) {
            return bytes.find(Rt::ServerCode::GameFull) != std::string::npos;
        });
    };
    size_t inVoice = 0, inLobby = 0, inRooms = 0, refused = 0;
    for (const auto& attacker : attackers) {
        const std::vector<Testing::ProtocolPeer*> peers = attacker->Peers();
        inVoice += attacker->IsInVoice();
        inLobby += attacker->IsInLobby();
        inRooms += attacker->RoomsIn();
        refused += isFull(*peers[0], static_cast<uint32_t>(RoomWire::CloseCode::Full)) +
                   isFull(*peers[1], static_cast<uint32_t>(RoomWire::CloseCode::Full)) +
                   isFull(*peers[2], static_cast<uint32_t>(Velkor::VoiceWire::CloseCode::Full)) + isGameFull(*peers[3]);
    }
    EXPECT_EQ(inVoice, 64u);
    EXPECT_EQ(inLobby, 64u);
    EXPECT_EQ(inRooms, 128u);
    EXPECT_EQ(refused, 4 * Accounts - 64 - 64 - 128);

    const Testing::TestPlayer player(services);
    std::vector<std::unique_ptr<Visitor>> visitors;
    visitors.push_back(NewVisitor(player, "127.0.0.1", {"rooms", "chat"}));
    EXPECT_TRUE(AllIn(visitors, 10)) << "a player behind another address was kept out";
}

TEST_F(SharedPlacesTest, MoreChatPlayersBehindOneAddressThanItsShareAllGetInAtOnce) {
    // Each of them holds a connection that has not signed in only until the server has checked its ticket.
    std::list<Testing::ChatPeer> chatters;
    for (int i = 0; i < 40; ++i) chatters.emplace_back(services).Connect();
    EXPECT_TRUE(Testing::AwaitInRealTime(
        [&] {
            return std::ranges::all_of(chatters, [](const Testing::ChatPeer& chatter) {
                return std::ranges::count(chatter.heard, "connected") > 0;
            });
        },
        30));
}

}  // namespace
}  // namespace NORV::LocalServices
