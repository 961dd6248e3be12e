// A stranger who names a room-service room after another place (a game's id, which every lobby lists, a party's id,
// a room of another region) is in that room and in nothing else: the voice of the place it was named after stays
// closed to him. Each player speaks the room service's and the relay's protocols by hand.
#include <gtest/gtest.h>

#include "local_services/rooms/room_host.h"
#include "local_services/voice/voice_host.h"
#include "online/data/room_service_wire.h"
#include "platform/backend_client/operations.h"
#include "social/data/voice_service.h"
#include "social/data/voice_wire.h"
#include "support/datagram_probe.h"
#include "support/test_services.h"

namespace NORV::LocalServices {
namespace {

namespace Wire = Velkor::VoiceWire;
using Velkor::VoiceService;

// Runs the room service and the voice relay side by side and gives each player one account with a
// connection to both. Tests send requests through the helpers, then poll with Wait until the
// answers show up in the recorded messages.
class VoicePlacesTest : public testing::Test {
protected:
    struct Player {
        Player(ServiceHost& services, uint16_t roomPort, uint16_t voicePort)
            : account(services), rooms(roomPort), voice(voicePort) {}

        const std::string& Id() const { return account.Id(); }
        /// The room service's events, decoded.
        std::vector<Json> RoomEvents() const {
            std::vector<Json> events;
            // The record keeps every message since the connection began, so an event once seen
            // stays seen.
            for (const std::string& bytes : rooms.messages) {
                if (static_cast<RoomWire::Kind>(bytes.at(0)) == RoomWire::Kind::Event)
                    events.push_back(RoomWire::Decode(RoomWire::Kind::Event, bytes));
            }
            return events;
        }
        /// The relay's control messages of that op for that channel.
        int Heard(const std::string& op, const std::string& channel) const {
            int count = 0;
            for (const std::string& bytes : voice.messages) {
                // Control messages are JSON objects and start with a brace; audio frames are
                // binary and would not parse.
                if (bytes.at(0) != '{') continue;
                const Json message = Json::parse(bytes);
                // A message without a channel, such as SignedIn, counts under the empty channel
                // name.
                count += message["op"] == op && message.value("channel", "") == channel;
            }
            return count;
        }
        // Counts the audio of all channels together, so a frame from any place at all would show.
        int Frames() const {
            return static_cast<int>(std::ranges::count_if(voice.messages, [](const std::string& bytes) {
                return static_cast<Wire::Kind>(bytes.at(0)) == Wire::Kind::AudioDown;
            }));
        }
        // Gives the slot of the first Joined for the channel, or 0 if there was none. A later Left
        // does not clear it, so it tells that the player once joined, not that he is still in.
        uint16_t SlotOf(const std::string& channel) const {
            for (const std::string& bytes : voice.messages) {
                if (bytes.at(0) != '{') continue;
                const Json message = Json::parse(bytes);
                if (message["op"] == "Joined" && message["channel"] == channel) return message["slot"];
            }
            return 0;
        }

        Testing::TestPlayer account;
        Testing::ProtocolPeer rooms, voice;
    };

    // Both hosts are started here, so services has to be declared before the ports that are read
    // from it.
    VoicePlacesTest() : roomPort(services.StartRooms().Port()), voicePort(services.StartVoice().Port()) {}

    Player& Join(const std::string& region) {
        // Players are held by pointer so that the references returned here stay valid when the
        // vector grows with later joins.
        Player& player = *players.emplace_back(std::make_unique<Player>(services, roomPort, voicePort));
        player.rooms.Send(RoomWire::Encode(RoomWire::Kind::Request, {{"op", "Connect"},
                                                                     {"version", RoomWire::ProtocolVersion},
                                                                     {"nickname", player.Id()},
                                                                     {"ticket", player.account.login.SessionTicket},
                                                                     {"region", region}}));
        // The same session ticket signs in to both services, which is what ties the voice
        // connection to the player in the room.
        player.voice.Send(Json{{"op", "SignIn"}, {"ticket", player.account.login.SessionTicket}}.dump());
        EXPECT_TRUE(Wait([&] { return HasRoomEvent(player, "Connected") && player.Heard("SignedIn", "") == 1; }));
        return player;
    }

    static bool HasRoomEvent(const Player& player, const std::string& op) {
        return std::ranges::any_of(player.RoomEvents(), [&](const Json& event) { return event["op"] == op; });
    }

    void CreateRoom(Player& player, const std::string& name, const std::string& password = "") {
        // The password is sent even when it is empty.
        player.rooms.Send(RoomWire::Encode(RoomWire::Kind::Request,
                                           {{"op", "CreateRoom"},
                                            {"name", name},
                                            {"options", {{"properties", {{RoomWire::PasswordKey, password}}}}}}));
        // Any earlier JoinedRoom would satisfy this at once, so it proves a creation only for a
        // player's first room.
        EXPECT_TRUE(Wait([&] { return HasRoomEvent(player, "JoinedRoom"); })) << name;
    }

    // Does not wait for the answer, because some callers expect a refusal.
    static void JoinChannel(Player& player, const std::string& channel) {
        player.voice.Send(Json{{"op", "Join"}, {"channel", channel}}.dump());
    }

    /// What the chat server tells the back-end of a party.
    void SetParty(const std::string& partyId, const std::vector<std::string>& members) {
        // The call carries the server's secret as its bearer, not a player's ticket. The list
        // replaces the party's members: sending only ali takes bob out.
        const HttpAnswer answer = services.Backend().Handle({.rest = SetPartyMembersRequest::Operation,
                                                             .body = ToJson(SetPartyMembersRequest{partyId, members}),
                                                             .bearer = services.Secrets().serverSecret,
                                                             .baseUrl = "http://localhost"});
        ASSERT_EQ(answer.status, 200) << answer.body;
    }

