#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include <time.h>

#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/rooms/room_filter.h"
#include "local_services/rooms/room_host.h"
#include "local_services/rooms/room_server.h"
#include "online/data/room_service_wire.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/crypto.h"
#include "platform/base/text.h"
#include "platform/net/buffer.h"
#include "support/datagram_probe.h"

namespace NORV::LocalServices {
namespace {

namespace Code = RoomWire::Code;

TEST(RoomFilter, MatchesComparisonsAndRefusesWhatIsNotAFilter) {
    const Json room{{"C0", ""}, {"C1", "1"}, {"C2", "CityMap"}, {"C5", "12"}};
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"C0='' AND C1='1' AND C2='CityMap'", true},
        {"C0='' AND C1='1' AND C2='HighwayLite'", false},
        {"C1 != ''", true},
        {"C3 != ''", false},  // not shown: unknown, never true
        {"NOT C3 = 'x'", true},
        {"C2 = 'CityMap' or C2 = 'x'", true},
        {"c2 = 'CityMap'", false},  // names keep their case
        {"(C2='x' OR C1='1') AND C0=''", true},
        {"C5 > 9", true},  // as numbers, not as texts
        {"C5 <= '11'", false},
        {"C2 = 'It''s'", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RoomFilter::Parse(text).Matches(room), expected) << text;
    }
    for (const std::string& bad :
         std::vector<std::string>{"C0=''; DROP TABLE rooms", "C0", "C0 = ", "C0='open", "(C0=''", "= 'x'",
                                  std::string(40, '(') + "C0=''" + std::string(40, ')')}) {
        EXPECT_THROW(RoomFilter::Parse(bad), std::invalid_argument) << bad;
    }
}

/// Tickets are the players' ids.
std::optional<std::string> TicketIsTheId(const std::string& ticket) {
    return ticket;
}

class FakeLink : public RoomLink {
public:
    void Send(PeerId peer, std::string_view bytes, Delivery) override {
        if (static_cast<RoomWire::Kind>(bytes[0]) == RoomWire::Kind::Stream) {
            streams[peer].emplace_back(bytes);
        } else {
            events[peer].push_back(RoomWire::Decode(RoomWire::Kind::Event, bytes));
        }
    }
    void Close(PeerId peer, uint32_t code) override { closed[peer] = code; }
    double BacklogSeconds() const override { return backlog; }
    std::string AddressOf(PeerId peer) const override {
        const auto found = addresses.find(peer);
        return found == addresses.end() ? "" : found->second;
    }

    /// How long what the service reads now waited on its side.
    double backlog = 0;
    /// Where each peer connected from; none is from nowhere.
    std::map<PeerId, std::string> addresses;
    std::map<PeerId, std::vector<Json>> events;
    std::map<PeerId, std::vector<std::string>> streams;
    std::map<PeerId, uint32_t> closed;
};

class RoomServerTest : public testing::Test {
protected:
    RoomServerTest()
        : server(link,
                 {.playerTtlSeconds = 20,
                  .checkTicket = TicketIsTheId,
                  .recordChallengeWin = [this](const std::string& winnerId, const std::string&,
                                               uint8_t type) { paid.push_back(fmt::format("{} {}", winnerId, type)); },
                  .countChallengePlay =
                      [this](const std::string& challenger, const std::string& challenged, uint8_t type) {
                          int& first = plays[{challenger, type}];
                          int& second = plays[{challenged, type}];
                          if (first >= DailyPlayLimit || second >= DailyPlayLimit) return false;
                          ++first, ++second;
                          return true;
                      },
                  .isChatBanned = [](const std::string&) { return false; }}) {}

    /// A player's sign-in to the service, with what else it says.
    static Json ConnectRequest(const std::string& nickname, const Json& more) {
        Json request{
            {"op", "Connect"}, {"version", RoomWire::ProtocolVersion}, {"nickname", nickname}, {"ticket", nickname}};
        request.update(more);
        return request;
    }
    void Connect(PeerId peer, const std::string& nickname, const std::string& region = "eu") {
        server.OnConnected(peer);
        Request(peer, ConnectRequest(nickname,
                                     {{"region", region},
                                      {"properties", {{"onlineUserModel", "{\"playerName\":\"" + nickname + "\"}"}}}}));
    }
    /// Connects the peer to that service, as the player, with these properties.
    static void ConnectTo(RoomServer& to, PeerId peer, const std::string& nickname, const Json& properties) {
        to.OnConnected(peer);
        to.OnMessage(peer,
                     RoomWire::Encode(RoomWire::Kind::Request, ConnectRequest(nickname, {{"properties", properties}})));
    }
    /// A connection of the player's, for that purpose.
    void ConnectFor(PeerId peer, const std::string& nickname, const std::string& purpose = "chat") {
        server.OnConnected(peer);
        Request(peer, ConnectRequest(nickname, {{"purpose", purpose}}));
    }
    /// A connection of the player's from that address, for that purpose.
    void ConnectFrom(PeerId peer, const std::string& nickname, const std::string& address,
                     const std::string& purpose = "chat") {
        link.addresses[peer] = address;
        ConnectFor(peer, nickname, purpose);
    }
    /// Peer 1 makes the open room "Room" and peer 2 joins it.
    void TwoInRoom(const std::string& maker, const std::string& joiner) {
        Connect(1, maker);
        Connect(2, joiner);
        Request(1, CreateRequest("Room", ""));
        Request(2, {{"op", "JoinRoom"}, {"name", "Room"}});
    }
    /// Eve (peer 1) and Bob (peer 2) on chat connections, both in the channel "Global".
    void EveAndBobInGlobalChat() {
        for (const auto& [peer, nickname] : {std::pair{1, "eve"}, std::pair{2, "bob"}}) {
            ConnectFor(peer, nickname);
            Request(peer, {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 0}});
        }
    }
    /// How many of the peer's events of this kind carry the text.
    std::ptrdiff_t HeardBy(PeerId peer, std::string_view op, std::string_view text) {
        return std::ranges::count_if(Take(peer, std::string(op)),
                                     [&](const Json& event) { return Contains(event.dump(), text); });
    }
    void Request(PeerId peer, const Json& request) {
        server.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    }
    std::vector<Json> Take(PeerId peer, const std::string& op) {
        std::vector<Json> found;
        for (const Json& event : link.events[peer]) {
            if (event["op"] == op) found.push_back(event);
        }
        return found;
    }
    Json Last(PeerId peer, const std::string& op) {
        const auto found = Take(peer, op);
        return found.empty() ? Json() : found.back();
    }
    static Json CreateRequest(const std::string& name, const std::string& password, int maxPlayers = 8,
                              const std::string& started = "1") {
        return {{"op", "CreateRoom"},
                {"name", name},
                {"lobby", "Velkor"},
                {"options",
                 {{"maxPlayers", maxPlayers},
                  {"properties", {{"C0", password}, {"C1", started}, {"C2", "CityMap"}}},
                  {"lobbyKeys", {"C1", "C0", "C2", "PlayerList"}}}}};
    }
    void Instantiate(PeerId peer, int viewId) {
        Request(peer, {{"op", "Instantiate"}, {"viewId", viewId}, {"template", "GamePlayNetworkPlayer"}});
    }
    /// A call whose one argument is its method's name, or a car's description, as a game writes it, for a car's.
    void Call(PeerId peer, int viewId, const std::string& method, RoomWire::Target target) {
        const std::string argument = method == "GeneratePlayerCarRpc" ? R"({"carId":"car-nasma"})" : method;
        Request(peer, {{"op", "Rpc"},
                       {"viewId", viewId},
                       {"method", method},
                       {"target", static_cast<int>(target)},
                       {"args", Json::array({{{"t", "str"}, {"v", argument}}})}});
    }

    /// A call with its typed arguments, to the player `actor` when it names one.
    void Rpc(PeerId peer, int viewId, const std::string& method, Json args, int actor = 0) {
        const RoomWire::Target target = actor ? RoomWire::Target::Player : RoomWire::Target::MasterClient;
        Request(peer, {{"op", "Rpc"},
                       {"viewId", viewId},
                       {"method", method},
                       {"target", static_cast<int>(target)},
                       {"actor", actor},
                       {"args", std::move(args)}});
    }

    // A challenge's calls, as the games make them.
    void Invite(PeerId from, int to, Velkor::ChallengeModeType type = Velkor::ChallengeModeType::StreetRace) {
        Rpc(from, from * 1000 + 1, "ChallengePlayerRpc",
            {{{"t", "enum"}, {"v", static_cast<int>(type)}}, {{"t", "bool"}, {"v", false}}}, to);
    }
    void Agree(PeerId from, const std::string& challenger, const std::string& challenged,
               Velkor::ChallengeModeType type = Velkor::ChallengeModeType::StreetRace) {
        const std::string blob = Velkor::ChallengeModeRequestConfig{type, {challenger, challenged}}.ToByteArray();
        Rpc(from, from * 1000 + 1, "ChallengeModeApprovalRequestRpc",
            {{{"t", "u8[]"}, {"v", std::vector<int>(blob.begin(), blob.end())}}});
    }
    /// By the master, peer 1.
    void Start(int slot, std::initializer_list<int> actors) {
        for (const int actor : actors) Rpc(1, 1001, "StartChallenge", {{{"t", "u8"}, {"v", slot}}}, actor);
    }
    void Complete(PeerId from, int slot, const std::string& winner, int to) {
        Rpc(from, from * 1000 + 1, "OnCompleteChallengeRpc",
            {{{"t", "u8"}, {"v", slot}}, {{"t", "str"}, {"v", winner}}, {{"t", "str"}, {"v", ""}}}, to);
    }
    void Reach(PeerId from, const std::string& self, int to) {
        Rpc(from, from * 1000 + 1, "OnPlayerReachedTargetRpc", {{{"t", "str"}, {"v", self}}}, to);
    }
    /// A master and two players, each with its car, in one room.
    void ThreeInARoom(const std::string& second, const std::string& third) {
        Connect(1, "master");
        Connect(2, second);
        Connect(3, third);
        Request(1, CreateRequest("Room", ""));
        for (const PeerId peer : {2, 3}) Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
        for (const PeerId peer : {1, 2, 3}) Instantiate(peer, peer * 1000 + 1);
    }

    /// Of each type, as the game's settings have it.
    static constexpr int DailyPlayLimit = 10;
    FakeLink link;
    /// The winners whom the service vouched for, with the challenge's type.
    std::vector<std::string> paid;
    /// The challenges started for each player, by type.
    std::map<std::pair<std::string, int>, int> plays;
    RoomServer server;
};

TEST_F(RoomServerTest, KeepsThePasswordAndShowsOnlyAMark) {
    Connect(1, "owner");
    Connect(2, "guest");
    Connect(3, "friend");
    Request(1, CreateRequest("Secret", "hunter2"));
    ASSERT_FALSE(Last(1, "JoinedRoom").is_null());
    EXPECT_EQ(Last(1, "JoinedRoom")["properties"]["C0"], "*");

    Request(2, {{"op", "GetRoomList"}, {"lobby", "Velkor"}, {"filter", "C1 != ''"}});
    const Json listed = Last(2, "RoomList")["rooms"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["properties"]["C0"], "*");
    EXPECT_EQ(listed[0]["properties"]["C2"], "CityMap");
    EXPECT_EQ(listed[0]["playerCount"], 1);
    EXPECT_EQ(Json(link.events).dump().find("hunter2"), std::string::npos);

    Request(2, {{"op", "JoinRoom"}, {"name", "Secret"}, {"password", "*"}});
    EXPECT_EQ(Last(2, "JoinRoomFailed")["code"], Code::WrongPassword);
    Request(2, {{"op", "JoinRoom"}, {"name", "Secret"}, {"password", "hunter2"}});
    EXPECT_EQ(Last(2, "JoinedRoom")["actor"], 2);

    // The master sends the whole table back when it starts; the mark does not become the password.
    Request(1, {{"op", "SetRoomProperties"}, {"properties", {{"C0", "*"}, {"C1", "1"}}}});
    Request(1, {{"op", "Invite"}, {"userId", "friend"}});
    EXPECT_EQ(Last(3, "Invited")["room"], "Secret");
    Request(3, {{"op", "JoinRoom"}, {"name", "Secret"}, {"password", ""}});
    EXPECT_EQ(Last(3, "JoinedRoom")["actor"], 3);
}

TEST_F(RoomServerTest, WrongPasswordsWaitEverLongerForTheGuesserAndForEveryGuesserButNotForTheInvitedOrAFriend) {
    Connect(1, "owner");
    Connect(2, "owner too");
    Request(1, CreateRequest("Secret", "4821"));
    Request(2, CreateRequest("Other", "4821"));
    std::string room = "Secret";
    const auto tryPassword = [&](PeerId peer, const std::string& password) {
        link.events[peer].clear();
        Request(peer, {{"op", "JoinRoom"}, {"name", room}, {"password", password}});
        if (!Last(peer, "JoinedRoom").is_null()) return 0;
        return Last(peer, "JoinRoomFailed")["code"].get<int>();
    };

    // One guesser: five wrong tries are free, the sixth waits 30 seconds, the next one 60, right or wrong.
    Connect(3, "guesser");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tryPassword(3, fmt::format("{:04}", i)), Code::WrongPassword) << i;
    EXPECT_EQ(tryPassword(3, "4821"), Code::TooManyTries);
    EXPECT_THAT(Last(3, "JoinRoomFailed")["message"].get<std::string>(), testing::HasSubstr("30 seconds"));
    server.Update(31);
    EXPECT_EQ(tryPassword(3, "0006"), Code::WrongPassword);
    server.Update(90);
    EXPECT_EQ(tryPassword(3, "4821"), Code::TooManyTries);
    server.Update(92);
    EXPECT_EQ(tryPassword(3, "4821"), 0);

    // Many throwaway accounts, each within its own free tries: ten wrong ones are free, then each of them waits, but
    // not a player who was told the password.
    room = "Other";
    Connect(4, "friend");
    Request(2, {{"op", "Invite"}, {"userId", "friend"}});
    for (int i = 0; i < 11; ++i) {
        Connect(10 + i, fmt::format("throwaway{}", i));
        EXPECT_EQ(tryPassword(10 + i, fmt::format("{:04}", i)), Code::WrongPassword);
    }
    EXPECT_EQ(tryPassword(10, "4821"), Code::TooManyTries);
    Connect(30, "honest");
    EXPECT_EQ(tryPassword(30, "4821"), 0);
    EXPECT_EQ(tryPassword(4, ""), 0) << "an invitation needs no password";
    server.Update(92 + 31);
    EXPECT_EQ(tryPassword(10, "4821"), 0);
}

