// The places of every server belong to everyone. However many connections a crowd of addresses opens, bare or never
// signed in, players behind other addresses still get in, in place of theirs; and while there is room, hundreds of
// players behind one address all get in at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <thread>

#include "chat_service/common/records.h"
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

/// What a server says to a connection that it lets in, or that it refuses as from a full server.
struct Answers {
    std::function<bool(const Testing::ProtocolPeer&)> isIn, isFull;
};

/// One player's game, as it signs in to the room service (once for each purpose), the voice relay, the lobby and
/// chat from one address: each connection signs in as soon as it is made.
class Visitor {
public:
    struct Secrets {
        std::string realtime, chat;
    };

    Visitor(const Testing::TestPlayer& player, const Ports& ports, Secrets secrets, const std::string& fromAddress,
            std::vector<std::string> purposes = {"rooms"})
        : m_Player(player), m_Secrets(std::move(secrets)), m_Purposes(std::move(purposes)) {
        for (size_t i = 0; i < m_Purposes.size(); ++i) {
            m_Peers.push_back(std::make_unique<Testing::ProtocolPeer>(ports.rooms, fromAddress, false));
        }
        for (const uint16_t port : {ports.voice, ports.game, ports.chat}) {
            m_Peers.push_back(std::make_unique<Testing::ProtocolPeer>(port, fromAddress, false));
        }
        m_HasAsked.resize(m_Peers.size());
    }

    static const Answers& Rooms() {
        static const Answers answers{[](const Testing::ProtocolPeer& peer) {
                                         return std::ranges::any_of(peer.messages, [](const std::string& bytes) {
                                             return RoomWire::Decode(RoomWire::Kind::Event, bytes)["op"] == "Connected";
                                         });
                                     },
                                     [](const Testing::ProtocolPeer& peer) {
                                         return peer.closeCode == static_cast<uint32_t>(RoomWire::CloseCode::Full);
                                     }};
        return answers;
    }
    static const Answers& Voice() {
        static const Answers answers{
            [](const Testing::ProtocolPeer& peer) {
                return std::ranges::any_of(
                    peer.messages, [](const std::string& bytes) { return Json::parse(bytes)["op"] == "SignedIn"; });
            },
            [](const Testing::ProtocolPeer& peer) {
                return peer.closeCode == static_cast<uint32_t>(Velkor::VoiceWire::CloseCode::Full);
            }};
        return answers;
    }
    static const Answers& Lobby() {
        static const Answers answers{[](const Testing::ProtocolPeer& peer) {
                                         return std::ranges::any_of(peer.messages, [](const std::string& bytes) {
                                             const std::optional<Rt::Frame> frame = Rt::Frame::Parse(bytes);
                                             return frame && frame->kind == Rt::FrameKind::Approved;
                                         });
                                     },
                                     [](const Testing::ProtocolPeer& peer) {
                                         return std::ranges::any_of(peer.messages, [](const std::string& bytes) {
                                             return bytes.find(Rt::ServerCode::GameFull) != std::string::npos;
                                         });
                                     }};
        return answers;
    }
    static const Answers& Chat() {
        // The first byte of each of its messages says what it is: 1 approved, 2 the reason for a close.
        static const Answers answers{
            [](const Testing::ProtocolPeer& peer) {
                return std::ranges::any_of(peer.messages,
                                           [](const std::string& bytes) { return bytes.starts_with('\1'); });
            },
            [](const Testing::ProtocolPeer& peer) {
                return std::ranges::count(peer.messages, '\2' + std::string(NORV::Chat::ServerFullReason)) > 0;
            }};
        return answers;
    }
    /// For each of its connections, in the order of Peers.
    std::vector<const Answers*> Kinds() const {
        std::vector<const Answers*> kinds(m_Purposes.size(), &Rooms());
        kinds.insert(kinds.end(), {&Voice(), &Lobby(), &Chat()});
        return kinds;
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
    bool IsIn() const { return InCount() == m_Peers.size(); }
    /// Of its connections.
    size_t InCount() const { return Count(&Answers::isIn); }
    size_t FullCount() const { return Count(&Answers::isFull); }
    /// Whether each of its connections has had an answer: let in, or closed.
    bool IsAnswered() const {
        const std::vector<const Answers*> kinds = Kinds();
        for (size_t i = 0; i < m_Peers.size(); ++i) {
            if (!kinds[i]->isIn(*m_Peers[i]) && !m_Peers[i]->closeCode) return false;
        }
        return true;
    }

    std::vector<Testing::ProtocolPeer*> Peers() const {
        std::vector<Testing::ProtocolPeer*> peers;
        for (const auto& peer : m_Peers) peers.push_back(peer.get());
        return peers;
    }

private:
    size_t Count(std::function<bool(const Testing::ProtocolPeer&)> Answers::* answer) const {
        const std::vector<const Answers*> kinds = Kinds();
        size_t count = 0;
        for (size_t i = 0; i < m_Peers.size(); ++i) count += (kinds[i]->*answer)(*m_Peers[i]);
        return count;
    }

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
        if (index == m_Purposes.size() + 2) {
            return '\0' + ToJson(NORV::Chat::ConnectionRequest{
                              .secretKey = m_Secrets.chat, .serverVersion = "1", .sessionTicket = ticket});
        }
        Rt::ConnectionRequest request{
            .secretKey = m_Secrets.realtime, .serverVersion = Rt::ServerVersion, .sessionTicket = ticket};
        request.user.playerId = m_Player.Id();
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(
            Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), m_Secrets.realtime));
        return Rt::FrameOf(approval);
    }

    const Testing::TestPlayer& m_Player;
    Secrets m_Secrets;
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
        return std::make_unique<Visitor>(
            player, ports,
            Visitor::Secrets{services.Secrets().client.RealtimeSecret, services.Secrets().client.ChatSecret},
            fromAddress, std::move(purposes));
    }

    Testing::TestServices services{Testing::SmallTitle()};
    Ports ports;
};

