/*
 * Stages the police lessons with an officer, a prisoner and a police car, from closing in to the
 * cell and the return to the garage. Most steps begin with TakePoliceContext, which finds the
 * tutorial that holds the actors and the progression whose callbacks link the lesson to the police
 * role. The progression may be null, so its uses are guarded. Changes of seat or hold run in
 * routines, with a frame between them. After a restart the actors are back in their cars, and
 * three of the steps rebuild the situation they need.
 */
#include "gameplay/tutorial/steps/police_arrest_steps.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/car_character_drive_source.h"
#include "car/car_properties.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/game_play_prison_controller.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "gameplay/tutorial/steps/police_start_step.h"
#include "platform/animation/animator.h"
#include "platform/base/preferences.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {
namespace {

// Seconds between two looks at the distance, so the officer's arrival may be noticed up to a
// second late.
constexpr double RangeCheckSeconds = 1;
/// The id under which the HUD knows the tutorial's drifter.
constexpr char TutorialDrifterId[] = "NORV_DRIFTER";

/// Where the arrow starts: the officer's head, or the officer when the skeleton has none.
Ref<SceneObject> ArrowOrigin(const Ref<CharacterLocomotionController>& police) {
    // No officer gives a null origin; a missing animator or head bone falls back to the officer
    // himself.
    if (!police) return {};
    const Ref<Animator> animator = police->GetAnimator();
    const Ref<SceneObject> head = animator ? animator->GetBoneTransform(HumanBone::Head) : nullptr;
    return head ? head : police->ObjectRef();
}

void StopArrow() {
    if (const CareerData& career = *Asset<CareerData>(); career.stopNavigationArrow)
        career.stopNavigationArrow.Invoke();
}

/// The officer gets out of his car first, then the prisoner out of the other; a frame later both stand on foot.
Routine BothOnFoot(Ref<CharacterLocomotionController> police, Ref<CharacterLocomotionController> prisoner) {
    // A drive that is not active is left alone, so a character already on foot passes straight
    // through.
    if (const Ref<VehicleDrive> drive = police->GetAbility<VehicleDrive>(); drive && drive->IsActive())
        drive->StopVehicleDrive();
    // The officer may disappear during the wait; the null test then ends it instead of reading
    // through an empty reference.
    co_await Until([police] { return !police || !police->IsAbilityActive<VehicleDrive>(); });
    if (!prisoner) co_return;
    if (const Ref<VehicleDrive> drive = prisoner->GetAbility<VehicleDrive>(); drive && drive->IsActive())
        drive->StopVehicleDrive();
    co_await NextFrame();
}

bool IsWithin(const Ref<SceneObject>& a, const Ref<SceneObject>& b, float rangeSqr) {
    // Compares squares, so the range must come squared as well. With a range of 25, offsets of 3
    // and 4 on two axes give 9 + 16 = 25, which still counts as within. A missing object is never
    // within.
    return a && b && SquaredLength(a->Position() - b->Position()) <= rangeSqr;
}

}  // namespace

// Callers return at once on false, because they go on to use m_PoliceCareerTutorial without
// testing it. True promises the tutorial only: the progression is taken just when the police
// career is the active one.
bool PoliceTutorialStep::TakePoliceContext() {
    m_PoliceCareerTutorial = dynamic_cast<PoliceCareerTutorial*>(m_Tutorial.Get());
    if (!m_PoliceCareerTutorial) {
        Log::Error("{0} must be used within a PoliceCareerTutorial.", GetType().Name());
        return false;
    }
    WatchForLeavingPlay();
    const Asset<CareerData> career;
    if (career->GetActiveCareerType() == CareerType::Police) {
        // Held here so that the plain pointer from the cast below keeps pointing at a live object,
        // even if the career data takes another progression meanwhile. The cast gives null for a
        // progression of another kind.
        m_ProgressionHold = career->Value().playerCareerConfig.playerCareerProgression;
        m_PoliceCareerProgression = dynamic_cast<PoliceCareerProgression*>(m_ProgressionHold.get());
    }
    return true;
}

