#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_network_events.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/police_ability_controller.h"
#include "platform/scene/scene.h"
#include "realtime/data/service_records.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// A signed-in officer whose escort of a drifter is under way, as the stop and the arrest leave it.
class BribeTest : public ProgressionTest {
protected:
    static constexpr uint8_t Drifter = 7, Stranger = 9;
    static constexpr uint16_t EscortTimer = 42;
    static constexpr uint8_t StoppedByObserver = 1;

    void SetUp() override {
        SignIn();
        ASSERT_TRUE(ChooseCareer(CareerType::Police).isSuccess);
        Settle();
        controller = Scenes::FindFirst<PoliceAbilityController>();
        ASSERT_TRUE(controller);
        Officer().onBribeSuccess.Add(ApplicationOwner(), [this] { ++bribes; });
        Escort();
    }

    PoliceCareerProgression& Officer() { return *Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>(); }
    void Escort() {
        Officer().currentlyInvestigatingDrifterActorId = Drifter;
        Officer().currentInteractionTimerType = InteractionTimerType::EscortToJailTimer;
        Officer().currentInteractionTimerId = EscortTimer;
        Asset<CareerData>()->SetInvestigationState(true);
    }
    void ClaimBribe(uint8_t by) { Asset<CareerNetworkEventCollection>()->onBribeSuccess.Raise({.senderActorId = by}); }
    /// The game server's word that the escort was stopped, and by whom.
    void ServerStopsEscort(uint8_t by) {
        controller->OnServerTimerStopped({.timerId = EscortTimer,
                                          .timerType = static_cast<uint8_t>(InteractionTimerType::EscortToJailTimer),
                                          .timerStoppedByActorId = by,
                                          .timerStoppedReason = StoppedByObserver});
    }
    bool IsEscorting() {
        return Asset<CareerData>()->IsInvestigationOngoing() &&
               Officer().currentlyInvestigatingDrifterActorId == Drifter;
    }

    Ref<PoliceAbilityController> controller;
    int bribes = 0;
};

TEST_F(BribeTest, ADriftersWordOfABribeFreesItOnlyWithTheServersStopOfTheEscort) {
    // A drifter's game that claims a bribe which the server never let it spend keeps its escort going.
    ClaimBribe(Drifter);
    Settle();
    EXPECT_TRUE(IsEscorting());
    EXPECT_EQ(bribes, 0);
    // Neither does a stranger's word, nor the server's stop of the escort by somebody else.
    ClaimBribe(Stranger);
    ServerStopsEscort(Stranger);
    Settle();
    EXPECT_TRUE(IsEscorting());
    EXPECT_EQ(bribes, 0);

    // The server's stop by the drifter itself, which it allows only for a bribe that the back-end took, completes it.
    ServerStopsEscort(Drifter);
    Settle();
    EXPECT_FALSE(IsEscorting());
    EXPECT_EQ(bribes, 1);
}

TEST_F(BribeTest, TheServersStopAloneAwaitsTheDriftersWordInEitherOrder) {
    ServerStopsEscort(Drifter);
    Settle();
    EXPECT_TRUE(IsEscorting());
    EXPECT_EQ(bribes, 0);
    ClaimBribe(Drifter);
    Settle();
    EXPECT_FALSE(IsEscorting());
    EXPECT_EQ(bribes, 1);
}

}  // namespace
}  // namespace NORV::Testing