TEST_F(SharedPlacesTest, BareConnectionRequestsFromACrowdOfAddressesKeepNobodyElseOut) {
    // One socket's flood, more requests than any server has places, and a crowd of addresses that each keep within
    // their share: more again every 0.8 s, never finished.
    std::atomic<bool> isOver = false;
    std::thread flooding([&] {
        Testing::HandshakeFlood flood("127.0.0.2");
        std::vector<std::unique_ptr<Testing::HandshakeFlood>> crowd;
        for (int i = 0; i < 140; ++i)
            crowd.push_back(std::make_unique<Testing::HandshakeFlood>(fmt::format("127.0.1.{}", i)));
        for (int burst = 4200; !isOver; burst = 600) {
            for (const uint16_t port : {ports.rooms, ports.voice, ports.game, ports.chat}) {
                flood.Send(port, burst);
                for (auto& address : crowd) address->Send(port, 32);
            }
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
    EXPECT_TRUE(isIn) << "a player was kept out of the rooms, voice, the lobby or chat";
    EXPECT_TRUE(isInChat) << "a player was kept out of chat";
}

TEST_F(SharedPlacesTest, ConnectionsThatNeverSignInFromACrowdOfAddressesKeepNobodyElseOut) {
    // Sockets behind seventy addresses fill every place of the game servers, the relay and the room service, each
    // within its address's share, and say nothing.
    std::vector<std::unique_ptr<DatagramHost>> holders;
    for (int i = 0; i < 70; ++i) {
        auto& holder = *holders.emplace_back(std::make_unique<DatagramHost>(
            DatagramSettings{.address = fmt::format("127.0.2.{}", i), .maxPeers = 96, .timeoutSeconds = 60}));
        for (const uint16_t port : {ports.game, ports.voice, ports.rooms}) {
            for (int j = 0; j < 32; ++j) holder.Connect("127.0.0.1", port);
        }
    }
    const auto pollHolders = [&](int waitMilliseconds) {
        for (auto& holder : holders) {
            while (holder->Poll(waitMilliseconds)) {
            }
        }
    };
    for (const auto until = steady_clock::now() + 1s; steady_clock::now() < until;) pollHolders(1);

    const Testing::TestPlayer player(services);
    std::vector<std::unique_ptr<Visitor>> visitors;
    visitors.push_back(NewVisitor(player, "127.0.0.1"));
    // Within the sign-in time that the servers give the holders' connections.
    for (const auto until = steady_clock::now() + 3s; steady_clock::now() < until && !visitors[0]->IsIn();) {
        pollHolders(0);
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

TEST_F(SharedPlacesTest, FiveHundredPlayersBehindOneAddressAllSignInToEveryServerAtOnce) {
    // A carrier's phones behind one address, each in the rooms, voice, the lobby and chat: far from filling any of
    // them, none is refused for his address.
    std::vector<std::unique_ptr<Testing::TestPlayer>> players;
    std::vector<std::unique_ptr<Visitor>> visitors;
    for (int i = 0; i < 500; ++i) {
        players.push_back(std::make_unique<Testing::TestPlayer>(services));
        visitors.push_back(NewVisitor(*players.back(), "127.0.0.6"));
    }
    EXPECT_TRUE(AllIn(visitors, 60));
    size_t full = 0;
    for (const auto& visitor : visitors) full += visitor->FullCount();
    EXPECT_EQ(full, 0u);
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

TEST(FullLobby, ANewcomerTakesThePlaceOfTheIdlestPlayerOfTheAddressThatHoldsTheMostWhoHearsThatTheGameIsFull) {
    auto rules = LoadTuning<RealtimeRules>("tuning/game_server.json");
    rules.maxConnections = 4;
    RealtimeHost server(
        "127.0.0.1", 0,
        {.rules = rules,
         .secretKey = "key",
         .checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
         .findPlayer = [](const std::string& id) { return std::optional(PlayerRecord{.playerId = id}); }});
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> peers;
    const auto signIn = [&](const std::string& fromAddress) -> Testing::ProtocolPeer& {
        auto& peer = *peers.emplace_back(std::make_unique<Testing::ProtocolPeer>(server.Port(), fromAddress));
        Rt::ConnectionRequest request{.secretKey = "key",
                                      .serverVersion = Rt::ServerVersion,
                                      .sessionTicket = "p" + std::to_string(peers.size())};
        request.user.playerId = request.sessionTicket;
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), "key"));
        peer.Send(Rt::FrameOf(approval));
        return peer;
    };
    const auto wait = [&](const std::function<bool()>& condition) {
        std::vector<Testing::ProtocolPeer*> all;
        for (const auto& peer : peers) all.push_back(peer.get());
        return Testing::WaitFor(all, condition);
    };
    const Answers& lobby = Visitor::Lobby();
    // While there is room one address takes every place, guests made behind it.
    for (int i = 0; i < 4; ++i) signIn("127.0.0.4");
    ASSERT_TRUE(wait([&] { return std::ranges::all_of(peers, [&](const auto& peer) { return lobby.isIn(*peer); }); }));

    // A player behind another address gets in, in place of one of them, who hears that the game is full.
    Testing::ProtocolPeer& player = signIn("127.0.0.1");
    ASSERT_TRUE(wait([&] {
        return lobby.isIn(player) &&
               std::ranges::any_of(peers, [&](const auto& peer) { return peer->closeCode.has_value(); });
    }));
    const auto displaced = std::ranges::count_if(peers, [&](const auto& peer) { return lobby.isFull(*peer); });
    EXPECT_EQ(displaced, 1);
}

}  // namespace
}  // namespace NORV::LocalServices