// A player who goes back to the garage in the middle of the lessons leaves their scene behind: the step can no longer
// be done, and the police role must not wait for it. A restart begins the lessons again.
void PoliceTutorialStep::WatchForLeavingPlay() {
    Listen(*Asset<GameStateScriptableEvent>(), [this](GameState state) {
        if (state != GameState::Garage) return;
        Log::Info("The police lessons were left at {0}; the police role has its own handlers back.", GetType().Name());
        // Nothing of this step may act on the abandoned scene any more, so its routines and
        // listeners go before the role is handed back.
        StopRoutines();
        StopListening();
        ReleasePoliceRoleFromTutorial();
    });
}

// Takes off the watch for the garage before completing, so that a later return there is not
// mistaken for leaving this lesson. A second call does nothing.
void PoliceTutorialStep::CompleteTutorialStep() {
    if (IsStepCompleted()) return;
    StopListening(&*Asset<GameStateScriptableEvent>());
    VelkorTutorialStep::CompleteTutorialStep();
}

// Closing in

void DetectDrifterStep::Configure(const Json& settings) {
    ReadSetting(settings, "detectionRangeSqr", detectionRangeSqr);
}

void DetectDrifterStep::ExecuteTutorialStep() {
    // Finds the tutorial by itself instead of through TakePoliceContext, as the code of this step
    // has no use for the progression.
    m_PoliceCareerTutorial = dynamic_cast<PoliceCareerTutorial*>(m_Tutorial.Get());
    if (!m_PoliceCareerTutorial) return Log::Error("DetectDrifterStep must be used within a PoliceCareerTutorial.");
    WatchForLeavingPlay();
    // A character missing here leaves its object unset, and IsWithin is then false, so the range
    // check keeps waiting.
    if (m_PoliceCareerTutorial->PrisonerCharacter) m_Prisoner = m_PoliceCareerTutorial->PrisonerCharacter->ObjectRef();
    if (m_PoliceCareerTutorial->PoliceCharacter) m_Police = m_PoliceCareerTutorial->PoliceCharacter->ObjectRef();
    Run(CheckRange());
    ShowOverlay();
}

// Looks first and waits afterwards, so an officer who already stands in range is noticed without a
// pause.
Routine DetectDrifterStep::CheckRange() {
    while (!IsWithin(m_Police, m_Prisoner, detectionRangeSqr)) co_await Seconds(RangeCheckSeconds);
    // The step reports the drifter itself, as a list of one under the tutorial's fixed id.
    if (const CareerData& career = *Asset<CareerData>(); career.nearbyDetectedPlayers)
        career.nearbyDetectedPlayers.Invoke({NearbyPlayerData{TutorialDrifterId, m_Prisoner}});
    ActionTakenInTutorialStep();
}

void DetectDrifterStep::ActionTakenInTutorialStep() {
    // Coming near is the whole lesson, so the base class handles the action first and the step
    // then completes without waiting for anything else.
    PoliceTutorialStep::ActionTakenInTutorialStep();
    CompleteTutorialStep();
}

void DetectDrifterStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
}

// The ID

void AskForIdStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
    ReadSetting(settings, "detectionRangeSqr", detectionRangeSqr);
}

void AskForIdStep::ExecuteTutorialStep() {
    if (!TakePoliceContext()) return;
    if (m_PoliceCareerProgression) {
        // In place before the first report, since that report is what lets the HUD offer the
        // button. StopWaiting is its counterpart.
        m_PoliceCareerProgression->onAskForId.Add(this, &AskForIdStep::OnAskForId);
        Run(ReportNearbyDrifter());
    }
    ShowOverlay();
}

