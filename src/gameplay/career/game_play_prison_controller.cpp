/*
 * Puts an arrested drifter into a prison cell and lets it out again, and leads an officer with a
 * prisoner to the prison and on to a free cell. Both sides share the map of cells, whose occupied
 * flags follow the game server's answers; when the server refuses a cell, that cell is marked and
 * another is tried. The start of play decides the side and subscribes to its progression's hooks.
 * The drifter goes from arrest through prison status and cell request to placement, while the
 * officer's two watches poll the distance and end in the same cell request.
 */
#include "gameplay/career/game_play_prison_controller.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/data/remote_character.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "core/data/player_actor_data.h"
#include "platform/character/character_locomotion.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::NetworkClientController;

// How far below a cell's car position the ground is looked for.
constexpr float GroundSearchLength = 100;
/// Faces away from the station's jail, towards its yard.
constexpr float ReleaseYaw = 270;

// Gives 0 when there is no network client.
uint8_t OwnActorId() {
    const auto client = NetworkClientController::Instance();
    return client ? client->GetNetworkDataHelper().GetActorIdFromBackendId(client->LocalPlayer().playerId) : 0;
}

}  // namespace

void GamePlayPrisonController::OnCreate() {
    // Without a client m_InGamePrisonCalls is not set here, so each use of it is checked.
    if (const auto client = NetworkClientController::Instance()) {
        m_InGamePrisonCalls = client->GetNetworkCalls<RealtimeMultiplayer::InGamePrisonCalls>();
        client->AddCallbacks(this);
    }
    m_GameStateChange->AddListener(this, &GamePlayPrisonController::OnGameStateChange);
    m_GetMiniGameTransform->AddListener(this, &GamePlayPrisonController::OnGetMiniGameTransform);
    // Each slot learns its own key, since OnReleaseFromJail holds only the slot and must name the
    // cell to the server. Cells count as free until the first status answer sets the real flags.
    for (auto& [key, slot] : prisonCellPoints) {
        slot.cellSlotKey = key;
        slot.isOccupied = false;
    }
}

void GamePlayPrisonController::OnDestroy() {
    if (const auto client = NetworkClientController::Instance()) client->RemoveCallbacks(this);
    m_GameStateChange->RemoveListeners(this);
    m_GetMiniGameTransform->RemoveListeners(this);
    Unsubscribe();
    ReleaseGeneratedPoints();
}

// Can be called at any time: the exchange lets the removal run once per subscription. It works
// through the present progression pointers, so it must run before they are replaced.
void GamePlayPrisonController::Unsubscribe() {
    if (!std::exchange(m_IsSubscribed, false)) return;
    if (m_DrifterCareerProgression) {
        m_DrifterCareerProgression->onPlayerArreseted.RemoveAll(this);
        m_DrifterCareerProgression->onReleaseFromJail.RemoveAll(this);
        m_DrifterCareerProgression->onUnfreezeDrifter.RemoveAll(this);
    }
    if (m_PoliceCareerProgression) {
        m_PoliceCareerProgression->onCheckReachedAtPrison.RemoveAll(this);
        m_PoliceCareerProgression->onCheckReachedAtJailPoint.RemoveAll(this);
        m_PoliceCareerProgression->investigationOverForPolice.RemoveAll(this);
    }
}

