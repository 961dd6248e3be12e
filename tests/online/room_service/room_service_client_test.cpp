/*
 * These tests run real clients against a room host started in the same process, over the loopback
 * address. Nothing arrives by itself: callbacks and state changes come while a client is serviced,
 * so the fixtures pump their clients until a condition holds or time runs out. The base fixture
 * gives two accounts with a bare RoomServiceClient and a Recorder each. The later fixtures put the
 * relay network service, with its room module, and the in-app chat on top of it, and add their own
 * servicing to the same pump.
 */
#include <gtest/gtest.h>

#include <thread>

#include "backend/data/backend_player.h"
#include "backend/data/player_tag_data.h"
#include "local_services/rooms/room_host.h"
#include "online/data/room_service_wire.h"
#include "online/data/selected_map_type_data.h"
#include "online/room_service/relay_in_app_chat.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "platform/backend_client/backend_client.h"
#include "support/test_services.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

/// Writes down what the room service tells one client, in order.
class Recorder : public IRoomConnectionCallbacks,
                 public IRoomMatchmakingCallbacks,
                 public IRoomInRoomCallbacks,
                 public IRoomLobbyCallbacks {
public:
    void OnConnectedToMaster() override { heard.push_back("ready"); }
    void OnDisconnected(RoomDisconnectCause cause) override { heard.push_back("disconnected"); }
    void OnCreatedRoom() override { heard.push_back("created"); }
    void OnJoinedRoom() override { heard.push_back("joined"); }
    void OnJoinRoomFailed(int16_t code, const std::string&) override {
        heard.push_back("join failed " + std::to_string(code));
    }
    void OnLeftRoom() override { heard.push_back("left"); }
    void OnPlayerEnteredRoom(const RoomPlayer& player) override { heard.push_back("entered " + player.nickName); }
    void OnPlayerLeftRoom(const RoomPlayer& player) override { heard.push_back("gone " + player.nickName); }
    void OnRoomPropertiesUpdate(const RoomProperties& changed) override {
        // A change of several properties becomes one entry per key, such as "C1=1", so a test can
        // wait for a single key.
        for (const auto& [key, value] : changed) heard.push_back(key + "=" + value);
    }
    void OnMasterClientSwitched(const RoomPlayer& master) override { heard.push_back("master " + master.nickName); }
    // The list replaces the one before and leaves no entry in heard, so tests that compare heard
    // as a whole aren't disturbed by it.
    void OnRoomListUpdate(const std::vector<RoomInfo>& list) override { rooms = list; }

    // The text must match a whole entry: "entered" alone doesn't find "entered " followed by a
    // name.
    bool Heard(const std::string& what) const { return std::find(heard.begin(), heard.end(), what) != heard.end(); }

    std::vector<std::string> heard;
    std::vector<RoomInfo> rooms;
};

class RoomServiceClientTest : public testing::Test {
protected:
    RoomServiceClientTest() : host(services.StartRooms()) {}

    struct Player {
        explicit Player(LocalServices::ServiceHost& services) : account(services) {
            // The constructor body runs once all the members exist, so the client is given the
            // address of a finished recorder. That address must stay the same, which is why tests
            // hold Player objects in place and pass pointers to them.
            client.AddCallbackTarget(&recorder);
        }
        Testing::TestPlayer account;
        RoomServiceClient client;
        Recorder recorder;
    };

    // The nickname is the account's id and the ticket comes from the same account; the service
    // refuses a pair that doesn't match. An ASSERT that fails in here ends this helper but not the
    // test that called it.
    void Connect(Player& player, const std::string& region = "eu") {
        ASSERT_TRUE(player.client.Connect(
            {.address = "127.0.0.1",
             .port = host.Port(),
             .nickname = player.account.Id(),
             .ticket = player.account.login.SessionTicket,
             .region = region,
             .properties = {{"onlineUserModel", "{\"userId\":\"" + player.account.Id() + "\"}"}}}));
        Pump([&] { return player.client.IsConnectedAndReady(); });
    }