    static void Speak(Player& player, const std::string& channel, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // The sequence starts from 0 on each call. The slot must already be known, or the
            // frames go out under slot 0.
            player.voice.Send(Wire::Encode(Wire::AudioUp{
                .slot = player.SlotOf(channel), .sequence = static_cast<uint16_t>(frame), .opus = "frame"}));
        }
    }

    bool Wait(const std::function<bool()>& condition, double seconds = 10) {
        std::vector<Testing::ProtocolPeer*> peers;
        // Both connections of every player take part in each wait, whoever the condition is about.
        for (const auto& player : players) peers.insert(peers.end(), {&player->rooms, &player->voice});
        return Testing::WaitFor(peers, condition, seconds);
    }

    Testing::TestServices services{Testing::SmallTitle()};
    uint16_t roomPort, voicePort;
    // Declared last, so the connections are destroyed before the services they talk to.
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(VoicePlacesTest, ARoomNamedAfterAGameAPartyOrAnotherRegionsRoomOpensNoneOfTheirChannels) {
    Player& ali = Join("eu");
    Player& bob = Join("eu");
    Player& kim = Join("asia");
    Player& eve = Join("eu");
    Player& mal = Join("eu");

    // A party of two talks on its channel; then bob is taken out of it, and leaves its channel.
    const std::string party = "7c1f0d9e-party";
    const std::string partyChannel = VoiceService::PartyChannel(party);
    SetParty(party, {ali.Id(), bob.Id()});
    JoinChannel(ali, partyChannel);
    JoinChannel(bob, partyChannel);
    // Both must be in before ali speaks, or the first frames could miss bob.
    ASSERT_TRUE(Wait([&] { return ali.SlotOf(partyChannel) && bob.SlotOf(partyChannel); }));
    Speak(ali, partyChannel, 5);
    ASSERT_TRUE(Wait([&] { return bob.Frames() == 5; }));
    SetParty(party, {ali.Id()});
    // Bob sends no Leave himself; the relay takes him out once the party's list no longer has him.
    ASSERT_TRUE(Wait([&] { return bob.Heard("Left", partyChannel) == 1; }));

    // kim's room in Asia, behind a password, has its voice.
    const std::string vault = VoiceService::RoomChannel("asia", "Vault");
    CreateRoom(kim, "Vault", "sesame");
    JoinChannel(kim, vault);
    ASSERT_TRUE(Wait([&] { return kim.SlotOf(vault) != 0; }));

    // Three strangers' rooms, each named after one of those places.
    const std::string game = "ab12cd34";
    // The room gets the party's bare id as its name, while the channel asked for below is the one
    // derived for the party.
    CreateRoom(bob, party);
    CreateRoom(eve, game);
    // Succeeds beside kim's room of the same name, since mal is in another region.
    CreateRoom(mal, "Vault");
    JoinChannel(bob, partyChannel);
    JoinChannel(eve, VoiceService::GameChannel(game));
    JoinChannel(mal, vault);
    // Each stranger's own room has a channel of its own, which it joins.
    JoinChannel(mal, VoiceService::RoomChannel("eu", "Vault"));
    // Shows that mal can join a channel he has a right to, so the refusal of the other one is not
    // a general failure.
    EXPECT_TRUE(Wait([&] { return mal.SlotOf(VoiceService::RoomChannel("eu", "Vault")) != 0; }));

    // A refusal is not immediate: the relay holds a join for some seconds in case word of the
    // place is still on its way. The default wait of ten seconds leaves time for that.
    EXPECT_TRUE(Wait([&] {
        return bob.Heard("JoinFailed", partyChannel) && eve.Heard("JoinFailed", VoiceService::GameChannel(game)) &&
               mal.Heard("JoinFailed", vault);
    }));
    Speak(ali, partyChannel, 5);
    Speak(kim, vault, 5);
    // The condition is never true, so this waits out the full half second and gives wrongly
    // delivered frames time to arrive before the counts.
    Wait([] { return false; }, 0.5);
    // The five are those from before his removal; hearing ali's second five would make it 10.
    EXPECT_EQ(bob.Frames(), 5) << "the removed member heard the party again";
    EXPECT_EQ(mal.Frames(), 0) << "a room of Europe heard the room of Asia";
    // The one Joined is from his time as a member. A count is needed here because SlotOf would
    // still give his old slot.
    EXPECT_EQ(bob.Heard("Joined", partyChannel), 1);
    EXPECT_EQ(eve.Heard("Joined", VoiceService::GameChannel(game)), 0);
    EXPECT_EQ(mal.Heard("Joined", vault), 0);
}

// All five names are made from the same "x", so only the kind of place or the region can keep them
// apart.
TEST(VoiceChannels, EachKindOfPlaceAndEachRegionHasItsOwn) {
    const std::vector<std::string> channels{
        VoiceService::GameChannel("x"), VoiceService::PartyChannel("x"), VoiceService::RoomChannel("eu", "x"),
        VoiceService::RoomChannel("asia", "x"), VoiceService::GenerateAsciiToken("x")};
    for (size_t one = 0; one < channels.size(); ++one) {
        EXPECT_TRUE(Wire::IsChannelName(channels[one])) << channels[one];
        // Starting after the current name compares each pair once, ten in all for five names.
        for (size_t other = one + 1; other < channels.size(); ++other) EXPECT_NE(channels[one], channels[other]);
    }
    // The name must come out the same each time, since whoever asks to join and whoever checks the
    // place derive it separately.
    EXPECT_EQ(VoiceService::RoomChannel("eu", "x"), VoiceService::RoomChannel("eu", "x"));
}

}  // namespace
}  // namespace NORV::LocalServices
