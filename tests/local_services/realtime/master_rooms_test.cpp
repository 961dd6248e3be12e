// The master server's rooms and games belong to everyone: guests made one a minute from one address, each leaving rooms
// that ask to stay for hours, keep only that address's share of them, and players of every address still make rooms;
// an owner who deletes games as fast as he makes them keeps none that nobody plays in.
#include <gtest/gtest.h>

#include "local_services/realtime/realtime_server.h"
#include "realtime/data/connection_records.h"
#include "realtime/data/lobby_records.h"
#include "realtime/data/room_records.h"

namespace NORV::LocalServices {
namespace {

namespace Rt = RealtimeMultiplayer;

class RecordingLink : public Link {
public:
    void Send(PeerId peer, std::string_view bytes, Delivery) override { sent[peer].emplace_back(bytes); }
    void Close(PeerId, Rt::DisconnectReason) override {}
    std::map<PeerId, std::vector<std::string>> sent;
};

class MasterRoomsTest : public testing::Test {
protected:
    MasterRoomsTest() { Clock::Hold(Clock::UtcNow()); }
    ~MasterRoomsTest() override { Clock::Reset(); }

    /// A new connection of its own account, signed in to the lobby.
    PeerId SignIn(const std::string& address) {
        const PeerId peer = ++m_LastPeer;
        server.OnConnected(peer, address);
        Rt::ConnectionRequest request{.secretKey = "key", .serverVersion = Rt::ServerVersion};
        request.user.playerId = request.sessionTicket = fmt::format("player{}", peer);
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), "key"));
        server.OnMessage(peer, Rt::FrameOf(approval));
        return peer;
    }
    /// Makes a room that asks to outlive its players by the longest time there is.
    void MakeRoom(PeerId peer, const std::string& name) {
        server.OnMessage(
            peer, Rt::FrameOf(Rt::RoomCreateRequestRpc{
                      .roomName = name, .roomOptions = {.isVisible = true, .isOpen = true, .emptyRoomTtl = 0xFFFF}}));
    }
    void Leave(PeerId peer, const std::string& name) {
        server.OnMessage(peer, Rt::FrameOf(Rt::LeaveRoomRequestRpc{name}));
    }
    /// The last record sent to the peer, if it was of that kind.
    template <class Record>
    std::optional<Record> Answer(PeerId peer) {
        const std::optional<Rt::Frame> frame = Rt::Frame::Parse(link.sent[peer].back());
        if (!frame || frame->recordId != Rt::TypeOfRecord<Record>().id) return std::nullopt;
        return Rt::Decode<Record>(frame->body);
    }
    /// As the lobby tells a player.
    Rt::GetNetworkStateResponseRpc State() {
        server.OnMessage(m_Observer, Rt::FrameOf(Rt::GetNetworkStateRequestRpc{}));
        return Answer<Rt::GetNetworkStateResponseRpc>(m_Observer).value();
    }

    RecordingLink link;
    RealtimeServer server{
        link,
        {.rules = LoadTuning<RealtimeRules>("tuning/game_server.json"),
         .secretKey = "key",
         .checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
         .findPlayer = [](const std::string& id) { return std::optional(PlayerRecord{.playerId = id}); }}};

private:
    PeerId m_LastPeer = 0;
    PeerId m_Observer = SignIn("192.0.2.1");
};

TEST_F(MasterRoomsTest, GuestsMadeOneAMinuteFromOneAddressKeepOnlyItsShareOfTheRooms) {
    // A phone's /64, from which each connection takes an address of its own.
    const auto attacker = [](int at) { return fmt::format("2001:db8:7:7::{:x}", at + 1); };
    // The address's 64 signed-in places, each in a room of its own.
    for (int i = 0; i < 64; ++i) MakeRoom(SignIn(attacker(i)), fmt::format("held{}", i));
    // Then a guest a minute for ten hours, each of whom makes two rooms, leaves them and goes.
    for (int guest = 0; guest < 600; ++guest) {
        Clock::Advance(TimeSpan::FromMinutes(1));
        const PeerId peer = SignIn(attacker(64 + guest));
        for (const char* room : {"a", "b"}) {
            MakeRoom(peer, fmt::format("{}{}", room, guest));
            Leave(peer, fmt::format("{}{}", room, guest));
        }
        server.OnDisconnected(peer);
        server.Update();
    }
    EXPECT_EQ(State().roomCount, 128) << "the rooms of its 64 players, and 64 empty ones";

    // A player of another address, and another behind the attacker's, each still make a room.
    for (const std::string& address : {std::string("198.51.100.1"), attacker(0xFFFF)}) {
        const int before = State().playersInRoomCount;
        MakeRoom(SignIn(address), "mine " + address);
        EXPECT_EQ(State().playersInRoomCount, before + 1) << address;
    }
}

TEST_F(MasterRoomsTest, GamesThatTheirOwnerDeletedLastNoLongerThanSomebodyIsInThemOrOnHisWay) {
    // One owner makes and deletes game after game, each asked to play on for as long as there is: each would be
    // stored, and run at every tick of the server, for 30 days.
    const PeerId owner = SignIn("203.0.113.9");
    std::vector<Rt::FixedString64Bytes> games;
    for (int i = 0; i < 200; ++i) {
        server.OnMessage(owner, Rt::FrameOf(Rt::CreateGameRpc{.gameMode = "Free", .environment = "HighwayDefault"}));
        games.push_back(Answer<Rt::CreateOrJoinGameResponseRpc>(owner).value().gameId);
        server.OnMessage(owner, Rt::FrameOf(Rt::DeleteGameRpc{.gameId = games.back(), .autoDeleteAfterSeconds = ~0u}));
        ASSERT_TRUE(Answer<Rt::DeleteGameRpcResponse>(owner).value().success);
    }
    Clock::Advance(TimeSpan::FromSeconds(1));
    server.Update();
    const PeerId other = SignIn("198.51.100.1");
    const auto join = [&](const Rt::FixedString64Bytes& gameId) {
        server.OnMessage(other, Rt::FrameOf(Rt::JoinGameRpc{.gameId = gameId}));
        const auto refusal = Answer<Rt::JoinGameFailedResponseRpc>(other);
        return refusal ? refusal->errorCode.ToString() : "handed on";
    };
    EXPECT_EQ(join(games.front()), "GAME_NOT_FOUND");
    // The owner is still on his way into the last one.
    EXPECT_EQ(join(games.back()), "handed on");
}

}  // namespace
}  // namespace NORV::LocalServices
