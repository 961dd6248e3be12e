#include <gtest/gtest.h>

#include <map>

#include "local_services/voice/voice_host.h"
#include "local_services/voice/voice_relay.h"
#include "local_services/voice/voice_whereabouts.h"
#include "social/data/voice_service.h"
#include "social/data/voice_wire.h"
#include "support/datagram_probe.h"

namespace NORV::LocalServices {
namespace {

namespace Wire = Velkor::VoiceWire;

class FakeLink : public VoiceLink {
public:
    void Send(PeerId peer, std::string_view bytes, Delivery) override {
        if (static_cast<Wire::Kind>(bytes[0]) == Wire::Kind::AudioDown) {
            frames[peer].emplace_back(bytes);
        } else {
            events[peer].push_back(Json::parse(bytes));
        }
    }
    void Close(PeerId peer, uint32_t code) override { closed[peer] = code; }

    /// The ops that the peer has heard, in order.
    std::vector<std::string> Ops(PeerId peer) const {
        std::vector<std::string> ops;
        if (events.contains(peer)) {
            for (const Json& event : events.at(peer)) ops.push_back(event["op"]);
        }
        return ops;
    }
    const Json* Last(PeerId peer, std::string_view op) const {
        if (!events.contains(peer)) return nullptr;
        const auto& list = events.at(peer);
        for (auto event = list.rbegin(); event != list.rend(); ++event) {
            if ((*event)["op"] == op) return &*event;
        }
        return nullptr;
    }

    std::map<PeerId, std::vector<Json>> events;
    std::map<PeerId, std::vector<std::string>> frames;
    std::map<PeerId, uint32_t> closed;
};

/// Tickets are "ticket-" and the player's id; the back-end knows nobody, and everyone is in every place.
VoiceRelaySettings Settings() {
    return {.checkTicket = [](const std::string& ticket) -> std::optional<std::string> {
                if (!ticket.starts_with("ticket-")) return std::nullopt;
                return ticket.substr(7);
            },
            .findPlayer = [](const std::string&) { return std::optional<VoicePlayer>(); },
            .isInPlaceOf = [](const std::string&, const std::string&) { return true; }};
}

class VoiceRelayTest : public testing::Test {
protected:
    VoiceRelayTest() : relay(link, Settings()) {}

    void Request(PeerId peer, const Json& request) { relay.OnMessage(peer, request.dump()); }

    void SignIn(PeerId peer, const std::string& player) {
        relay.OnConnected(peer);
        Request(peer, {{"op", "SignIn"}, {"ticket", "ticket-" + player}, {"displayName", player}});
    }

    /// The slot that the channel got.
    uint16_t Join(PeerId peer, const std::string& channel, Json hearing = Json::object()) {
        hearing["op"] = "Join";
        hearing["channel"] = channel;
        Request(peer, hearing);
        const Json* joined = link.Last(peer, "Joined");
        return joined ? (*joined)["slot"].get<uint16_t>() : 0;
    }

    void Place(PeerId peer, const std::string& channel, float x, float z, float fx = 0, float fz = 1) {
        Request(peer, {{"op", "Position"}, {"channel", channel}, {"x", x}, {"y", 0}, {"z", z}, {"fx", fx}, {"fz", fz}});
    }

    void Speak(PeerId peer, uint16_t slot, std::string_view opus = "frame") {
        relay.OnMessage(peer, Wire::Encode(Wire::AudioUp{.slot = slot, .sequence = 7, .opus = opus}));
    }

    /// The number under which the peer was told of that player.
    uint32_t SpeakerOf(PeerId peer, const std::string& player) const {
        for (const Json& event : link.events.at(peer)) {
            if (event["op"] == "ParticipantAdded" && event["playerId"] == player) return event["speaker"];
        }
        return 0;
    }

    std::optional<Wire::AudioDown> LastFrame(PeerId peer) const {
        if (!link.frames.contains(peer) || link.frames.at(peer).empty()) return std::nullopt;
        return Wire::DecodeAudioDown(link.frames.at(peer).back());
    }