// The HUD offers the button only to an officer on foot, so it hears of the drifter again as he gets out and walks up.
Routine AskForIdStep::ReportNearbyDrifter() {
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    // Has no end of its own: it reports once a second until the routine is stopped from outside.
    while (true) {
        const CareerData& career = *Asset<CareerData>();
        const bool isNear =
            police && prisoner && IsWithin(police->ObjectRef(), prisoner->ObjectRef(), detectionRangeSqr);
        if (career.nearbyDetectedPlayers) {
            // Sent when he is out of range too: the empty list takes back the earlier report, so
            // that he no longer counts as near once the officer walks away.
            career.nearbyDetectedPlayers.Invoke(
                isNear ? std::vector{NearbyPlayerData{TutorialDrifterId, prisoner->ObjectRef()}}
                       : std::vector<NearbyPlayerData>());
        }
        co_await Seconds(RangeCheckSeconds);
    }
}

void AskForIdStep::OnAskForId(const std::vector<std::string>&, const Action<bool>& response) {
    // While no lessons run, a request for an ID is not this step's to answer.
    if (!m_PoliceCareerProgression || !m_PoliceCareerProgression->isTutorialRunning) return;
    // A restart past this step does not come through here, so ArrestAgain, SeatAgain and
    // ArriveAgain set this same flag and hide the prisoner's target themselves. A change to what
    // is done here has to be carried over to them.
    m_PoliceCareerProgression->disableAskForId = true;
    StopArrow();
    CompleteTutorialStep();
    if (response) response(true);
    StopWaiting();
    if (m_PoliceCareerTutorial && m_PoliceCareerTutorial->PrisonerTarget)
        m_PoliceCareerTutorial->PrisonerTarget->SetActive(false);
}

void AskForIdStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    // The handler goes before the skip is answered, so that a request arriving afterwards no
    // longer reaches this step.
    StopWaiting();
    AnswerSkip(skippedResponse);
}

void AskForIdStep::OnDestroy() {
    // The progression can outlive the step, and must not keep a handler that points to a destroyed
    // one.
    StopWaiting();
    PoliceTutorialStep::OnDestroy();
}

void AskForIdStep::StopWaiting() {
    // Called on completion, on a skip and on destruction, so it may run more than once for the
    // same step.
    if (m_PoliceCareerProgression) m_PoliceCareerProgression->onAskForId.Remove(this, &AskForIdStep::OnAskForId);
}

// The licence and the arrest

LicenseIdData ArrestDrifterStep::FakeLicense() {
    // Builds a new card on each call, which stands in the lesson for the answer of a real player.
    LicenseIdData license;
    license.playerName = "NORV DRIFTER";
    // Written as a real licence's date and id are, so that the lesson's card reads like the ones met on the road.
    license.accountCreated = "09 January 2002";
    license.numberOfTimesStopped = 69;
    license.driftPoints = 69;
    license.isPlayerRisky = true;
    license.isRealIdShown = true;
    license.drifterBackendId = "7A3F09C25E1D84B6";
    license.playerTag = PlayerTagData();
    license.playerTag.level = 1;
    return license;
}

void ArrestDrifterStep::Configure(const Json& settings) {
    ReadSetting(settings, "waitBeforeSendingFakeLicense", waitBeforeSendingFakeLicense);
    ReadSetting(settings, "dialogues", dialogues);
}

void ArrestDrifterStep::ExecuteTutorialStep() {
    if (!TakePoliceContext()) return;
    Run(SendFakeLicense());
}

Routine ArrestDrifterStep::SendFakeLicense() {
    co_await Seconds(waitBeforeSendingFakeLicense);
    Log::Info("Should send fake data for tutorial");
    // Looked at after the wait, so the popup handler in place by then is the one called; without
    // one the routine just ends.
    if (!m_PoliceCareerProgression || !m_PoliceCareerProgression->checkIdPopupAction) co_return;
    // The first callback takes the officer's answer and leads to the arrest. The second brings up
    // the overlay once the card is shown, so that the explanation does not come before the thing
    // it explains.
    m_PoliceCareerProgression->checkIdPopupAction(FakeLicense(),
                                                  Action<bool, bool>(this, &ArrestDrifterStep::OnLicenseAnswered),
                                                  Action<>(this, &ArrestDrifterStep::OnLicenseShown));
}

void ArrestDrifterStep::OnLicenseShown() {
    Log::Info("Police License View Shown, Showing Arrest Drifter Step Tutorial View");
    ShowOverlay();
}