    /// Services every client until the condition holds; fails after five seconds.
    void Pump(const std::function<bool()>& condition) {
        for (int i = 0; i < 1000; ++i) {
            // All the clients are serviced before the condition is looked at, so it sees what this
            // round delivered. Only clients listed in players get their turn here; others must be
            // serviced inside the condition. FAIL below likewise returns from Pump alone, and the
            // calling test goes on to its next line.
            for (Player* player : players) player->client.Service();
            if (condition()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the condition never held";
    }

    static RoomOptions Options(const std::string& password) {
        // The password travels as the property C0, and an empty one makes a public room. The
        // second list names the properties that the lobby may show; PlayerList is named there
        // although it has no value yet when the room is created.
        return {.maxPlayers = 8,
                .customRoomProperties = {{"C0", password}, {"C1", "0"}, {"C2", "CityMap"}},
                .customRoomPropertiesForLobby = {"C1", "C0", "C2", "PlayerList"}};
    }

    // The order of these members matters: services must exist before host is taken from it and
    // before the two players open their accounts on it. Destruction runs the other way round, so
    // the clients go before the services they talk to.
    Testing::TestServices services;
    LocalServices::RoomHost& host;
    Player owner{services}, guest{services};
    std::vector<Player*> players{&owner, &guest};
};

TEST_F(RoomServiceClientTest, AForgedNicknameIsRefused) {
    RoomServiceClient forger;
    // The name is the owner's but the ticket belongs to the guest, so each is valid by itself and
    // just the pairing is wrong.
    ASSERT_TRUE(forger.Connect({.address = "127.0.0.1",
                                .port = host.Port(),
                                .nickname = owner.account.Id(),
                                .ticket = guest.account.login.SessionTicket}));
    // The forger isn't in players, so it is serviced by hand. The loop ends as soon as the
    // connection is closed, or after 200 rounds of 5 ms, about one second.
    for (int i = 0; i < 200 && forger.IsConnected(); ++i) {
        forger.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(forger.IsConnectedAndReady());
}

TEST(RoomServiceClient, AServiceThatIsFullSaysSo) {
    struct Cause : IRoomConnectionCallbacks {
        void OnDisconnected(RoomDisconnectCause cause) override { heard = cause; }
        std::optional<RoomDisconnectCause> heard;
    } cause;
    // Port 0 lets the system pick a free port, which Port() then reports. With room for 0
    // connections the very first client is already one too many.
    LocalServices::RoomHost full("127.0.0.1", 0, {.mostConnections = 0});
    RoomServiceClient client;
    client.AddCallbackTarget(&cause);
    ASSERT_TRUE(client.Connect({.address = "127.0.0.1", .port = full.Port(), .nickname = "late"}));
    for (int i = 0; i < 400 && !cause.heard; ++i) {
        client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // If no cause came within the 400 rounds, heard is still empty, and an empty optional isn't
    // equal to Full, so a silent service fails the test as well.
    EXPECT_EQ(cause.heard, RoomDisconnectCause::Full);
}

TEST_F(RoomServiceClientTest, APrivateRoomIsListedWithAMarkAndTheServiceChecksThePassword) {
    Connect(owner);
    Connect(guest);
    ASSERT_TRUE(owner.client.CreateRoom("Dunes", Options("sesame"), "Velkor"));
    Pump([&] { return owner.client.InRoom(); });
    // Creating a room also enters it: the owner is told "created" first and "joined" after it,
    // without a join request of his own.
    EXPECT_EQ(owner.recorder.heard, (std::vector<std::string>{"ready", "created", "joined"}));

    guest.client.JoinLobby("Velkor");
    Pump([&] { return guest.client.InLobby(); });
    guest.client.GetCustomRoomList("Velkor", "C1 != ''");
    Pump([&] { return !guest.recorder.rooms.empty(); });
    // The owner set "sesame", but the list shows "*" in its place: others can see that a password
    // is needed without learning it. C2 comes through unchanged.
    EXPECT_EQ(guest.recorder.rooms[0].customProperties.at("C0"), "*");
    EXPECT_EQ(guest.recorder.rooms[0].customProperties.at("C2"), "CityMap");

    ASSERT_TRUE(guest.client.JoinRoom("Dunes", "open"));
    EXPECT_FALSE(guest.client.JoinRoom("Dunes", "again"));  // one request at a time
    // The next JoinRoom has to wait for this answer, because the refused request counts as pending
    // until its failure has been delivered.
    Pump([&] { return guest.recorder.Heard("join failed " + std::to_string(RoomWire::Code::WrongPassword)); });
    ASSERT_TRUE(guest.client.JoinRoom("Dunes", "sesame"));
    // The two sides learn of the join at different times, so both are waited for: the guest being
    // in the room doesn't mean that the owner has heard of him yet.
    Pump([&] { return guest.client.InRoom() && owner.recorder.Heard("entered " + guest.account.Id()); });
    EXPECT_EQ(guest.client.Room()->PlayerCount(), 2);
    EXPECT_FALSE(guest.client.IsMasterClient());

    // Held messages wait, in order, while delivery is paused.
    guest.client.SetMessageQueueRunning(false);
    // Two separate updates are sent so that there is an order to check once the guest's queue runs
    // again.
    owner.client.SetRoomProperties({{"C1", "1"}});
    owner.client.SetRoomProperties({{"C2", "HighwayLite"}});
    // Pump goes on servicing the guest while the owner waits for his second update, so the silence
    // checked next comes from the paused queue and not from a guest that wasn't serviced.
    Pump([&] { return owner.recorder.Heard("C2=HighwayLite"); });
    EXPECT_FALSE(guest.recorder.Heard("C1=1"));
    guest.client.SetMessageQueueRunning(true);
    Pump([&] { return guest.recorder.Heard("C2=HighwayLite"); });
    // Compares positions in the record. If "C1=1" had been lost, find would give the end of the
    // record, which is past "C2=HighwayLite", and the check would fail too.
    const auto first = std::find(guest.recorder.heard.begin(), guest.recorder.heard.end(), "C1=1");
    EXPECT_LT(first - guest.recorder.heard.begin(),
              std::find(guest.recorder.heard.begin(), guest.recorder.heard.end(), "C2=HighwayLite") -
                  guest.recorder.heard.begin());

    // With the owner gone the room lives on, and the guest who is left in it becomes its master.
    owner.client.Disconnect();
    Pump([&] { return guest.recorder.Heard("master " + guest.account.Id()) || guest.client.IsMasterClient(); });
    EXPECT_TRUE(guest.client.IsMasterClient());
}

TEST_F(RoomServiceClientTest, ADropInARoomLeavesItFirstAndDisconnectsOnTheNextFrame) {
    Connect(owner);
    owner.client.CreateRoom("", Options(""), "Velkor");
    Pump([&] { return owner.client.InRoom(); });
    // Clears "ready", "created" and "joined", so that the exact comparisons below see just what
    // the drop causes.
    owner.recorder.heard.clear();
    services.StopRooms();
    // Pump returns right after the round that delivered "left". Had "disconnected" come in the
    // same round, the comparison below would find two entries, so this also proves that one
    // Service call doesn't report both.
    Pump([&] { return owner.recorder.Heard("left"); });
    EXPECT_EQ(owner.recorder.heard, std::vector<std::string>{"left"});
    owner.client.Service();
    EXPECT_EQ(owner.recorder.heard, (std::vector<std::string>{"left", "disconnected"}));
    EXPECT_FALSE(owner.client.IsConnected());
}

/// The connection asset and its room module, with the guest as the other player.
class RelayNetworkServiceTest : public RoomServiceClientTest {
protected:
    // The relay is given the owner's login before Connect, so it plays as the owner and
    // owner.client stays unconnected. That is why players is cut down to the guest, while the
    // relay's own client is serviced inside the condition.
    void SetUp() override {
        BackendClient::Instance().SetAddress(services.Url());
        Asset<BackendPlayerScriptableData>()->Value().loginResult = owner.account.login;
        relay->SetUp();
        relay->OnBackendLogin(owner.account.login);
        relay->Connect();
        players = {&guest};
        Pump([&] {
            relay->Client().Service();
            return relay->Client().IsConnectedAndReady();
        });
    }
    void TearDown() override { relay->TearDown(); }

    // Each round services the guest first, then the relay's client, and checks the condition last.
    // Plain Pump would leave the relay's client standing still.
    void PumpRelay(const std::function<bool()>& condition) {
        Pump([&] {
            relay->Client().Service();
            return condition();
        });
    }

    Asset<RelayNetworkService> relay;
};

TEST_F(RelayNetworkServiceTest, QuickJoinWithNoMatchCreatesAStartedPublicRoomThatTheNextQuickJoinFinds) {
    // The map is chosen before the quick join because the room created for want of a match takes
    // its C2 from it.
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    relay->SetRoomPlayersMaxLimit(8);
    relay->JoinRandomRoom();
    PumpRelay([&] { return relay->Client().InRoom(); });
    const RoomProperties& properties = relay->Client().Room()->customProperties;
    EXPECT_EQ(properties.at("C0"), "");
    EXPECT_EQ(properties.at("C1"), "1");
    EXPECT_EQ(properties.at("C2"), "CityMap");
    EXPECT_FALSE(relay->IsPrivateRoom());

    // The guest connects after the relay's room exists, and to the same region, so his quick join
    // has that room to find. The filter below asks for the three values just checked.
    Connect(guest, relay->Client().CurrentRegion());
    guest.client.JoinRandomRoom({}, 8, "Velkor", "C0='' AND C1='1' AND C2='CityMap'");
    PumpRelay([&] { return guest.client.InRoom(); });
    auto* rooms = relay->GetRelayService<RelayRoomService>();
    // The guest being in the room isn't enough: the relay's module adds his member model when its
    // own client hears of him, which may be some rounds later.
    PumpRelay([&] { return rooms->GetRoomMemberModel(guest.account.Id()) != nullptr; });
    EXPECT_EQ(rooms->RoomMembers().size(), 2u);
    // The master writes the member table for the others.
    PumpRelay([&] { return guest.client.Room()->customProperties.contains("PlayerList"); });
}

TEST(RelayRegions, TheFirstRegionListingTheCountryWinsThenTheContinentThenAsia) {
    RelayNetworkService relay;
    // SA stands under both eu and me, and eu wins as the first. CA is in no country list, so its
    // continent NA leads to us. JP has neither a country entry nor one for AS and falls through to
    // asia, as does a player whose location isn't known.
    relay.OnBackendLogin({.TitleData = {{"RelayRegionSettings",
                                         R"({"regionCountryMap": {"eu": ["SA", "DE"], "me": ["SA"]},
                                             "regionMap": {"NA": "us"}})"}}});
    const std::vector<std::pair<PlayerLocation, std::string>> cases{
        {{.CountryCode = "SA", .ContinentCode = "AS"}, "eu"},
        {{.CountryCode = "CA", .ContinentCode = "NA"}, "us"},
        {{.CountryCode = "JP", .ContinentCode = "AS"}, "asia"},
    };
    for (const auto& [location, region] : cases) EXPECT_EQ(relay.GetBestRelayRegion(location), region);
    EXPECT_EQ(relay.GetBestRelayRegion(std::nullopt), "asia");
}

TEST(RelayRoomList, SkipsADuplicateNameAndAnUnknownMap) {
    RelayNetworkService relay;
    relay.SetUp();
    auto* rooms = relay.GetRelayService<RelayRoomService>();
    // Of five entries two remain. The first A is kept and the second doesn't overwrite it, B names
    // a map that doesn't exist, and C is closed. D is kept though it has no C2 at all: a missing
    // map is not treated like an unknown one.
    rooms->OnRoomListUpdate({{.name = "A", .customProperties = {{"C2", "CityMap"}}},
                             {.name = "A", .customProperties = {{"C2", "HighwayLite"}}},
                             {.name = "B", .customProperties = {{"C2", "Moon"}}},
                             {.name = "C", .isOpen = false},
                             {.name = "D", .maxPlayers = 8, .playerCount = 3}});
    ASSERT_EQ(rooms->RoomsDetail().size(), 2u);
    EXPECT_EQ(rooms->RoomsDetail().at("A").gameplayMapType, GameplayMapType::CityMap);
    EXPECT_EQ(rooms->RoomsDetail().at("D").currentPlayer, 3);
    relay.TearDown();
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

// Two chats, one on the owner's account and one on the guest's, both connected before a test
// starts. They have connections of their own, apart from the owner and guest room clients, and
// move forward when ticked, so tests wait with PumpChats instead of Pump. The first test sends
// faster than the service allows; the second follows a line through channel, private message and
// history, and ends with the presence that friends see.
class RelayInAppChatTest : public RoomServiceClientTest {
protected:
    void SetUp() override {
        BackendClient::Instance().SetAddress(services.Url());
        Asset<RelayNetworkService>()->OnBackendLogin(owner.account.login);
        for (const auto [chat, player] : {std::pair{&first, &owner}, std::pair{&second, &guest}}) {
            chat->defaultChannelsToJoin = {"Global"};
            chat->Connect(player->account.login.SessionTicket, player->account.Id(), "", "");
        }
        PumpChats([this] { return first.IsConnected() && second.IsConnected(); });
    }
    void PumpChats(const std::function<bool()>& condition) {
        Pump([&] {
            first.Tick();
            second.Tick();
            return condition();
        });
    }

    RelayInAppChat first, second;
};

TEST_F(RelayInAppChatTest, ALineThatTheServiceDropsForItsPaceIsShownToItsSender) {
    std::vector<std::string> toasts;
    const Owner listener;
    Asset<ShowToastMessageEvent>()->AddListener(&listener,
                                                [&](const ToastRequest& toast) { toasts.push_back(toast.messageKey); });
    ASSERT_TRUE(first.JoinChannel("Dunes", {}));
    // The subscription must be confirmed before anything is sent, so that the lines go to a
    // channel the sender is in.
    PumpChats([&] { return first.GetSubscribers("Dunes") == 1; });
    auto line = std::make_shared<ChannelTextMessage>();
    line->message = "again";
    // Each of the eleven sends returns true, as the sender can't know yet that a line will be
    // dropped. The refusal comes back from the service later and shows up as the toast.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(first.SendChannelMessage("Dunes", line));
    PumpChats([&] { return !toasts.empty(); });
    EXPECT_EQ(toasts, std::vector<std::string>{"Sending Too Fast"});
}

TEST_F(RelayInAppChatTest, RoomChatReachesEveryMemberWithTheSendersNameAndDropsWhatCannotBeRead) {
    PlayerTagData tag;
    tag.level = 12;
    const std::string picture = "https://pictures.example/omar.png";
    // The account gets its name, picture and tag after SetUp has connected the chat, so the
    // service can't get by with what it knew of the player at that moment.
    owner.account.Arrange([&](LocalServices::Player& account) {
        account.SetDisplayName("Omar");
        account.SetAvatarUrl(picture);
        account.SetTagData(tag);
    });
    // The sender's name, picture and profile as the back-end holds them, whatever his message says of him.
    const auto isOmar = [&](const ChatMessagePtr& message) {
        EXPECT_EQ(message->senderName, "Omar");
        EXPECT_EQ(message->playerTagData, ToJson(tag));
    };
    std::vector<ChatMessagePtr> heard, whispered;
    second.onChannelMessage.Add(&second, [&heard](const std::string& channel, const ChatMessagePtr& message) {
        // Both chats also join Global by default, so lines from other channels are left out of the
        // count.
        if (channel == "Dunes") heard.push_back(message);
    });
    second.onPrivateMessage.Add(&second, [&whispered](const ChatMessagePtr& message) { whispered.push_back(message); });
    ASSERT_TRUE(first.JoinChannel("Dunes", {}));
    ASSERT_TRUE(second.JoinChannel("Dunes", {}));
    PumpChats([&] { return first.GetSubscribers("Dunes") == 2; });

    // A third player publishes something that is no chat message; it goes no further than the log.
    Connect(owner);
    // The text lacks its closing brace, so it can't be parsed. It is sent ahead of the proper
    // line, and the check for exactly one heard message shows that it wasn't passed on to the
    // listener.
    owner.client.Publish("Dunes", "{\"messageType\": \"Nonsense\"");
    auto line = std::make_shared<ChannelTextMessage>();
    // The sender's name, id, picture and level 90 are all untrue here, while the account has
    // "Omar" and level 12. Just the message text may arrive as it was written.
    line->senderName = "Alia";
    line->senderId = "someone else";
    line->avatarUrl = "https://pictures.example/alia.png";
    line->playerTagData = R"({"lvl":90})";
    line->message = "Meet at the fuel station";
    ASSERT_TRUE(first.SendChannelMessage("Dunes", line));
    PumpChats([&] { return !heard.empty(); });
    ASSERT_EQ(heard.size(), 1u);
    // The service's word for who sent it and by what name, picture and profile, not the message's.
    isOmar(heard[0]);
    EXPECT_EQ(std::static_pointer_cast<ChannelTextMessage>(heard[0])->avatarUrl, picture);
    EXPECT_EQ(heard[0]->senderId, owner.account.Id());
    EXPECT_EQ(std::static_pointer_cast<ChannelTextMessage>(heard[0])->message, "Meet at the fuel station");

    // So with a private line, and with the channel's history that a newcomer hears.
    auto whisper = std::make_shared<PrivateTextMessage>();
    whisper->senderName = "Alia";
    whisper->playerTagData = R"({"lvl":90})";
    whisper->message = "psst";
    ASSERT_TRUE(first.SendPrivateMessage(guest.account.Id(), whisper, false));
    PumpChats([&] { return !whispered.empty(); });
    isOmar(whispered[0]);
    // The newcomer connects after the line was sent and nobody sends again, so what he hears in
    // Dunes can come from the history alone. PumpChats doesn't know this third chat, so the
    // condition ticks it.
    Testing::TestPlayer newcomer(services);
    RelayInAppChat third;
    third.defaultChannelsToJoin = {"Dunes"};
    std::vector<ChatMessagePtr> history;
    third.onChannelMessage.Add(
        &third, [&history](const std::string&, const ChatMessagePtr& message) { history.push_back(message); });
    third.Connect(newcomer.login.SessionTicket, newcomer.Id(), "", "");
    PumpChats([&] {
        third.Tick();
        return !history.empty();
    });
    isOmar(history[0]);
    EXPECT_EQ(std::static_pointer_cast<ChannelTextMessage>(history[0])->avatarUrl, picture);

    // Presence: joining a room's channel is "in a game" for friends.
    second.AddFriends({owner.account.Id()});
    PumpChats([&] {
        // The status is null until the first presence for this friend arrives, so it is tested
        // before its code is read.
        const FriendStatus* status = second.GetFriendStatus(owner.account.Id());
        return status && status->statusCode == PlayerStatus::InGame;
    });
}

}  // namespace
}  // namespace NORV::Velkor
