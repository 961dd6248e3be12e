/*
 * Runs three lessons on a car in play as polling routines: each shows its overlay, looks at the
 * car or the drift data every CheckSeconds, and calls its own UpdateTutorialStep once the goal is
 * met. Each pass first puts the car into the drifter's mode again, since the car may appear or be
 * replaced while a lesson waits. The steering and drift lessons also slow the global time scale,
 * so they poll in real time and set the scale back to 1 when their goal is met.
 */
#include "gameplay/tutorial/steps/first_drive_steps.h"

#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "car/driving/car_behaviour_controller.h"
#include "core/data/player_actor_data.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/scene/time.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

using namespace FirstDriveRules;

/// The player's car in play; null between cars.
VehicleController* PlayerVehicle() {
    // Looked up afresh on each poll, as the car can go while a routine sleeps; callers use the
    // pointer at once and do not hold it over a co_await.
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    return car && car->carController ? &*car->carController : nullptr;
}

/// The first drive is the drifter's lesson for every new player, and an officer's grip could never score the drift
/// that it asks for: until play ends the car drives in the drifter's mode and without its police controller, as the
/// later drifter lessons' cars do.
void DriveAsDrifter() {
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    if (!car) return;
    // The result guards the log, so a poll that removes nothing writes no line.
    if (TutorialPlay::RemovePoliceController(*car)) Log::Info("The first drive is a drifter's, in any career.");
    const Ref<CarBehaviourManager> modes = GetManager<CarBehaviourManager>();
    const Ref<CarBehaviourController> mode = car->Part<CarBehaviourController>();
    // The first entry of the manager's list is taken as the drifter's mode, so the order of that
    // list matters here. front() of an empty list is undefined, hence the test.
    if (modes && mode && !modes->CarBehaviours().empty()) mode->ChangeCarBehaviour(modes->CarBehaviours().front());
}

}  // namespace

std::string GainSpeedStep::GainSpeedMessage() const {
    return Localized(gainSpeedMessage, std::to_string(maxSpeed));
}

void GainSpeedStep::Configure(const Json& settings) {
    ReadSetting(settings, "maxSpeed", maxSpeed);
    ReadSetting(settings, "gainSpeedMessage", gainSpeedMessage);
    ReadSetting(settings, "gainSpeedTitle", gainSpeedTitle);
}

void GainSpeedStep::ExecuteTutorialStep() {
    Log::Info("Executing Step {0}", GetType().Name());
    ShowOverlay();
    Run(CheckSpeed());
}

Routine GainSpeedStep::CheckSpeed() {
    while (true) {
        DriveAsDrifter();
        const VehicleController* vehicle = PlayerVehicle();
        // Strictly faster: at the default of 60 a car doing exactly 60 keeps waiting, and one at
        // 60.5 ends the lesson.
        if (vehicle && vehicle->Speed() > static_cast<float>(maxSpeed)) co_return UpdateTutorialStep(*this);
        co_await Seconds(CheckSeconds);
    }
}

void GainSpeedStep::UpdateTutorialStep(const TutorialStep&) {
    // An update can also come from outside the poll, which would otherwise run on and complete the
    // step again.
    StopRoutines();
    CompleteTutorialStep();
}

void GainSpeedStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopRoutines();
    AnswerSkip(skippedResponse);
}

void PressLeftRightButtonStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepMessage", stepMessage);
    ReadSetting(settings, "stepTitle", stepTitle);
}

void PressLeftRightButtonStep::ExecuteTutorialStep() {
    Log::Info("Executing Step {0}", GetType().Name());
    ShowOverlay();
    // At 0.15 one second of the game lasts about 6.7 real seconds.
    Time::SetScale(SlowMotionScale);
    Run(CheckSteering());
}