// The gameplay scenes stand before play is announced, so this runs once, as play begins.
void GamePlayPrisonController::OnGameStateChange(GameState) {
    Unsubscribe();
    // The hold keeps the progression alive for the two plain pointers taken from it. A cast that
    // does not fit gives null, and the rest of the class tells the drifter's side from the
    // officer's by these nulls.
    m_ProgressionHold = m_CareerData->Value().playerCareerConfig.playerCareerProgression;
    m_DrifterCareerProgression = dynamic_cast<DrifterCareerProgression*>(m_ProgressionHold.get());
    m_PoliceCareerProgression = dynamic_cast<PoliceCareerProgression*>(m_ProgressionHold.get());
    if (m_DrifterCareerProgression) Log::Info("Drifter Career Progression Subscribed For Arrest Events");
    if (m_PoliceCareerProgression) Log::Info("Police Career Progression Subscribed For Arrest Events");
    // Outside career mode the prison switches itself off, except for an officer's running
    // tutorial, which needs the walk to the cell.
    if (m_GameState->Value().gamePlayMode != GamePlayMode::CareerMode) {
        const bool isTutorial = m_PoliceCareerProgression && m_PoliceCareerProgression->isTutorialRunning;
        if (!isTutorial) return Object().SetActive(false);
    }
    // OnPhysicsStep also waits for this flag, so no cell is asked for before the hooks are in
    // place.
    m_IsSubscribed = true;
    if (DrifterCareerProgression* drifter = m_DrifterCareerProgression) {
        // The handlers are added before the stored sentence is served below, because serving it is
        // meant to raise the arrest hook that leads to a cell.
        drifter->onPlayerArreseted.Add(this, &GamePlayPrisonController::OnPlayerArrested);
        drifter->onReleaseFromJail.Add(this, &GamePlayPrisonController::OnReleaseFromJail);
        drifter->onUnfreezeDrifter.Add(this, &GamePlayPrisonController::OnUnfreezeDrifter);
        // A sentence that still runs from an earlier game is served again.
        if (drifter->arrestRecord) drifter->checkAndUpdatePlayerInJail.Invoke(*drifter->arrestRecord, -1);
    } else if (PoliceCareerProgression* police = m_PoliceCareerProgression) {
        police->OnSetPoliceJailPoint.Invoke(prisonJailPoint);
        police->onCheckReachedAtPrison.Add(this, &GamePlayPrisonController::OnCheckReachedAtPrison);
        police->onCheckReachedAtJailPoint.Add(this, &GamePlayPrisonController::OnCheckReachedAtJailPoint);
        police->investigationOverForPolice.Add(this, &GamePlayPrisonController::OnInvestigationOverForPolice);
    }
}

void GamePlayPrisonController::OnGetMiniGameTransform(Action<Ref<SceneObject>> answer) {
    if (answer) answer(playMiniGamePoint);
}

// Gives the first free cell in the map's order, or nothing when the prison is full.
std::optional<uint8_t> GamePlayPrisonController::FirstFreeCell() const {
    for (const auto& [key, slot] : prisonCellPoints) {
        if (!slot.isOccupied) return key;
    }
    return std::nullopt;
}

// Cells may share an entrance, and each entrance is listed once, under its first free cell. If
// cells 0 and 1 share a door and cell 2 has its own, the result holds 0 and 2; once 0 is taken, it
// holds 1 and 2.
std::map<uint8_t, Vector3> GamePlayPrisonController::FreeCellEntrances() const {
    std::map<uint8_t, Vector3> entrances;
    std::vector<Vector3> taken;
    for (const auto& [key, slot] : prisonCellPoints) {
        if (slot.isOccupied || std::ranges::find(taken, slot.jailEnterPoint) != taken.end()) continue;
        taken.push_back(slot.jailEnterPoint);
        entrances.emplace(key, slot.jailEnterPoint);
    }
    return entrances;
}

// The drifter's side

void GamePlayPrisonController::OnPhysicsStep() {
    // Waits for the drifter's character and car to exist and for the character to be driving, then
    // latches, so the move to prison is tried from here only once. Moving earlier would leave no
    // car or character to place.
    if (!m_DrifterCareerProgression || m_IsAllThingsAreGenerated || !m_IsSubscribed) return;
    const ActorData& actors = m_PlayerActors->Value();
    if (!actors.gameplayCharacter || !actors.gameplayCar) return;
    if (!actors.gameplayCharacter->IsAbilityActive<VehicleDrive>()) return;
    m_IsAllThingsAreGenerated = true;
    RelocateToPrison();
}