TEST_F(RoomServerTest, RandomMatchFindsOnlyOpenPublicRoomsOfTheExactSize) {
    Connect(1, "a");
    Connect(2, "b");
    Connect(3, "c", "asia");
    Connect(4, "d");
    Request(1, CreateRequest("Private", "pw"));
    Request(2, CreateRequest("Sixteen", "", 16));
    Request(3, CreateRequest("Elsewhere", ""));
    const Json quick{{"op", "JoinRandomRoom"},
                     {"lobby", "Velkor"},
                     {"filter", "C0='' AND C1='1' AND C2='CityMap'"},
                     {"maxPlayers", 8}};
    Request(4, quick);
    EXPECT_EQ(Last(4, "JoinRandomFailed")["code"], Code::NoMatch);

    Request(4, CreateRequest("Eight", ""));
    Connect(5, "e");
    Request(5, quick);
    EXPECT_EQ(Last(5, "JoinedRoom")["name"], "Eight");
    Connect(6, "f");
    Json malformed = quick;
    malformed["filter"] = "C0='' OR 1=1 --";
    Request(6, malformed);
    EXPECT_EQ(Last(6, "JoinRandomFailed")["code"], Code::BadFilter);
}

TEST_F(RoomServerTest, OnlyTheMasterStartsAndKicksAndTheRoomGoesOnWhenItLeaves) {
    Connect(1, "owner");
    Connect(2, "second");
    Connect(3, "third");
    Request(1, CreateRequest("Room", "", 8, "0"));
    Request(2, {{"op", "JoinRoom"}, {"name", "Room"}});
    Request(3, {{"op", "JoinRoom"}, {"name", "Room"}});
    EXPECT_EQ(Last(3, "JoinedRoom")["master"], 1);

    Request(2, {{"op", "SetRoomProperties"}, {"properties", {{"C1", "1"}}}});
    EXPECT_EQ(Last(2, "SetRoomPropertiesFailed")["code"], Code::NotAllowed);
    Request(2, {{"op", "Kick"}, {"actor", 3}});
    EXPECT_EQ(Last(2, "KickFailed")["code"], Code::NotAllowed);
    EXPECT_TRUE(Take(3, "LeftRoom").empty());

    Request(1, {{"op", "LeaveRoom"}});
    EXPECT_EQ(Last(2, "MasterChanged")["actor"], 2);
    EXPECT_EQ(Last(3, "PlayerLeft")["actor"], 1);
    Request(2, {{"op", "SetRoomProperties"}, {"properties", {{"C1", "1"}}}});
    EXPECT_EQ(Last(3, "RoomProperties")["changed"]["C1"], "1");
    EXPECT_EQ(Last(2, "RoomProperties")["changed"]["C1"], "1");  // the writer hears it too

    Request(2, {{"op", "Kick"}, {"actor", 3}});
    EXPECT_EQ(Last(3, "LeftRoom")["cause"], "Kicked");
    EXPECT_EQ(Last(2, "PlayerLeft")["cause"], "Kicked");
}

/// Names that the rule of players' names refuses, each of which a lobby would show as it came.
const std::pair<const char*, std::string> UnshowableNames[] = {
    {"a right-to-left override", "Room\u202Emoc.exe"},
    {"a zero-width space", "Ro\u200Bom"},
    {"a zero-width joiner", "Ro\u200Dom"},
    {"a line feed", "Room\nSecond line"},
    {"a carriage return", "Room\rOver"},
    {"a bell", "Room\a"},
    {"an escape", "Room\x1B[2J"},
    {"fillers alone", "\u3164\u3164\u3164"},
    {"a Braille blank at its end", "Room\u2800"},
    {"a heap of marks", "Ro\u0301\u0302\u0303\u0304\u0305om"},
};

TEST_F(RoomServerTest, ANameThatHidesACharacterOrShowsNothingMakesNoRoomAndHonestNamesDo) {
    Connect(1, "eve");
    for (const auto& [what, name] : UnshowableNames) {
        Request(1, CreateRequest(name, ""));
        EXPECT_EQ(Last(1, "CreateRoomFailed")["code"], Code::NotAllowed) << what;
        EXPECT_TRUE(Take(1, "CreatedRoom").empty()) << what;
    }
    PeerId maker = 10;
    for (const std::string name : {"Desert Kings", "ملوك الصحراء", "Ñandú 2030", "R8"}) {
        Connect(maker, fmt::format("maker{}", maker));
        Request(maker, CreateRequest(name, ""));
        EXPECT_EQ(Last(maker++, "CreatedRoom")["name"], name);
    }
}

