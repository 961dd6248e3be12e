// The jail: where the drifter sits, how long it has left, and the lines that stand in for the check screen's verdict
// and the police car's button.
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "core/data/player_actor_data.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "driver/driver.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "gameplay/career/game_play_prison_controller.h"
#include "gameplay/career/mini_game_manager.h"
#include "gameplay/career/police_ability_controller.h"
#include "platform/character/character_locomotion.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/screens/hud/jail/timing_wheel_controller.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Null when the player has no drifter progression. The probes test for that and then report false
// instead of failing.
DrifterCareerProgression* Drifter() {
    return Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>();
}

// Throws where Drifter() gives null, because the commands below cannot do anything without an
// officer. A probe that must also answer for a drifter looks the progression up itself, as
// prison.escorting does.
PoliceCareerProgression& Police() {
    auto* police = Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
    if (!police) throw ScenarioFailure("the player is no officer");
    return *police;
}

// The search includes inactive objects, so a prison that is switched off is found too. The result
// is still null when the scenes hold none, and each caller tests for that.
Ref<GamePlayPrisonController> Prison() {
    return Scenes::FindFirst<GamePlayPrisonController>(Search::IncludeInactive);
}

/// The cell whose floor the drifter's character stands on, or -1.
int CellOfCharacter() {
    const Ref<GamePlayPrisonController> prison = Prison();
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    if (!prison || !character) return -1;
    for (const auto& [key, slot] : prison->prisonCellPoints) {
        // A character 0.8 m from a cell's point is in that cell, and one at exactly 1.2 m is not.
        // The first match in the map's order is returned.
        if (Distance(character->Object().Position(), slot.playerPosition) < 1.2f) return key;
    }
    return -1;
}

// Looks the wheel up at each call and throws when there is none, so a command that runs without
// the lock game fails with a clear message instead of reading through a null reference.
TimingWheelController& Wheel() {
    const Ref<TimingWheelController> wheel = Scenes::FindFirst<TimingWheelController>();
    if (!wheel) throw ScenarioFailure("the lock game is not shown");
    return *wheel;
}

bool InArc(const TimingWheelController& wheel, float margin) {
    const float distance =
        std::abs(TimingWheelController::AngularDistance(wheel.PointerAngle(), wheel.TargetCenterAngle()));
    // The margin narrows the arc when positive and widens it when negative. With a half angle of
    // 20, a margin of 3 accepts distances up to 17, and a margin of -10 accepts distances up to
    // 30. The distance is taken without its sign, so both sides of the centre count alike.
    return distance + margin <= wheel.TargetHalfAngle();
}

// Holds the feed's last text and, being an Owner, is also what the listener and the callbacks
// below are registered under.
struct Verdicts : Owner {
    /// The text of the last single-player record that the feed received.
    std::string lastActivity;
};

// A static local is built at the first call and lives until the program ends, so the address
// handed to the feed and to the callbacks stays valid after AddPrisonProbes returns.
Verdicts& Owners() {
    static Verdicts owners;
    return owners;
}

}  // namespace