// However the licence was answered, the lesson goes on to the arrest.
void ArrestDrifterStep::OnLicenseAnswered(bool, bool) {
    // An answer that arrives after the step has completed must not start another arrest.
    if (IsStepCompleted()) return;
    Run(Arrest());
}

// The prisoner leaves his seat, a frame passes for that to take effect, and only then does the
// officer seize him. A missing character or ability skips its own part, but the step still
// completes, so the lessons go on.
Routine ArrestDrifterStep::Arrest() {
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    if (prisoner) {
        if (const Ref<VehicleDrive> drive = prisoner->GetAbility<VehicleDrive>()) drive->StopVehicleDrive();
    }
    co_await NextFrame();
    if (police && prisoner) {
        if (const Ref<PoliceArrest> arrest = police->GetAbility<PoliceArrest>()) arrest->Arrest(prisoner->ObjectRef());
    }
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->onDrifterArrested)
        m_PoliceCareerProgression->onDrifterArrested();
    CompleteTutorialStep();
}

void ArrestDrifterStep::UpdateTutorialStep(const TutorialStep&) {
    // Unlike in most steps, an update does not complete this one: it hides the dialogue and shows
    // the overlay again, while completion is left to Arrest.
    shouldHideDialogueView = true;
    ShowOverlay();
}

void ArrestDrifterStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
}

// Into the police car

void MakeDrifterSitInCarStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
    ReadSetting(settings, "escortSeconds", escortSeconds);
}

void MakeDrifterSitInCarStep::ExecuteTutorialStep() {
    if (!TakePoliceContext()) return;
    // The set-up below does not wait for this routine, which needs several frames to bring the two
    // together.
    if (IsResumedAfterRestart()) Run(ArrestAgain());
    const CareerData& career = *Asset<CareerData>();
    // The arrow runs from the officer to his car, so both have to exist before it is asked for.
    if (career.updateNavigationArrow && m_PoliceCareerTutorial->PoliceCar && m_PoliceCareerTutorial->PoliceCharacter) {
        career.updateNavigationArrow.Invoke(ArrowOrigin(m_PoliceCareerTutorial->PoliceCharacter),
                                            {m_PoliceCareerTutorial->PoliceCar}, true);
    }
    ShowOverlay();
    // From here on a request to seat the prisoner reaches this step, until StopWaiting takes the
    // handler off.
    if (m_PoliceCareerProgression)
        m_PoliceCareerProgression->onMakeDrifterSitInCar.Add(this, &MakeDrifterSitInCarStep::OnMakeDrifterSitInCar);
}

// The staging of the lessons has put the officer at the wheel of his car and the prisoner in the drifter's: the officer
// gets out, the prisoner is brought to his side with his licence counted as read, and the officer holds him.
Routine MakeDrifterSitInCarStep::ArrestAgain() {
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    if (!police || !prisoner) co_return Log::Error("The police lessons cannot arrest the prisoner again.");
    if (m_PoliceCareerProgression) m_PoliceCareerProgression->disableAskForId = true;
    if (m_PoliceCareerTutorial->PrisonerTarget) m_PoliceCareerTutorial->PrisonerTarget->SetActive(false);
    co_await BothOnFoot(police, prisoner);
    // Frames have passed in BothOnFoot, so either of them may be gone by now.
    if (!police || !prisoner) co_return;
    // Places him 1.2 to the officer's right, facing the same way: with the officer at x = 10 and
    // his right along x, the prisoner stands at x = 11.2.
    prisoner->Teleport(police->Object().Position() + police->Object().Right() * 1.2f, police->Object().Rotation());
    co_await NextFrame();
    if (const Ref<PoliceArrest> arrest = police->GetAbility<PoliceArrest>()) arrest->Arrest(prisoner->ObjectRef());
    // Normally ArrestDrifterStep reports the arrest; a restart at this step passes it over, so the
    // report is repeated here.
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->onDrifterArrested)
        m_PoliceCareerProgression->onDrifterArrested();
}

