// The police's side of an arrest: the verdict on the ID, the handcuffs, the drive to the station, the walk to a free
// cell, and the arrest recorded on the back-end, whose answer the drifter's game is told.

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/data/remote_character.h"
#include "car/car_properties.h"
#include "car/garage/managers/garage_requests.h"
#include "core/data/player_actor_data.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/police_ability_controller.h"
#include "gameplay/missions/data/mission_actions.h"
#include "online/data/wanted_functions.h"
#include "platform/character/character_locomotion.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::NetworkClientController;

constexpr const char* Location = "PoliceAbilityController";

}  // namespace

// Cuts the product to whole seconds: 150.5 metres at 0.5 seconds each make 75.25, which becomes
// 75. A negative product becomes 0.
int PoliceAbilityController::EscortSeconds(float metres, float secondsPerMetre) {
    return static_cast<int>(std::max(metres * secondsPerMetre, 0.0f));
}

// StartEscortTimer measures the drive to this point. While it is unset the distance counts as 0,
// and so does the time for the escort.
void PoliceAbilityController::OnSetPoliceJailPoint(Ref<SceneObject> jailPoint) {
    m_PoliceJailPoint = jailPoint;
}

Ref<SceneObject> PoliceAbilityController::DrifterCharacter() const {
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    for (const Ref<IRemoteCharacter>& character : Scenes::FindAll<IRemoteCharacter>()) {
        if (character->GetStatus().actorId == drifter) return character->CharacterObject();
    }
    return {};
}

// Runs twice in an arrest: at the verdict, and again at the station, because OnEscortStarted
// releases the hold for the drive. If the character, the ability or the drifter is missing it does
// nothing, and the callers go on.
void PoliceAbilityController::HoldDrifter() {
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    const Ref<PoliceArrest> arrest = character ? character->GetAbility<PoliceArrest>() : nullptr;
    const Ref<SceneObject> drifter = DrifterCharacter();
    if (arrest && drifter) arrest->Arrest(drifter);
}

// The verdict

void PoliceAbilityController::HandleInvestigationOutcome(bool isDrifterArrested, bool isPaymentRequired) {
    if (!m_PoliceCareerProgress) return;
    Log::Info("You have {} the drifter.", isDrifterArrested ? "arrested" : "dismissed");
    // A timer of another phase is left running. The stop comes before the verdict because
    // ArrestDrifter starts the timer of the next phase.
    if (Progress().currentInteractionTimerType == InteractionTimerType::ArrestOrReleaseDrifterTimer) StopPhaseTimer();
    isDrifterArrested ? ArrestDrifter(isPaymentRequired) : DismissDrifter();
}

void PoliceAbilityController::DismissDrifter() {
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    if (!IsInRoom(drifter)) return Log::Info("Target drifter not found to take action");
    if (m_CareerNetworkSync) m_CareerNetworkSync->SendActionTakenOnDrifter(drifter, false);
    ResetWithCooldown();
}

void PoliceAbilityController::ArrestDrifter(bool isPaymentRequired) {
    // Kept for RecordArrest, which puts it into the request as hasToPay after the drifter has
    // reached the cell.
    Progress().isPaymentRequiredForEscort = isPaymentRequired;
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    if (!IsInRoom(drifter)) return Log::Info("Target drifter not found to take action");
    if (m_CareerNetworkSync) m_CareerNetworkSync->SendActionTakenOnDrifter(drifter, true);
    // Ends whichever car ability is active before HoldDrifter starts PoliceArrest on the same
    // character. OnReachedPoliceStation keeps the same order.
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter) {
        if (const Ref<VehicleDrive> drive = character->GetAbility<VehicleDrive>(); drive && drive->IsActive()) {
            drive->StopVehicleDrive();
        } else if (const Ref<VehicleHangout> hangout = character->GetAbility<VehicleHangout>();
                   hangout && hangout->IsActive()) {
            hangout->StopVehicleHangout();
        }
    }
    HoldDrifter();
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(MakeDuoIconActivity(
        OwnActorId(), CareerType::Police, drifter, CareerType::Drifter, IconCollectionType::ActivityIconArrest));
    m_CareerData->playActivitySound.Invoke(ActivitySoundType::Arrest_Handcuff);
    StartPhaseTimer(InteractionTimerType::MakeDrifterSitInCarTimer, Config().makeDrifterSitInCarTimer);
}

// Into the car and to the station

