/*
 * Drives the party invitation popup and the matching countdown in a running game, and checks what
 * is shown and what is answered. The fixture replaces the party service in a shared asset with one
 * that records responses, so an accept or a decline from the popup ends up in a list that the test
 * reads. The real service is kept aside and put back after each test. Scripted waits carry the
 * popup through its 30 seconds, and some run past the end to catch a second answer.
 */
#include "online/data/user_custom_properties.h"
#include "social/data/party_service.h"
#include "support/game_fixture.h"
#include "ui/screens/party/party_invite_view.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// Keeps the answers to invitations, and does nothing else.
class RecordingParty final : public PartyService {
public:
    struct Answer {
        std::string partyId, properties;
        uint8_t code = 0;
    };
    // Kept in order of arrival, which the tests rely on when they index into it.
    std::vector<Answer> answers;

    std::string PartyId() const override { return ""; }
    std::string GetLeaderId() const override { return ""; }
    bool IsImLeader() const override { return false; }
    bool IsInParty() const override { return false; }
    // The callback is dropped without being called, so a caller that waits for its result gets
    // none.
    void InviteUser(const std::string&, const std::string&, Action<bool, std::string>) override {}
    void RespondInvitation(const std::string& partyId, const std::string& properties, uint8_t code) override {
        answers.push_back({partyId, properties, code});
    }
    void MakeLeader(const std::string&) override {}
    void KickUser(const std::string&) override {}
    void LeaveParty() override {}
    void SendPartyMessage(const PartyChatMessagePtr&) override {}
    void UpdateUserCustomProperties(const std::string&) override {}
};

class PartyScreensTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView");
        // Saved before the swap, as TearDown has to put this same service back. The sign-in above
        // still runs with the real one.
        m_Real = Asset<PartyServiceData>()->Value();
        Asset<PartyServiceData>()->Initialize(party);
    }
    void TearDown() override { Asset<PartyServiceData>()->Initialize(m_Real); }

    // Called twice with the same party id, it stands for the same party asking again; another id
    // is a new invitation. It returns once the accept button is shown, so a test can tap at once.
    void Invite(std::string partyId = "party-7", std::string inviter = "Faisal") {
        MainUI()->ShowView<PartyInviteView>(PartyInviteViewData{
            .partyId = std::move(partyId), .invitee = {.userId = "inviter-" + inviter, .playerName = inviter}});
        Play("wait shown AcceptPartyInvite");
    }

    // The asset is given this same object, so answers sent through the asset can be read here.
    std::shared_ptr<RecordingParty> party = std::make_shared<RecordingParty>();

private:
    std::shared_ptr<PartyService> m_Real;
};

TEST_F(PartyScreensTest, AnUnansweredInvitationCountsDownToZeroAndThenDeclinesItself) {
    Invite();
    // After 14.9 of the 30 seconds about 15.1 are left, and the text reads 15s.
    Play(
        "expect party.inviteTimer == \"30s\"\nwait text Faisal\nexpect fits\nwait 14.9\nexpect party.inviteTimer == "
        "\"15s\"");
    EXPECT_TRUE(party->answers.empty());
    // 29.65 seconds have now passed: the text is at zero with about a third of a second to go, and
    // nothing may have been sent yet.
    Play("wait 14.75\nexpect party.inviteTimer == \"00s\"");
    EXPECT_TRUE(party->answers.empty()) << "00s shows before the decline";
    Play("wait 0.5\nwait gone PartyInviteView");
    ASSERT_EQ(party->answers.size(), 1u);
    EXPECT_EQ(party->answers[0].partyId, "party-7");
    EXPECT_EQ(party->answers[0].properties, "");
    EXPECT_EQ(party->answers[0].code, PartyService::DeclineInvitation);
}

TEST_F(PartyScreensTest, AcceptingSendsThePlayersOwnCarAsOnlineAndAnswersOnce) {
    Invite();
    // The 31 seconds outlast the whole count, so a countdown left running after the tap would show
    // up as a second answer.
    Play("tap AcceptPartyInvite\nwait gone PartyInviteView\nwait 31");
    ASSERT_EQ(party->answers.size(), 1u);
    EXPECT_EQ(party->answers[0].code, PartyService::AcceptInvitation);
    EXPECT_EQ(UserCustomProperties::GetCustomProperties(party->answers[0].properties).playerStatus,
              PlayerStatus::Online);
}

// A second invitation takes the popup's place; the first is declined then, as its count would have, rather than
// waiting on the server until its 30 seconds are over.
TEST_F(PartyScreensTest, AnInvitationThatTakesThePopupsPlaceDeclinesTheOneItReplaces) {
    Invite();
    Play("wait 3");
    Invite("party-7");
    EXPECT_TRUE(party->answers.empty()) << "the same party asking again is still one invitation";
    Invite("party-9", "Noura");
    Play("wait text Noura");
    ASSERT_EQ(party->answers.size(), 1u);
    EXPECT_EQ(party->answers[0].partyId, "party-7");
    EXPECT_EQ(party->answers[0].properties, "");
    EXPECT_EQ(party->answers[0].code, PartyService::DeclineInvitation);
    // Waits past the 30 seconds again: neither the replaced invitation nor the accepted one may
    // add a third answer.
    Play("tap AcceptPartyInvite\nwait gone PartyInviteView\nwait 31");
    ASSERT_EQ(party->answers.size(), 2u);
    EXPECT_EQ(party->answers[1].partyId, "party-9");
    EXPECT_EQ(party->answers[1].code, PartyService::AcceptInvitation);
}

TEST_F(PartyScreensTest, TheMatchingCountShowsFiveForHalfASecondReachesZeroAndCloses) {
    MainUI()->ShowView<PartyMatchingView>();
    Play("wait 0.4\nexpect party.matchingCount == \"5\"\nexpect fits\nwait 3\nexpect party.matchingCount == \"3\"");
    Play("wait 2.2\nwait gone PartyMatchingView");
}

}  // namespace
}  // namespace NORV::Velkor