void MakeDrifterSitInCarStep::OnMakeDrifterSitInCar(const Action<bool, int>& response) {
    // Outside the running lessons the request is the police role's own.
    if (!m_PoliceCareerProgression || !m_PoliceCareerProgression->isTutorialRunning) return;
    // Kept for Seat, which answers only when both have been told to take their places.
    m_ResponseActionOfSitInCar = response;
    Run(Seat());
}

Routine MakeDrifterSitInCarStep::Seat() {
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    const Ref<SceneObject> car = m_PoliceCareerTutorial->PoliceCar;
    const Ref<CarCharacterDriveSource> source = car ? car->GetComponent<CarCharacterDriveSource>() : nullptr;
    // Tested before anything moves, so that a missing car or character does not leave the other
    // one half seated.
    if (!source || !police || !prisoner) co_return;

    Log::Info("Starting vehicle drive for police and hangout for drifter");
    // The hold has to end before the officer takes the wheel, or he would be driving with an
    // arrest still active.
    if (const Ref<PoliceArrest> arrest = police->GetAbility<PoliceArrest>(); arrest && arrest->IsActive())
        arrest->Release();
    police->GetAbility<VehicleDrive>()->SetDriveSource(source, true);
    // The officer takes the driver's seat first and the prisoner follows a frame later, when the
    // car has its driver.
    co_await NextFrame();
    prisoner->GetAbility<VehicleHangout>()->StartVehicleHangout(source, true);
    // The exchange empties the stored response before it is called, so one request gets one answer
    // even if Seat runs again. The answer carries escortSeconds along.
    if (auto respond = std::exchange(m_ResponseActionOfSitInCar, {})) respond(true, escortSeconds);
    StopArrow();
    CompleteTutorialStep();
    StopWaiting();
}

void MakeDrifterSitInCarStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopWaiting();
    AnswerSkip(skippedResponse);
}

void MakeDrifterSitInCarStep::OnDestroy() {
    StopWaiting();
    PoliceTutorialStep::OnDestroy();
}

void MakeDrifterSitInCarStep::StopWaiting() {
    if (m_PoliceCareerProgression) {
        m_PoliceCareerProgression->onMakeDrifterSitInCar.Remove(this, &MakeDrifterSitInCarStep::OnMakeDrifterSitInCar);
    }
}

// To the station

void EscortDrifterToPrisonStep::ExecuteTutorialStep() {
    if (!TakePoliceContext()) return;
    if (IsResumedAfterRestart()) Run(SeatAgain());
    // The step does not measure the way itself: it hands over what to do on arrival, and
    // ReachStation runs when that is called.
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->onCheckReachedAtPrison)
        m_PoliceCareerProgression->onCheckReachedAtPrison(Action<>(this, [this] { Run(ReachStation()); }));
    ShowOverlay();
}

// The staging of the lessons has put the officer at the wheel of his car and the prisoner in the drifter's: he is
// taken out and seated beside the officer, his licence counts as read, and his marker and the arrow go.
Routine EscortDrifterToPrisonStep::SeatAgain() {
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    const Ref<SceneObject> car = m_PoliceCareerTutorial->PoliceCar;
    const Ref<CarCharacterDriveSource> source = car ? car->GetComponent<CarCharacterDriveSource>() : nullptr;
    // Tested before any change is made. The officer is not needed here, as he already sits at the
    // wheel and only the prisoner has to move.
    if (!prisoner || !source) co_return Log::Error("The police lessons cannot seat the prisoner again.");
    if (m_PoliceCareerProgression) m_PoliceCareerProgression->disableAskForId = true;
    if (m_PoliceCareerTutorial->PrisonerTarget) m_PoliceCareerTutorial->PrisonerTarget->SetActive(false);
    StopArrow();
    if (const Ref<VehicleDrive> drive = prisoner->GetAbility<VehicleDrive>()) drive->StopVehicleDrive();
    // Gives the drive in the other car a frame to end before he becomes a passenger in this one.
    co_await NextFrame();
    if (const Ref<VehicleHangout> hangout = prisoner->GetAbility<VehicleHangout>())
        hangout->StartVehicleHangout(source, true);
}

