// The master server's rooms and games belong to everyone: guests made one a minute from one address, each leaving rooms
// that ask to stay for hours, keep only that address's share of them, and players of every address still make rooms;
// an owner who deletes games as fast as he makes them keeps none that nobody plays in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "local_services/realtime/realtime_server.h"
#include "local_services/realtime/recording_link.h"
#include "local_services/storage/database.h"
#include "platform/base/store_bound.h"
#include "realtime/data/connection_records.h"
#include "realtime/data/lobby_records.h"
#include "realtime/data/room_records.h"
#include "realtime/rpc/payloads.h"
#include "support/frames.h"
#include "support/small_disk.h"

namespace NORV::LocalServices {
namespace {

namespace Rt = RealtimeMultiplayer;

class MasterRoomsTest : public testing::Test {
protected:
    /// With a hand-off of that many seconds, that the clock held by the test does not count, instead of the game's.
    /// The owned games are kept in `database`, if there is one, within the disk's `store` bound.
    explicit MasterRoomsTest(std::optional<double> handOffSeconds = {}, Database* database = nullptr,
                             StoreBound* store = nullptr)
        : rules(RulesWith(handOffSeconds)), server(m_Running.emplace(link, SettingsWith(database, store))) {
        Clock::Hold(Clock::UtcNow());
    }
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
    /// Makes a game of the player's own, to last as long as there is, and says how it went.
    std::string MakeGame(PeerId peer, const std::string& name, const Rt::PropertyDictionary& properties = {}) {
        server.OnMessage(peer, Rt::FrameOf(Rt::CreateGameRpc{.gameMode = "Free",
                                                             .environment = "HighwayDefault",
                                                             .gameName = name,
                                                             .customRoomProperty = properties}));
        if (const auto refusal = Answer<Rt::CreateGameFailedResponseRpc>(peer)) return refusal->errorCode.ToString();
        return Answer<Rt::CreateOrJoinGameResponseRpc>(peer) ? "made" : "unanswered";
    }
    /// The names of the games that the lobby lists to a player, in its order.
    std::vector<std::string> List() {
        const size_t before = link.sent[m_Observer].size();
        server.OnMessage(m_Observer,
                         Rt::FrameOf(Rt::ListGamesRpc{
                             .gameMode = Rt::AnyGame, .environment = Rt::AnyGame, .gameRoomType = Rt::AnyGame}));
        Rt::LargePayloadAssembler assembler;
        std::optional<Rt::LargePayload> payload;
        for (size_t i = before; i < link.sent[m_Observer].size() && !payload; ++i) {
            const std::optional<Rt::Frame> frame = Rt::Frame::Parse(link.sent[m_Observer][i]);
            if (const auto fragment = Rt::Decode<Rt::LargePayloadFragmentRpc>(frame->body))
                payload = assembler.Add(*fragment, 0);
        }
        const Rt::ListGameRoomsResponse listing = Rt::Decode<Rt::ListGameRoomsResponse>(payload.value().bytes).value();
        std::vector<std::string> names;
        for (const auto& game : listing.games) names.push_back(game.gameName.ToString());
        return names;
    }
    /// As the lobby tells a player.
    Rt::GetNetworkStateResponseRpc State() {
        server.OnMessage(m_Observer, Rt::FrameOf(Rt::GetNetworkStateRequestRpc{}));
        return Answer<Rt::GetNetworkStateResponseRpc>(m_Observer).value();
    }

    static RealtimeRules RulesWith(std::optional<double> handOffSeconds) {
        RealtimeRules rules = LoadTuning<RealtimeRules>("tuning/game_server.json");
        rules.handOffSeconds = handOffSeconds.value_or(rules.handOffSeconds);
        return rules;
    }

    RealtimeSettings SettingsWith(Database* database, StoreBound* store) const {
        return {.rules = rules,
                .secretKey = "key",
                .checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
                .findPlayer = [](const std::string& id) { return std::optional(PlayerRecord{.playerId = id}); },
                .database = database,
                .store = store};
    }
    /// The server started again on what its store keeps; players sign in to it anew.
    void Restart(Database* database, StoreBound* store) {
        m_Running.reset();
        m_Running.emplace(link, SettingsWith(database, store));
    }

