// The officer's chase and his arrest of a frozen drifter, as the game reports them to his screens.

#include <gmock/gmock.h>

#include "backend/data/backend_player.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "online/data/game_server_events.h"
#include "online/data/wanted_system_events.h"
#include "online/wanted/game_server_wanted_system_manager.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/data/wanted_records.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

using namespace testing;
namespace Rt = RealtimeMultiplayer;

constexpr uint8_t DrifterId = 9;

class ArrestAnswerTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(std::string("include steps/sign_in.scenario\nplay career ") + Career());
        GameServerEventCollection& requests = *Asset<GameServerEventCollection>();
        ConnectToMasterServerEventArg connect;
        requests.ConnectToMasterServer.Raise(connect);
        Play("wait probe online.state == ConnectedToMasterServer");
        requests.QuickJoinRoom.Raise(QuickJoinRoomEventArg{.environment = "HighwayDefault"});
        Play("wait probe online.state == ConnectedToGameServer\nwait gone SceneLoaderView\nwait probe car.driven");
    }

    virtual const char* Career() const { return "Police"; }
    static Ref<GameServerWantedSystemManager> Manager() { return GetManager<GameServerWantedSystemManager>(); }
    static WantedSystemEventCollection& Wanted() { return *Asset<WantedSystemEventCollection>(); }
    static uint8_t LocalActorId() {
        return Rt::NetworkClientController::Instance()->GetNetworkDataHelper().GetActorIdFromBackendId(
            Asset<BackendPlayerScriptableData>()->BackendId());
    }

    /// The officer chases the drifter, as if the server had taken him on.
    static void Chase() {
        Wanted().OnPoliceAcceptToChaseDrifter.Raise({DrifterId, 1, {}});
        Manager()->OnPoliceAcceptedToChasePlayerResponse({.isAccepted = true, .wantedPlayerActorId = DrifterId});
    }
    /// He taps Arrest on the frozen drifter: what he has been told half a second later.
    std::optional<BustAnswer> TapArrest() {
        m_Answer.reset();
        Wanted().OnAcceptBustDrifterByPolice.Raise(
            {DrifterId, false, {&m_Listener, [this](BustAnswer answer) { m_Answer = answer; }}});
        Play("wait 0.5");
        return m_Answer;
    }

    Owner m_Listener;
    std::optional<BustAnswer> m_Answer;
};

// The server makes the arrest or refuses it, and says which, and why, only as it ends the chase: the tap is no arrest
// until then.
TEST_F(ArrestAnswerTest, TheScreenHearsTheServersEndOfTheChaseAndNotTheSendingOfTheTap) {
    const struct {
        const char* what;
        uint8_t reason;
        bool byMe;
        BustAnswer made;
    } cases[] = {
        {"the window closed first", Rt::ChaseEnd::Freeze, false, BustAnswer::TimeUp},
        {"another officer came first", Rt::ChaseEnd::Arrested, false, BustAnswer::TakenByAnother},
        {"the drifter left", Rt::ChaseEnd::Disconnected, false, BustAnswer::DrifterLeft},
        {"this officer's arrest", Rt::ChaseEnd::Arrested, true, BustAnswer::Made},
    };
    for (const auto& [what, reason, byMe, made] : cases) {
        Chase();
        EXPECT_EQ(TapArrest(), std::nullopt) << what;
        const uint8_t officer = byMe ? LocalActorId() : uint8_t(LocalActorId() + 1);
        Manager()->OnWantedCompleted({.wantedPlayerActorId = DrifterId,
                                      .reason = reason,
                                      .arrestingPoliceId = reason == Rt::ChaseEnd::Arrested ? officer : uint8_t(0)});
        EXPECT_THAT(m_Answer, Optional(made)) << what;
    }
}

// The capture screen may still offer the arrest after the server has ended the chase: a tap then is told how it ended.
TEST_F(ArrestAnswerTest, ATapAfterTheServerEndedTheChaseIsToldHowItEnded) {
    const struct {
        const char* what;
        uint8_t reason;
        BustAnswer told;
    } cases[] = {
        {"another officer's arrest", Rt::ChaseEnd::Arrested, BustAnswer::TakenByAnother},
        {"the window closed", Rt::ChaseEnd::Freeze, BustAnswer::TimeUp},
        {"the drifter left", Rt::ChaseEnd::Disconnected, BustAnswer::DrifterLeft},
    };
    for (const auto& [what, reason, told] : cases) {
        Chase();
        Manager()->OnWantedCompleted(
            {.wantedPlayerActorId = DrifterId,
             .reason = reason,
             .arrestingPoliceId = reason == Rt::ChaseEnd::Arrested ? uint8_t(LocalActorId() + 1) : uint8_t(0)});
        EXPECT_THAT(TapArrest(), Optional(told)) << what;
    }
}