void GamePlayPrisonController::RelocateToPrison() {
    // Two things must have happened, in either order: the prison status has come, and the drifter
    // has been seen driving. Both events call this method, and the later one gets through.
    if (!m_IsPlayerArrested || !m_IsAllThingsAreGenerated) return;
    const std::optional<uint8_t> cell = FirstFreeCell();
    Log::Info("Available Prison Cell Slot :: {0}", cell ? std::to_string(*cell) : std::string());
    if (!cell) return Log::Info("No Available Prison Cell Slots Found.");
    // Remembered because a refusal carries RefusedCell and not the cell that was asked for.
    m_DrifterAskedCell = *cell;
    if (m_InGamePrisonCalls) m_InGamePrisonCalls->OccupyPrisonCell(prisonId, *cell, OwnActorId());
}

// A negative cell means that nobody has taken one yet: the status answer then leads to
// RelocateToPrison and a request. Any other cell was already obtained during the escort and is
// entered without asking again.
void GamePlayPrisonController::OnPlayerArrested(const DrifterArrestRecord&, int cell) {
    if (cell < 0) {
        if (m_InGamePrisonCalls) m_InGamePrisonCalls->GetPrisonStatus(prisonId);
        return;
    }
    PutInCell(static_cast<uint8_t>(cell));
}

// Ends riding and driving, so that the character is out of any car seat before it is moved. Both
// the way into a cell and the way out call this first.
void GamePlayPrisonController::StopRidingAbilities() {
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    if (!character) return;
    if (const Ref<VehicleHangout> hangout = character->GetAbility<VehicleHangout>(); hangout && hangout->IsActive())
        hangout->StopVehicleHangout();
    if (const Ref<VehicleDrive> drive = character->GetAbility<VehicleDrive>(); drive && drive->IsActive())
        drive->StopVehicleDrive();
}

// Places the drifter in the cell, moves the lock game to its bars and starts the car's move. The
// lock game stands 60% of the way from the prisoner to the entrance and 1.4 up: with the prisoner
// at x = 0 and the entrance at x = 5, it is offered at x = 3.
void GamePlayPrisonController::PutInCell(uint8_t cell) {
    const auto found = prisonCellPoints.find(cell);
    if (found == prisonCellPoints.end()) {
        // An officer's game named a cell that this prison does not have: the drifter is jailed where it stands.
        return Log::Warning("Prison {0} has no cell {1}.", prisonId, cell);
    }
    PrisonCellSlot& slot = found->second;
    StopRidingAbilities();
    // Points into the map, whose entries are not removed in this class. OnReleaseFromJail reads
    // the cell's key from it.
    m_DrifterCurrentPrisonCellSlot = &slot;
    slot.isOccupied = true;
    // The lock game is offered at the bars of the drifter's own cell.
    if (playMiniGamePoint)
        playMiniGamePoint->SetPosition(Lerp(slot.playerPosition, slot.jailEnterPoint, 0.6f) + Axis::Up * 1.4f);
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter)
        character->SetPositionAndRotation(slot.playerPosition, slot.playerRotation, true, false);
    StartRoutine(WaitAndRelocateCar(slot));
}