TEST_F(RoomServerTest, ARequestNestedDeeperThanAnyReaderTakesIsRefusedAndReachesNoOtherMember) {
    TwoInRoom("eve", "bob");
    Instantiate(1, 1001);
    Call(1, 1001, "Honk", RoomWire::Target::Others);
    ASSERT_EQ(Take(2, "Rpc").size(), 1u) << "a call as a game makes it";

    const std::string nested = std::string(32'000, '[') + std::string(32'000, ']');
    server.OnMessage(1, std::string(1, static_cast<char>(RoomWire::Kind::Request)) +
                            R"({"op":"Rpc","viewId":1001,"method":"Honk","target":1,"args":)" + nested + "}");
    EXPECT_EQ(link.closed[1], static_cast<uint32_t>(RoomWire::CloseCode::Malformed));
    EXPECT_EQ(Take(2, "Rpc").size(), 1u);
    // Nor a key written twice, which two readers could take differently.
    Connect(3, "mallory");
    server.OnMessage(3, std::string(1, static_cast<char>(RoomWire::Kind::Request)) + R"({"op":"Ping","op":"Ping"})");
    EXPECT_EQ(link.closed[3], static_cast<uint32_t>(RoomWire::CloseCode::Malformed));
}

TEST_F(RoomServerTest, ALateJoinerGetsKeptObjectsAndCallsInOrderUntilTheirOwnerLeaves) {
    TwoInRoom("first", "second");
    Instantiate(1, 1001);
    Instantiate(2, 2001);
    Instantiate(2, 1002);  // not its own id
    EXPECT_EQ(Last(2, "InstantiateFailed")["code"], Code::NotAllowed);
    Call(1, 1001, "GeneratePlayerCarRpc", RoomWire::Target::AllBuffered);
    Call(2, 2001, "GeneratePlayerCarRpc", RoomWire::Target::AllBuffered);
    Call(1, 1001, "DecalURLUploaded", RoomWire::Target::OthersBuffered);
    Call(2, 1001, "Forged", RoomWire::Target::AllBuffered);  // not the owner, not the master
    EXPECT_EQ(Last(2, "RpcFailed")["code"], Code::NotAllowed);
    Call(1, 2001, "StartChallenge", RoomWire::Target::AllBuffered);  // the master may
    Call(1, 1001, "Unkept", RoomWire::Target::Others);
    EXPECT_EQ(Take(1, "Rpc").at(0)["method"], "GeneratePlayerCarRpc");  // all includes the sender

    Connect(3, "late");
    Request(3, {{"op", "JoinRoom"}, {"name", "Room"}});
    std::vector<std::string> seen;
    for (const Json& event : link.events[3]) {
        if (event["op"] == "Instantiated") seen.push_back("new " + std::to_string(event["viewId"].get<int>()));
        if (event["op"] == "Rpc")
            seen.push_back(event["method"].get<std::string>() + " from " + std::to_string(event["sender"].get<int>()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"new 1001", "new 2001", "GeneratePlayerCarRpc from 1",
                                              "GeneratePlayerCarRpc from 2", "DecalURLUploaded from 1",
                                              "StartChallenge from 1"}));

    Request(2, {{"op", "LeaveRoom"}});
    EXPECT_EQ(Last(3, "Destroyed")["viewIds"], Json::array({2001}));
    Connect(4, "later");
    Request(4, {{"op", "JoinRoom"}, {"name", "Room"}});
    EXPECT_EQ(Take(4, "Instantiated").size(), 1u);
    EXPECT_EQ(Take(4, "Rpc").size(), 2u);  // the first player's car and decal
}

TEST_F(RoomServerTest, AMemberKeepsOnlyItsOwnShareOfCallsAndObjectsThatFitTheirKind) {
    TwoInRoom("honest", "crowder");
    Instantiate(2, 2001);
    // At a person's pace of calls, so that the room's bound on what it keeps is reached.
    for (int i = 0; i < 4200; ++i) {
        server.Update(i);
        Call(2, 2001, "Filler", RoomWire::Target::OthersBuffered);
    }
    EXPECT_EQ(Last(2, "RpcFailed")["message"], "The room keeps no more calls of yours");
    // Large calls take up the member's bytes sooner.
    link.events[2].clear();
    Request(2, {{"op", "Destroy"}, {"viewId", 2001}});
    Instantiate(2, 2002);
    for (const char* method : {"Big", "Bigger"}) {
        Request(2, {{"op", "Rpc"},
                    {"viewId", 2002},
                    {"method", method},
                    {"target", static_cast<int>(RoomWire::Target::AllBuffered)},
                    {"args", Json::array({{{"t", "str"}, {"v", std::string(40'000, 'x')}}})}});
    }
    EXPECT_EQ(Take(2, "RpcFailed").size(), 1u);

    // Objects of another kind or size, and more than a few of them, are refused.
    const Json bad[] = {Json::array({1, 2}), Json::array({1, 2, "3"}), Json(std::vector<double>(6000, 1.5)),
                        Json::object()};
    for (const Json& position : bad) {
        Request(2, {{"op", "Instantiate"}, {"viewId", 2100}, {"template", "Car"}, {"position", position}});
    }
    Request(2, {{"op", "Instantiate"}, {"viewId", 2100}, {"template", "Car"}, {"rotation", Json::array({0, 0, 1})}});
    EXPECT_EQ(Take(2, "InstantiateFailed").size(), 5u);
    for (int viewId = 2101; viewId < 2121; ++viewId) Instantiate(2, viewId);

    // The honest member's car is kept still, and a joiner gets it without a flood.
    Instantiate(1, 1001);
    Call(1, 1001, "GeneratePlayerCarRpc", RoomWire::Target::AllBuffered);
    EXPECT_TRUE(Take(1, "RpcFailed").empty());
    Connect(3, "late");
    Request(3, {{"op", "JoinRoom"}, {"name", "Room"}});
    size_t bytes = 0;
    for (const Json& event : link.events[3]) bytes += event.dump().size();
    EXPECT_LT(bytes, 80'000u);
    EXPECT_EQ(Take(3, "Instantiated").size(), 1u + 16u);
    EXPECT_EQ(Take(3, "Instantiated").front()["rotation"], Json::array({0, 0, 0, 1}));
    const std::vector<Json> calls = Take(3, "Rpc");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back()["method"], "GeneratePlayerCarRpc");
}

TEST_F(RoomServerTest, AMembersFloodOfCallsAndPropertiesReachesTheRoomAtAPersonsPaceAndEndsOnTheLatest) {
    // A master and nineteen honest players, each with its car, and a flooder.
    Connect(1, "master");
    Request(1, CreateRequest("Room", "", 20));
    for (PeerId peer = 2; peer <= 20; ++peer) {
        Connect(peer, fmt::format("player{}", peer));
        Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
    }
    // What the game sends at its join, and the master at a challenge's start: one call to each player.
    for (PeerId peer = 1; peer <= 20; ++peer) {
        Instantiate(peer, peer * 1000 + 1);
        Request(peer, {{"op", "SetPlayerProperties"}, {"properties", {{"onlineUserModel", "{}"}}}});
        for (const char* method : {"GeneratePlayerCarRpc", "DecalURLUploaded", "DecalURLUploaded"})
            Call(peer, peer * 1000 + 1, method, RoomWire::Target::OthersBuffered);
        Call(peer, peer * 1000 + 1, "IncreaseSpawnCounterRPC", RoomWire::Target::MasterClient);
    }
    for (int actor = 2; actor <= 20; ++actor)
        Rpc(1, 1001, "OtherPlayerStartChallenge", {{{"t", "u8"}, {"v", 0}}}, actor);
    for (PeerId peer = 1; peer <= 20; ++peer) EXPECT_TRUE(Take(peer, "RpcFailed").empty()) << peer;
    EXPECT_EQ(Take(2, "PlayerProperties").size(), 20u);

    // The flooder, peer 20, calls the room, the master and player 2 and changes his properties as fast as he can.
    server.Update(10);
    link.events.clear();
    for (int i = 0; i < 1000; ++i) {
        Call(20, 20001, "Flood", RoomWire::Target::Others);
        Call(20, 20001, "Flood", RoomWire::Target::MasterClient);
        Rpc(20, 20001, "Flood", Json::array(), 2);
        Request(20, {{"op", "SetPlayerProperties"}, {"properties", {{"flood", std::to_string(i)}}}});
    }
    EXPECT_EQ(Last(20, "RpcFailed")["message"], "You are sending calls too fast");
    EXPECT_EQ(Take(20, "SetPlayerPropertiesFailed").size(), 0u);
    // An honest player's calls still go.
    Call(3, 3001, "GamePlayActivity", RoomWire::Target::Others);
    const auto heard = [&](PeerId peer, const std::string& method) {
        return std::ranges::count_if(Take(peer, "Rpc"), [&](const Json& call) { return call["method"] == method; });
    };
    EXPECT_EQ(heard(2, "GamePlayActivity"), 1);
    EXPECT_EQ(heard(5, "Flood"), 10);
    EXPECT_EQ(heard(1, "Flood"), 20);  // the room's calls and his own
    EXPECT_EQ(heard(2, "Flood"), 20);
    EXPECT_EQ(Take(5, "PlayerProperties").size(), 10u);

    // The properties' latest value reaches everyone when the pace allows, and a joiner has it at once.
    link.events[5].clear();
    for (double now = 10.1; now < 13; now += 0.1) server.Update(now);
    const std::vector<Json> changes = Take(5, "PlayerProperties");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.back()["changed"]["flood"], "999");
    for (double now = 13; now < 20; now += 0.1) server.Update(now);
    EXPECT_EQ(Take(5, "PlayerProperties").size(), changes.size());
    Request(2, {{"op", "LeaveRoom"}});
    Connect(21, "late");
    Request(21, {{"op", "JoinRoom"}, {"name", "Room"}});
    const Json players = Last(21, "JoinedRoom")["players"];
    const auto flooder = std::ranges::find_if(players, [](const Json& player) { return player["actor"] == 20; });
    ASSERT_NE(flooder, players.end());
    EXPECT_EQ((*flooder)["properties"]["flood"], "999");
    // A person's next call, a second later, goes.
    Call(20, 20001, "Again", RoomWire::Target::Others);
    EXPECT_EQ(heard(5, "Again"), 1);
}

TEST_F(RoomServerTest, VouchesOnlyForAChallengeThatItSawAgreedAndStartedAndOnlyOnce) {
    ThreeInARoom("amal", "badr");

    // The master's own slot record, with invented players and dates, then its word that it won: nothing, nor when
    // a member leaves.
    for (int round = 0; round < 5; ++round) {
        Velkor::ChallengeModeNetworkData forged{
            .slotId = 0, .participantId = {"master", "amal"}, .startTime = -500.0 * round};
        const std::string blob = Velkor::ChallengeModeNetworkData::SerializeChallengeModeNetworkData({{0, forged}});
        Request(1, {{"op", "SetRoomProperties"}, {"properties", {{"ChallengeModeData", Crypto::ToBase64(blob)}}}});
        Complete(1, 0, "master", 2);
    }
    // Nor does a start that the other never agreed to, nor an agreement to an invitation that never came.
    Invite(1, 2);
    Start(0, {1, 2});
    Agree(2, "badr", "amal");
    Start(1, {3, 2});
    server.Update(200);
    Complete(1, 0, "master", 2);
    Complete(3, 1, "badr", 2);
    EXPECT_TRUE(paid.empty());

    // Invited, agreed and started: the loser's word pays the winner, once.
    Invite(3, 2);
    Agree(2, "badr", "amal");
    Start(0, {3, 2});
    server.Update(230);
    Complete(3, 0, "badr", 2);  // the winner's own word, before the time is over
    EXPECT_TRUE(paid.empty());
    Complete(2, 0, "badr", 3);
    Complete(2, 0, "badr", 3);
    EXPECT_EQ(paid, (std::vector<std::string>{"badr 0"}));

    // Once the time is over, the challenger's word decides.
    Invite(2, 3);
    Agree(3, "amal", "badr");
    Start(1, {2, 3});
    server.Update(370);
    Complete(2, 1, "amal", 3);
    EXPECT_EQ(paid, (std::vector<std::string>{"badr 0", "amal 0"}));

    // One participant's early end of a challenge takes nothing from the other: the challenger's word once the time
    // is over still decides, and the one who stays when the other leaves still wins.
    const auto clear = [&](PeerId from, int slot) {
        Rpc(from, from * 1000 + 1, "ClearSlotRcp", {{{"t", "u8"}, {"v", slot}}});
    };
    Invite(2, 3);
    Agree(3, "amal", "badr");
    Start(1, {2, 3});
    clear(3, 1);
    server.Update(500);
    Complete(2, 1, "amal", 3);
    Connect(4, "chadi");
    Request(4, {{"op", "JoinRoom"}, {"name", "Room"}});
    Instantiate(4, 4001);
    Invite(4, 3);
    Agree(3, "chadi", "badr");
    Start(2, {4, 3});
    clear(4, 2);
    server.Update(530);
    Request(4, {{"op", "LeaveRoom"}});
    EXPECT_EQ(paid, (std::vector<std::string>{"badr 0", "amal 0", "amal 0", "badr 0"}));

    // The one who stays wins; one who left is paid nothing when the other leaves after it.
    Invite(3, 2);
    Agree(2, "badr", "amal");
    Start(0, {3, 2});
    server.Update(560);
    Request(3, {{"op", "LeaveRoom"}});
    Request(2, {{"op", "LeaveRoom"}});
    EXPECT_EQ(paid, (std::vector<std::string>{"badr 0", "amal 0", "amal 0", "badr 0", "amal 0"}));
}

TEST_F(RoomServerTest, AnInvitationThatIsAcceptedUnaskedGoesOnlyInARoomMadeForAChallenge) {
    ThreeInARoom("stranger", "player");
    const auto invite = [&](PeerId from, int to) {
        Rpc(from, from * 1000 + 1, "ChallengePlayerRpc", {{{"t", "enum"}, {"v", 0}}, {{"t", "bool"}, {"v", true}}}, to);
    };
    // In a room of the open world, it would have the player's game agree to a race he never saw offered.
    invite(2, 3);
    EXPECT_TRUE(Take(3, "Rpc").empty());
    EXPECT_EQ(Last(2, "RpcFailed")["code"], Code::NotAllowed);
    // One that asks him still goes, and so does one in a room that both came to for that challenge.
    Invite(2, 3);
    EXPECT_EQ(Take(3, "Rpc").size(), 1u);
    Request(1, {{"op", "SetRoomProperties"}, {"properties", {{"C3", "StreetRace"}}}});
    invite(2, 3);
    EXPECT_EQ(Take(3, "Rpc").size(), 2u);
}

TEST_F(RoomServerTest, OneMembersFloodOfChallengesKeepsNoOtherPairsChallengeFromCounting) {
    ThreeInARoom("amal", "badr");
    for (const auto& [peer, nickname] : {std::pair{4, "griefer"}, std::pair{5, "other"}}) {
        Connect(peer, nickname);
        Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
        Instantiate(peer, peer * 1000 + 1);
    }
    // For two minutes, every member challenged as fast as the room lets one member call another.
    for (int second = 100; second < 230; ++second) {
        server.Update(second);
        for (const int actor : {1, 2, 3, 5}) Invite(4, actor);
    }
    EXPECT_TRUE(Take(4, "RpcFailed").empty()) << "each call within the room's pace";

    // Two others' challenge, invited, agreed, started and raced, still pays its winner.
    Invite(2, 3);
    Agree(3, "amal", "badr");
    Start(0, {2, 3});
    server.Update(400);
    Complete(2, 0, "amal", 3);
    EXPECT_EQ(paid, (std::vector<std::string>{"amal 0"}));
}

TEST_F(RoomServerTest, AChallengeConcededOrLeftBeforeItCouldHaveBeenRacedPaysNobody) {
    // Second accounts that agree, and concede or leave at once, again and again.
    ThreeInARoom("farmer", "mule");
    for (const PeerId peer : {4, 5}) {
        Connect(peer, "mule" + std::to_string(peer));
        Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
        Instantiate(peer, peer * 1000 + 1);
    }
    double now = 100;
    const auto round = [&](PeerId mule) {
        server.Update(now += 60);
        Invite(2, static_cast<int>(mule));
        Agree(mule, "farmer", mule == 3 ? "mule" : "mule" + std::to_string(mule));
        Start(0, {2, static_cast<int>(mule)});
    };
    for (int conceded = 0; conceded < 4; ++conceded) {
        round(3);
        Complete(3, 0, "farmer", 2);
    }
    // Nor when the countdown is over, sooner than the fastest car reaches the target.
    round(3);
    server.Update(now + 7 + 4 + 1);
    Complete(3, 0, "farmer", 2);
    round(4);
    Request(4, {{"op", "LeaveRoom"}});
    EXPECT_TRUE(paid.empty());

    // One who stays once the race could have been run wins, and so does one whom the other concedes it to then.
    round(5);
    server.Update(now + 7 + 4 + 3);
    Request(5, {{"op", "LeaveRoom"}});
    EXPECT_EQ(paid, (std::vector<std::string>{"farmer 0"}));
    round(3);
    server.Update(now + 30);
    Complete(3, 0, "farmer", 2);
    EXPECT_EQ(paid, (std::vector<std::string>{"farmer 0", "farmer 0"}));
}

TEST_F(RoomServerTest, ARacerWhomTheMasterKicksWinsNobodyTheRace) {
    // Once each race could have been run, the master kicks his own rival, and then his friend's: each leaving would
    // have won the one who stayed the race (both paid, before).
    ThreeInARoom("rival", "friend");
    Connect(4, "other");
    Request(4, {{"op", "JoinRoom"}, {"name", "Room"}});
    Instantiate(4, 4001);
    server.Update(100);
    Invite(1, 2);
    Agree(2, "master", "rival");
    Start(0, {1, 2});
    Invite(3, 4);
    Agree(4, "friend", "other");
    Start(1, {3, 4});
    server.Update(100 + 7 + 4 + 3);
    for (const int actor : {2, 4}) Request(1, {{"op", "Kick"}, {"actor", actor}});
    EXPECT_EQ(Last(4, "LeftRoom")["cause"], "Kicked");
    EXPECT_TRUE(paid.empty());

    // A rival who leaves by himself still loses.
    Connect(5, "leaver");
    Request(5, {{"op", "JoinRoom"}, {"name", "Room"}});
    Instantiate(5, 5001);
    server.Update(200);
    Invite(3, 5);
    Agree(5, "friend", "leaver");
    Start(1, {3, 5});
    server.Update(200 + 7 + 4 + 3);
    Request(5, {{"op", "LeaveRoom"}});
    EXPECT_EQ(paid, (std::vector<std::string>{"friend 0"}));
}

TEST_F(RoomServerTest, TheMasterStartsNoChallengeBeyondEitherPlayersDailyPlayLimit) {
    ThreeInARoom("farmer", "mule");
    double now = 100;
    const auto starts = [&](PeerId peer) {
        return std::ranges::count_if(Take(peer, "Rpc"),
                                     [](const Json& call) { return call["method"] == "StartChallenge"; });
    };
    const auto play = [&](Velkor::ChallengeModeType type) {
        server.Update(now += 200);
        Invite(2, 3, type);
        Agree(3, "farmer", "mule", type);
        link.events.clear();
        Start(0, {2, 3});
        server.Update(now + 60);
        Complete(3, 0, "farmer", 2);
        return starts(2) == 1 && starts(3) == 1 && Take(1, "RpcFailed").empty();
    };
    for (int played = 0; played < DailyPlayLimit; ++played) EXPECT_TRUE(play(Velkor::ChallengeModeType::StreetRace));
    EXPECT_EQ(paid.size(), DailyPlayLimit);

    // Refused to both participants, and paid to nobody; another kind is still played.
    EXPECT_FALSE(play(Velkor::ChallengeModeType::StreetRace));
    EXPECT_EQ(starts(2) + starts(3), 0);
    EXPECT_EQ(Take(1, "RpcFailed").size(), 2u);
    EXPECT_EQ(paid.size(), DailyPlayLimit);
    EXPECT_TRUE(play(Velkor::ChallengeModeType::DriftPoint));
}

TEST_F(RoomServerTest, AParticipantsWordNeverPaysItselfAgainstTheOthers) {
    ThreeInARoom("honest", "cheat");
    Connect(4, "fair");
    Request(4, {{"op", "JoinRoom"}, {"name", "Room"}});
    Instantiate(4, 4001);
    double now = 100;
    const auto begin = [&](PeerId challenger, PeerId challenged,
                           Velkor::ChallengeModeType type = Velkor::ChallengeModeType::StreetRace, int slot = 0) {
        server.Update(now += 700);
        const std::string names[] = {"", "master", "honest", "cheat", "fair"};
        Invite(challenger, static_cast<int>(challenged), type);
        Agree(challenged, names[challenger], names[challenged], type);
        Start(slot, {static_cast<int>(challenger), static_cast<int>(challenged)});
        // The countdown begins seven seconds after the start.
        now += 7;
    };

    // The honest challenged player reaches the target first and says so; the challenger that lost says nothing,
    // then names itself once the time is over.
    begin(3, 2);
    server.Update(now + 43);
    Complete(2, 0, "honest", 3);
    server.Update(now + 121);
    Complete(3, 0, "cheat", 2);
    server.Update(now + 200);
    EXPECT_TRUE(paid.empty());

    // A challenger's word that the other leaves standing pays it once the time is over.
    begin(4, 3);
    server.Update(now + 43);
    Complete(4, 0, "fair", 3);
    server.Update(now + 119);
    EXPECT_TRUE(paid.empty());
    server.Update(now + 120);
    EXPECT_EQ(paid, (std::vector<std::string>{"fair 0"}));

    // The honest challenged player reaches the target just before the time is over, and its word that it won
    // would come a few seconds later; the challenger that lost names itself at once.
    begin(3, 4);
    server.Update(now + 118);
    Reach(4, "fair", 3);
    server.Update(now + 120);
    Complete(3, 0, "cheat", 4);
    server.Update(now + 121);
    Complete(4, 0, "fair", 3);
    EXPECT_EQ(paid, (std::vector<std::string>{"fair 0"}));

    // A random point runs for 150 s: the challenger behind names itself once a street race's time would be over,
    // and the challenged player reaches the target later and says so.
    begin(3, 4, Velkor::ChallengeModeType::RandomPoint, 3);
    server.Update(now + 121);
    Complete(3, 3, "cheat", 4);
    server.Update(now + 135);
    Complete(4, 3, "fair", 3);
    server.Update(now + 200);
    EXPECT_EQ(paid, (std::vector<std::string>{"fair 0"}));

    // A challenger that reports reaching the target and leaves before it names itself pays the other nothing; nor
    // does the honest challenger that wins, says so and leaves while the challenged player that lost says nothing.
    begin(4, 3);
    server.Update(now + 43);
    Reach(4, "fair", 3);
    Request(4, {{"op", "LeaveRoom"}});
    server.Update(now + 200);
    EXPECT_EQ(paid, (std::vector<std::string>{"fair 0"}));
    begin(2, 3);
    server.Update(now + 43);
    Complete(2, 0, "honest", 3);
    server.Update(now + 60);
    Request(2, {{"op", "LeaveRoom"}});
    server.Update(now + 200);
    EXPECT_EQ(paid, (std::vector<std::string>{"fair 0"}));
}

TEST_F(RoomServerTest, ADroppedMemberKeepsItsPlaceUntilTheTimeOut) {
    TwoInRoom("stays", "drops");
    const std::string token = Last(2, "JoinedRoom")["token"];
    Instantiate(2, 2001);
    server.Update(5);
    server.OnDisconnected(2);
    EXPECT_EQ(Last(1, "PlayerAway")["actor"], 2);

    Connect(3, "drops");
    Request(3, {{"op", "Rejoin"}, {"name", "Room"}, {"token", "guess"}});
    EXPECT_EQ(Last(3, "JoinRoomFailed")["code"], Code::NotAllowed);
    server.Update(20);
    Request(3, {{"op", "Rejoin"}, {"name", "Room"}, {"token", token}});
    EXPECT_EQ(Last(3, "JoinedRoom")["actor"], 2);
    EXPECT_EQ(Last(3, "Instantiated")["viewId"], 2001);
    EXPECT_EQ(Last(1, "PlayerBack")["actor"], 2);

    server.OnDisconnected(3);
    server.Update(39);
    EXPECT_TRUE(Take(1, "PlayerLeft").empty());
    server.Update(41);
    EXPECT_EQ(Last(1, "PlayerLeft")["cause"], "TimedOut");
    EXPECT_EQ(Last(1, "Destroyed")["viewIds"], Json::array({2001}));
    Connect(4, "newcomer");
    Request(4, {{"op", "JoinRoom"}, {"name", "Room"}});
    const Json players = Last(4, "JoinedRoom")["players"];
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]["nickname"], "stays");
    EXPECT_EQ(players[1]["nickname"], "newcomer");
}

TEST_F(RoomServerTest, APlayerWhoDropsAndJoinsAgainHoldsOnePlaceHoweverOftenHeDoes) {
    Connect(1, "host");
    Request(1, CreateRequest("Room", "", 8));
    // Each time on a new connection, by a join rather than by his token, with a full share of objects.
    for (PeerId peer = 10; peer < 20; ++peer) {
        Connect(peer, "squatter");
        Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
        ASSERT_FALSE(Last(peer, "JoinedRoom").is_null()) << "join " << peer - 9;
        const int actor = Last(peer, "JoinedRoom")["actor"];
        for (int view = 1; view <= 16; ++view) Instantiate(peer, actor * 1000 + view);
        server.OnDisconnected(peer);
    }
    EXPECT_EQ(Take(1, "PlayerLeft").size(), 9u);
    Connect(2, "honest");
    Request(2, {{"op", "JoinRoom"}, {"name", "Room"}});
    ASSERT_EQ(Last(2, "JoinedRoom")["players"].size(), 3u);
    EXPECT_EQ(Take(2, "Instantiated").size(), 16u) << "only the squatter's last place keeps its objects";
    // His place is still kept for him to come back to by his token, as anybody's is.
    Connect(20, "squatter");
    Request(20, {{"op", "Rejoin"}, {"name", "Room"}, {"token", Last(19, "JoinedRoom")["token"]}});
    EXPECT_EQ(Last(20, "JoinedRoom")["actor"], Last(19, "JoinedRoom")["actor"]);
}

// Each join and leave of a room reaches every member, and a game makes and drops the joiner's car for it.
TEST_F(RoomServerTest, AFloodOfJoinsAndLeavesOfARoomReachesItsMembersAtAPersonsPace) {
    Connect(1, "host");
    Request(1, CreateRequest("Room", "", 8));
    Connect(2, "flooder");
    const Json join{{"op", "JoinRoom"}, {"name", "Room"}};
    for (int round = 0; round < 100; ++round) {
        Request(2, join);
        Request(2, {{"op", "LeaveRoom"}});
    }
    EXPECT_EQ(Take(1, "PlayerJoined").size(), 10u);
    EXPECT_EQ(Take(1, "PlayerLeft").size(), 10u);
    EXPECT_EQ(HeardBy(2, "JoinRoomFailed", "You are joining rooms too fast"), 90);
    // Nor does he make rooms of his own any faster.
    Request(2, CreateRequest("Elsewhere", ""));
    EXPECT_EQ(HeardBy(2, "CreateRoomFailed", "You are joining rooms too fast"), 1);

    // Another player joins meanwhile, and the flooder once the pace allows.
    Connect(3, "honest");
    Request(3, join);
    EXPECT_FALSE(Last(3, "JoinedRoom").is_null());
    server.Update(1);
    Request(2, join);
    EXPECT_EQ(Take(2, "JoinedRoom").size(), 11u);
}

TEST_F(RoomServerTest, APlayersPropertiesAreBoundedAsAWholeHoweverFewAtATimeHeAddsThem) {
    TwoInRoom("host", "hoarder");
    // Thirty new keys of a hundred bytes at a time, each request well within its own bound.
    for (int request = 0; request < 200; ++request) {
        Json properties = Json::object();
        for (int key = 0; key < 30; ++key) properties[fmt::format("k{}_{}", request, key)] = std::string(100, 'x');
        Request(2, {{"op", "SetPlayerProperties"}, {"properties", properties}});
    }
    EXPECT_EQ(Take(2, "SetPlayerPropertiesFailed").size(), 199u);
    // A change of what he has still goes, and a joiner gets his few kilobytes rather than all he sent.
    Request(2, {{"op", "SetPlayerProperties"}, {"properties", {{"k0_0", "y"}}}});
    EXPECT_EQ(Last(1, "PlayerProperties")["changed"]["k0_0"], "y");
    Connect(3, "joiner");
    Request(3, {{"op", "JoinRoom"}, {"name", "Room"}});
    EXPECT_LT(Last(3, "JoinedRoom").dump().size(), 8000u);
}

TEST_F(RoomServerTest, TheRoomsPropertiesAreBoundedAsAWholeAndAChangeBeyondTheBoundChangesNothing) {
    TwoInRoom("master", "member");
    // Thirty new keys of a hundred bytes at a time, each request well within its own bound, from the master.
    for (int request = 0; request < 20; ++request) {
        Json properties = Json::object();
        for (int key = 0; key < 30; ++key) properties[fmt::format("r{}_{}", request, key)] = std::string(100, 'x');
        Request(1, {{"op", "SetRoomProperties"}, {"properties", properties}});
    }
    EXPECT_FALSE(link.closed.contains(1)) << "the master is told, not dropped";
    EXPECT_EQ(Take(1, "SetRoomPropertiesFailed").size(), 19u);
    EXPECT_EQ(Take(2, "RoomProperties").size(), 1u);
    // A change of what the room has still goes, and a joiner gets its few kilobytes rather than all that was sent.
    Request(1, {{"op", "SetRoomProperties"}, {"properties", {{"r0_0", "y"}}}});
    EXPECT_EQ(Last(2, "RoomProperties")["changed"]["r0_0"], "y");
    Connect(3, "joiner");
    Request(3, {{"op", "JoinRoom"}, {"name", "Room"}});
    EXPECT_LT(Last(3, "JoinedRoom").dump().size(), 8000u);
    EXPECT_EQ(Last(3, "JoinedRoom").dump().find("r1_0"), std::string::npos);
}

TEST_F(RoomServerTest, AListOfManyMadeUpFriendsCostsTheServiceNoPassOverAllItsConnectionsForEachName) {
    // Two of the asker's friends, one of them in an open room.
    TwoInRoom("friend-in-room", "asker");
    Connect(3, "friend-online");
    Json ids{"friend-in-room", "friend-online", "friend-away"};
    while (ids.size() < 256) ids.push_back(fmt::format("made-up-{:032}", ids.size()));
    const auto secondsOf50Lists = [&] {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        for (int request = 0; request < 50; ++request) Request(2, {{"op", "FindFriends"}, {"userIds", ids}});
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
    };
    const double few = secondsOf50Lists();
    // With a thousand more players on the service, the same lists cost about as much: a pass over every connection
    // for each name made them cost 1.8 times as much here (59 ms a list against 33), and more with each player.
    for (PeerId peer = 4; peer < 1024; ++peer) Connect(peer, fmt::format("stranger-{:032}", peer));
    const double many = secondsOf50Lists();
    EXPECT_LT(many, 1.3 * few + 0.05) << "alone " << few << " s";

    const std::vector<Json> answers = Take(2, "FriendList");
    ASSERT_EQ(answers.size(), 100u);
    const Json& friends = answers.back()["friends"];
    ASSERT_EQ(friends.size(), 256u);
    EXPECT_EQ(friends[0], (Json{{"userId", "friend-in-room"}, {"isOnline", true}, {"room", "Room"}}));
    EXPECT_EQ(friends[1], (Json{{"userId", "friend-online"}, {"isOnline", true}, {"room", ""}}));
    EXPECT_EQ(friends[2], (Json{{"userId", "friend-away"}, {"isOnline", false}, {"room", ""}}));
    EXPECT_EQ(friends[255]["isOnline"], false);
}

TEST_F(RoomServerTest, OneAccountHoldsAFewPlacesHoweverManyPurposesItNames) {
    Connect(1, "other");
    // The attacker's ticket is good, and each connection names a purpose of its own.
    for (PeerId peer = 10; peer < 110; ++peer) {
        ConnectFor(peer, "hoarder", fmt::format("purpose {}", peer));
    }
    std::vector<PeerId> open;
    for (PeerId peer = 10; peer < 110; ++peer) {
        if (!link.closed.contains(peer)) open.push_back(peer);
    }
    EXPECT_EQ(open, (std::vector<PeerId>{106, 107, 108, 109})) << "the newest sign-ins hold the places";
    EXPECT_EQ(link.closed[10], static_cast<uint32_t>(RoomWire::CloseCode::Replaced));
    EXPECT_FALSE(link.closed.contains(1));
    Request(1, {{"op", "Stats"}});
    EXPECT_EQ(Last(1, "Stats")["playersOnline"], 2);
    // A game's own two purposes, and a second device's, replace only what they must.
    Connect(200, "player");
    ConnectFor(201, "player");
    EXPECT_FALSE(link.closed.contains(200));
    Connect(202, "player");
    EXPECT_EQ(link.closed[200], static_cast<uint32_t>(RoomWire::CloseCode::Replaced));
    EXPECT_FALSE(link.closed.contains(201));

    // Nor do its four connections hold four of a room's places, each with its own share of objects and calls.
    Connect(2, "host");
    Request(2, CreateRequest("Room", "", 4));
    for (PeerId peer = 300; peer < 304; ++peer) {
        server.OnConnected(peer);
        Request(peer, ConnectRequest("crowd", {{"region", "eu"}, {"purpose", fmt::format("purpose {}", peer)}}));
        Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
        Request(peer, {{"op", "JoinRandomRoom"}, {"lobby", "Velkor"}});
    }
    EXPECT_EQ(Take(2, "PlayerJoined").size(), 1u);
    EXPECT_EQ(Last(303, "JoinRoomFailed")["code"], Code::AlreadyInRoom);
    EXPECT_EQ(Last(303, "JoinRandomFailed")["code"], Code::NoMatch);
}

TEST_F(RoomServerTest, OneAccountMakesNoMoreRoomsThanAFewThatStillKeepItsPlace) {
    // Each room keeps the dropped maker's place for his return; he comes back on a new connection and makes another.
    server.Update(1);
    for (PeerId peer = 10; peer < 60; ++peer) {
        Connect(peer, "squatter");
        Request(peer, CreateRequest(fmt::format("Room {}", peer), ""));
        server.OnDisconnected(peer);
    }
    size_t made = 0;
    for (PeerId peer = 10; peer < 60; ++peer) made += Take(peer, "CreatedRoom").size();
    EXPECT_EQ(made, 4u);
    EXPECT_EQ(Last(59, "CreateRoomFailed")["code"], Code::NotAllowed);
    Connect(1, "other");
    Request(1, CreateRequest("Room 10", ""));
    EXPECT_EQ(Last(1, "CreateRoomFailed")["code"], Code::RoomExists) << "the squatter's first rooms stand";
    Request(1, CreateRequest("Mine", ""));
    EXPECT_EQ(Last(1, "CreatedRoom")["name"], "Mine");

    // A room that closes, and one that he leaves, gives its share back.
    server.Update(22);
    Connect(60, "squatter");
    for (int room = 0; room < 6; ++room) {
        Request(60, CreateRequest(fmt::format("Again {}", room), ""));
        EXPECT_EQ(Last(60, "CreatedRoom")["name"], fmt::format("Again {}", room));
        Request(60, {{"op", "LeaveRoom"}});
    }
    Request(1, {{"op", "Stats"}});
    EXPECT_EQ(Last(1, "Stats")["rooms"], 1);
}

TEST_F(RoomServerTest, AMasterWhoseConnectionFellSilentLeavesAtOnceWithItsCar) {
    TwoInRoom("killed", "stays");
    const std::string token = Last(1, "JoinedRoom")["token"];
    Instantiate(1, 1001);
    server.Update(5);

    // Dropped for silence: the whole allowance has already passed since its last word.
    server.OnDisconnected(1, true);
    EXPECT_TRUE(Take(2, "PlayerAway").empty());
    EXPECT_EQ(Last(2, "Destroyed")["viewIds"], Json::array({1001}));
    EXPECT_EQ(Last(2, "PlayerLeft")["actor"], 1);
    EXPECT_EQ(Last(2, "PlayerLeft")["cause"], "TimedOut");
    EXPECT_EQ(Last(2, "MasterChanged")["actor"], 2);
    Connect(3, "killed");
    Request(3, {{"op", "Rejoin"}, {"name", "Room"}, {"token", token}});
    EXPECT_EQ(Last(3, "JoinRoomFailed")["code"], Code::NotAllowed);
}

/// A stream datagram of one update for each of those views.
std::string StreamOf(std::initializer_list<std::pair<int32_t, std::string_view>> views) {
    BufferWriter writer(256);
    writer.Write(static_cast<uint8_t>(RoomWire::Kind::Stream));
    writer.Write(static_cast<uint8_t>(views.size()));
    for (const auto& [viewId, bytes] : views) {
        writer.Write(viewId);
        writer.Write(static_cast<uint16_t>(bytes.size()));
        writer.WriteBytes(bytes);
    }
    return writer.Bytes();
}

/// The updates of a forwarded stream, by view id.
std::map<int32_t, std::string> ViewsOf(std::string_view forwarded) {
    BufferReader reader(forwarded.substr(1 + sizeof(int32_t)));
    std::map<int32_t, std::string> views;
    const uint8_t count = reader.Read<uint8_t>();
    for (uint8_t i = 0; i < count; ++i) {
        const int32_t viewId = reader.Read<int32_t>();
        views[viewId] = reader.ReadBytes(reader.Read<uint16_t>());
    }
    return views;
}

TEST_F(RoomServerTest, StreamsGoToTheOthersOnlyForTheSendersOwnViewsAndTheClockAnswers) {
    TwoInRoom("a", "b");
    server.OnMessage(1, StreamOf({{1001, "abc"}}));
    server.OnMessage(1, StreamOf({{2001, "forged"}}));
    ASSERT_EQ(link.streams[2].size(), 1u);
    EXPECT_TRUE(link.streams[1].empty());
    BufferReader reader(link.streams[2][0]);
    reader.Read<uint8_t>();
    EXPECT_EQ(reader.Read<int32_t>(), 1);

    server.Update(12.5);
    Request(2, {{"op", "Ping"}, {"clientTime", 3.0}});
    EXPECT_EQ(Last(2, "Pong")["serverTime"], 12.5);
    EXPECT_EQ(Last(2, "Pong")["clientTime"], 3.0);

    server.OnMessage(2, std::string(1, static_cast<char>(RoomWire::Kind::Request)) + "{not json");
    EXPECT_EQ(link.closed[2], static_cast<uint32_t>(RoomWire::CloseCode::Malformed));
    EXPECT_EQ(Last(1, "PlayerAway")["actor"], 2);
}

TEST_F(RoomServerTest, AMembersFloodOfStreamsReachesTheRoomAtAGamesPaceWithTheLatestOfEachView) {
    Connect(1, "flooder");
    Request(1, CreateRequest("Room", "", 8));
    for (PeerId peer = 2; peer <= 4; ++peer) {
        Connect(peer, fmt::format("player{}", peer));
        Request(peer, {{"op", "JoinRoom"}, {"name", "Room"}});
    }
    // An honest game streams its car ten times a second: each update reaches the others as it comes.
    for (int i = 0; i < 30; ++i) {
        server.Update(i / 10.0);
        server.OnMessage(2, StreamOf({{2001, std::to_string(i)}}));
    }
    ASSERT_EQ(link.streams[3].size(), 30u);
    EXPECT_EQ(ViewsOf(link.streams[3].back()).at(2001), "29");

    // The flooder sends two views' updates as fast as he can, each alone in its datagram.
    server.Update(10);
    link.streams.clear();
    for (int i = 0; i < 2000; ++i) {
        server.OnMessage(1, StreamOf({{1001 + i % 2, std::to_string(i)}}));
        if (i == 1000) server.OnMessage(2, StreamOf({{2001, "honest"}}));
    }
    EXPECT_LE(link.streams[3].size(), 40u) << "each of his datagrams reached every member";
    EXPECT_EQ(link.streams[4].size(), link.streams[3].size());
    EXPECT_EQ(ViewsOf(link.streams[4].back()).count(2001), 1u) << "the honest player's update went at once";

    // What waited goes together once the pace allows: the latest update of each of his views, and no stale one after.
    for (double now = 10.01; now < 11; now += 0.01) server.Update(now);
    std::map<int32_t, std::string> latest;
    for (const std::string& forwarded : link.streams[3]) {
        if (forwarded.substr(1, sizeof(int32_t)) != std::string("\1\0\0\0", 4)) continue;
        for (auto& [viewId, update] : ViewsOf(forwarded)) latest[viewId] = update;
    }
    EXPECT_EQ(latest, (std::map<int32_t, std::string>{{1001, "1998"}, {1002, "1999"}}));
    const size_t heard = link.streams[3].size();
    for (double now = 11; now < 13; now += 0.01) server.Update(now);
    EXPECT_EQ(link.streams[3].size(), heard) << "nothing more was sent";
}

TEST_F(RoomServerTest, TheChatOfAPlayerBannedFromItReachesNobody) {
    std::set<std::string> banned{"eve"};
    RoomServer guarded(link, {.checkTicket = TicketIsTheId,
                              .isChatBanned = [&](const std::string& id) { return banned.contains(id); }});
    for (const auto& [peer, nickname] : {std::pair{1, "eve"}, std::pair{2, "bob"}}) {
        guarded.OnConnected(peer);
        guarded.OnMessage(peer,
                          RoomWire::Encode(RoomWire::Kind::Request, ConnectRequest(nickname, {{"purpose", "chat"}})));
        guarded.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request,
                                                 {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 10}}));
    }
    const auto say = [&](PeerId peer, const Json& request) {
        guarded.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    say(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", R"({"messageType":4,"roomName":"spam"})"}});
    EXPECT_EQ(Last(1, "PublishFailed")["message"], "You have been banned from using chat!");
    say(1, {{"op", "PrivateMessage"}, {"to", "bob"}, {"message", R"({"message":"psst"})"}});
    EXPECT_EQ(Last(1, "PrivateMessageFailed")["message"], "You have been banned from using chat!");
    say(1, {{"op", "PrivateMessage"}, {"to", "bob"}, {"message", R"({"refreshDataType":1})"}});
    EXPECT_EQ(Take(2, "PrivateMessage").size(), 1u) << "the game's own notices still go";
    EXPECT_TRUE(Take(2, "ChannelMessages").size() <= 1) << "only the channel's history on the join";
    for (const Json& event : Take(2, "ChannelMessages")) EXPECT_FALSE(Contains(event.dump(), "spam"));

    // A lifted ban holds once the service reads it again, a few seconds on.
    banned.clear();
    guarded.Update(6);
    say(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "back"}});
    EXPECT_TRUE(Contains(Take(2, "ChannelMessages").back().dump(), "back"));
}

TEST_F(RoomServerTest, AChatFloodIsDroppedAndItsSenderToldWhileOthersLinesGoOn) {
    EveAndBobInGlobalChat();
    const auto heardByBob = [&](std::string_view op, std::string_view text) { return HeardBy(2, op, text); };
    for (int i = 0; i < 2000; ++i) {
        Request(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "flood"}});
        Request(1, {{"op", "PrivateMessage"}, {"to", "bob"}, {"message", "psst"}});
    }
    Request(2, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hello"}});
    EXPECT_EQ(heardByBob("ChannelMessages", "flood"), 10);
    EXPECT_EQ(heardByBob("PrivateMessage", "psst"), 10);
    EXPECT_EQ(heardByBob("ChannelMessages", "hello"), 1);
    EXPECT_EQ(Last(1, "PublishFailed")["message"], "You are sending messages too fast");
    EXPECT_EQ(Last(1, "PrivateMessageFailed")["message"], "You are sending messages too fast");

    // A person's pace goes on, here and in another channel.
    server.Update(3);
    for (int i = 0; i < 5; ++i) Request(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "flood"}});
    Request(1, {{"op", "Subscribe"}, {"channels", {"Other"}}, {"history", 0}});
    Request(2, {{"op", "Subscribe"}, {"channels", {"Other"}}, {"history", 0}});
    Request(1, {{"op", "Publish"}, {"channel", "Other"}, {"message", "elsewhere"}});
    EXPECT_EQ(heardByBob("ChannelMessages", "flood"), 13);
    EXPECT_EQ(heardByBob("ChannelMessages", "elsewhere"), 1);
}