Routine PressLeftRightButtonStep::CheckSteering() {
    while (true) {
        DriveAsDrifter();
        const VehicleController* vehicle = PlayerVehicle();
        if (vehicle && IsSteering(vehicle->inputs.steer)) {
            Time::SetScale(1);
            co_return UpdateTutorialStep(*this);
        }
        // Real time: the game itself runs slowly here.
        co_await RealSeconds(CheckSeconds);
    }
}

void PressLeftRightButtonStep::UpdateTutorialStep(const TutorialStep&) {
    StopRoutines();
    // Repeats the poll's own reset for an update that arrives another way; without it the game
    // would stay slow.
    Time::SetScale(1);
    CompleteTutorialStep();
}

void PressLeftRightButtonStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
    StopRoutines();
}

std::string DriftPointStep::DriftMessageThird() const {
    return Localized(driftMessageThird, LocalizedCount(maxDriftPoints, "Count Point"));
}

float DriftPointStep::CurrentDriftPoints() const {
    return Asset<DriftDataVariable>()->Value().driftPoints;
}

void DriftPointStep::Configure(const Json& settings) {
    ReadSetting(settings, "maxDriftPoints", maxDriftPoints);
    ReadSetting(settings, "driftMessageThird", driftMessageThird);
    ReadSetting(settings, "driftMessageFirst", driftMessageFirst);
    ReadSetting(settings, "driftMessageSecond", driftMessageSecond);
}

void DriftPointStep::ExecuteTutorialStep() {
    ShowOverlay();
    // A lost and a cancelled drift get the same answer. These listeners are added by hand, so
    // StopListening has to take off the same two.
    Asset(Events::DriftLost)->AddListener(this, &DriftPointStep::OnDriftLost);
    Asset(Events::DriftCanceled)->AddListener(this, &DriftPointStep::OnDriftLost);
    Run(CheckDrift());
}

Routine DriftPointStep::CheckDrift() {
    const Asset<DriftDataVariable> drift;
    bool isClosePopup = false;
    while (true) {
        DriveAsDrifter();
        // At the default goal of 1800 the slowdown starts at 100 points in the running drift and
        // ends at 180 kept points. Until the latch is set this repeats on each pass, so after a
        // lost drift the next one to reach 100 slows the game again.
        if (!isClosePopup && drift->Value().driftSessionPoints >= maxDriftPoints / 18) {
            Time::SetScale(SlowMotionScale);
            ShowOverlay(true);
        }
        // Comes after the slowdown, so a pass on which both tests hold ends at full speed. The
        // latch then closes both branches for the rest of the lesson.
        if (!isClosePopup && drift->Value().driftPoints >= maxDriftPoints / 10) {
            Time::SetScale(1);
            ShowOverlay(true);
            isClosePopup = true;
        }
        if (drift->Value().driftPoints >= maxDriftPoints) co_return UpdateTutorialStep(*this);
        // In scaled time a quarter of a second would last about 1.7 real seconds during the
        // slowdown.
        co_await RealSeconds(CheckSeconds);
    }
}

// The slowdown belongs to a drift that is now over, so full speed returns. The poll keeps running
// and the lesson goes on.
void DriftPointStep::OnDriftLost() {
    ShowOverlay();
    Time::SetScale(1);
}

void DriftPointStep::UpdateTutorialStep(const TutorialStep&) {
    StopRoutines();
    // Off before completion, so that a drift lost later cannot bring this step's overlay back.
    StopListening();
    Time::SetScale(1);
    CompleteTutorialStep();
}

void DriftPointStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopListening();
    AnswerSkip(skippedResponse);
    StopRoutines();
}

void DriftPointStep::OnDestroy() {
    // For a step destroyed in mid-lesson; after a finished one this runs a second time.
    StopListening();
    VelkorTutorialStep::OnDestroy();
}

void DriftPointStep::StopListening() {
    Asset(Events::DriftLost)->RemoveListener(this, &DriftPointStep::OnDriftLost);
    Asset(Events::DriftCanceled)->RemoveListener(this, &DriftPointStep::OnDriftLost);
}

}  // namespace NORV::Velkor