// Takes the slot by value, because the routine goes on over several physics steps after its caller
// has returned.
Routine GamePlayPrisonController::WaitAndRelocateCar(PrisonCellSlot slot) {
    const Ref<CarProperties> car = m_PlayerActors->Value().gameplayCar;
    if (!car) co_return;
    const Ref<RigidBody> body = car->Body();
    if (car->carController) car->carController->canControl = false;
    // Physics must not push the car while it is being set down, so the body is kinematic until its
    // pose has settled.
    if (body) body->SetKinematic(true);
    Vector3 place = slot.carPosition;
    // The car is set at its own height above the ground found under the slot. If the ray meets no
    // ground, the slot's position is used as it is. The pitch is not used further, as the rotation
    // comes from the slot.
    if (const auto ground = Physics::Raycast(slot.carPosition, Axis::Down, GroundSearchLength, {groundMask})) {
        Quaternion pitch;
        place = ground->point + Axis::Up * CarUtility::GetCarYPosition(*car, pitch);
    }
    if (body) body->SetPose(place, slot.carRotation);
    for (const auto& passenger : car->GetComponentsInChildren<IRemoteCharacter>(Search::IncludeInactive))
        passenger->SyncPlayerPositionOnRecall(place);
    // The new pose gets three physics steps. Then any speed left from driving is cleared before
    // the body becomes dynamic again, or the car would roll on inside the prison.
    co_await PhysicsStep(3);
    if (!body) co_return;
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
    body->SetKinematic(false);
    // Control stays off until the drifter is let go.
}

void GamePlayPrisonController::OnReleaseFromJail() {
    // A drifter who was jailed without getting a cell has none to give back and is not moved.
    if (!m_DrifterCurrentPrisonCellSlot) return;
    if (m_InGamePrisonCalls) m_InGamePrisonCalls->FreePrisonCell(prisonId, m_DrifterCurrentPrisonCellSlot->cellSlotKey);
    StartRoutine(Release());
}

Routine GamePlayPrisonController::Release() {
    StopRidingAbilities();
    // The stopped abilities get two frames to end before the character is placed, so that they do
    // not act on its new position.
    co_await Frames(2);
    StandAtReleasePoint();
}

void GamePlayPrisonController::StandAtReleasePoint() {
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter)
        character->SetPositionAndRotation(drifterReleasePoint, Euler(0, ReleaseYaw, 0), true, false);
}

// Covers a drifter who is let go inside the prison's area without serving time there, who would
// otherwise be left standing in it. A jailed drifter stays in its cell.
void GamePlayPrisonController::OnUnfreezeDrifter() {
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    if (!character || !m_DrifterCareerProgression || m_DrifterCareerProgression->isInJail) return;
    const Ref<CharacterLocomotionController> controller = character->GetComponent<CharacterLocomotionController>();
    if (controller && controller->IsInsideArea()) StandAtReleasePoint();
}

// The server's answer to a cell request, for both sides. An officer passes the granted cell on to
// the callback that waits for it; a drifter moves in.
void GamePlayPrisonController::OnOccupyPrisonCellResponse(const RealtimeMultiplayer::OccupyPrisonCellResponse& answer) {
    if (answer.prisonId != prisonId) return;
    if (IsPolice()) {
        if (answer.occupiedCellId == RefusedCell) {
            // Somebody took it first: try the others.
            if (auto slot = prisonCellPoints.find(m_InvestigatingCellSlotKeyByPolice); slot != prisonCellPoints.end())
                slot->second.isOccupied = true;
            // Starts a new watch with the same drifter and callback. If cells 0 and 1 share an
            // entrance and 0 was refused, 1 now stands for that entrance and gets a marker at the
            // same place.
            OnCheckReachedAtJailPoint(m_DrifterActorIdByPolice, m_ReachedAtJailPointResponse);
            return;
        }
        // The callback is taken out of the member before it is called, so it is answered once, and
        // it may start something new without being overwritten afterwards.
        if (auto respond = std::exchange(m_ReachedAtJailPointResponse, {})) respond(answer.occupiedCellId);
        ReleaseGeneratedPoints();
        m_JailPointRoutine = {};
        return;
    }
    if (answer.occupiedCellId == RefusedCell) {
        // Another prisoner took it since the status came: try the others, as an escorting officer does. Each try
        // marks a cell, so they end.
        Log::Info("Failed To Occupy Prison Cell Slot :: {0}", m_DrifterAskedCell);
        if (auto slot = prisonCellPoints.find(m_DrifterAskedCell); slot != prisonCellPoints.end())
            slot->second.isOccupied = true;
        // The sentence may have ended while the request was on its way; then no other cell is
        // needed.
        if (m_DrifterCareerProgression && m_DrifterCareerProgression->isInJail) RelocateToPrison();
        return;
    }
    PutInCell(answer.occupiedCellId);
}