TEST_F(RoomServerTest, LinesTypedWhileTheServiceCouldNotReadThemAreAllHeardButAFloodIsNot) {
    EveAndBobInGlobalChat();
    const auto heardByBob = [&](std::string_view op, std::string_view text) { return HeardBy(2, op, text); };
    // Eve typed a line each 1.2 s, slower than the pace, while the service stood still for 16 s: all 14 come at once.
    server.Update(16);
    link.backlog = 16;
    for (int i = 0; i < 14; ++i) {
        Request(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "typed"}});
        Request(1, {{"op", "PrivateMessage"}, {"to", "bob"}, {"message", "whispered"}});
    }
    EXPECT_EQ(heardByBob("ChannelMessages", "typed"), 14);
    EXPECT_EQ(heardByBob("PrivateMessage", "whispered"), 14);
    EXPECT_THAT(Take(1, "PublishFailed"), testing::IsEmpty());
    // What the wait brought back beyond the burst goes, one line a second of it, and no more.
    for (int i = 0; i < 100; ++i) Request(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "flood"}});
    EXPECT_EQ(heardByBob("ChannelMessages", "flood"), 10 + 16 - 14);
    EXPECT_EQ(Last(1, "PublishFailed")["message"], "You are sending messages too fast");
    // Once read at once again, the burst holds as before.
    server.Update(40);
    link.backlog = 0;
    for (int i = 0; i < 100; ++i) Request(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "later"}});
    EXPECT_EQ(heardByBob("ChannelMessages", "later"), 10);
}