void AddPrisonProbes(Driver& driver) {
    // The listener is added while the probes are registered, not when one is read, so records that
    // arrive between two reads are caught. Each one replaces the text before it.
    Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.AddListener(
        &Owners(), [](const GamePlayActivityPtr& activity) {
            // Records of other kinds fail the cast and leave the last text as it was. What is kept
            // is the localization key, not the translated line.
            if (const auto* single = dynamic_cast<const GamePlaySinglePlayerActivity*>(activity.get()))
                Owners().lastActivity = single->localizedTextKey;
        });
    driver.AddProbe("prison.where", [] {
        const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
        const Ref<GamePlayPrisonController> prison = Prison();
        if (!character || !prison) return std::string();
        const Vector3 at = character->Object().Position();
        const Vector3 out = prison->drifterReleasePoint;
        // The character's position comes before the slash and the release point after it, each as
        // x y z with one decimal, such as "12.5 0.0 -3.1 / 10.0 0.0 4.0".
        return fmt::format("{:.1f} {:.1f} {:.1f} / {:.1f} {:.1f} {:.1f}", at.x, at.y, at.z, out.x, out.y, out.z);
    });
    driver.AddProbe("prison.last_activity", [] { return Owners().lastActivity; });
    driver.AddProbe("prison.in_jail", [] { return Drifter() && Drifter()->isInJail; });
    driver.AddProbe("prison.cell", [] { return CellOfCharacter(); });
    driver.AddProbe("prison.seconds_left", [] {
        const Asset<ScriptableTimerManager> timers;
        // Without a running jail timer the answer is 0.0, and the timer is asked for only once it
        // is known to exist. The literal is a double to match TotalSeconds.
        if (!timers->HasTimer(DrifterAbilityController::InJailTimerId)) return 0.0;
        return timers->GetTimer(DrifterAbilityController::InJailTimerId).GetTimeSpan().TotalSeconds();
    });
    driver.AddProbe("prison.record", [] { return Drifter() && Drifter()->arrestRecord.has_value(); });
    driver.AddProbe("prison.free_cells", [] {
        const Ref<GamePlayPrisonController> prison = Prison();
        int free = 0;
        if (prison) {
            // Goes by each slot's isOccupied flag, while prison.cell goes by where the character
            // stands. Four cells with one occupied give 3; a missing prison gives 0, the same as a
            // full one.
            for (const auto& [key, slot] : prison->prisonCellPoints) free += slot.isOccupied ? 0 : 1;
        }
        return free;
    });
    driver.AddProbe("jail.price", [] {
        const Ref<MiniGameManager> games = GetManager<MiniGameManager>();
        // A missing manager and a price without an amount both read as 0.
        return games ? games->GetMiniGameCurrentPrice().Amount.value_or(0) : 0;
    });
    driver.AddProbe("jail.failed_tries", [] {
        const Ref<MiniGameManager> games = GetManager<MiniGameManager>();
        // Here -1 marks a missing manager, so that 0 can mean that no try has been counted.
        return games ? games->NumberOfTimeTried() : -1;
    });
    driver.AddProbe("jail.running", [] {
        // Does not go through Wheel(), which would throw: a probe has to answer false while the
        // lock game is not shown.
        const Ref<TimingWheelController> wheel = Scenes::FindFirst<TimingWheelController>();
        return wheel && wheel->IsRunning();
    });
    // A tap on the wheel the moment the pointer is well inside the lit arc, or well outside it.
    driver.AddCommand("jail hit", [&driver](const Words&) {
        // The pointer must be at least 3 inside the arc's edge. The tap follows without a step in
        // between, so that the pointer does not move on first.
        driver.WaitUntil([] { return InArc(Wheel(), 3); }, "the pointer in the lit arc");
        Wheel().OnTap();
        driver.Step();
    });
    driver.AddCommand("jail miss", [&driver](const Words&) {
        // The negative margin widens the arc by 10 on each side, so the wait ends only once the
        // pointer is more than 10 beyond the edge.
        driver.WaitUntil([] { return !InArc(Wheel(), -10); }, "the pointer away from the lit arc");
        Wheel().OnTap();
        driver.Step();
    });
    driver.AddProbe("prison.escorting", [] {
        auto* police = Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
        return police && police->currentInteractionTimerType == InteractionTimerType::EscortToJailTimer;
    });
    driver.AddProbe("prison.entrances", [] {
        const Ref<GamePlayPrisonController> prison = Prison();
        // Counts the entrance markers under the parent object; a missing prison or parent gives 0.
        // "prison walk" refuses to run in these same cases.
        return prison && prison->jailPointParent ? prison->jailPointParent->ChildCount() : 0;
    });
    // The drifter's risk points, as its drifts since its last jailing would have added them.
    driver.AddCommand("career risk", [&driver](const Words& words) {
        // Replaces the points instead of adding to them: "career risk 50" leaves 50, whatever was
        // there before.
        Asset<DriftDataVariable>()->Value().driftPointsForRisk = static_cast<float>(words.Number(0));
        driver.Step();
    });
    // The officer asks the stopped drifter for its licence, as the marker over the nearest player does.
    driver.AddCommand("career ask", [&driver](const Words&) {
        PoliceCareerProgression& police = Police();
        // The event takes a callback for the answer. This one ignores it, so the command does not
        // report whether the drifter agreed.
        police.onAskForId.Invoke({police.currentlyInvestigatingDrifterBackendId}, Action<bool>(&Owners(), [](bool) {}));
        driver.Step();
    });
    // The officer drives up to the station's arrest point, as far as the escort's route goes by car.
    driver.AddCommand("prison arrive", [&driver](const Words&) {
        const Ref<GamePlayPrisonController> prison = Prison();
        const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
        if (!prison || !prison->prisonArrestPoint || !car || !car->Body()) throw ScenarioFailure("no prison or car");
        // The car is placed outright, 1 m above the arrest point and turned as the point is.
        car->Body()->SetPose(prison->prisonArrestPoint->Position() + Axis::Up * 1.0f,
                             prison->prisonArrestPoint->Rotation());
        // Setting a pose does not stop a body, so without this the car would go on from the arrest
        // point at the speed it had before.
        car->Body()->SetVelocity({});
        driver.Step(2);
    });
    // The officer walks the drifter to the entrance of the first free cell.
    driver.AddCommand("prison walk", [&driver](const Words&) {
        const Ref<GamePlayPrisonController> prison = Prison();
        const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
        if (!prison || !character || !prison->jailPointParent || prison->jailPointParent->ChildCount() == 0)
            throw ScenarioFailure("no cell entrance is marked");
        const Vector3 entrance = prison->FreeCellEntrances().begin()->second;
        // Moves the player's own character and keeps the way it faces; the drifter is not touched
        // here.
        character->SetPositionAndRotation(entrance, character->Object().Rotation());
        driver.Step(2);
    });
    // The check screen's verdict: "arrest" or "dismiss".
    driver.AddCommand("career verdict", [&driver](const Words& words) {
        // Needs an officer, or else Police() throws, and licence data that is already there, so
        // "career ask" belongs before this command in a script.
        if (!Police().currentLicenseIdData) throw ScenarioFailure("no licence has been shown");
        const Ref<CareerManager> careers = GetManager<CareerManager>();
        if (!careers || !careers->policeAbilityController) throw ScenarioFailure("there is no police controller");
        // Exactly "arrest" arrests; any other word counts as a dismissal.
        careers->policeAbilityController->HandleInvestigationOutcome(words.Text(0) == "arrest", false);
        driver.Step();
    });
    // The police car's button that seats the handcuffed drifter.
    driver.AddCommand("career seat", [&driver](const Words&) {
        // Police() throws when the player is no officer. The callback's two results are dropped,
        // as in "career ask".
        Police().onMakeDrifterSitInCar.Invoke(Action<bool, int>(&Owners(), [](bool, int) {}));
        driver.Step();
    });
}

}  // namespace NORV::Testing