void GamePlayPrisonController::OnPrisonOccupyStatusResponse(
    const RealtimeMultiplayer::PrisonOccupyStatusResponse& answer) {
    if (answer.prisonId != prisonId) return;
    // The status is complete: a cell missing from the list becomes free, even one marked as taken
    // after a refusal.
    for (auto& [key, slot] : prisonCellPoints) slot.isOccupied = answer.occupiedCells.Contains(key);
    // An officer needs only the flags. For a drifter the status was asked for because of an
    // arrest, so it also opens the way to a cell.
    if (!m_DrifterCareerProgression) return;
    m_IsPlayerArrested = true;
    RelocateToPrison();
}

void GamePlayPrisonController::OnFreePrisonCellResponse(const RealtimeMultiplayer::FreePrisonCellResponse& answer) {
    Log::Info("Free Prison Cell Response Received :: {0}", answer.freedCellId);
    if (answer.prisonId != prisonId) return;
    const auto slot = prisonCellPoints.find(answer.freedCellId);
    if (slot == prisonCellPoints.end())
        return Log::Info("Prison Cell Slot Key Not Found In Local Dictionary To Free :: {0}", answer.freedCellId);
    slot->second.isOccupied = false;
    Log::Info("Prison Cell Slot Freed :: {0}", answer.freedCellId);
}

// The police's side

bool GamePlayPrisonController::IsWithin(Vector3 point, float radius) const {
    // Compares squares and so needs no root: with a radius of 3, a squared distance of up to 9 is
    // within. Without a character nothing is within reach, and the watches go on waiting.
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    return character && SquaredLength(character->Object().Position() - point) <= radius * radius;
}

void GamePlayPrisonController::OnCheckReachedAtPrison(const Action<>& onArrived) {
    // Only one watch may run, or an arrival would be reported twice.
    m_ArrestPointRoutine.Stop();
    m_ArrestPointRoutine = StartRoutine(WatchArrestPoint(onArrived));
}

Routine GamePlayPrisonController::WatchArrestPoint(Action<> onArrived) {
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    if (character && prisonArrestPoint)
        m_CareerData->updateNavigationArrow.Invoke(character->ObjectRef(), {prisonArrestPoint}, false);
    if (prisonArrestPoint) prisonArrestPoint->SetActive(true);
    // A missing arrest point keeps the loop waiting, so the point is known to exist once the loop
    // has ended, and the code below uses it without a check.
    while (!prisonArrestPoint || !IsWithin(prisonArrestPoint->Position(), prisonReachedThreshold))
        co_await Seconds(playerReachedPointInterval);
    // The handle is cleared before the callback runs. A new watch started from there would
    // otherwise stop the very routine that is calling it.
    m_ArrestPointRoutine = {};
    prisonArrestPoint->SetActive(false);
    // Refreshes the flags for the choice of a cell. The answer may come after the watch of the
    // cells has begun, which is why that watch reads the flags again at each look.
    if (m_InGamePrisonCalls) m_InGamePrisonCalls->GetPrisonStatus(prisonId);
    if (onArrived) onArrived();
}

void GamePlayPrisonController::OnCheckReachedAtJailPoint(uint8_t drifterActorId, const Action<uint8_t>& onCell) {
    m_JailPointRoutine.Stop();
    m_JailPointRoutine = StartRoutine(WatchJailPoints(drifterActorId, onCell));
}