void PoliceAbilityController::OnMakeDrifterSitInCar(const Action<bool, int>& response) {
    // `response` waits in m_PendingSitInCar until the outcome is known: false with 0 seconds here
    // if the drifter has left the room, or true with the escort's seconds in OnEscortStarted.
    // During the tutorial the request is ignored.
    if (Progress().isTutorialRunning) return;
    m_PendingSitInCar = response;
    if (!IsInRoom(Progress().currentlyInvestigatingDrifterActorId)) {
        Log::Info("Target drifter not found to make sit in car");
        if (auto respond = std::exchange(m_PendingSitInCar, {})) respond(false, 0);
        return;
    }
    if (Progress().currentInteractionTimerType == InteractionTimerType::MakeDrifterSitInCarTimer) {
        // Its stop notice goes on with the escort.
        m_IsSeatingDrifter = true;
        return StopPhaseTimer();
    }
    Log::Info("Making drifter sit in car as police made drifter sit in car but timer was not running.");
    StartEscortTimer();
}

// The time comes from the straight line between the officer and the jail point at this moment, not
// from the road: 400 metres at 0.5 seconds each give 200 seconds. The change to driving follows in
// OnEscortStarted.
void PoliceAbilityController::StartEscortTimer() {
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    const float metres =
        character && m_PoliceJailPoint ? Distance(character->Object().Position(), m_PoliceJailPoint->Position()) : 0.0f;
    StartPhaseTimer(InteractionTimerType::EscortToJailTimer, EscortSeconds(metres, Config().secondsToEscortPerMeter));
    m_CareerData->playActivitySound.Invoke(ActivitySoundType::Drifter_entering_cop_car);
}

void PoliceAbilityController::OnEscortStarted(uint16_t seconds) {
    // Booked once the game server has the escort, which is what the back-end pays from.
    if (m_CareerManager) m_CareerManager->ExecuteCareerActivity("GainEscortIntoCar");
    const Ref<CarProperties> car = m_PlayerActors->Value().gameplayCar;
    const Ref<CarCharacterDriveSource> source = car ? car->GetComponent<CarCharacterDriveSource>() : nullptr;
    if (!source) return;
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter) {
        // The hold ends before the same character is given the car to drive; HoldDrifter takes it
        // up again at the station.
        if (const Ref<PoliceArrest> arrest = character->GetAbility<PoliceArrest>(); arrest && arrest->IsActive())
            arrest->Release();
        if (const Ref<VehicleDrive> drive = character->GetAbility<VehicleDrive>())
            drive->SetDriveSource(Ref<IVehicleSource>(source), true);
    }
    if (auto respond = std::exchange(m_PendingSitInCar, {})) respond(true, seconds);
    Progress().onCheckReachedAtPrison(Action<>(this, &PoliceAbilityController::OnReachedPoliceStation));
}

void PoliceAbilityController::OnReachedPoliceStation() {
    Log::Info("Police reached Police Station, should escort the drifter to the Jail Cell.");
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter) {
        if (const Ref<VehicleDrive> drive = character->GetAbility<VehicleDrive>(); drive && drive->IsActive())
            drive->StopVehicleDrive();
    }
    HoldDrifter();
    Progress().onReachAtPoliceStation();
    Progress().onCheckReachedAtJailPoint(Progress().currentlyInvestigatingDrifterActorId,
                                         Action<uint8_t>(this, &PoliceAbilityController::OnDrifterReachedJailCell));
}

void PoliceAbilityController::OnDrifterReachedJailCell(uint8_t jailSlotKey) {
    Log::Info("Drifter escorted to jail.");
    // Stored before TakeFinalAction, since the paths from there need it: a failure frees this
    // cell, and a recorded arrest sends its key to the drifter's game.
    m_JailSlotKey = jailSlotKey;
    TakeFinalAction(true);
    Progress().onStopTimer();
    // The type is checked because TakeFinalAction may already have reset the investigation, and a
    // timer of another phase must not be stopped.
    if (Progress().currentInteractionTimerType == InteractionTimerType::EscortToJailTimer) StopPhaseTimer();
}

// The end of the escort

void PoliceAbilityController::TakeFinalAction(bool isEscorted) {
    if (!isEscorted) return DismissDrifter();
    if (!Progress().currentLicenseIdData) {
        Log::Info("License ID data is null, can't escort drifter to jail.");
        return FailArrest();
    }
    RecordArrest();
    ReportMissionActions<SendDrifterToJailMissionAction>();
    ReportMissionActions<SendDrifterToJailRepeatMissionAction>();
}

// The common end of the failing paths. The notice goes out before the reset, while the drifter's
// id is still at hand. If the drifter has left the room no notice is sent, but the cell is still
// freed and the state reset.
void PoliceAbilityController::FailArrest() {
    const uint8_t drifter = Progress().currentlyInvestigatingDrifterActorId;
    if (IsInRoom(drifter) && m_CareerNetworkSync)
        m_CareerNetworkSync->SendEscortDrifterToJail(drifter, false, std::nullopt, -1, -1, 0);
    FreeTakenCell();
    ResetInvestigationStateForPolice();
}