TEST_F(RoomServerTest, OneSendersManyChannelsKeepNobodyElsesNewChannelOut) {
    for (const auto& [peer, nickname] : {std::pair{1, "eve"}, std::pair{2, "bob"}, std::pair{3, "carol"}}) {
        ConnectFor(peer, nickname);
    }
    Request(2, {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 0}});
    Request(2, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hello"}});
    for (int i = 0; i < 4200; ++i) {
        Request(1, {{"op", "Publish"}, {"channel", fmt::format("junk{}", i)}, {"message", "x"}});
        Request(1, {{"op", "Subscribe"}, {"channels", {fmt::format("empty{}", i)}}, {"history", 0}});
        Request(1, {{"op", "Unsubscribe"}, {"channels", {fmt::format("empty{}", i)}}});
    }
    EXPECT_TRUE(Take(1, "PublishFailed").empty());
    // A new channel still takes lines, and one that somebody hears keeps its own.
    Request(2, {{"op", "Subscribe"}, {"channels", {"Party"}}, {"history", 0}});
    Request(2, {{"op", "Publish"}, {"channel", "Party"}, {"message", "ready?"}});
    EXPECT_TRUE(Take(2, "PublishFailed").empty());
    Request(3, {{"op", "Subscribe"}, {"channels", {"Global", "Party"}}, {"history", 10}});
    const std::vector<Json> history = Take(3, "ChannelMessages");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["messages"], Json::array({"hello"}));
    EXPECT_EQ(history[1]["messages"], Json::array({"ready?"}));
}

TEST_F(RoomServerTest, TheGuestsOfOneAddressBringAPlayerTheirPrivateLinesTogetherAtAFewPeoplesPace) {
    // Bob, forty guests made behind one address (peers 10 to 49), a family of four behind another and a friend
    // behind a third.
    ConnectFrom(1, "bob", "198.51.100.1");
    ConnectFrom(2, "friend", "198.51.100.2");
    for (int i = 0; i < 4; ++i) ConnectFrom(3 + i, fmt::format("family{}", i), "198.51.100.3");
    for (int i = 0; i < 40; ++i) ConnectFrom(10 + i, fmt::format("guest{}", i), "203.0.113.7");
    const auto say = [&](PeerId peer, const std::string& text) {
        Request(peer, {{"op", "PrivateMessage"}, {"to", "bob"}, {"message", text}});
    };
    const auto refused = [&](PeerId first, PeerId last) {
        std::ptrdiff_t count = 0;
        for (PeerId peer = first; peer <= last; ++peer) count += HeardBy(peer, "PrivateMessageFailed", "too fast");
        return count;
    };

    // Each guest sends his own burst, then a line a second, while the friend says one a second and each of the family
    // one every two seconds.
    for (PeerId guest = 10; guest < 50; ++guest) {
        for (int i = 0; i < 10; ++i) say(guest, "spam");
    }
    EXPECT_EQ(HeardBy(1, "PrivateMessage", "spam"), 20);
    EXPECT_EQ(refused(10, 49), 380);
    for (int second = 1; second <= 10; ++second) {
        server.Update(second);
        for (PeerId guest = 10; guest < 50; ++guest) say(guest, "spam");
        say(2, "from a friend");
        if (second % 2 == 0) {
            for (PeerId member = 3; member < 7; ++member) say(member, "from the family");
        }
    }
    // Two a second for the forty together: their own pace would let each of them have one.
    EXPECT_EQ(HeardBy(1, "PrivateMessage", "spam"), 40);
    EXPECT_EQ(refused(10, 49), 760);
    EXPECT_EQ(HeardBy(1, "PrivateMessage", "from a friend"), 10);
    EXPECT_EQ(HeardBy(1, "PrivateMessage", "from the family"), 20);
    EXPECT_EQ(refused(2, 6), 0);
}

