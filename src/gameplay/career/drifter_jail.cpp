// The drifter's side of an arrest: the verdict, the handcuffs, the seat in the police car, the jail time counted on the
// server's clock, and the release, by time or by the lock game.

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/car_character_drive_source.h"
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "core/data/player_actor_data.h"
#include "core/data/variables.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "gameplay/doors/data/door_events.h"
#include "online/data/network_view_details.h"
#include "online/data/wanted_functions.h"
#include "online/data/wanted_system_events.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "platform/character/character_locomotion.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::NetworkClientController;

/// The door of the station's jail.
constexpr int JailDoorId = 0;
/// How far an officer's game may be ahead of this one in naming a release, in seconds.
constexpr double ReleaseSlackSeconds = 30;

// The clock that all sentence checks in these functions read. The device's own time plays no part
// in deciding whether a release has passed.
DateTime ServerNow() {
    return Asset<DateTimeVariable>()->Value();
}

// The record holds the moment of release as absolute ticks, not as a length of time. It can
// therefore be compared with ServerNow() directly, and it keeps its meaning when the drifter comes
// back in a later game.
DateTime ReleaseOf(const DrifterArrestRecord& record) {
    return DateTime(record.releaseAtTicks);
}

// An activity that the configuration does not list counts as 0, so a missing entry changes the
// logged amount but does not stop the event.
int XpOf(const DrifterCareer& career, DrifterXpActivityType activity) {
    const int* amount = career.xpMapping.Find(activity);
    return amount ? *amount : 0;
}

}  // namespace

// The cap that EnterJail puts on a sentence. With a jail time of 10 minutes and a server time of
// 12:00:00, it gives 12:10:30. The result moves with the clock, so it must be taken when the
// sentence begins and not kept for later.
DateTime DrifterAbilityController::LatestRelease() const {
    const double minutes = m_CareerData->Value().gameCareerConfig.policeCareer.jailTimeMinutes;
    return ServerNow().AddMinutes(minutes).AddSeconds(ReleaseSlackSeconds);
}

// The verdict

void DrifterAbilityController::OnActionTakenOnDrifter(const ActionTakenOnDrifterMessage& message) {
    // The progression is tested first because Progress() dereferences the pointer without a check
    // of its own.
    if (!m_DrifterCareerProgression || !IsInvestigatingPolice(message.senderActorId)) {
        return Log::Warning("A verdict from {0}, who is not investigating this drifter, is ignored.",
                            message.senderActorId);
    }
    Log::Info("You are {} by police ", message.isDrifterArrested ? "arrested" : "dismissed");
    // A dismissal frees the car at once. The arrested branch below only logs the loss: the
    // handcuffs come through ArrestDrifter, and the jail through OnEscortDrifterToJail.
    if (!message.isDrifterArrested) return UnfreezeDrifter();
    if (m_CareerManager) {
        m_CareerManager->LogAnalyticsCareerActivityEvent("LosePlayerSentToJail",
                                                         XpOf(Config(), DrifterXpActivityType::LosePlayerSentToJail));
    }
}

void DrifterAbilityController::ArrestDrifter() {
    // A drifter whose fake licence was ignored loses by a further activity, booked before the
    // arrest itself is announced.
    if (Progress().drifterIgnoredFakeId && m_CareerManager) {
        m_CareerManager->ExecuteCareerActivity("LoseFakeIdIgnoredAndArrested");
        m_CareerManager->LogAnalyticsCareerActivityEvent(
            "LoseFakeIdIgnoredAndArrested", XpOf(Config(), DrifterXpActivityType::LoseFakeIdIgnoredAndArrested));
    }
    m_CareerData->playActivitySound.Invoke(ActivitySoundType::Arrest_Handcuff);
    Progress().onDrifterArrested();
}