// Does nothing without a key, so a failing path can call it whether or not a cell was taken, and a
// second call has no effect. Being optional, the key tells cell 0 from no cell.
void PoliceAbilityController::FreeTakenCell() {
    if (!m_JailSlotKey) return;
    if (const auto client = NetworkClientController::Instance()) {
        if (auto* prisons = client->GetNetworkCalls<RealtimeMultiplayer::InGamePrisonCalls>())
            prisons->FreePrisonCell(PrisonId, *m_JailSlotKey);
    }
    m_JailSlotKey.reset();
}

// Works in two halves: the checks and the request run now, onAnswer when the back-end replies. A
// drifter without a network player or title id ends in FailArrest before anything is requested.
void PoliceAbilityController::RecordArrest() {
    const auto& drifter = Progress().currentlyInvestigatingDrifterNetworkPlayer;
    if (!drifter) {
        Log::Info("No valid network player found for the drifter.");
        return FailArrest();
    }
    const std::string* titleId = drifter->customProperties.Find("titleId");
    if (!titleId || titleId->empty()) {
        Log::Info("No valid title ID found for the drifter.");
        return FailArrest();
    }
    const ArrestDrifterRequest request{.hasToPay = Progress().isPaymentRequiredForEscort,
                                       .drifterTitleId = *titleId,
                                       .drifterBackendId = drifter->playerId,
                                       .policeBackendId = Asset<BackendPlayerScriptableData>()->BackendId()};
    // Lowered again in the first line of onAnswer, ahead of its early returns, so that a failed
    // call ends it too.
    Asset(Events::Processing)->Raise(true);
    Log::Info("{0}", ToJson(request));
    // Copied into the answer so that it addresses the drifter of this arrest, even if the progress
    // names another by then.
    const uint8_t drifterActorId = Progress().currentlyInvestigatingDrifterActorId;
    const auto onAnswer = [this, drifterActorId](const FunctionAnswer<ArrestDrifterResult>& answer) {
        Asset(Events::Processing)->Raise(false);
        if (!m_PoliceCareerProgress) return;
        if (!answer.Succeeded()) {
            Log::Error("Error in Arrest Drifter : {0}", answer.Message());
            return FailArrest();
        }
        const ArrestDrifterResult& result = answer.result;
        Log::Info("{0}", ToJson(result));
        if (!result.updatedCurrency.empty()) ApplyBalances(result.updatedCurrency, Location);
        // A call can succeed without an arrest being recorded: a release time of 0 counts as none.
        // The drifter is then told false, though with the XP and rank of the result, where
        // FailArrest sends -1.
        const bool isRecorded = result.arrestRecord.releaseAtTicks > 0;
        if (m_CareerNetworkSync) {
            if (isRecorded) {
                m_CareerNetworkSync->SendEscortDrifterToJail(drifterActorId, true, result.arrestRecord,
                                                             result.drifterXp, result.drifterRank,
                                                             m_JailSlotKey.value_or(0));
            } else {
                m_CareerNetworkSync->SendEscortDrifterToJail(drifterActorId, false, std::nullopt, result.drifterXp,
                                                             result.drifterRank, 0);
                m_CareerData->playActivitySound.Invoke(ActivitySoundType::Jail_Gate_Close);
            }
        }
        // An unrecorded arrest gives the cell back; a recorded one keeps it taken and just forgets
        // the key. Both steps must come after the notice above, which reads the key.
        if (!isRecorded) FreeTakenCell();
        m_JailSlotKey.reset();
        Log::Info("Your current XP is {0} and your current rank is {1}", result.policeXp, result.policeRank);
        if (m_CareerManager) {
            // -1 means there is no new value, so a rank of -1 with 1200 XP changes the XP alone. 0
            // is applied like other values.
            if (result.policeRank != -1) m_CareerManager->SetPlayerRank(result.policeRank, true, true);
            if (result.policeXp != -1) m_CareerManager->SetPlayerXp(result.policeXp, true, true);
        }
        ResetInvestigationStateForPolice();
        if (m_CareerManager) {
            // The event carries the configured XP for this activity, not the total from the
            // result, and 0 when the mapping has no entry.
            const int* xp = Config().xpMapping.Find(PoliceXpActivityType::GainSendToJail);
            m_CareerManager->LogAnalyticsCareerActivityEvent("EscortedDrifterToJail", xp ? *xp : 0);
        }
    };
    CallWrapped<ArrestDrifterResult>(Constant::FunctionArrestDrifter, request, {this, onAnswer});
}

}  // namespace NORV::Velkor
