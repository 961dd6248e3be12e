#include "social/chat/party_manager.h"
#include "backend/data/player_tag_data.h"
#include "core/data/game_state.h"
#include "driver/several_games.h"
#include "local_services/backend/player.h"
#include "local_services/chat_server_process.h"
#include "online/data/game_server_events.h"
#include "social/data/party_service.h"
#include "social/data/voice_service.h"
#include "social/voice/hosted_voice_chat.h"
#include "support/chat_peer.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

/// The game in a party with a bare chat client, over a chat server of its own.
class PartyManagerTest : public GameTest {
protected:
    PartyManagerTest() {
        options.servicesUrl = services.Url();
        options.isClockHeld = false;
        services.Backend().PatchTitleData(TutorialSwitch::Key, ParseJson(TutorialSwitch::Off), false);
    }

    PartyService& Party() { return Asset<PartyServiceData>()->Service(); }

    /// The game invites the peer, which accepts: the game leads a party of two.
    void FormParty() {
        Play("include steps/sign_in.scenario\nwait probe chat.connected");
        peer.Connect();
        ASSERT_TRUE(peer.Hears("connected"));
        Party().InviteUser(peer.Id(), "{}");
        std::string partyId;
        ASSERT_TRUE(AwaitInRealTime([&] {
            for (const std::string& line : peer.heard) {
                if (line.starts_with("invited ")) partyId = line.substr(8);
            }
            return !partyId.empty();
        }));
        peer.party->RespondInvitation(partyId, "{}", PartyService::AcceptInvitation);
        ASSERT_TRUE(AwaitInRealTime([&] { return Party().members.size() == 2; }));
    }

    /// Sends a party message, as the game or as the peer, and waits until the game has it.
    void Say(bool fromPeer, const PartyChatMessagePtr& message) {
        const size_t before = Party().partyChatMessages.size();
        if (fromPeer) {
            peer.party->GetTeamParty()->SendMessageInParty(ToJson(message));
        } else {
            Party().SendPartyMessage(message);
        }
        ASSERT_TRUE(AwaitInRealTime([&] { return Party().partyChatMessages.size() > before; }));
    }

    static PartyChatMessagePtr GameServerStart(std::string map) {
        const auto message = std::make_shared<PartyGameServerMatchingMessage>();
        message->gameId = "4f3c2b1a00000000";
        message->selectedMap = std::move(map);
        return message;
    }

    TestServices services;
    LocalServices::ChatServerProcess& server = services.StartChat();
    ChatPeer peer{services};
};

TEST_F(PartyManagerTest, OnlyTheLeaderTakesThePartyIntoAGameAndOnlyToAMapTheGameHas) {
    FormParty();
    const Ref<PartyManager> manager = GetManager<PartyManager>();
    ASSERT_TRUE(manager);
    // Growing to two asked the voice service for the party's channel.
    const auto* voice = dynamic_cast<HostedVoiceChat*>(Asset<VoiceServiceData>()->Value().get());
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->roomId, VoiceService::PartyChannel(Party().PartyId()));

    int masterServerRequests = 0;
    const Owner counter;
    Asset<GameServerEventCollection>()->ConnectToMasterServer.AddListener(
        &counter, [&](const ConnectToMasterServerEventArg&) { ++masterServerRequests; });

    Say(true, GameServerStart("HighwayDefault"));  // from a member who does not lead
    EXPECT_FALSE(manager->IsInMatchMaking());
    Say(false, GameServerStart("Atlantis"));  // no such map
    EXPECT_FALSE(manager->IsInMatchMaking());
    EXPECT_EQ(masterServerRequests, 0);

    // The leader's own start only marks the party as on its way: the leader is already going.
    Say(false, GameServerStart("CityMap"));
    EXPECT_TRUE(manager->IsInMatchMaking());
    EXPECT_EQ(masterServerRequests, 0);
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    EXPECT_FALSE(manager->IsInMatchMaking());

    // Once the peer leads, its start takes the game along.
    Party().MakeLeader(peer.Id());
    ASSERT_TRUE(AwaitInRealTime([&] { return Party().GetLeaderId() == peer.Id(); }));
    Say(true, GameServerStart("CityMap"));
    EXPECT_TRUE(manager->IsInMatchMaking());
    EXPECT_EQ(masterServerRequests, 1);
}