// Seats the drifter in the investigating officer's car. Nothing refers to that car directly, so
// the scene's drive sources are searched for the one whose network view belongs to the officer's
// actor. The drifterSitInCar hook is raised only after the ride has been started; each way of
// failing logs and leaves the drifter where it is.
void DrifterAbilityController::MakeDrifterSitInCar() {
    const uint8_t police = Progress().currentlyUnderInvestigationActorId;
    // The officer may have left the room since the arrest.
    if (!IsInRoom(police)) return Log::Info("Target police not found to make drifter sit in car.");
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    const Ref<VehicleHangout> hangout = character ? character->GetAbility<VehicleHangout>() : nullptr;
    if (!hangout) return Log::Warning("The drifter's character cannot ride in the police car.");
    for (const Ref<CarCharacterDriveSource>& source : Scenes::FindAll<CarCharacterDriveSource>()) {
        const Ref<CarProperties> car = source->GetCarProperties();
        const Ref<INetworkViewDetails> view = car ? car->Settings().networkViewDetails : nullptr;
        // A source may have no car, and a car may have no network view; such ones are passed over
        // like another player's car.
        if (!view || view->OwnerId() != police) continue;
        hangout->StartVehicleHangout(Ref<IVehicleSource>(source), true);
        m_CareerData->playActivitySound.Invoke(ActivitySoundType::Drifter_entering_cop_car);
        Progress().drifterSitInCar();
        return;
    }
    Log::Info("Target police not found to make drifter sit in car.");
}

void DrifterAbilityController::StopHangout() {
    const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter;
    const Ref<VehicleHangout> hangout = character ? character->GetAbility<VehicleHangout>() : nullptr;
    // Does nothing for a drifter who is not riding, so ServeSentence can call it without knowing
    // whether the escort used a car.
    if (hangout && hangout->IsActive()) hangout->StopVehicleHangout();
}

// Into jail

void DrifterAbilityController::OnEscortDrifterToJail(const EscortDrifterToJailMessage& message) {
    if (!m_DrifterCareerProgression || !IsInvestigatingPolice(message.senderActorId)) {
        return Log::Warning("An escort from {0}, who is not investigating this drifter, is ignored.",
                            message.senderActorId);
    }
    Log::Info("Your current XP is {0} and your current rank is {1}", message.drifterXp, message.drifterRank);
    if (m_CareerManager) {
        // -1 stands for a rank or experience that the message does not give, and leaves the
        // present value alone.
        if (message.drifterRank != -1) m_CareerManager->SetPlayerRank(message.drifterRank, true, true);
        if (message.drifterXp != -1) m_CareerManager->SetPlayerXp(message.drifterXp, true, true);
    }
    // An escort that failed, or that carries no record, takes the path of a missing sentence,
    // which ends with the drifter free and not with a frozen car.
    if (!message.isEscorted || !message.arrestRecord) return ServeSentence(std::nullopt, message.cellSlot);
    // The officer's game tells that it has recorded the arrest, but only the back-end sentences: the drifter serves
    // the sentence that its own record holds, and none that the message names.
    const std::string& careerItemId = Config().itemId;
    // The career item's id and the cell are captured by value, because the page arrives after this
    // call has returned and the message may be gone by then.
    const auto onPage = [this, careerItemId, cellSlot = message.cellSlot](const InventoryPage& page) {
        std::optional<DrifterArrestRecord> sentence;
        for (const InventoryItem& item : page.Items) {
            // The sentence stays empty when the page lacks the career's item, when the item cannot
            // be read as a drifter's progression, or when it holds no record. ServeSentence lets
            // the drifter go in all three cases.
            if (item.Id != careerItemId) continue;
            const auto held = std::dynamic_pointer_cast<DrifterCareerProgression>(
                ReadCareerProgression(CareerType::Drifter, item.DisplayProperties));
            if (held) sentence = held->arrestRecord;
        }
        ServeSentence(sentence, cellSlot);
    };
    const auto onError = [this, cellSlot = message.cellSlot](const BackendError& error) {
        Log::Error("The drifter's sentence cannot be read, and none is served: {0}", error.Message);
        ServeSentence(std::nullopt, cellSlot);
    };
    BackendClient::Instance().Send(GetInventoryRequest{.ItemId = careerItemId}, {this, onPage}, {this, onError});
}