TEST_F(RoomServerTest, TheAccountsOfOneAddressHearOnlyItsShareOfChannelsAndKeepNobodysNewChannelOut) {
    const auto connect = [&](PeerId peer, const std::string& nickname, int purpose, const std::string& address) {
        ConnectFrom(peer, nickname, address, fmt::format("purpose {}", purpose));
    };
    // 32 guests of one address, each on four connections that ask for 32 channels each and say a line in every one:
    // a phone's /64, from which each connection takes an address of its own.
    int taken = 0;
    for (PeerId peer = 1000; peer < 1128; ++peer) {
        connect(peer, fmt::format("guest{}", (peer - 1000) / 4), peer % 4, fmt::format("2001:db8:7:7::{:x}", peer));
        std::vector<std::string> channels;
        for (int i = 0; i < 32; ++i) channels.push_back(fmt::format("c{}-{}", peer, i));
        Request(peer, {{"op", "Subscribe"}, {"channels", channels}, {"history", 0}});
        taken += std::ranges::count(Last(peer, "Subscribed")["results"], Json(true));
        for (const std::string& channel : channels)
            Request(peer, {{"op", "Publish"}, {"channel", channel}, {"message", "x"}});
    }
    EXPECT_EQ(Last(1001, "Subscribed")["results"], Json(std::vector<bool>(32, false)))
        << "a guest's other connections hear no more";
    EXPECT_EQ(taken, 512) << "16 guests' 32 each";

    // A player elsewhere still says the first line of a new channel.
    connect(1, "honest", 0, "198.51.100.1");
    Request(1, {{"op", "Subscribe"}, {"channels", {"Party"}}, {"history", 0}});
    Request(1, {{"op", "Publish"}, {"channel", "Party"}, {"message", "ready?"}});
    EXPECT_TRUE(Take(1, "PublishFailed").empty());
    // One more player behind the crowded address hears what it already hears, and one that leaves gives back his own.
    connect(2, "neighbour", 0, "2001:db8:7:7::1");
    Request(2, {{"op", "Subscribe"}, {"channels", {"c1000-0", "Party"}}, {"history", 0}});
    EXPECT_EQ(Last(2, "Subscribed")["results"], Json::array({true, false}));
    server.OnDisconnected(1004);
    Request(2, {{"op", "Subscribe"}, {"channels", {"Party"}}, {"history", 0}});
    EXPECT_EQ(Last(2, "Subscribed")["results"], Json::array({true}));
}

TEST_F(RoomServerTest, ACrowdOfAddressesHearingEveryKeptChannelKeepsNobodysNewChannelOut) {
    // Eight addresses of the loopback, each with the 16 guests that hear its share of 512 channels and say a line in
    // every one: together they hear every channel whose lines are kept.
    ConnectFrom(1, "honest", "198.51.100.1");
    Request(1, {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 0}});
    Request(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hello"}});
    for (PeerId peer = 1000; peer < 1128; ++peer) {
        ConnectFrom(peer, fmt::format("guest{}", peer), fmt::format("127.0.{}.1", (peer - 1000) / 16 + 1));
        std::vector<std::string> channels;
        for (int i = 0; i < 32; ++i) channels.push_back(fmt::format("c{}-{}", peer, i));
        Request(peer, {{"op", "Subscribe"}, {"channels", channels}, {"history", 0}});
        for (const std::string& channel : channels)
            Request(peer, {{"op", "Publish"}, {"channel", channel}, {"message", "x"}});
    }

    // A player elsewhere still says the first line of a new channel, and the channel that he hears keeps its lines.
    Request(1, {{"op", "Subscribe"}, {"channels", {"Party"}}, {"history", 0}});
    Request(1, {{"op", "Publish"}, {"channel", "Party"}, {"message", "ready?"}});
    EXPECT_TRUE(Take(1, "PublishFailed").empty());
    ConnectFrom(2, "friend", "203.0.113.5");
    Request(2, {{"op", "Subscribe"}, {"channels", {"Global", "Party"}}, {"history", 10}});
    const std::vector<Json> history = Take(2, "ChannelMessages");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["messages"], Json::array({"hello"}));
    EXPECT_EQ(history[1]["messages"], Json::array({"ready?"}));
}

TEST_F(RoomServerTest, AFloodOfJoinsAndLeavesOfAChannelReachesItsSubscribersAsACountNowAndThen) {
    for (PeerId peer = 1; peer <= 50; ++peer) {
        Connect(peer, fmt::format("listener{}", peer));
        Request(peer, {{"op", "Subscribe"}, {"channels", {"lobby"}}});
    }
    server.Update(1);
    link.events.clear();
    Connect(99, "pest");
    for (int visit = 0; visit < 500; ++visit) {
        Request(99, {{"op", "Subscribe"}, {"channels", {"lobby"}}});
        Request(99, {{"op", "Unsubscribe"}, {"channels", {"lobby"}}});
    }
    Request(99, {{"op", "Subscribe"}, {"channels", {"lobby"}}});
    for (double now = 1.1; now < 2; now += 0.1) server.Update(now);
    const std::vector<Json> heard = Take(1, "Subscribers");
    EXPECT_LE(heard.size(), 2u);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back()["count"], 51);
}

TEST_F(RoomServerTest, AFloodOfStatusesReachesTheFollowersAtAPersonsPaceAndEndsOnTheLatest) {
    EveAndBobInGlobalChat();
    Request(2, {{"op", "AddFriends"}, {"userIds", {"eve"}}});
    link.events[2].clear();
    for (int i = 0; i < 300; ++i) Request(1, {{"op", "SetStatus"}, {"status", 2}, {"message", std::to_string(i)}});
    EXPECT_EQ(Take(2, "StatusUpdate").size(), 10u);
    for (double now = 0.1; now < 3; now += 0.1) server.Update(now);
    const std::vector<Json> heard = Take(2, "StatusUpdate");
    ASSERT_EQ(heard.size(), 11u);
    EXPECT_EQ(heard.back()["message"], "299");
    // That she went comes at once.
    server.OnDisconnected(1);
    EXPECT_EQ(Last(2, "StatusUpdate")["status"], 0);
}

TEST_F(RoomServerTest, AFloodOfInvitationsIsDroppedAndItsSenderTold) {
    for (const auto& [peer, nickname] : {std::pair{1, "eve"}, std::pair{2, "bob"}}) {
        server.OnConnected(peer);
        Request(peer, ConnectRequest(nickname, Json::object()));
    }
    Request(1, {{"op", "CreateRoom"}, {"name", "Lure"}});
    for (int i = 0; i < 2000; ++i) Request(1, {{"op", "Invite"}, {"userId", "bob"}});
    EXPECT_EQ(Take(2, "Invited").size(), 10u);
    EXPECT_EQ(Last(1, "InviteFailed")["message"], "You are sending messages too fast");
    // The invitations that reached him still let him in, and a person's pace goes on.
    Request(2, {{"op", "JoinRoom"}, {"name", "Lure"}});
    EXPECT_EQ(Last(2, "JoinedRoom")["actor"], 2);
    server.Update(3);
    Request(1, {{"op", "Invite"}, {"userId", "bob"}});
    EXPECT_EQ(Take(2, "Invited").size(), 11u);
}

TEST_F(RoomServerTest, OneMembersInvitationsToEverNewNamesKeepNoOtherMembersOut) {
    Connect(1, "eve");
    Connect(2, "bob");
    Request(1, CreateRequest("Private", "secret"));
    Request(2, {{"op", "JoinRoom"}, {"name", "Private"}, {"password", "secret"}});
    link.events[1].clear();
    for (int i = 0; i < 300; ++i) Request(1, {{"op", "Invite"}, {"userId", fmt::format("nobody{}", i)}});
    EXPECT_TRUE(Take(1, "InviteFailed").empty()) << "his own oldest make way";
    Request(2, {{"op", "Invite"}, {"userId", "carol"}});
    EXPECT_TRUE(Take(2, "InviteFailed").empty());
    Connect(3, "carol");
    Request(3, {{"op", "JoinRoom"}, {"name", "Private"}});
    EXPECT_EQ(Last(3, "JoinedRoom")["name"], "Private");
    // Eve's latest still let their invitee in, and her first no longer do.
    for (const auto& [peer, name] : {std::pair{4, "nobody299"}, std::pair{5, "nobody0"}}) {
        Connect(peer, name);
        Request(peer, {{"op", "JoinRoom"}, {"name", "Private"}});
    }
    EXPECT_EQ(Last(4, "JoinedRoom")["name"], "Private");
    EXPECT_EQ(Last(5, "JoinRoomFailed")["code"], Code::WrongPassword);
}

/// A room of a new officer ("cadet", peer 1), one of the rank from which the garage offers the unmarked car ("agent",
/// peer 2) and a drifter (peer 3), each with a player view `peer * 1000 + 1`, on a service that knows their records.
class UndercoverRoomTest : public RoomServerTest {
protected:
    UndercoverRoomTest() {
        for (const auto& [peer, nickname] : {std::pair{1, "cadet"}, std::pair{2, "agent"}, std::pair{3, "drifter"}}) {
            ConnectTo(named, peer, nickname, {});
            say(peer, {{"op", "JoinOrCreateRoom"}, {"name", "open"}});
            say(peer, {{"op", "Instantiate"}, {"viewId", peer * 1000 + 1}, {"template", "GamePlayNetworkPlayer"}});
        }
    }

    void say(PeerId peer, const Json& request) {
        named.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    }

    const std::map<std::string, RoomPlayerRecord> records{{"cadet", {"Cadet", R"({"cT":1,"pr":1})"}},
                                                          {"agent", {"Agent", R"({"cT":1,"pr":5})"}}};
    RoomServer named{link,
                     {.undercoverRank = 5,
                      .checkTicket = TicketIsTheId,
                      .findPlayer = [this](const std::string& id) -> std::optional<RoomPlayerRecord> {
                          const auto found = records.find(id);
                          return found == records.end() ? std::nullopt : std::optional(found->second);
                      }}};
};

TEST_F(UndercoverRoomTest, TheRoomSeesACarWithItsDriversOwnCareerAndRankAndUndercoverOnlyFromTheRankThatAllowsIt) {
    // Each game says that its car is an undercover drifter's of the highest rank; what the drifter's game is told.
    const auto seen = [&](PeerId from) {
        const std::string claimed =
            R"({"carId":"car-nasma","careerType":2,"careerRank":10,"secretPoliceEnabled":true})";
        say(from, {{"op", "Rpc"},
                   {"viewId", from * 1000 + 1},
                   {"method", "GenerateGameServerPlayerCarRpc"},
                   {"target", static_cast<int>(RoomWire::Target::OthersBuffered)},
                   {"args", Json::array({{{"t", "str"}, {"v", claimed}}})}});
        return Json::parse(Last(3, "Rpc")["args"][0]["v"].get<std::string>());
    };
    // The new officer's car is a marked police car of his own rank (undercover as a drifter's, before).
    const Json cadets = seen(1);
    EXPECT_EQ(cadets["careerType"], static_cast<int>(Velkor::CareerType::Police));
    EXPECT_EQ(cadets["careerRank"], 1);
    EXPECT_EQ(cadets["secretPoliceEnabled"], false);
    EXPECT_EQ(cadets["carId"], "car-nasma");
    const Json agents = seen(2);
    EXPECT_EQ(agents["careerRank"], 5);
    EXPECT_EQ(agents["secretPoliceEnabled"], true);
}

TEST_F(UndercoverRoomTest, AnUndercoverFlagSpeltOtherwiseHidesNoNewOfficerAndTheOthersReadWhatTheServiceChecked) {
    // The text that the drifter's game is told, for a description that the player's game sends with a room's call or
    // a game server's; nothing where the call was refused. A second apart, at a person's pace of calls.
    double now = 0;
    const auto told = [&](PeerId from, const std::string& method,
                          const std::string& car) -> std::optional<std::string> {
        named.Update(now += 2);
        link.events[3].clear();
        say(from, {{"op", "Rpc"},
                   {"viewId", from * 1000 + 1},
                   {"method", method},
                   {"target", static_cast<int>(RoomWire::Target::OthersBuffered)},
                   {"args", Json::array({{{"t", "str"}, {"v", car}}, {{"t", "str"}, {"v", "character-1"}}})}});
        const Json call = Last(3, "Rpc");
        if (call.is_null()) return std::nullopt;
        EXPECT_EQ(call["args"][1]["v"], "character-1");
        return call["args"][0]["v"].get<std::string>();
    };
    const std::string car = R"({"carId":"car-nasma","careerType":2,"careerRank":10,)";
    // A new officer's game writes the flag as the game never does, which a lenient reader took as undercover.
    const std::vector<std::string> spellings{
        car + R"("SecretPoliceEnabled":true})", car + R"("secretpoliceenabled":true})",
        car + R"("secretPoliceEnabled":1})", car + R"("secretPoliceEnabled":"true"})",
        car + R"("secretPoliceEnabled":false,"SecretPoliceEnabled":true})"};
    for (const char* method : {"GeneratePlayerCarRpc", "GenerateGameServerPlayerCarRpc"}) {
        for (const std::string& spelling : spellings) {
            SCOPED_TRACE(std::string(method) + " " + spelling);
            const std::optional<std::string> text = told(1, method, spelling);
            ASSERT_TRUE(text);
            const auto read = Velkor::UserCustomProperties::GetCustomProperties(*text);
            EXPECT_FALSE(read.secretPoliceEnabled);
            EXPECT_EQ(read.careerType, Velkor::CareerType::Police);
            EXPECT_EQ(read.carId, "car-nasma");
            // What the service read is what it sent on, never the bytes that came.
            EXPECT_EQ(*text, ToJson(read));
        }
        // The officer of the rank that allows it, with the flag as his game writes it, keeps his unmarked car.
        const auto agents = Velkor::UserCustomProperties::GetCustomProperties(
            told(2, method, car + R"("secretPoliceEnabled":true})").value_or(""));
        EXPECT_TRUE(agents.secretPoliceEnabled);
        EXPECT_EQ(agents.careerRank, 5);
    }
    // A description in which a key is doubled reads as nothing alike to the service and to every game: it goes to
    // nobody.
    EXPECT_FALSE(told(1, "GeneratePlayerCarRpc", car + R"("secretPoliceEnabled":true,"secretPoliceEnabled":true})"));
    EXPECT_EQ(Last(1, "RpcFailed")["code"], Code::NotAllowed);
}