    FakeLink link;
    VoiceRelay relay;
};

const Json Positional{{"positional", true},
                      {"audibleDistance", 40},
                      {"conversationalDistance", 5},
                      {"fadeIntensity", 1},
                      {"fadeModel", 1}};

TEST(VoiceWire, AudioFramesRoundTripAndRefuseWhatIsNotOne) {
    const std::string up = Wire::Encode(Wire::AudioUp{.slot = 3, .sequence = 65535, .opus = "abc"});
    const auto decoded = Wire::DecodeAudioUp(up);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->slot, 3);
    EXPECT_EQ(decoded->sequence, 65535);
    EXPECT_EQ(decoded->opus, "abc");
    const std::string down =
        Wire::Encode(Wire::AudioDown{.slot = 1, .speaker = 9, .gain = 128, .pan = -127, .opus = "x"});
    const auto heard = Wire::DecodeAudioDown(down);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->speaker, 9u);
    EXPECT_EQ(heard->gain, 128);
    EXPECT_EQ(heard->pan, -127);
    EXPECT_FALSE(Wire::DecodeAudioUp(up.substr(0, 5)));  // no Opus bytes
    EXPECT_FALSE(Wire::DecodeAudioUp(down));
    EXPECT_FALSE(Wire::DecodeAudioUp(up + std::string(Wire::MaxOpusBytes, 'x')));
    EXPECT_TRUE(Wire::IsChannelName(Velkor::VoiceService::GenerateAsciiToken("party")));
    for (const std::string& bad :
         std::vector<std::string>{"", "a/b", "../x", std::string(65, 'a'), std::string("caf\xc3\xa9")}) {
        EXPECT_FALSE(Wire::IsChannelName(bad)) << bad;
    }
}

TEST(VoiceFade, FullNearSilentFarAndFadingByTheModelBetween) {
    Velkor::VoiceChatSettings settings{.enable3DVoiceChat = true,
                                       .audibleDistance = 40,
                                       .conversationalDistance = 5,
                                       .audioFadeIntensityByDistanceAudio = 1,
                                       .audioFadeModel = 1};
    EXPECT_FLOAT_EQ(Velkor::VoiceFadeGain(settings, 3), 1);
    EXPECT_FLOAT_EQ(Velkor::VoiceFadeGain(settings, 10), 0.5f);
    EXPECT_FLOAT_EQ(Velkor::VoiceFadeGain(settings, 41), 0);
    for (const int model : {1, 2, 3}) {
        settings.audioFadeModel = model;
        float last = 1;
        for (const float distance : {6.0f, 12.0f, 24.0f, 39.0f}) {
            const float gain = Velkor::VoiceFadeGain(settings, distance);
            EXPECT_LT(gain, last) << "model " << model << " at " << distance;
            EXPECT_GE(gain, 0);
            last = gain;
        }
    }
    settings.audioFadeModel = 2;
    EXPECT_NEAR(Velkor::VoiceFadeGain(settings, 22.5f), 0.5f, 1e-5f);
    // The service's own defaults hear everyone within the audible distance at full strength.
    const Velkor::VoiceChatSettings wide{.audibleDistance = 25, .conversationalDistance = 150, .audioFadeModel = 1};
    EXPECT_FLOAT_EQ(Velkor::VoiceFadeGain(wide, 24), 1);
    EXPECT_FLOAT_EQ(Velkor::VoiceFadeGain(wide, 26), 0);
}

TEST_F(VoiceRelayTest, ThePlayerIsWhoTheTicketSaysAndNothingWorksBeforeTheSignIn) {
    relay.OnConnected(1);
    Request(1, {{"op", "Join"}, {"channel", "abc"}});
    EXPECT_EQ(link.Ops(1), std::vector<std::string>{"Error"});
    Request(1, {{"op", "SignIn"}, {"ticket", "forged"}, {"displayName", "p2"}});
    EXPECT_EQ(link.Ops(1).back(), "SignInFailed");

    Request(1, {{"op", "SignIn"}, {"ticket", "ticket-p1"}, {"displayName", "p2"}});
    ASSERT_EQ(link.Ops(1).back(), "SignedIn");
    EXPECT_EQ((*link.Last(1, "SignedIn"))["playerId"], "p1");
    SignIn(2, "p2");
    Join(1, "room");
    Join(2, "room");
    // The other members know the speaker by the id that the ticket proved.
    EXPECT_NE(SpeakerOf(2, "p1"), 0u);
    EXPECT_EQ(SpeakerOf(2, "p2"), SpeakerOf(1, "p2"));
}

TEST_F(VoiceRelayTest, JoiningGivesJoinedBeforeTheParticipantsAndEachMemberHearsTheOthers) {
    SignIn(1, "p1");
    SignIn(2, "p2");
    SignIn(3, "p3");
    const uint16_t slot1 = Join(1, "party");
    Join(2, "party");
    EXPECT_EQ(link.Ops(2), (std::vector<std::string>{"SignedIn", "Joined", "ParticipantAdded", "ParticipantAdded"}));
    EXPECT_EQ(link.Ops(1).back(), "ParticipantAdded");
    Join(3, "elsewhere");

    Speak(1, slot1);
    ASSERT_TRUE(LastFrame(2));
    EXPECT_EQ(LastFrame(2)->opus, "frame");
    EXPECT_EQ(LastFrame(2)->gain, 255);
    EXPECT_EQ(LastFrame(2)->speaker, SpeakerOf(2, "p1"));
    EXPECT_FALSE(link.frames.contains(1)) << "nobody hears their own voice";
    EXPECT_FALSE(link.frames.contains(3)) << "another channel hears nothing";

    // A frame for a slot that the speaker has not joined goes nowhere.
    Speak(3, slot1 + 5);
    EXPECT_FALSE(link.frames.contains(1));
}