// Gives every change a frame of its own: the officer gets out, the arrival is reported, the
// prisoner gets out, and the officer takes hold of him. The arrest comes last because the prisoner
// must have left his seat by then. Parts that lack a character are passed over and the step still
// completes.
Routine EscortDrifterToPrisonStep::ReachStation() {
    Log::Info("Police reached Police Station, should escort the drifter to the Jail Cell.");
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    if (police) {
        if (const Ref<VehicleDrive> drive = police->GetAbility<VehicleDrive>()) drive->StopVehicleDrive();
    }
    co_await NextFrame();
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->onReachAtPoliceStation)
        m_PoliceCareerProgression->onReachAtPoliceStation();
    co_await NextFrame();
    if (prisoner) {
        if (const Ref<VehicleHangout> hangout = prisoner->GetAbility<VehicleHangout>()) hangout->StopVehicleHangout();
    }
    co_await NextFrame();
    if (police && prisoner) {
        if (const Ref<PoliceArrest> arrest = police->GetAbility<PoliceArrest>()) arrest->Arrest(prisoner->ObjectRef());
    }
    CompleteTutorialStep();
}

void EscortDrifterToPrisonStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
}

// The cell

void EscortDrifterToJailCellStep::ExecuteTutorialStep() {
    if (!TakePoliceContext()) return;
    if (IsResumedAfterRestart()) Run(ArriveAgain());
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->onCheckReachedAtJailPoint) {
        m_PoliceCareerProgression->onCheckReachedAtJailPoint(
            0, Action<uint8_t>(this, &EscortDrifterToJailCellStep::OnReachedJailPoint));
    }
    ShowOverlay();
}

// The staging of the lessons has put the officer at the wheel of his car and the prisoner in the drifter's: the car is
// set down at the station's arrest point once the ground there has streamed in, the officer gets out, and the
// prisoner, his licence counted as read, is brought to his side and held.
Routine EscortDrifterToJailCellStep::ArriveAgain() {
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    const Ref<SceneObject> car = m_PoliceCareerTutorial->PoliceCar;
    const Ref<CarProperties> properties = car ? car->GetComponent<CarProperties>() : nullptr;
    const Ref<GamePlayPrisonController> prison = Scenes::FindFirst<GamePlayPrisonController>();
    // Everything that the routine relies on is tested first, so that a failure leaves the staged
    // scene as it was.
    if (!police || !prisoner || !properties || !properties->Body() || !prison || !prison->prisonArrestPoint)
        co_return Log::Error("The police lessons cannot bring the officer back to the station.");
    if (m_PoliceCareerProgression) m_PoliceCareerProgression->disableAskForId = true;
    if (m_PoliceCareerTutorial->PrisonerTarget) m_PoliceCareerTutorial->PrisonerTarget->SetActive(false);
    StopArrow();

    const Vector3 arrival = prison->prisonArrestPoint->Position();
    const Quaternion heading = prison->prisonArrestPoint->Rotation();
    // Kinematic while the ground is missing, as the car would otherwise fall through the place
    // where it will be.
    properties->Body()->SetKinematic(true);
    properties->Body()->SetPose(arrival + Axis::Up, heading);
    // The ray starts one unit above the arrest point, so that ground level with the point still
    // lies below its start.
    co_await Until([arrival] { return TutorialPlay::IsGroundBelow(arrival + Axis::Up); });
    // Streaming can take many frames, so the references are tested again before the car is
    // released.
    if (!properties || !police || !prisoner) co_return;
    properties->Body()->SetKinematic(false);
    // Set again now that physics moves the body, and with its velocity cleared below, so that the
    // short drop begins from rest.
    properties->Body()->SetPose(arrival + Axis::Up, heading);
    properties->Body()->SetVelocity({});
    // Time to land before anyone gets out: a fall of one metre from rest takes about 0.45 seconds
    // under normal gravity.
    co_await Seconds(0.5);

    co_await BothOnFoot(police, prisoner);
    if (!police || !prisoner) co_return;
    // ReachStation reports this in an ordinary run, but a restart at this step passes it over.
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->onReachAtPoliceStation)
        m_PoliceCareerProgression->onReachAtPoliceStation();
    prisoner->Teleport(police->Object().Position() + police->Object().Right() * 1.2f, police->Object().Rotation());
    co_await NextFrame();
    // Ends with the prisoner held and does not complete the step; that is left to
    // OnReachedJailPoint.
    if (const Ref<PoliceArrest> arrest = police->GetAbility<PoliceArrest>()) arrest->Arrest(prisoner->ObjectRef());
}