// The common end of an escort, reached with the back-end's record or with none. It either jails or
// frees the drifter, then tells the listeners which of the two happened.
void DrifterAbilityController::ServeSentence(const std::optional<DrifterArrestRecord>& sentence, uint8_t cellSlot) {
    // The answer from the back-end can come after the career has been deactivated.
    if (!m_DrifterCareerProgression) return;
    // The hook below takes a record even when there is no sentence, so an empty one stands in for
    // it.
    const DrifterArrestRecord record = sentence.value_or(DrifterArrestRecord{});
    // A record that is missing or already over jails nobody, and must not leave the car frozen either.
    const bool isSentenced = sentence && ServerNow() < ReleaseOf(record);
    if (isSentenced) {
        EnterJail(record, cellSlot);
    } else {
        // The drifter may still sit in the police car, so the ride is ended before control is
        // given back.
        StopHangout();
        UnfreezeDrifter();
    }
    if (DrifterCareerProgression* progress = m_CareerData->GetPlayerProgression<DrifterCareerProgression>())
        progress->onEscortDrifterToJail(isSentenced, record);
}

// The arrest that ends a wanted chase, with no officer to escort the drifter. The record is passed
// in by the caller, so no inventory is read here.
void DrifterAbilityController::OnWantedPlayerCaught(const DrifterArrestRecord& record) {
    if (!m_DrifterCareerProgression) return;
    // A release equal to the present moment counts as over, as it does in ServeSentence and
    // CheckAndUpdatePlayerInJail.
    if (ServerNow() >= ReleaseOf(record)) {
        Log::Warning("The wanted chase's arrest has no running sentence; the drifter goes free.");
        return UnfreezeDrifter();
    }
    // No officer brought the drifter to a cell: the jail takes one through the game server.
    EnterJail(record, -1);
    Progress().onEscortDrifterToJail(true, record);
}

void DrifterAbilityController::EnterJail(const DrifterArrestRecord& record, int cellSlot) {
    // The handcuffed ability has to let go of the character before the prison moves it into a
    // cell.
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter) {
        if (const Ref<DrifterArrested> arrested = character->GetAbility<DrifterArrested>()) arrested->Release();
    }
    Progress().isDrifterArrestedInCurrentSession = true;
    // The server's record names the sentence; an officer's game may not make it longer than the jail time.
    DrifterArrestRecord served = record;
    // With a jail time of 10 minutes, a record that names a release 25 minutes ahead is served for
    // 10 minutes and 30 seconds, while one that names 4 minutes is served as it stands.
    served.releaseAtTicks = std::min(served.releaseAtTicks, LatestRelease().Ticks());
    CheckAndUpdatePlayerInJail(served, cellSlot);
    m_CareerData->playActivitySound.Invoke(ActivitySoundType::Jail_Gate_Close);
}

// Starts or resumes a sentence. The remaining time is worked out from the release each time, so a
// drifter sentenced until 12:10 who comes back at 12:07 serves the last 3 minutes and not the
// whole term again.
void DrifterAbilityController::CheckAndUpdatePlayerInJail(const DrifterArrestRecord& record, int cellSlot) {
    // Ticks of zero or less name no release at all.
    if (!m_DrifterCareerProgression || record.releaseAtTicks <= 0) return;
    const DateTime release = ReleaseOf(record);
    const DateTime now = ServerNow();
    if (now >= release) return;
    Log::Info("Drifter is in jail until {0} UTC.", release.ToString("yyyy-MM-dd HH:mm:ss"));
    // The state is written before onPlayerArreseted is raised at the end, since the prison's
    // handlers read isInJail, for instance when a cell is refused and another has to be asked for.
    Progress().arrestRecord = record;
    Progress().isInJail = true;
    m_CareerData->SetInvestigationState(true);
    SetCarControl(false);

    // A second call replaces the running countdown. Two timers under one id would leave
    // m_InJailTimer pointing at one of them while the other could still release the drifter.
    if (m_Timers->HasTimer(InJailTimerId)) m_Timers->DisposeTimer(InJailTimerId);
    m_InJailTimer = &m_Timers->StartTimer(InJailTimerId, now, release);
    m_InJailTimer->TimerCompleteEvent().Add(this, &DrifterAbilityController::ReleaseDrifterFromJail);
    // Raised last, as this is what moves the character and the car. A cell of 0 or more is entered
    // directly; -1 makes the prison ask the game server for its free cells first.
    Progress().onPlayerArreseted(record, cellSlot);
}

// Out of jail