    RecordingLink link;
    const RealtimeRules rules;

private:
    std::optional<RealtimeServer> m_Running;

protected:
    RealtimeServer& server;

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

TEST_F(MasterRoomsTest, ACrowdOfAddressesKeepingRoomsForHoursKeepsNobodyElseFromMakingOne) {
    // An honest player's room, kept for his friends' return.
    const PeerId honest = SignIn("198.51.100.7");
    MakeRoom(honest, "waiting");
    Leave(honest, "waiting");
    // Sixteen addresses of the loopback, each with its guests, who each make two rooms, leave them and go: each address
    // keeps its share of 64, and together they would keep every room of the server for hours.
    for (int address = 1; address <= 16; ++address) {
        for (int guest = 0; guest < 32; ++guest) {
            const PeerId peer = SignIn(fmt::format("127.0.{}.1", address));
            for (const char* room : {"a", "b"}) {
                const std::string name = fmt::format("{}{}-{}", room, address, guest);
                MakeRoom(peer, name);
                Leave(peer, name);
            }
            server.OnDisconnected(peer);
        }
    }
    server.Update();
    const int rooms = State().roomCount;

    // Players of other addresses still make rooms, each in place of an empty one of an address that keeps the most,
    // and the honest player's kept room stays.
    for (const std::string address : {"198.51.100.1", "203.0.113.5"}) {
        const int before = State().playersInRoomCount;
        const PeerId maker = SignIn(address);
        MakeRoom(maker, "mine " + address);
        EXPECT_FALSE(Answer<Rt::RoomCreateResponseRpc>(maker).has_value()) << address << ": joined, not refused";
        EXPECT_EQ(State().playersInRoomCount, before + 1) << address;
    }
    EXPECT_EQ(State().roomCount, rooms);
    const PeerId back = SignIn("198.51.100.7");
    MakeRoom(back, "waiting");
    EXPECT_EQ(Answer<Rt::RoomCreateResponseRpc>(back).value().failedResponseCode,
              Rt::RoomCreateFailedResponseCode::SameNameRoomAlreadyExist);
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

/// Where a guest's way into his game is over by the next tick, as it is a minute later.
class MasterGamesTest : public MasterRoomsTest {
protected:
    MasterGamesTest() : MasterRoomsTest(0) {}
};

TEST_F(MasterGamesTest, GuestsMadeOneAMinuteFromOneAddressKeepOnlyItsShareOfTheOwnedGamesAndOfTheList) {
    const std::string attacker = "2001:db8:7:7::1";
    ASSERT_EQ(MakeGame(SignIn("198.51.100.1"), "older"), "made");
    // A guest a minute for ten hours from one /64, each of whom makes a game of his own, to last 30 days, and goes.
    const PeerId first = SignIn(attacker);
    ASSERT_EQ(MakeGame(first, "first"), "made");
    const Rt::FixedString64Bytes firstGame = Answer<Rt::CreateOrJoinGameResponseRpc>(first).value().gameId;
    server.OnDisconnected(first);
    for (int guest = 0; guest < 600; ++guest) {
        Clock::Advance(TimeSpan::FromMinutes(1));
        const PeerId peer = SignIn(fmt::format("2001:db8:7:7::{:x}", guest + 2));
        ASSERT_EQ(MakeGame(peer, fmt::format("guest{}", guest)), "made") << guest;
        server.OnDisconnected(peer);
        server.Update();
    }
    // Players of another address, and one more behind the attacker's, still each make a game and find it listed.
    ASSERT_EQ(MakeGame(SignIn("198.51.100.2"), "newer"), "made");
    ASSERT_EQ(MakeGame(SignIn(attacker), "neighbour"), "made");
    const std::vector<std::string> listed = List();
    EXPECT_THAT(listed, testing::IsSupersetOf({"older", "newer"}));
    EXPECT_LE(std::ranges::find(listed, "newer") - listed.begin(), 1 + 8)
        << "the attacker's address's share of the list comes ahead of another address's newer game";

    // Its oldest games made way for its newest: the address keeps 64.
    const PeerId other = SignIn("198.51.100.3");
    server.OnMessage(other, Rt::FrameOf(Rt::JoinGameRpc{.gameId = firstGame}));
    const auto refusal = Answer<Rt::JoinGameFailedResponseRpc>(other);
    EXPECT_EQ(refusal ? refusal->errorCode.ToString() : "handed on", "GAME_NOT_FOUND");
}

TEST_F(MasterGamesTest, AGameOrRoomNameThatHidesACharacterOrShowsNothingReachesNoLobby) {
    // Each would be listed to every player byte for byte, where the rule of players' names refuses it.
    const std::pair<const char*, std::string> names[] = {
        {"a right-to-left override", "Kings\u202Etxt.exe"},
        {"zero-width characters", "Ki\u200Bng\u200Cs\u2060"},
        {"a line feed", "Kings\nJoin here"},
        {"a carriage return", "Kings\rQueens"},
        {"a bell", "Kings\a"},
        {"an escape", "Kings\x1B[31m"},
        {"fillers alone", "\u3164\u115F\u2800"},
        {"a blank at its end", "Kings\u2800"},
    };
    PeerId owner = 0;
    for (const auto& [what, name] : names) {
        owner = SignIn("203.0.113.20");
        EXPECT_EQ(MakeGame(owner, name), "INVALID_REQUEST") << what;
        MakeRoom(owner, name);
        EXPECT_EQ(Answer<Rt::RoomCreateResponseRpc>(owner).value().failedResponseCode,
                  Rt::RoomCreateFailedResponseCode::FailedToAddPlayer)
            << what;
    }
    // An honest owner's game, in either language, is made; renamed so, it keeps its name.
    ASSERT_EQ(MakeGame(owner, "ملوك الصحراء 2"), "made");
    const Rt::FixedString64Bytes game = Answer<Rt::CreateOrJoinGameResponseRpc>(owner).value().gameId;
    server.OnMessage(owner, Rt::FrameOf(Rt::EditGameRpc{.gameId = game, .gameName = "Kings\u202E"}));
    EXPECT_EQ(Answer<Rt::EditGameResponseRpc>(owner).value().errorCode.ToString(), "INVALID_REQUEST");
    EXPECT_THAT(List(), testing::ElementsAre("ملوك الصحراء 2"));
    server.OnMessage(owner, Rt::FrameOf(Rt::EditGameRpc{.gameId = game, .gameName = "Desert Kings"}));
    EXPECT_TRUE(Answer<Rt::EditGameResponseRpc>(owner).value().success);
    EXPECT_THAT(List(), testing::ElementsAre("Desert Kings"));
    const PeerId maker = SignIn("203.0.113.21");
    MakeRoom(maker, "Desert Kings");
    EXPECT_FALSE(Answer<Rt::RoomCreateResponseRpc>(maker).has_value()) << "joined, not refused";
}

/// What the lobby sent a player for his asks of one kind, by what each answer was.
struct Listings {
    int games = 0;
    std::map<std::string, int> players;
    std::map<std::string, int> refusals;
    size_t bytes = 0;
};

Listings ListingsSent(const std::vector<std::string>& sent, size_t from) {
    Listings listings;
    Rt::LargePayloadAssembler assembler;
    for (size_t i = from; i < sent.size(); ++i) {
        listings.bytes += sent[i].size();
        const Rt::Frame frame = Rt::Frame::Parse(sent[i]).value();
        if (const auto refusal = Rt::Decode<Rt::ListGamesFailedResponseRpc>(frame.body);
            refusal && frame.recordId == Rt::TypeOfRecord<Rt::ListGamesFailedResponseRpc>().id) {
            ++listings.refusals[refusal->errorCode.ToString()];
            continue;
        }
        const auto fragment = Rt::Decode<Rt::LargePayloadFragmentRpc>(frame.body);
        if (!fragment || frame.recordId != Rt::TypeOfRecord<Rt::LargePayloadFragmentRpc>().id) continue;
        const std::optional<Rt::LargePayload> payload = assembler.Add(*fragment, 0);
        if (!payload) continue;
        if (payload->payloadType == Rt::ListGameRoomsResponse::PayloadType) {
            ++listings.games;
        } else if (const auto players = Rt::Decode<Rt::ListGamePlayersAdvancedResponse>(payload->bytes)) {
            ++listings.players[players->statusCode.ToString()];
        }
    }
    return listings;
}

TEST_F(MasterGamesTest, AFloodOfListsOfGamesAndOfTheirPlayersIsAnsweredOnlyAtTheLobbysPace) {
    // Sixty named games, each with its owner in it: a listing walks them all and fills most of a large payload.
    Rt::FixedString64Bytes busyGame;
    for (int i = 0; i < 60; ++i) {
        const PeerId owner = SignIn(fmt::format("198.51.100.{}", i + 1));
        ASSERT_EQ(MakeGame(owner, fmt::format("Midnight drift club {}", i)), "made");
        busyGame = Answer<Rt::CreateOrJoinGameResponseRpc>(owner).value().gameId;
    }
    const std::string listGames =
        Rt::FrameOf(Rt::ListGamesRpc{.gameMode = Rt::AnyGame, .environment = Rt::AnyGame, .gameRoomType = Rt::AnyGame});
    const std::string listPlayers = Rt::FrameOf(Rt::ListGamePlayersRpc{.gameId = busyGame});
    const auto ask = [&](PeerId peer, const std::string& frame, int times) {
        const size_t before = link.sent[peer].size();
        for (int i = 0; i < times; ++i) server.OnMessage(peer, frame);
        return ListingsSent(link.sent[peer], before);
    };

    // A game that asks as fast as it can send, for the games and for a room's players alike.
    const PeerId attacker = SignIn("203.0.113.66");
    const Listings games = ask(attacker, listGames, 300);
    EXPECT_EQ(games.games, 10);
    EXPECT_EQ(games.refusals, (std::map<std::string, int>{{"TOO_MANY_ATTEMPTS", 290}}));
    EXPECT_LT(games.bytes, 150'000u) << "where 300 listings were 1.9 MB";
    const Listings players = ask(attacker, listPlayers, 300);
    EXPECT_EQ(players.players, (std::map<std::string, int>{{"SUCCESS", 10}, {"TOO_MANY_ATTEMPTS", 290}}));
    // His pace comes back a second at a time.
    Clock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(ask(attacker, listGames, 5).games, 1);

    // Another player meanwhile, and a lobby refreshing every 10 seconds as the game's does, with a tap on a room
    // between, are answered every time, in full.
    const PeerId other = SignIn("192.0.2.44");
    for (int refresh = 0; refresh < 30; ++refresh) {
        EXPECT_EQ(ask(other, listGames, 1).games, 1) << refresh;
        EXPECT_EQ(List().size(), 60u) << refresh;
        EXPECT_EQ(ask(other, listPlayers, 1).players, (std::map<std::string, int>{{"SUCCESS", 1}})) << refresh;
        Clock::Advance(TimeSpan::FromSeconds(10));
    }
}

using Testing::SmallDisk;
using Testing::TemporaryFolder;

/// The disk that the owned games are stored on, small enough to be filled to its bound.
struct GameDisk {
    static constexpr std::uint64_t ReserveBytes = 1 << 20;
    static constexpr std::uint64_t CrowdedBytes = 2 << 20;
    static constexpr StoreBoundSettings Bound{.reserveBytes = ReserveBytes, .crowdedBytes = CrowdedBytes};

    TemporaryFolder folder;
    SmallDisk disk{16 << 20, folder.Path() / "disk"};
    Database database{disk.Path() / "games.db"};
    std::optional<StoreBound> bound{std::in_place, disk.Path(), Bound};
};

class GamesOnASmallDiskTest : protected GameDisk, public MasterRoomsTest {
protected:
    GamesOnASmallDiskTest() : MasterRoomsTest(0, &database, &*bound) {}
    void SetUp() override {
        if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
    }
    void Restart() {
        bound.emplace(disk.Path(), Bound);
        MasterRoomsTest::Restart(&database, &*bound);
    }
    /// Every property that a game may have, each nearly as long as it may be.
    static Rt::PropertyDictionary Full() {
        Rt::PropertyDictionary properties;
        for (int key = 0; properties.TrySet(fmt::format("key{}", key), std::string(120, 'p')); ++key) {
        }
        return properties;
    }
    /// Of its own owner, at the address.
    std::string MakeFullGame(const std::string& address) { return MakeGame(SignIn(address), "full", Full()); }
};

TEST_F(GamesOnASmallDiskTest, ACrowdOfAddressesFillingOwnedGamesIsRefusedInTheCrowdedBandWhileANewcomersGameIsMade) {
    // Four addresses, thirty full games each, and a bare one, made while the disk was roomy.
    const std::vector<std::string> crowd = {"203.0.113.1", "203.0.113.2", "203.0.113.3", "203.0.113.4"};
    for (int game = 0; game < 30; ++game) {
        for (const std::string& address : crowd) ASSERT_EQ(MakeFullGame(address), "made") << address << " " << game;
    }
    const PeerId owner = SignIn(crowd[0]);
    ASSERT_EQ(MakeGame(owner, "bare"), "made");
    const Rt::FixedString64Bytes bare = Answer<Rt::CreateOrJoinGameResponseRpc>(owner).value().gameId;

    // Then others fill the disk into the crowded band: the crowd, which holds more than a newcomer's share, is refused
    // a new game and a game's growth, and nothing of them is stored; a newcomer's game is made.
    disk.FillUpTo(ReserveBytes + CrowdedBytes / 2);
    const auto storedGames = [&] { return database.Integer("SELECT count(*) FROM games").value_or(0); };
    const std::int64_t stored = storedGames();
    for (const std::string& address : crowd) EXPECT_EQ(MakeFullGame(address), "GAME_FULL") << address;
    server.OnMessage(owner, Rt::FrameOf(Rt::UpdateGamePropertiesRpc{.gameId = bare, .propertiesToChange = Full()}));
    EXPECT_EQ(Answer<Rt::UpdateGamePropertiesResponseRpc>(owner).value().errorCode.ToString(), "GAME_FULL");
    EXPECT_EQ(database.Integer("SELECT count(*) FROM game_properties WHERE game = ?", bare.View()), 0);
    EXPECT_EQ(MakeFullGame("198.51.100.9"), "made");
    EXPECT_EQ(storedGames(), stored + 1);

    // A restart counts what the crowd's games hold again: it is still refused, and another newcomer is not.
    Restart();
    for (const std::string& address : crowd) EXPECT_EQ(MakeFullGame(address), "GAME_FULL") << address;
    EXPECT_EQ(MakeFullGame("198.51.100.10"), "made");
}

}  // namespace
}  // namespace NORV::LocalServices