TEST_F(VoiceRelayTest, APositionalChannelFadesWithTheListenersHearingAndPansToTheSpeakersSide) {
    SignIn(1, "speaker");
    SignIn(2, "near");
    SignIn(3, "far");
    SignIn(4, "group");
    const uint16_t slot = Join(1, "room", Positional);
    Join(2, "room", Positional);
    Join(3, "room", Positional);
    Join(4, "room");  // hears the whole channel at full strength
    Place(1, "room", 10, 0);
    Place(2, "room", 0, 0);    // faces +z: the speaker stands on its right, 10 m off
    Place(3, "room", -40, 0);  // 50 m off, beyond hearing
    Place(4, "room", -400, 0);
    Speak(1, slot);
    ASSERT_TRUE(LastFrame(2));
    EXPECT_EQ(LastFrame(2)->gain, 128);  // half, by the inverse model at twice the conversational distance
    EXPECT_EQ(LastFrame(2)->pan, 127);
    EXPECT_FALSE(LastFrame(3));
    ASSERT_TRUE(LastFrame(4));
    EXPECT_EQ(LastFrame(4)->gain, 255);

    Place(2, "room", 0, 0, 0, -1);  // turned round: the speaker is on its left now
    Place(3, "room", 12, 0);
    Speak(1, slot);
    EXPECT_EQ(LastFrame(2)->pan, -127);
    ASSERT_TRUE(LastFrame(3));
    EXPECT_EQ(LastFrame(3)->gain, 255);
}

TEST_F(VoiceRelayTest, SpeechMarksReachTheSpeakerAndItsCompanionsAndLeavingTellsTheOthers) {
    SignIn(1, "p1");
    SignIn(2, "p2");
    SignIn(3, "p3");
    Join(1, "party");
    Join(2, "party");
    Join(3, "other");
    Request(1, {{"op", "Speech"}, {"speaking", true}});
    Request(1, {{"op", "Speech"}, {"speaking", true}});  // no change, no message
    for (const PeerId peer : {1, 2}) {
        EXPECT_EQ(std::ranges::count(link.Ops(peer), "SpeechChanged"), 1) << peer;
        EXPECT_EQ((*link.Last(peer, "SpeechChanged"))["playerId"], "p1");
    }
    EXPECT_EQ(std::ranges::count(link.Ops(3), "SpeechChanged"), 0);
    // A later member learns that p1 is speaking from its participant entry.
    Join(3, "party");
    for (const Json& event : link.events[3]) {
        if (event["op"] == "ParticipantAdded" && event["playerId"] == "p1") EXPECT_TRUE(event["speaking"].get<bool>());
    }

    Request(1, {{"op", "Leave"}, {"channel", "party"}});
    EXPECT_EQ(link.Ops(1).back(), "Left");
    EXPECT_EQ((*link.Last(2, "ParticipantRemoved"))["playerId"], "p1");
    relay.OnDisconnected(2);
    EXPECT_EQ((*link.Last(3, "ParticipantRemoved"))["playerId"], "p2");
    Request(3, {{"op", "LeaveAll"}});
    EXPECT_EQ(relay.ChannelCount(), 0u);
}

TEST_F(VoiceRelayTest, AFloodOfMarksAndJoinsReachesTheMembersAtAPersonsPaceAndEndsOnTheLatest) {
    // A channel of a full game, and a member who flips his mark and comes and goes as fast as he can send.
    for (PeerId peer = 1; peer <= 64; ++peer) {
        SignIn(peer, fmt::format("p{}", peer));
        Join(peer, "game");
    }
    const auto heard = [&](const std::string& op) { return std::ranges::count(link.Ops(2), op); };
    relay.Update(1);
    for (int flip = 0; flip < 1000; ++flip) Request(1, {{"op", "Speech"}, {"speaking", flip % 2 == 0}});
    for (int visit = 0; visit < 1000; ++visit) {
        Request(64, {{"op", "Leave"}, {"channel", "game"}});
        Join(64, "game");
    }
    // A burst of each, beside the place that he had already.
    EXPECT_LE(heard("SpeechChanged"), 10);
    EXPECT_LE(heard("ParticipantAdded"), 64 + 10);
    EXPECT_LE(heard("ParticipantRemoved"), 1 + 10);
    // Within a second or so his latest mark, and his last join, reach the others.
    Request(1, {{"op", "Speech"}, {"speaking", true}});
    for (double now = 1; now < 3; now += 0.05) relay.Update(now);
    EXPECT_TRUE((*link.Last(2, "SpeechChanged"))["speaking"].get<bool>());
    EXPECT_EQ((*link.Last(2, "ParticipantAdded"))["playerId"], "p64");
    EXPECT_EQ(link.Ops(64).back(), "ParticipantAdded");
    // A person who speaks and stops, and joins his few channels, is never held back.
    link.events.clear();
    for (double now = 10; now < 14; now += 0.5) {
        relay.Update(now);
        Request(3, {{"op", "Speech"}, {"speaking", now - std::floor(now) < 0.25}});
    }
    EXPECT_EQ(heard("SpeechChanged"), 8);
}