void EscortDrifterToJailCellStep::OnReachedJailPoint(uint8_t) {
    // The point may be reported more than once, and only the first report may lock the prisoner
    // up.
    if (IsStepCompleted()) return;
    LockUpPrisoner();
    ActionTakenInTutorialStep();
    CompleteTutorialStep();
    // Cleared last, when the lesson's own work is done. The handlers for the ID and for the seat
    // ignore requests while this is false, which leaves them to the police role.
    if (m_PoliceCareerProgression) m_PoliceCareerProgression->isTutorialRunning = false;
}

// The officer lets go of the prisoner inside the first cell, and the cells' markers and the arrow go, as at the end
// of an escort in online play.
void EscortDrifterToJailCellStep::LockUpPrisoner() {
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    const Ref<CharacterLocomotionController> prisoner = m_PoliceCareerTutorial->PrisonerCharacter;
    if (police) {
        // The hold ends before the teleport, so that the officer is not left holding someone who
        // is suddenly elsewhere.
        if (const Ref<PoliceArrest> arrest = police->GetAbility<PoliceArrest>(); arrest && arrest->IsActive())
            arrest->Release();
    }
    const Ref<GamePlayPrisonController> prison = Scenes::FindFirst<GamePlayPrisonController>();
    // Without any cell the prisoner stays where he is, and the rest of the ending still runs.
    if (prisoner && prison && !prison->prisonCellPoints.empty()) {
        const PrisonCellSlot& cell = prison->prisonCellPoints.begin()->second;
        prisoner->Teleport(cell.playerPosition, cell.playerRotation);
    }
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->investigationOverForPolice)
        m_PoliceCareerProgression->investigationOverForPolice();
    StopArrow();
}

void EscortDrifterToJailCellStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
}

// Back to the garage

void WaitForSessionEndStep::ExecuteTutorialStep() {
    ShowOverlay();
    // A key found at the start was left by an earlier start of this step that did not finish. That
    // session is over, so there is nothing left to wait for.
    if (Preferences::HasKey(WaitForSessionEnd)) return UpdateTutorialStep(*this);
    Listen(*Asset<GameStateScriptableEvent>(), [this](GameState state) { OnGameStateChanged(state); });
    // Written only after the test above, or the step would complete itself at its very first
    // start.
    Preferences::SetBool(WaitForSessionEnd, true);
}

void WaitForSessionEndStep::OnGameStateChanged(GameState state) {
    Log::Info("Callleeddd ::: {0}", EnumName(state));
    // Other states are passed over and the listener stays, since only the garage means that the
    // session has ended.
    if (state != GameState::Garage) return;
    Log::Info("Callleeddd ::: 1 {0}", EnumName(state));
    UpdateTutorialStep(*this);
}

void WaitForSessionEndStep::UpdateTutorialStep(const TutorialStep&) {
    CompleteTutorialStep();
    StopListening(&*Asset<GameStateScriptableEvent>());
    // Left behind, the key would make the step complete at once the next time it starts.
    if (Preferences::HasKey(WaitForSessionEnd)) Preferences::DeleteKey(WaitForSessionEnd);
}

void WaitForSessionEndStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    // A skip has to clear the key as well, for it does not go through UpdateTutorialStep.
    if (Preferences::HasKey(WaitForSessionEnd)) Preferences::DeleteKey(WaitForSessionEnd);
    AnswerSkip(skippedResponse);
}

}  // namespace NORV::Velkor