// A stay in a room is play that the service saw, from each member's join to his leaving: as long as it truly was,
// where a clock set a year ahead or back meanwhile made it a stay of a year, played.
TEST_F(RoomServerTest, EachStayInARoomIsHeardAsPlayedAsTheMemberLeaves) {
    Clock::Hold(DateTime(2027, 1, 4, 9));
    std::vector<std::string> stays;
    RoomServer witness(
        link, {.checkTicket = TicketIsTheId, .recordPlay = [&](const std::string& id, DateTime joined, DateTime left) {
                   stays.push_back(fmt::format("{} {}", id, (left - joined).TotalMinutes()));
               }});
    const auto say = [&](PeerId peer, const Json& request) {
        witness.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    for (const auto& [peer, nickname] : {std::pair{1, "eve"}, std::pair{2, "bob"}}) {
        ConnectTo(witness, peer, nickname, {});
        say(peer, {{"op", "JoinOrCreateRoom"}, {"name", "race"}});
    }
    Clock::Advance(TimeSpan::FromMinutes(90));
    say(2, {{"op", "LeaveRoom"}});
    Clock::Advance(TimeSpan::FromMinutes(10));
    say(1, {{"op", "LeaveRoom"}});
    for (const int days : {365, -365}) {
        say(1, {{"op", "JoinOrCreateRoom"}, {"name", "race"}});
        Clock::Advance(TimeSpan::FromMinutes(10));
        Clock::Hold(Clock::UtcNow().AddDays(days));
        say(1, {{"op", "LeaveRoom"}});
    }
    EXPECT_EQ(stays, (std::vector<std::string>{"bob 90", "eve 100", "eve 10", "eve 10"}));
    Clock::Reset();
}

TEST_F(RoomServerTest, AMembersIdentityShowsTheNameIdAndProfileThatTheBackEndHolds) {
    const std::map<std::string, RoomPlayerRecord> records{
        {"eve", {"Eve", R"({"lvl":3,"nt":"-1"})", "http://127.0.0.1:1/pictures/eve.png"}},
        {"alice", {"Alice", R"({"lvl":40,"nt":"7"})"}}};
    RoomServer named(link, {.checkTicket = TicketIsTheId,
                            .findPlayer = [&](const std::string& id) -> std::optional<RoomPlayerRecord> {
                                const auto found = records.find(id);
                                return found == records.end() ? std::nullopt : std::optional(found->second);
                            }});
    const auto say = [&](PeerId peer, const Json& request) {
        named.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    // Eve claims to be Alice, with Alice's level and name tag.
    const std::string alice = Json{{"userId", "alice"},
                                   {"playerName", "Alice"},
                                   {"extraPayload", {{"avatarUrl", ""}, {"playerTagData", {{"lvl", 40}, {"nt", "7"}}}}},
                                   {"userCustomProperties", "{}"}}
                                  .dump();
    const auto shown = [](const Json& properties) {
        return Json::parse(properties["onlineUserModel"].get<std::string>());
    };
    for (const auto& [peer, nickname] : {std::pair{1, "alice"}, std::pair{2, "eve"}}) {
        ConnectTo(named, peer, nickname, {{"onlineUserModel", alice}});
        say(peer, {{"op", "JoinOrCreateRoom"}, {"name", "open"}});
    }
    const Json joined = shown(Last(1, "PlayerJoined")["player"]["properties"]);
    EXPECT_EQ(joined["userId"], "eve");
    EXPECT_EQ(joined["playerName"], "Eve");
    EXPECT_EQ(joined["extraPayload"]["playerTagData"], Json::parse(records.at("eve").tagData));
    EXPECT_EQ(joined["extraPayload"]["avatarUrl"], records.at("eve").avatarUrl);
    EXPECT_EQ(joined["userCustomProperties"], "{}") << "the rest is the player's own";

    say(2, {{"op", "SetPlayerProperties"}, {"properties", {{"onlineUserModel", alice}}}});
    const Json changed = shown(Last(1, "PlayerProperties")["changed"]);
    EXPECT_EQ(changed["userId"], "eve");
    EXPECT_EQ(changed["playerName"], "Eve");
    EXPECT_EQ(changed["extraPayload"]["playerTagData"]["nt"], "-1");
    // The honest player's own identity goes as it was sent.
    const Json entered = Last(2, "JoinedRoom");
    for (const Json& player : entered["players"]) {
        if (player["nickname"] == "alice") EXPECT_EQ(shown(player["properties"]), Json::parse(alice));
    }
}

TEST_F(RoomServerTest, AChatLineCarriesTheNameThatTheBackEndHoldsForItsSenderAndNoneThatHeWrote) {
    std::string name = "Eve";
    const std::string tag = R"({"lvl":3,"nt":"-1"})", picture = "http://127.0.0.1:1/pictures/eve.png";
    RoomServer named(link, {.checkTicket = TicketIsTheId,
                            .isChatBanned = [](const std::string&) { return false; },
                            .findPlayer = [&](const std::string& id) -> std::optional<RoomPlayerRecord> {
                                if (id == "carol") return RoomPlayerRecord{"Carol", "not a profile", ""};
                                if (id != "eve") return std::nullopt;
                                return RoomPlayerRecord{name, tag, picture};
                            }});
    const auto say = [&](PeerId peer, const Json& request) {
        named.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    for (const auto& [peer, nickname] : {std::pair{1, "eve"}, std::pair{2, "bob"}, std::pair{3, "carol"}}) {
        named.OnConnected(peer);
        say(peer, ConnectRequest(nickname, {{"purpose", "chat"}, {"nickName", "alice"}, {"name", "alice"}}));
    }
    say(2, {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 0}});
    // Eve's line names Alice, with a right-to-left override, as its sender, with Alice's picture, level and name tag.
    const std::string forged = R"({"messageType":1,"senderName":"‮ecila","message":"hi","avatarUrl":"alice.png",)"
                               R"("playerTagData":"{\"lvl\":40,\"nt\":\"7\"}"})";
    say(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", forged}, {"name", "alice"}, {"tags", {"{}"}}});
    Json heard = Last(2, "ChannelMessages");
    EXPECT_EQ(heard["senders"], Json::array({"eve"}));
    EXPECT_EQ(heard["names"], Json::array({"Eve"}));
    EXPECT_EQ(heard["avatars"], Json::array({picture}));
    EXPECT_EQ(heard["tags"], Json::array({tag}));
    say(1, {{"op", "PrivateMessage"}, {"to", "bob"}, {"message", forged}, {"fromName", "alice"}, {"fromTag", "{}"}});
    const Json whispered = Last(2, "PrivateMessage");
    EXPECT_EQ(whispered["fromName"], "Eve");
    EXPECT_EQ(whispered["fromAvatar"], picture);
    EXPECT_EQ(whispered["fromTag"], tag);
    // One without a record on the back-end goes by his id, with no picture and no profile; one whose profile cannot
    // be read has none. A rename shows a few seconds on, while the history keeps what each line went with.
    say(2, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hello"}});
    EXPECT_EQ(Last(2, "ChannelMessages")["names"], Json::array({"bob"}));
    EXPECT_EQ(Last(2, "ChannelMessages")["tags"], Json::array({""}));
    say(3, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hey"}});
    EXPECT_EQ(Last(2, "ChannelMessages")["tags"], Json::array({""}));
    name = "Evelyn";
    named.Update(3);
    say(1, {{"op", "Publish"}, {"channel", "Global"}, {"message", "again"}});
    EXPECT_EQ(Last(2, "ChannelMessages")["names"], Json::array({"Evelyn"}));
    say(3, {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 10}});
    Json history = Last(3, "ChannelMessages");
    EXPECT_EQ(history["senders"], Json::array({"eve", "bob", "carol", "eve"}));
    EXPECT_EQ(history["names"], Json::array({"Eve", "bob", "Carol", "Evelyn"}));
    EXPECT_EQ(history["avatars"], Json::array({picture, "", "", picture}));
    EXPECT_EQ(history["tags"], Json::array({tag, "", "", tag}));
}

TEST_F(RoomServerTest, AnIdentityWithANameSpeltOtherwiseShowsNobodyElseToTheRoomsGames) {
    RoomServer named(
        link, {.checkTicket = TicketIsTheId, .findPlayer = [&](const std::string&) -> std::optional<RoomPlayerRecord> {
                   return RoomPlayerRecord{"Eve", R"({"lvl":3})"};
               }});
    const auto say = [&](PeerId peer, const Json& request) {
        named.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    ConnectTo(named, 1, "bob", {});
    say(1, {{"op", "JoinOrCreateRoom"}, {"name", "open"}});
    // Eve's game names Alice under keys that the service does not write, after those that it does.
    const std::string claimed =
        R"({"userId":"eve","playerName":"Eve","extraPayload":{},"UserId":"alice","PlayerName":"Alice",)"
        R"("ExtraPayload":{"playerTagData":{"lvl":40}}})";
    ConnectTo(named, 2, "eve", {{"onlineUserModel", claimed}});
    say(2, {{"op", "JoinOrCreateRoom"}, {"name", "open"}});
    // As Bob's game reads her.
    const auto shown = FromClientJson<Velkor::OnlineUserModel>(
        Last(1, "PlayerJoined")["player"]["properties"]["onlineUserModel"].get<std::string>());
    EXPECT_EQ(shown.userId, "eve");
    EXPECT_EQ(shown.playerName, "Eve");
    EXPECT_EQ(shown.extraPayload.playerTagData.level, 3);
    // One with a doubled key is no identity at all, for the service and every game alike.
    say(2, {{"op", "SetPlayerProperties"},
            {"properties", {{"onlineUserModel", R"({"userId":"eve","playerName":"A","playerName":"Alice"})"}}}});
    EXPECT_EQ(Last(1, "PlayerProperties")["changed"]["onlineUserModel"], "");
}

TEST_F(RoomServerTest, AFloodOfIdentitiesReadsTheBackEndsRecordAtThePaceOfChangesAndARenameStillShows) {
    std::string name = "Eve";
    int reads = 0;
    RoomServer named(
        link, {.checkTicket = TicketIsTheId, .findPlayer = [&](const std::string&) -> std::optional<RoomPlayerRecord> {
                   ++reads;
                   return RoomPlayerRecord{name, "{}"};
               }});
    const auto say = [&](PeerId peer, const Json& request) {
        named.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    const Json claimed{{"onlineUserModel", Json{{"playerName", "Alice"}}.dump()}};
    const auto shown = [&] {
        const Json changed = Last(1, "PlayerProperties")["changed"];
        return Json::parse(changed["onlineUserModel"].get<std::string>())["playerName"];
    };
    for (const auto& [peer, nickname] : {std::pair{1, "bob"}, std::pair{2, "eve"}}) {
        ConnectTo(named, peer, nickname, claimed);
        say(peer, {{"op", "JoinOrCreateRoom"}, {"name", "open"}});
    }
    reads = 0;
    // Each of the thousand read the back-end's one data before.
    for (int i = 0; i < 1000; ++i) say(2, {{"op", "SetPlayerProperties"}, {"properties", claimed}});
    EXPECT_EQ(reads, 10);
    EXPECT_EQ(shown(), "Eve");

    // A player renamed on the back-end a few seconds on is shown by his new name.
    name = "Evelyn";
    named.Update(3);
    say(2, {{"op", "SetPlayerProperties"}, {"properties", claimed}});
    named.Update(4);
    EXPECT_EQ(reads, 11);
    EXPECT_EQ(shown(), "Evelyn");
}

TEST(RoomServerGuards, AServiceBuiltWithoutAGuardTakesNobodysWordForANameAChatOrAProfile) {
    FakeLink link;
    const auto ask = [&](RoomServer& server, PeerId peer, const Json& request) {
        server.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    };
    const auto last = [&](PeerId peer) { return link.events[peer].back(); };
    // Eve claims Alice's name and level.
    const std::string claimed =
        Json{{"userId", "eve"}, {"playerName", "Alice"}, {"extraPayload", {{"playerTagData", {{"lvl", 40}}}}}}.dump();
    const Json connect{{"op", "Connect"},
                       {"version", RoomWire::ProtocolVersion},
                       {"nickname", "eve"},
                       {"ticket", "eve"},
                       {"properties", {{"onlineUserModel", claimed}}}};
    RoomServer ticketless(link, {});
    ticketless.OnConnected(1);
    ask(ticketless, 1, connect);
    EXPECT_EQ(last(1)["op"], "ConnectFailed");
    EXPECT_EQ(link.closed[1], static_cast<uint32_t>(RoomWire::CloseCode::Ordinary));

    // With tickets but without the back-end's bans and records: no chat, and the player is shown by its id alone.
    RoomServer recordless(link, {.checkTicket = TicketIsTheId});
    recordless.OnConnected(2);
    ask(recordless, 2, connect);
    ASSERT_EQ(last(2)["op"], "Connected");
    ask(recordless, 2, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hello"}});
    EXPECT_EQ(last(2)["op"], "PublishFailed");
    ask(recordless, 2, {{"op", "JoinOrCreateRoom"}, {"name", "open"}});
    ASSERT_EQ(last(2)["op"], "JoinedRoom");
    const Json shown = Json::parse(last(2)["players"][0]["properties"]["onlineUserModel"].get<std::string>());
    EXPECT_EQ(shown["playerName"], "eve");
    EXPECT_FALSE(shown["extraPayload"].contains("playerTagData"));
}

TEST(RoomHost, ServesClientsOverTheNetwork) {
    RoomHost host("127.0.0.1", 0, {.checkTicket = TicketIsTheId});
    DatagramHost client({.maxPeers = 1});
    const PeerId peer = *client.Connect("127.0.0.1", host.Port());
    std::vector<Json> events;
    bool connected = false;
    for (int i = 0; i < 500 && events.empty(); ++i) {
        while (const auto event = client.Poll(10)) {
            if (event->kind == DatagramEvent::Kind::Connected) {
                connected = true;
                client.Send(peer, RoomWire::Encode(RoomWire::Kind::Request, {{"op", "Connect"},
                                                                             {"version", RoomWire::ProtocolVersion},
                                                                             {"nickname", "solo"},
                                                                             {"ticket", "solo"},
                                                                             {"region", "nowhere"}}));
            }
            if (event->kind == DatagramEvent::Kind::Message) {
                events.push_back(RoomWire::Decode(RoomWire::Kind::Event, event->bytes));
            }
        }
    }
    ASSERT_TRUE(connected);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["op"], "Connected");
    EXPECT_EQ(events[0]["region"], "asia");  // an unknown region falls back to the first
}

TEST(RoomHost, AFullServiceTakesANewcomerInPlaceOfTheIdlestConnectionOfTheAddressThatHoldsTheMost) {
    RoomHost host("127.0.0.1", 0, {.mostConnections = 4, .checkTicket = TicketIsTheId});
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> peers;
    const auto connect = [&](const std::string& fromAddress) {
        auto& peer = *peers.emplace_back(std::make_unique<Testing::ProtocolPeer>(host.Port(), fromAddress));
        const std::string player = "p" + std::to_string(peers.size());
        peer.Send(RoomWire::Encode(
            RoomWire::Kind::Request,
            {{"op", "Connect"}, {"version", RoomWire::ProtocolVersion}, {"nickname", player}, {"ticket", player}}));
    };
    const auto wait = [&](const std::function<bool()>& condition) {
        std::vector<Testing::ProtocolPeer*> all;
        for (const auto& peer : peers) all.push_back(peer.get());
        return Testing::WaitFor(all, condition);
    };
    const auto isIn = [](const Testing::ProtocolPeer& peer) { return !peer.messages.empty() && !peer.closeCode; };
    const auto full = static_cast<uint32_t>(RoomWire::CloseCode::Full);
    // While there is room one address takes every place: guests made behind it, all but the first of whom talk.
    for (int i = 0; i < 4; ++i) connect("127.0.0.4");
    ASSERT_TRUE(wait([&] { return std::ranges::all_of(peers, [&](const auto& peer) { return isIn(*peer); }); }));
    for (size_t i = 1; i < peers.size(); ++i) {
        peers[i]->Send(
            RoomWire::Encode(RoomWire::Kind::Request, {{"op", "Publish"}, {"channel", "Global"}, {"message", "hi"}}));
    }
    // One more from it is refused.
    connect("127.0.0.4");
    ASSERT_TRUE(wait([&] { return peers.back()->closeCode.has_value(); }));
    EXPECT_EQ(peers.back()->closeCode, full);

    // A player behind another address gets in, in place of the guest silent longest, who hears that it is full.
    connect("127.0.0.1");
    ASSERT_TRUE(wait([&] { return isIn(*peers.back()) && peers[0]->closeCode; }));
    EXPECT_EQ(RoomWire::Decode(RoomWire::Kind::Event, peers.back()->messages[0])["op"], "Connected");
    EXPECT_EQ(peers[0]->closeCode, full);
    EXPECT_TRUE(std::all_of(peers.begin() + 1, peers.begin() + 4, [&](const auto& peer) { return isIn(*peer); }));
}

/// A request of the service's protocol, sent by hand.
void RequestBy(Testing::ProtocolPeer& peer, const Json& body) {
    peer.Send(RoomWire::Encode(RoomWire::Kind::Request, body));
}

/// Connects the peer as the player, whose ticket is his id.
void ConnectAs(Testing::ProtocolPeer& peer, const std::string& player) {
    RequestBy(peer,
              {{"op", "Connect"}, {"version", RoomWire::ProtocolVersion}, {"nickname", player}, {"ticket", player}});
}

/// The events of that kind that the peer has heard.
std::vector<Json> EventsOf(const Testing::ProtocolPeer& peer, std::string_view op) {
    std::vector<Json> events;
    for (const std::string& message : peer.messages) {
        Json event = RoomWire::Decode(RoomWire::Kind::Event, message);
        if (event["op"] == op) events.push_back(std::move(event));
    }
    return events;
}

TEST(RoomHost, AChannelsHistoryAndARoomListReachAPlayerWholeHoweverLongTheLinesAndRoomsInThem) {
    RoomHost host("127.0.0.1", 0,
                  {.checkTicket = TicketIsTheId, .isChatBanned = [](const std::string&) { return false; }});
    // An honest room, then a ring's: each of its accounts writes one long line in the channel that every game hears
    // and makes a room whose listing shows large properties.
    Testing::ProtocolPeer owner(host.Port(), "127.0.0.2");
    ConnectAs(owner, "owner");
    RequestBy(owner, {{"op", "CreateRoom"},
                      {"name", "Majlis"},
                      {"options", {{"lobbyKeys", {"C2"}}, {"properties", {{"C2", "CityMap"}}}}}});
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> ring;
    for (int i = 0; i < 24; ++i) {
        Testing::ProtocolPeer& peer =
            *ring.emplace_back(std::make_unique<Testing::ProtocolPeer>(host.Port(), "127.0.0.9"));
        ConnectAs(peer, fmt::format("ring{}", i));
        RequestBy(peer, {{"op", "Publish"}, {"channel", "Global"}, {"message", std::string(2900, 'a' + i % 26)}});
        RequestBy(peer, {{"op", "CreateRoom"},
                         {"name", fmt::format("ring{}", i)},
                         {"options", {{"lobbyKeys", {"C2"}}, {"properties", {{"C2", std::string(3900, 'x')}}}}}});
    }
    std::vector<Testing::ProtocolPeer*> all{&owner};
    for (const auto& peer : ring) all.push_back(peer.get());
    ASSERT_TRUE(Testing::WaitFor(all, [&] {
        return std::ranges::all_of(ring, [&](const auto& peer) { return !EventsOf(*peer, "JoinedRoom").empty(); });
    }));

    // A player who comes then hears the channel's latest lines and sees the honest room, each in a message he can
    // take in, and his connection holds.
    Testing::ProtocolPeer player(host.Port(), "127.0.0.3");
    ConnectAs(player, "player");
    RequestBy(player, {{"op", "Subscribe"}, {"channels", {"Global"}}, {"history", 100}});
    RequestBy(player, {{"op", "GetRoomList"}});
    all.push_back(&player);
    ASSERT_TRUE(Testing::WaitFor(all, [&] {
        return player.closeCode ||
               (!EventsOf(player, "ChannelMessages").empty() && !EventsOf(player, "RoomList").empty());
    })) << "the history or the list never came";
    EXPECT_FALSE(player.closeCode);
    const Json history = EventsOf(player, "ChannelMessages").at(0);
    EXPECT_GE(history["messages"].size(), 10u);
    EXPECT_EQ(history["messages"].back(), std::string(2900, 'a' + 23)) << "the latest lines are those heard";
    const Json list = EventsOf(player, "RoomList").at(0);
    EXPECT_TRUE(std::ranges::any_of(list["rooms"], [](const Json& room) { return room["name"] == "Majlis"; }));
    EXPECT_GE(list["rooms"].size(), 10u);
}

TEST(RoomHost, APlayerWhoJoinsARoomOfMembersWithLargePropertiesHearsOfEachOfThem) {
    RoomHost host("127.0.0.1", 0, {.checkTicket = TicketIsTheId});
    // A ring fills an open room, each member with as many properties as he may hold.
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> ring;
    std::vector<Testing::ProtocolPeer*> all;
    for (int i = 0; i < 19; ++i) {
        Testing::ProtocolPeer& peer =
            *ring.emplace_back(std::make_unique<Testing::ProtocolPeer>(host.Port(), "127.0.0.9"));
        all.push_back(&peer);
        ConnectAs(peer, fmt::format("ring{}", i));
        RequestBy(peer, {{"op", "JoinOrCreateRoom"}, {"name", "Square"}, {"options", {{"maxPlayers", 20}}}});
    }
    ASSERT_TRUE(Testing::WaitFor(all, [&] {
        return std::ranges::all_of(ring, [&](const auto& peer) { return !EventsOf(*peer, "JoinedRoom").empty(); });
    }));
    for (const auto& peer : ring)
        RequestBy(*peer, {{"op", "SetPlayerProperties"}, {"properties", {{"pad", std::string(4000, 'x')}}}});
    ASSERT_TRUE(Testing::WaitFor(all, [&] { return EventsOf(*ring[0], "PlayerProperties").size() == ring.size(); }));
    // A player who joins is in, and hears of every member: those beyond what one message holds come after it.
    Testing::ProtocolPeer player(host.Port(), "127.0.0.3");
    all.push_back(&player);
    ConnectAs(player, "player");
    RequestBy(player, {{"op", "JoinRoom"}, {"name", "Square"}});
    const auto heard = [&] {
        std::set<std::string> names;
        for (const Json& joined : EventsOf(player, "JoinedRoom"))
            for (const Json& member : joined["players"]) names.insert(member["nickname"]);
        for (const Json& joined : EventsOf(player, "PlayerJoined")) names.insert(joined["player"]["nickname"]);
        return names;
    };
    ASSERT_TRUE(Testing::WaitFor(all, [&] { return player.closeCode || heard().size() == 20; }))
        << heard().size() << " members heard";
    EXPECT_FALSE(player.closeCode);
    ASSERT_EQ(EventsOf(player, "JoinedRoom").size(), 1u);
    EXPECT_EQ(EventsOf(player, "JoinedRoom")[0]["players"][0]["nickname"], "ring0") << "in the order they came";
}

TEST(RoomHost, AConnectionThatDoesNotConnectAsAPlayerWithinSecondsGivesItsPlaceBack) {
    // Silence alone would drop them only long after the test, as it does in the services.
    RoomHost host("127.0.0.1", 0, {.mostConnections = 4, .silenceSeconds = 60, .checkTicket = TicketIsTheId});
    const auto connect = [](Testing::ProtocolPeer& peer, const std::string& player) {
        peer.Send(RoomWire::Encode(
            RoomWire::Kind::Request,
            {{"op", "Connect"}, {"version", RoomWire::ProtocolVersion}, {"nickname", player}, {"ticket", player}}));
    };
    // Three made the handshake and say nothing; a player connects beside them.
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> silent;
    for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<Testing::ProtocolPeer>(host.Port()));
    Testing::ProtocolPeer player(host.Port());
    connect(player, "p1");
    std::vector<Testing::ProtocolPeer*> peers{&player};
    for (const auto& peer : silent) peers.push_back(peer.get());
    ASSERT_TRUE(Testing::WaitFor(peers, [&] { return !player.messages.empty(); }));

    EXPECT_TRUE(Testing::WaitFor(peers, [&] {
        return std::ranges::all_of(silent, [](const auto& peer) {
            return peer->closeCode == static_cast<uint32_t>(RoomWire::CloseCode::Ordinary);
        });
    }));
    EXPECT_TRUE(player.IsConnected()) << "the player who connected in time was closed too";
    Testing::ProtocolPeer next(host.Port());
    connect(next, "p2");
    peers.push_back(&next);
    ASSERT_TRUE(Testing::WaitFor(peers, [&] { return !next.messages.empty(); }));
    EXPECT_EQ(RoomWire::Decode(RoomWire::Kind::Event, next.messages[0])["op"], "Connected");
}

}  // namespace

TEST_F(RoomServerTest, ARoomsPlayersInTheLobbyAreItsMembersAsTheServiceKnowsThem) {
    // The master writes a table of names that are no members', with a right-to-left override and a line feed.
    Connect(1, "eve");
    Connect(2, "bob");
    Connect(3, "amal");
    Json create = CreateRequest("race", "");
    create["options"]["properties"]["PlayerList"] = Json{{"\u202eadmin", "{}"}, {"line\nfeed", "{}"}}.dump();
    Request(1, create);
    Request(2, {{"op", "JoinRoom"}, {"name", "race"}});
    const auto listed = [&] {
        Request(3, {{"op", "GetRoomList"}, {"lobby", "Velkor"}, {"filter", ""}});
        const Json table = Json::parse(Last(3, "RoomList")["rooms"][0]["properties"].value("PlayerList", "{}"));
        std::vector<std::string> names;
        for (const auto& [name, payload] : table.items()) {
            names.push_back(name);
            // Each payload is one that the games' own reader takes.
            EXPECT_NO_THROW(FromClientJson<Velkor::ExtraPayload>(payload.get<std::string>())) << payload;
        }
        return names;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"eve", "bob"}));
    // A member who leaves is gone from it, whatever the master wrote last.
    Request(2, {{"op", "LeaveRoom"}});
    EXPECT_EQ(listed(), (std::vector<std::string>{"eve"}));
}

}  // namespace NORV::LocalServices