TEST_F(VoiceRelayTest, ASecondDeviceOfThePlayerTakesOverItsVoice) {
    SignIn(1, "p1");
    SignIn(2, "p2");
    Join(1, "party");
    Join(2, "party");
    SignIn(3, "p1");
    EXPECT_EQ(link.Ops(1).back(), "SignedOut");
    EXPECT_EQ((*link.Last(2, "ParticipantRemoved"))["playerId"], "p1");
    EXPECT_EQ(link.closed[1], static_cast<uint32_t>(Wire::CloseCode::SignedOut));
    Request(1, {{"op", "Join"}, {"channel", "party"}});
    EXPECT_EQ(link.Ops(1).back(), "SignedOut") << "the closed connection was heard";
}

TEST_F(VoiceRelayTest, OneAccountHoldsOnePlaceHoweverOftenItSignsInOrOut) {
    // Each sign-in of the same account on a connection of its own closes the one before.
    for (PeerId peer = 10; peer < 60; ++peer) SignIn(peer, "hoarder");
    EXPECT_EQ(link.closed.size(), 49u);
    EXPECT_FALSE(link.closed.contains(59));
    // One that signs out and stays has the sign-in's time again, and then its place goes too.
    Request(59, {{"op", "SignOut"}});
    SignIn(60, "p2");
    relay.Update(4);
    EXPECT_FALSE(link.closed.contains(59));
    relay.Update(6);
    EXPECT_EQ(link.closed[59], static_cast<uint32_t>(Wire::CloseCode::SignedOut));
    EXPECT_FALSE(link.closed.contains(60));
}