// A party holds four. A fifth is refused by the leader's game, with the text that its screen shows, and by the chat
// server too: an invitation sent before the party filled no longer lets its player in.
TEST_F(PartyManagerTest, AFifthMemberIsToldThatThePartyIsFull) {
    FormParty();
    std::vector<std::unique_ptr<ChatPeer>> others;
    std::vector<std::string> invitations;
    for (int index = 0; index < 3; ++index) {
        others.push_back(std::make_unique<ChatPeer>(services));
        others.back()->Connect();
        ASSERT_TRUE(others.back()->Hears("connected"));
        Party().InviteUser(others.back()->Id(), "{}");
    }
    for (const auto& other : others) {
        std::string partyId;
        ASSERT_TRUE(AwaitInRealTime([&] {
            for (const std::string& line : other->heard) {
                if (line.starts_with("invited ")) partyId = line.substr(8);
            }
            return !partyId.empty();
        }));
        invitations.push_back(partyId);
    }
    for (int index = 0; index < 2; ++index) {
        others[index]->party->RespondInvitation(invitations[index], "{}", PartyService::AcceptInvitation);
    }
    ASSERT_TRUE(AwaitInRealTime([&] { return Party().members.size() == 4; }));

    const Owner owner;
    std::optional<std::pair<bool, std::string>> answer;
    Party().InviteUser(others[2]->Id(), "{}",
                       {&owner, [&](bool isSent, std::string message) { answer.emplace(isSent, std::move(message)); }});
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second, "Party is already full!");

    others[2]->party->RespondInvitation(invitations[2], "{}", PartyService::AcceptInvitation);
    EXPECT_TRUE(others[2]->Hears("join failed PartyFull"));
    Play("wait 1");
    EXPECT_EQ(Party().members.size(), 4u);
}

// The chat server passes a member's description of his car on as his game wrote it. The others' games show it
// unmarked only for an officer of the rank from which the garage offers the unmarked car, by the rank that the
// back-end holds for him, whatever his game wrote and however it spelt the flag.
TEST_F(PartyManagerTest, AMembersCarIsUnmarkedOnlyForAnOfficerOfTheRankThatOffersIt) {
    const auto officerOfRank = [](ChatPeer& member, int rank) {
        member.player.Arrange([rank](LocalServices::Player& account) {
            PlayerTagData tag = account.TagData();
            tag.careerType = static_cast<int>(CareerType::Police);
            tag.policeRank = rank;
            account.SetTagData(tag);
        });
    };
    officerOfRank(peer, 1);
    FormParty();
    ChatPeer agent{services};
    officerOfRank(agent, 5);
    agent.Connect();
    ASSERT_TRUE(agent.Hears("connected"));
    Party().InviteUser(agent.Id(), "{}");
    ASSERT_TRUE(agent.Hears("invited "));
    agent.party->RespondInvitation(Party().PartyId(), "{}", PartyService::AcceptInvitation);
    ASSERT_TRUE(AwaitInRealTime([&] { return Party().members.size() == 3; }));

    // What the game shows of the member's car once it has his description of the car of that id.
    const auto shown = [&](ChatPeer& member, const std::string& carId, const std::string& flag) {
        member.party->GetTeamParty()->UpdateUserCustomProperties(fmt::format(R"({{"carId":"{}",{}}})", carId, flag));
        std::optional<UserCustomProperties> car;
        EXPECT_TRUE(AwaitInRealTime([&] {
            for (const OnlineUserModel& model : Party().members) {
                if (model.userId != member.Id()) continue;
                const auto read = UserCustomProperties::GetCustomProperties(model.userCustomProperties);
                if (read.carId == carId) car = read;
            }
            return car.has_value();
        })) << flag;
        return car.value_or(UserCustomProperties{});
    };
    const std::vector<std::string> claims{R"("secretPoliceEnabled":true)", R"("SecretPoliceEnabled":true)",
                                          R"("secretPoliceEnabled":1)", R"("secretPoliceEnabled":"true")",
                                          R"("secretPoliceEnabled":true,"careerRank":9)"};
    for (size_t index = 0; index < claims.size(); ++index) {
        const UserCustomProperties car = shown(peer, fmt::format("rookie{}", index), claims[index]);
        EXPECT_FALSE(car.secretPoliceEnabled) << claims[index];
        EXPECT_EQ(car.careerType, CareerType::Police) << claims[index];
        EXPECT_EQ(car.careerRank, 1) << claims[index];
    }
    const UserCustomProperties undercover = shown(agent, "agent", claims[0]);
    EXPECT_TRUE(undercover.secretPoliceEnabled);
    EXPECT_EQ(undercover.careerRank, 5);
    EXPECT_FALSE(shown(agent, "agentMarked", R"("secretPoliceEnabled":false)").secretPoliceEnabled);
}

}  // namespace
}  // namespace NORV::Velkor