// Marks the free entrances and waits until the officer stands at one of them, then asks the server
// for its cell. The callback is kept for the server's answer, since another player may get the
// cell first.
Routine GamePlayPrisonController::WatchJailPoints(uint8_t drifterActorId, Action<uint8_t> onCell) {
    const std::map<uint8_t, Vector3> entrances = FreeCellEntrances();
    // With a full prison the watch ends here and the callback is not called.
    if (entrances.empty()) {
        Log::Info("No Jail Enter Points Found To Check Player Reached At Jail Point.");
        co_return;
    }
    for (const auto& [cell, place] : entrances) {
        // Markers from a try that was refused are still there and are used again.
        if (m_GeneratedJailPoints.contains(cell)) continue;
        const Ref<SceneObject> marker = Instantiate(jailEnterPoint, Placement(place, Quaternion(), jailPointParent));
        if (marker) m_GeneratedJailPoints.emplace(cell, marker);
    }
    std::vector<Ref<SceneObject>> route = waypointsForJailCell;
    // The arrow follows the fixed waypoints and then leads to cell 0's marker if there is one.
    // Otherwise it ends at the last waypoint.
    if (const auto first = m_GeneratedJailPoints.find(0); first != m_GeneratedJailPoints.end())
        route.push_back(first->second);
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter)
        m_CareerData->updateNavigationArrow.Invoke(character->ObjectRef(), route, false);
    if (prisonJailPoint) prisonJailPoint->SetActive(true);

    while (true) {
        co_await Seconds(playerReachedPointInterval);
        for (const auto& [cell, marker] : m_GeneratedJailPoints) {
            if (!marker) continue;
            const auto slot = prisonCellPoints.find(cell);
            // A cell can be taken while the officer walks towards it. Its marker is hidden, and
            // the check below then passes over it.
            if (slot != prisonCellPoints.end() && slot->second.isOccupied) {
                marker->SetActive(false);
                continue;
            }
            if (!marker->IsActiveSelf() || !IsWithin(marker->Position(), jailCellReachedThreshold)) continue;
            Log::Info("Player Reached At Jail Enter Point :: {0}", cell);
            m_ReachedAtJailPointResponse = onCell;
            // The tutorial needs no grant from the server: cell 0 is reported at once.
            if (m_PoliceCareerProgression && m_PoliceCareerProgression->isTutorialRunning) {
                if (auto respond = std::exchange(m_ReachedAtJailPointResponse, {})) respond(0);
                co_return;
            }
            // Both values are needed after a refusal, to mark the lost cell and to start the watch
            // again for the same drifter.
            m_InvestigatingCellSlotKeyByPolice = cell;
            m_DrifterActorIdByPolice = drifterActorId;
            if (m_InGamePrisonCalls) m_InGamePrisonCalls->OccupyPrisonCell(prisonId, cell, drifterActorId);
            if (prisonJailPoint) prisonJailPoint->SetActive(false);
            co_return;
        }
    }
}

void GamePlayPrisonController::OnInvestigationOverForPolice() {
    m_ArrestPointRoutine.Stop();
    m_ArrestPointRoutine = {};
    m_JailPointRoutine.Stop();
    m_JailPointRoutine = {};
    // Dropping the callback makes a grant that arrives late answer nobody.
    m_ReachedAtJailPointResponse = {};
    if (prisonArrestPoint) prisonArrestPoint->SetActive(false);
    if (prisonJailPoint) prisonJailPoint->SetActive(false);
    ReleaseGeneratedPoints();
}

// Destroys the markers and stops the arrow that led to them. With no markers it returns early and
// leaves the arrow alone, as it may be in use for something else.
void GamePlayPrisonController::ReleaseGeneratedPoints() {
    if (m_GeneratedJailPoints.empty()) return;
    m_CareerData->stopNavigationArrow.Invoke();
    for (const auto& [cell, marker] : m_GeneratedJailPoints) {
        if (marker) marker->Destroy();
    }
    m_GeneratedJailPoints.clear();
}

}  // namespace NORV::Velkor