void DrifterAbilityController::ReleaseDrifterFromJail(std::string, ScriptableTimer&) {
    if (!m_DrifterCareerProgression) return;
    Log::Info("Drifter released from jail.");
    // Cleared before UnfreezeDrifter, because the prison's handler for an unfrozen drifter does
    // nothing while this flag is set.
    Progress().isInJail = false;
    Asset<DriftDataVariable>()->Value().driftPointsForRisk = 0;
    Progress().isDrifterArrestedInCurrentSession = false;
    if (m_InJailTimer) m_Timers->DisposeTimer(InJailTimerId);
    StartPostJailCooldown();
    UnfreezeDrifter();
    RaiseActivity("ATV_Drifter_Free");
    Progress().onReleaseFromJail();
    OpenJailDoor();
    m_InJailTimer = nullptr;
    if (m_CareerManager) m_CareerManager->LogAnalyticsCareerActivityEvent("ReleasedFromPrison", 0);
}

// Starts the pause before the same officer may deal with this drifter again. It reads the
// officer's back-end id from the progression, so it must run while that id is still held; with an
// empty id no pause starts.
void DrifterAbilityController::StartPostJailCooldown() {
    const std::string& policeId = Progress().currentlyInvestigatingPoliceBackendId;
    if (policeId.empty()) return Log::Info("Police backend id is empty can't start post jail cooldown.");
    const auto client = NetworkClientController::Instance();
    // The actor id is looked up anew from the back-end id, as the officer may have left during the
    // sentence.
    const uint8_t police = client ? client->GetNetworkDataHelper().GetActorIdFromBackendId(policeId) : 0;
    if (!IsInRoom(police)) return Log::Info("Target police not found to start post jail cooldown.");
    StartServerTimer(InteractionTimerType::PostJailCooldown,
                     m_CareerData->Value().gameCareerConfig.policeCareer.interactionCooldownDuration, police);
}

void DrifterAbilityController::OpenJailDoor() {
    Asset<GamePlayDoorEventCollection>()->OpenOrCloseDoor.Raise({JailDoorId, true, true, true});
}

// Both ways out of jail show the same icon; the text key alone tells a served sentence from an
// escape.
void DrifterAbilityController::RaiseActivity(const char* localizedTextKey) {
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(MakeSinglePlayerActivity(
        OwnActorId(), CareerType::Drifter, localizedTextKey, IconCollectionType::ActivityIconReleaseFromJail));
}

// Sends the taps of the current try and changes nothing until the server has accepted them. The
// response is called once for an answer: false for an error, a refusal or a career that has ended
// meanwhile, and true after the drifter has been released.
void DrifterAbilityController::OnMiniGameWon(const Action<bool>& response) {
    const auto onAnswer = [this, response](const FunctionAnswer<DrifterMiniGameCompletedResult>& answer) {
        if (answer.error) {
            Log::Error("Error in Mini Game Won : {0}", answer.Message());
            return response(false);
        }
        if (!answer.Succeeded() || !m_DrifterCareerProgression) return response(false);
        StartPostJailCooldown();
        UnfreezeDrifter();
        Progress().isInJail = false;
        Asset<DriftDataVariable>()->Value().driftPointsForRisk = 0;
        // An escape leaves time on the record, which would jail the drifter again at the next
        // start of play. A record that has run out needs no such care, since
        // CheckAndUpdatePlayerInJail turns it away.
        Progress().arrestRecord.reset();
        Progress().isDrifterArrestedInCurrentSession = false;
        RaiseActivity("ATV_Drifter_Escape");
        Progress().onReleaseFromJail();
        OpenJailDoor();
        // The countdown has to end with the escape, or its completion would release the drifter a
        // second time.
        if (m_InJailTimer && m_InJailTimer->IsRunning())
            m_Timers->DisposeTimer(InJailTimerId, {this, [this](std::string) { m_InJailTimer = nullptr; }});
        if (m_CareerManager) {
            m_CareerManager->SetPlayerXp(answer.result.drifterXp, true, true);
            m_CareerManager->LogAnalyticsCareerActivityEvent("ReleasedFromPrison", 0);
        }
        response(true);
    };
    // The server judges the taps against the try it dealt.
    CallPlain<DrifterMiniGameCompletedResult>(
        Constant::FunctionDrifterMiniGameCompleted,
        DrifterMiniGameCompletedRequest{.tapSeconds = Asset<MiniGameConfigData>()->currentTryTaps}, {this, onAnswer});
}