// The server gives the seat of a chaser who stayed off the drifter's tail to an officer on it, and tells him with a
// refusal that he did not ask for: his game chases that drifter no more and takes alerts again. A refusal that names
// another drifter leaves the chase as it was.
TEST_F(ArrestAnswerTest, AnOfficerWhoseSeatTheServerGaveToAnotherChasesNoMore) {
    const auto isChasing = [] { return Asset<WantedSystemData>()->Value().policeConfig.isPoliceAlreadyChasing; };
    int resumed = 0;
    Wanted().InvolvedDrifterArrestedOrEscapedByPolice.AddListener(&m_Listener, [&resumed] { ++resumed; });
    Chase();
    Manager()->OnPoliceAcceptedToChasePlayerResponse({.isAccepted = false, .wantedPlayerActorId = DrifterId + 1});
    EXPECT_TRUE(isChasing());
    EXPECT_EQ(resumed, 0);
    Manager()->OnPoliceAcceptedToChasePlayerResponse({.isAccepted = false, .wantedPlayerActorId = DrifterId});
    EXPECT_FALSE(isChasing());
    EXPECT_EQ(resumed, 1);
}

// An officer who lets the frozen drifter go while another chaser still holds it ends his own chase at once: he patrols
// and takes alerts again, and may take up another drifter's chase, which the first chase's later end leaves alone.
TEST_F(ArrestAnswerTest, AnOfficerWhoLetsTheFrozenDrifterGoChasesNoMoreAtOnce) {
    const auto isChasing = [] { return Asset<WantedSystemData>()->Value().policeConfig.isPoliceAlreadyChasing; };
    int resumed = 0;
    Wanted().InvolvedDrifterArrestedOrEscapedByPolice.AddListener(&m_Listener, [&resumed] { ++resumed; });
    Chase();
    // A tap for a drifter he does not chase lets nobody go.
    Wanted().OnRejectBustDrifterByPolice.Raise(DrifterId + 1);
    EXPECT_TRUE(isChasing());
    Wanted().OnRejectBustDrifterByPolice.Raise(DrifterId);
    EXPECT_FALSE(isChasing());
    EXPECT_EQ(resumed, 1);

    Wanted().OnPoliceAcceptToChaseDrifter.Raise({DrifterId + 1, 1, {}});
    Manager()->OnPoliceAcceptedToChasePlayerResponse({.isAccepted = true, .wantedPlayerActorId = DrifterId + 1});
    EXPECT_TRUE(isChasing());
    Manager()->OnWantedCompleted({.wantedPlayerActorId = DrifterId,
                                  .reason = Rt::ChaseEnd::Arrested,
                                  .arrestingPoliceId = uint8_t(LocalActorId() + 1)});
    EXPECT_TRUE(isChasing());
    EXPECT_EQ(resumed, 1);
}

// The server can end the chase while the capture screen still offers the arrest: it closes then, and the officer is
// told that another officer's arrest came first, whether the catch's summary comes before his tap or not at all.
TEST_F(ArrestAnswerTest, TheCaptureScreenClosesAsTheServerEndsTheChaseAndSaysWhy) {
    Wanted().OnDrifterCapturedByPolice.Raise({.wantedActorId = DrifterId, .acceptTimeWindow = 15});
    Play("wait view DrifterCapturedView");
    Chase();
    Manager()->OnWantedCompleted({.wantedPlayerActorId = DrifterId,
                                  .reason = Rt::ChaseEnd::Arrested,
                                  .arrestingPoliceId = uint8_t(LocalActorId() + 1)});
    Play("wait gone DrifterCapturedView\nwait text \"Someone already accepted the drifter bust request.\"");
}

class FrozenDrifterTest : public ArrestAnswerTest {
protected:
    const char* Career() const override { return "Drifter"; }
};

// The server froze the wanted drifter for an arrest that nobody made: as the chase ends his car is his again, and his
// screen says that he is free rather than that the police are on his tail.
TEST_F(FrozenDrifterTest, ADrifterNobodyArrestedDrivesOnWhenTheChaseEnds) {
    const uint8_t me = LocalActorId();
    Manager()->OnDrifterWantedLevelChanged({.hitPointData = {20, 1}, .wantedPlayerActorId = me});
    Manager()->OnFreezeWantedPlayerRequest({});
    Play("expect wanted.frozen == true\nwait 1\nexpect car.speed < 1");
    // The server clears the stars of a freeze that lapsed before it ends the chase; its count of the chasers that
    // follows warns him of nobody.
    int warnings = 0;
    Wanted().OnWantedPlayerChasing.AddListener(&m_Listener,
                                               [&warnings](const OnWantedPlayerChasingArgs&) { ++warnings; });
    Manager()->OnDrifterWantedLevelChanged({.hitPointData = {0, 0}, .wantedPlayerActorId = me});
    Manager()->OnWantedChaseStatusUpdate({.wantedPlayerActorId = me, .chasingRealPoliceCount = 1});
    Manager()->OnWantedCompleted({.wantedPlayerActorId = me, .reason = Rt::ChaseEnd::Freeze});
    Play("wait text \"Wanted Released Message\"\nexpect wanted.frozen == false\nexpect wanted.can_exit == true");
    Play("key Up down\nwait probe car.speed > 10\nkey Up up");
    EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace NORV::Velkor