TEST_F(VoiceRelayTest, BadChannelsFloodsAndMalformedMessagesAreRefused) {
    SignIn(1, "p1");
    for (const std::string& bad : std::vector<std::string>{"", "../../etc", "a b", std::string(65, 'a')}) {
        Request(1, {{"op", "Join"}, {"channel", bad}});
        EXPECT_EQ(link.Ops(1).back(), "Error") << bad;
    }
    for (const std::string name : {"a", "b", "c", "d"}) Join(1, name);
    Request(1, {{"op", "Join"}, {"channel", "e"}});
    EXPECT_EQ(link.Ops(1).back(), "Error");

    SignIn(2, "p2");
    const uint16_t slot = Join(2, "a");
    relay.Update(10);
    for (int frame = 0; frame < 60; ++frame) Speak(2, slot);
    EXPECT_EQ(link.frames[1].size(), 60u);
    for (int frame = 0; frame < 30; ++frame) Speak(2, slot);
    EXPECT_EQ(link.frames[1].size(), 60u) << "frames beyond the allowance are dropped";
    relay.Update(11);
    Speak(2, slot);
    EXPECT_EQ(link.frames[1].size(), 61u) << "a new second, a new allowance";
    for (int frame = 0; frame < 300; ++frame) Speak(2, slot);
    EXPECT_EQ(link.closed[2], static_cast<uint32_t>(Wire::CloseCode::Flooding));
    EXPECT_EQ((*link.Last(1, "ParticipantRemoved"))["playerId"], "p2");

    relay.OnConnected(5);
    relay.OnMessage(5, "{not json");
    EXPECT_EQ(link.closed[5], static_cast<uint32_t>(Wire::CloseCode::Malformed));
    // Read as every client's JSON: nested deeper than any reader takes, or with a key twice.
    SignIn(6, "p6");
    relay.OnMessage(
        6, R"({"op":"Join","channel":"a","more":)" + std::string(32'000, '[') + std::string(32'000, ']') + "}");
    EXPECT_EQ(link.closed[6], static_cast<uint32_t>(Wire::CloseCode::Malformed));
    SignIn(7, "p7");
    relay.OnMessage(7, R"({"op":"Join","channel":"a","channel":"b"})");
    EXPECT_EQ(link.closed[7], static_cast<uint32_t>(Wire::CloseCode::Malformed));
}

TEST_F(VoiceRelayTest, FramesBeyondAVoicesBytesInASecondAreDroppedAndAnHonestVoiceGoesWhole) {
    SignIn(1, "listener");
    SignIn(2, "flooder");
    SignIn(3, "speaker");
    const uint16_t flooder = Join(2, "a"), speaker = Join(3, "a");
    Join(1, "a");
    relay.Update(10);
    // Frames of the largest size at a voice's pace, and a voice at the game's rate beside them.
    const auto framesFrom = [&](uint32_t id) {
        return std::ranges::count_if(link.frames[1], [&](const std::string& bytes) {
            const std::optional<Wire::AudioDown> frame = Wire::DecodeAudioDown(bytes);
            return frame && frame->speaker == id;
        });
    };
    for (int frame = 0; frame < 50; ++frame) {
        Speak(2, flooder, std::string(Wire::MaxOpusBytes, 'f'));
        Speak(3, speaker, std::string(120, 's'));
    }
    const auto speakerOf = [&](const std::string& player) {
        for (const Json& event : link.events[1]) {
            if (event["op"] == "ParticipantAdded" && event["playerId"] == player)
                return event["speaker"].get<uint32_t>();
        }
        return 0u;
    };
    const uint32_t flooderId = speakerOf("flooder"), speakerId = speakerOf("speaker");
    EXPECT_EQ(framesFrom(speakerId), 50);
    EXPECT_EQ(framesFrom(flooderId), 12) << "16 KiB of 1,275-byte frames";
    relay.Update(11);
    Speak(2, flooder, std::string(Wire::MaxOpusBytes, 'f'));
    EXPECT_EQ(framesFrom(flooderId), 13) << "a new second, a new allowance";
    EXPECT_FALSE(link.closed.contains(2));
}

/// A relay with the back-end's records and the servers' places, as the services wire it.
class VoiceRelayRightsTest : public VoiceRelayTest {
protected:
    VoiceRelayRightsTest() : guarded(link, RightsSettings()) {}

    VoiceRelaySettings RightsSettings() {
        VoiceRelaySettings settings = Settings();
        settings.findPlayer = [this](const std::string& id) -> std::optional<VoicePlayer> {
            const auto found = records.find(id);
            return found == records.end() ? std::nullopt : std::optional(found->second);
        };
        settings.isInPlaceOf = [this](const std::string& id, const std::string& channel) {
            return whereabouts.IsIn(id, channel);
        };
        return settings;
    }

    void Request(PeerId peer, const Json& request) { guarded.OnMessage(peer, request.dump()); }

    void SignIn(PeerId peer, const std::string& player, const std::string& claimedName) {
        guarded.OnConnected(peer);
        Request(peer, {{"op", "SignIn"}, {"ticket", "ticket-" + player}, {"displayName", claimedName}});
    }

    void Join(PeerId peer, const std::string& channel) { Request(peer, {{"op", "Join"}, {"channel", channel}}); }

    void Speak(PeerId peer, uint16_t slot) {
        guarded.OnMessage(peer, Wire::Encode(Wire::AudioUp{.slot = slot, .sequence = 7, .opus = "frame"}));
    }

    uint16_t SlotOf(PeerId peer) const { return (*link.Last(peer, "Joined"))["slot"].get<uint16_t>(); }

    std::map<std::string, VoicePlayer> records{{"eve", {"Eve"}}, {"bob", {"Bob"}}, {"ali", {"Ali"}}};
    Whereabouts whereabouts;
    VoiceRelay guarded;
};

TEST_F(VoiceRelayRightsTest, OnlyThePlayersOfAGameRoomOrPartyJoinItsChannel) {
    const std::string game = Velkor::VoiceService::GameChannel("game-1");
    const std::string party = Velkor::VoiceService::PartyChannel("party-9");
    whereabouts.EnterGame("bob", "game-1");
    SignIn(1, "bob", "Bob");
    SignIn(2, "eve", "Eve");
    Join(1, game);
    ASSERT_EQ(link.Ops(1).back(), "ParticipantAdded");

    // Game ids are listed to everyone; knowing one is not being in it.
    Join(2, game);
    guarded.Update(1);
    EXPECT_EQ(link.Ops(2), std::vector<std::string>{"SignedIn"}) << "the join waits for the game's word";
    guarded.Update(6);
    EXPECT_EQ(link.Ops(2).back(), "JoinFailed");
    EXPECT_EQ(std::ranges::count(link.Ops(1), "ParticipantAdded"), 1) << "nobody was told of eve";
    Speak(1, SlotOf(1));
    EXPECT_FALSE(link.frames.contains(2));

    // A join that comes before the server's word on the place waits for it.
    Join(2, party);
    guarded.Update(7);
    whereabouts.SetParty("party-9", {"eve", "ali"});
    guarded.Update(7.1);
    EXPECT_EQ(link.Ops(2).back(), "ParticipantAdded");

    // Whoever leaves the place is taken out of its channel.
    whereabouts.SetParty("party-9", {"ali"});
    whereabouts.LeaveGame("bob", "game-1");
    guarded.Update(10);
    EXPECT_EQ(link.Ops(2).back(), "Left");
    EXPECT_EQ(link.Ops(1).back(), "Left");
    EXPECT_EQ(guarded.ChannelCount(), 0u);
}

TEST_F(VoiceRelayRightsTest, OthersHearTheBackEndsNameAndNothingOfABannedPlayer) {
    const std::string room = Velkor::VoiceService::RoomChannel("eu", "Dune Rats");
    for (const auto& [peer, player] : {std::pair{1, "eve"}, std::pair{2, "bob"}})
        whereabouts.EnterRoom(player, "eu", "Dune Rats");
    records["eve"].isVoiceBanned = true;
    SignIn(1, "eve", "Alice");
    SignIn(2, "bob", "Bob");
    Join(1, room);
    Join(2, room);
    for (const Json& event : link.events[2]) {
        if (event["op"] == "ParticipantAdded" && event["playerId"] == "eve") EXPECT_EQ(event["displayName"], "Eve");
    }

    const uint16_t slot = SlotOf(1);
    Speak(1, slot);
    Request(1, {{"op", "Speech"}, {"speaking", true}});
    EXPECT_EQ(link.Ops(1).back(), "Error");
    EXPECT_FALSE(link.frames.contains(2));
    EXPECT_EQ(std::ranges::count(link.Ops(2), "SpeechChanged"), 0);

    // A ban lifted, or given, while signed in holds from the next review.
    records["eve"].isVoiceBanned = false;
    guarded.Update(3);
    Speak(1, slot);
    EXPECT_EQ(link.frames[2].size(), 1u);
    Request(2, {{"op", "Speech"}, {"speaking", true}});
    records["bob"].isVoiceBanned = true;
    guarded.Update(6);
    EXPECT_FALSE((*link.Last(1, "SpeechChanged"))["speaking"].get<bool>());
    Speak(2, SlotOf(2));
    EXPECT_FALSE(link.frames.contains(1));
}

TEST_F(VoiceRelayRightsTest, ANameOfManyLettersOfThreeBytesReachesTheOthersWhole) {
    // The back-end takes 25 UTF-16 units of a name, 75 bytes where each is a Korean or Chinese letter.
    std::string hangul;
    for (int letter = 0; letter < 22; ++letter) hangul += "\uAC00";
    records["kim"] = {hangul};
    const std::string room = Velkor::VoiceService::RoomChannel("eu", "Dune Rats");
    for (const char* player : {"kim", "bob", "ali"}) whereabouts.EnterRoom(player, "eu", "Dune Rats");
    SignIn(1, "kim", "Kim");
    SignIn(2, "bob", "Bob");
    SignIn(3, "ali", "Ali");
    Join(1, room);
    Join(2, room);
    Join(3, room);
    for (const PeerId peer : {1, 2, 3}) {
        EXPECT_EQ(std::ranges::count(link.Ops(peer), "ParticipantAdded"), 3) << peer;
        EXPECT_EQ(std::ranges::count(link.Ops(peer), "Error"), 0) << peer;
    }
    EXPECT_EQ((*link.Last(3, "ParticipantAdded"))["playerId"], "ali");
    for (const Json& event : link.events[3]) {
        if (event["op"] == "ParticipantAdded" && event["playerId"] == "kim") EXPECT_EQ(event["displayName"], hangul);
    }
    // A mistyped operation of the client's own is told whatever letters it cuts through.
    Request(2, {{"op", std::string(31, 'x') + "\uAC00\uAC00"}});
    EXPECT_EQ((*link.Last(2, "Error"))["message"], "No such operation: " + std::string(31, 'x') + "\uAC00");
}

TEST_F(VoiceRelayTest, AWronglyTypedMessageIsAnsweredAndChangesNothing) {
    SignIn(1, "p1");
    SignIn(2, "p2");
    Join(2, "room");
    const std::vector<Json> bad = {
        {{"op", "Speech"}, {"speaking", "yes"}},
        {{"op", "Speech"}},
        {{"op", "Join"}, {"channel", "room"}, {"positional", 5}},
        {{"op", "Join"}, {"channel", "room"}, {"audibleDistance", "far"}},
        {{"op", "Leave"}, {"channel", 3}},
        {{"op", "Position"}, {"channel", "room"}, {"x", "left"}},
    };
    for (const Json& request : bad) {
        const size_t heardBefore = link.events[2].size();
        Request(1, request);
        EXPECT_EQ(link.Ops(1).back(), "Error") << request.dump();
        EXPECT_EQ(link.events[2].size(), heardBefore) << request.dump();
        EXPECT_FALSE(link.closed.contains(1));
    }
    EXPECT_EQ(relay.ChannelCount(), 1u);
    // No slot was left behind: the next join is a join, not an answer that p1 is there already.
    Join(1, "room");
    EXPECT_EQ(link.Ops(1).back(), "ParticipantAdded");
    EXPECT_EQ((*link.Last(2, "ParticipantAdded"))["playerId"], "p1");
}

TEST(VoiceRelayGuards, ARelayBuiltWithoutAGuardLetsNobodyInRatherThanEveryone) {
    FakeLink link;
    const auto ask = [&](VoiceRelay& relay, PeerId peer, const Json& request) {
        relay.OnMessage(peer, request.dump());
    };
    // Without the places' word, no channel is anybody's.
    VoiceRelaySettings nowhere = Settings();
    nowhere.isInPlaceOf = nullptr;
    VoiceRelay placeless(link, nowhere);
    placeless.OnConnected(1);
    ask(placeless, 1, {{"op", "SignIn"}, {"ticket", "ticket-p1"}});
    ask(placeless, 1, {{"op", "Join"}, {"channel", "party"}});
    placeless.Update(6);
    EXPECT_EQ(link.Ops(1).back(), "JoinFailed");
    EXPECT_EQ(placeless.ChannelCount(), 0u);
    // Without tickets, or without the back-end's records (and so its bans), nobody signs in.
    for (const bool lacksTickets : {true, false}) {
        VoiceRelaySettings settings = Settings();
        if (lacksTickets) settings.checkTicket = nullptr;
        if (!lacksTickets) settings.findPlayer = nullptr;
        VoiceRelay relay(link, settings);
        relay.OnConnected(2);
        ask(relay, 2, {{"op", "SignIn"}, {"ticket", "ticket-p2"}});
        EXPECT_EQ(link.Ops(2).back(), "SignInFailed");
        link.events.clear();
    }
}

TEST(Whereabouts, APlaceIsLeftOnlyByItsOwnNameAndAPartyByItsNewList) {
    using Velkor::VoiceService;
    Whereabouts whereabouts;
    whereabouts.EnterGame("p1", "g1");
    whereabouts.EnterGame("p1", "g2");
    whereabouts.LeaveGame("p1", "g1");  // late news of the first game
    EXPECT_TRUE(whereabouts.IsIn("p1", VoiceService::GameChannel("g2")));
    EXPECT_FALSE(whereabouts.IsIn("p1", VoiceService::GameChannel("g1")));
    EXPECT_FALSE(whereabouts.IsIn("p1", "g2")) << "a channel is the place's token, not its name";
    whereabouts.EnterRoom("p1", "eu", "r");
    whereabouts.LeaveRoom("p1", "asia", "r");  // another region's room of that name
    EXPECT_TRUE(whereabouts.IsIn("p1", VoiceService::RoomChannel("eu", "r")));
    whereabouts.SetParty("x", {"p1", "p2"});
    whereabouts.SetParty("x", {"p2"});
    EXPECT_FALSE(whereabouts.IsIn("p1", VoiceService::PartyChannel("x")));
    EXPECT_TRUE(whereabouts.IsIn("p2", VoiceService::PartyChannel("x")));
    whereabouts.SetParty("x", {});
    EXPECT_FALSE(whereabouts.IsIn("p2", VoiceService::PartyChannel("x")));
}

/// A relay of eight places, and the players who sign in to it over the network, each from an address of his own.
class SmallRelay : public testing::Test {
protected:
    static VoiceRelaySettings EightPlaces() {
        VoiceRelaySettings settings = Settings();
        settings.mostConnections = 8;
        return settings;
    }

    Testing::ProtocolPeer& SignIn(const std::string& fromAddress, std::string player = {}) {
        auto& peer = *peers.emplace_back(std::make_unique<Testing::ProtocolPeer>(host.Port(), fromAddress));
        if (player.empty()) player = "p" + std::to_string(peers.size());
        peer.Send(Json{{"op", "SignIn"}, {"ticket", "ticket-" + player}}.dump());
        return peer;
    }
    bool Wait(const std::function<bool()>& condition, double seconds = 10) {
        std::vector<Testing::ProtocolPeer*> all;
        for (const auto& peer : peers) all.push_back(peer.get());
        return Testing::WaitFor(all, condition, seconds);
    }
    bool AllIn() {
        return Wait([&] { return std::ranges::all_of(peers, [](const auto& peer) { return IsIn(*peer); }); });
    }
    static bool IsIn(const Testing::ProtocolPeer& peer) { return !peer.messages.empty() && !peer.closeCode; }

    static constexpr auto Full = static_cast<uint32_t>(Wire::CloseCode::Full);
    VoiceHost host{"127.0.0.1", 0, EightPlaces()};
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> peers;
};

TEST_F(SmallRelay, AFullRelayTakesANewcomerInPlaceOfTheIdlestGuestOfTheAddressThatHoldsTheMost) {
    // While there is room one address takes every place: guests made behind it, all but the first of whom talk.
    for (int i = 0; i < 8; ++i) SignIn("127.0.0.4");
    ASSERT_TRUE(AllIn());
    for (size_t i = 1; i < peers.size(); ++i) peers[i]->Send(Json{{"op", "Leave"}, {"channel", "none"}}.dump());
    // One more from it is refused.
    Testing::ProtocolPeer& beyond = SignIn("127.0.0.4");
    ASSERT_TRUE(Wait([&] { return beyond.closeCode.has_value(); }));
    EXPECT_EQ(beyond.closeCode, Full);

    // A player behind another address gets in, in place of the guest silent longest, who hears that it is full.
    Testing::ProtocolPeer& player = SignIn("127.0.0.1");
    ASSERT_TRUE(Wait([&] { return IsIn(player) && peers[0]->closeCode; }));
    EXPECT_EQ(Json::parse(player.messages[0])["op"], "SignedIn");
    EXPECT_EQ(peers[0]->closeCode, Full);
    EXPECT_TRUE(std::all_of(peers.begin() + 1, peers.begin() + 8, [&](const auto& peer) { return IsIn(*peer); }));
}

TEST_F(SmallRelay, ASignInRefusedForItsAddressesShareLeavesTheAccountsOlderConnectionAsItWas) {
    // A player at home, and two addresses' guests that fill the rest.
    Testing::ProtocolPeer& home = SignIn("127.0.0.1", "home");
    for (int i = 0; i < 4; ++i) SignIn("127.0.0.4");
    for (int i = 0; i < 3; ++i) SignIn("127.0.0.5");
    ASSERT_TRUE(AllIn());
    // He signs in behind the address that holds its share already, and is refused as when the relay is full...
    Testing::ProtocolPeer& away = SignIn("127.0.0.4", "home");
    ASSERT_TRUE(Wait([&] { return away.closeCode.has_value(); }));
    EXPECT_EQ(away.closeCode, Full);
    // ...and his connection at home goes on as it was.
    Wait([] { return false; }, 1);
    EXPECT_FALSE(home.closeCode);
    EXPECT_EQ(home.messages.size(), 1u);
}

TEST(VoiceHost, AConnectionThatDoesNotSignInWithinSecondsGivesItsPlaceBack) {
    VoiceRelaySettings settings = Settings();
    settings.mostConnections = 4;
    // Silence alone would drop them only long after the test, as it does in the services.
    settings.silenceSeconds = 60;
    VoiceHost host("127.0.0.1", 0, std::move(settings));
    const auto signIn = [](Testing::ProtocolPeer& peer, const std::string& player) {
        peer.Send(Json{{"op", "SignIn"}, {"ticket", "ticket-" + player}}.dump());
    };
    // Three made the handshake and say nothing; a player signs in beside them.
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> silent;
    for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<Testing::ProtocolPeer>(host.Port()));
    Testing::ProtocolPeer player(host.Port());
    signIn(player, "p1");
    std::vector<Testing::ProtocolPeer*> peers{&player};
    for (const auto& peer : silent) peers.push_back(peer.get());
    ASSERT_TRUE(Testing::WaitFor(peers, [&] { return !player.messages.empty(); }));

    EXPECT_TRUE(Testing::WaitFor(peers, [&] {
        return std::ranges::all_of(silent, [](const auto& peer) {
            return peer->closeCode == static_cast<uint32_t>(Wire::CloseCode::SignedOut);
        });
    }));
    EXPECT_TRUE(player.IsConnected()) << "the player who signed in was closed too";
    Testing::ProtocolPeer next(host.Port());
    signIn(next, "p2");
    peers.push_back(&next);
    ASSERT_TRUE(Testing::WaitFor(peers, [&] { return !next.messages.empty(); }));
    EXPECT_EQ(Json::parse(next.messages[0])["op"], "SignedIn");
}

}  // namespace
}  // namespace NORV::LocalServices