// Left-overs of an earlier game

void DrifterAbilityController::DeductPrisonXpIfOwed() {
    // A missing key and a stored false both mean that nothing is owed.
    if (!Preferences::HasKey(DeductPrisonXpPreference) || !Preferences::GetBool(DeductPrisonXpPreference)) return;
    Log::Info("Player left the game while in jail, deducting prison XP.");
    if (!m_CareerManager) return;
    // Kept on failure, so that the loss is booked at a later start.
    m_CareerManager->ExecuteCareerActivity("LosePlayerLeftTheGame",
                                           {this, [](bool isBooked) {
                                                if (!isBooked) return Log::Warning("Failed to deduct prison XP.");
                                                // The debt is forgotten only here, once the loss has
                                                // been booked.
                                                Preferences::DeleteKey(DeductPrisonXpPreference);
                                                Log::Info("Prison XP deducted.");
                                            }});
    m_CareerManager->LogAnalyticsCareerActivityEvent("LosePlayerLeftTheGame",
                                                     XpOf(Config(), DrifterXpActivityType::LosePlayerLeftTheGame));
}

void DrifterAbilityController::ArrestAndRemoveWantedPenalty() {
    // The game server ended the chase as the drifter left it: its stars and points go with it now, once, whatever the
    // back-end answers, so that the next trip to the garage owes nothing more.
    ClearLocalDrifterStars();
    // Ends a wait left from an earlier call, so that two chains of requests do not run side by
    // side.
    m_PenaltyRetry.Stop();
    SendPenaltyArrest(0);
}

// One request in the chain of penalty arrests. An accepted arrest ends the chain, and so does a
// back-end error; an answered refusal is what leads to another try, until the retries are used up.
void DrifterAbilityController::SendPenaltyArrest(int retries) {
    BackendPlayerScriptableData& me = *Asset<BackendPlayerScriptableData>();
    // No officer made this arrest, so a constant id takes the officer's place.
    const ArrestDrifterRequest request{.hasToPay = false,
                                       .drifterTitleId = me.EntityId(),
                                       .drifterBackendId = me.BackendId(),
                                       .policeBackendId = Constant::PenaltyPoliceBackendId,
                                       .wantedArrestRequest = {.skipXpProcessing = true, .removePenalty = true}};
    const auto onAnswer = [this, retries](const FunctionAnswer<ArrestDrifterResult>& answer) {
        if (answer.error) {
            return Log::Error("[WantedSystemManager] Failed to call arrest drifter function. Backend error: {0}",
                              answer.Message());
        }
        if (!answer.Succeeded()) {
            // The game server records the penalty as it reads the departure, which may come after this call: at
            // once for a game that closed its link, only after its silence for one whose link was lost.
            if (retries < PenaltyRetries) {
                // The shift doubles the wait: retries 0 to 5 give 1, 2, 4, 8, 16 and 32 s. The
                // seventh request, sent with retries at 6, is the last, and its refusal is only
                // logged.
                const double wait = PenaltyRetrySeconds * (1 << retries);
                Log::Info("[WantedSystemManager] No penalty recorded yet ({0}); asking again in {1} s.",
                          answer.result.errorMessage, wait);
                // Kept in the member so that ArrestAndRemoveWantedPenalty can stop the wait.
                m_PenaltyRetry = StartTask(this, [this, retries, wait]() -> Routine {
                    co_await Seconds(wait);
                    SendPenaltyArrest(retries + 1);
                });
                return;
            }
            return Log::Warning("[WantedSystemManager] No penalty was recorded for the game left while wanted: {0}",
                                answer.result.errorMessage);
        }
        // The career may have ended during the waits, but the penalty is still struck from the
        // player data held here, so that it is not read from there again.
        if (m_DrifterCareerProgression) Progress().arrestRecord = answer.result.arrestRecord;
        Asset<BackendPlayerScriptableData>()->ReadOnlyData().erase(Constant::DrifterPenaltyKey);
        Log::Info(
            "[WantedSystemManager] Successfully sent arrest drifter request and got success response from function.");
    };
    CallWrapped<ArrestDrifterResult>(Constant::FunctionArrestDrifter, request, {this, onAnswer});
}

}  // namespace NORV::Velkor
