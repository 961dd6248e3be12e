/*
 * Runs the drifter's side of a police stop, from the counted hits to release, bribe or arrest.
 * Officers' messages and the game server's timer events drive it: a stop records the officer and
 * freezes the car, the ask for an ID opens the licence choice, and the licence sent back leads to
 * the officer's decision. The officer's actor id, the current timer's id and type, and the
 * investigation flag are shared by these steps through the progression and the career data.
 * UnfreezeDrifter is the common way out and clears them. Back-end answers can arrive after the
 * career was deactivated, so the callbacks test the progression before they use it.
 */
#include "gameplay/career/drifter_ability_controller.h"

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "camera_character/abilities/arrest_abilities.h"
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/managers/garage_requests.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/abilities/career_ability_loader.h"
#include "gameplay/career/abilities/drifter_fake_id_ability.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "online/data/user_custom_properties.h"
#include "online/data/wanted_functions.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/character/character_locomotion.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::NetworkClientController;
using RealtimeMultiplayer::NetworkPlayer;
using RealtimeMultiplayer::OnTimerStartedResponseRpc;
using RealtimeMultiplayer::OnTimerStoppedResponseRpc;

// Passed to the ability loader and to ApplyBalances to tell them who is calling.
constexpr const char* Location = "DrifterAbilityController";
// The stop reason that OnServerTimerStopped reads as an expiry. Any other value counts as a timer
// that somebody stopped early.
constexpr uint8_t TimerRanOut = 2;

}  // namespace

const DrifterCareer& DrifterAbilityController::Config() const {
    // Read from the career data and not from the progression, so it still works in an answer that
    // arrives after DeactivateCareer, as the bribe's analytics need.
    return m_CareerData->Value().gameCareerConfig.drifterCareer;
}

// DeactivateCareer empties the progression, so a controller destroyed after it records no debt
// here. The test has to come before UnsubscribeAll only in the sense that both need the
// progression, which neither of them clears.
void DrifterAbilityController::OnDestroy() {
    // Quitting in the middle of a sentence of this run costs the jail's experience at the next start.
    if (m_DrifterCareerProgression && Progress().isDrifterArrestedInCurrentSession && Progress().isInJail)
        Preferences::SetBool(DeductPrisonXpPreference, true);
    UnsubscribeAll();
}

// Takes hold of the progression first, since the subscriptions and the penalties below all work on
// it; with a progression of another career nothing is subscribed or fetched. The abilities come
// last, through LoadAbilities, once their collection has been fetched.
void DrifterAbilityController::InitializeController(CareerManager& careerManager) {
    m_DrifterCareerProgression = HoldProgression<DrifterCareerProgression>(
        careerManager, "Drifter ability controller can only be initialized for drifter career.");
    if (!m_DrifterCareerProgression) return;
    SubscribeAll();
    DeductPrisonXpIfOwed();
    if (Asset<BackendPlayerScriptableData>()->ReadOnlyData().contains(Constant::DrifterPenaltyKey))
        ArrestAndRemoveWantedPenalty();
    Log::Info("Fetching drifter abilities from inventory.");
    CareerAbilityLoader::FetchCollection(this, Config().collectionId, Location,
                                         {this, &DrifterAbilityController::LoadAbilities});
    Object().SetActive(true);
}

// The flag makes a second call do nothing, so no handler is added twice and no hit or message is
// handled twice. A subscription added here needs its counterpart in UnsubscribeAll.
void DrifterAbilityController::SubscribeAll() {
    if (m_IsSubscribed) return;
    m_IsSubscribed = true;
    if (const auto client = NetworkClientController::Instance()) client->AddCallbacks(this);
    m_CareerData->cacheCareerMessageSender.Add(this, &DrifterAbilityController::CacheGameServerCareerNetworkSync);
    Asset<GameStateScriptableEvent>()->AddListener(this, &DrifterAbilityController::OnGameStateChangeEvent);
    Progress().onPayMoneyToGetReleased.Add(this, &DrifterAbilityController::OnPayMoneyToGetReleased);
    Progress().onFakeIdAbilityUsed.Add(this, &DrifterAbilityController::OnFakeIdAbilityUsed);
    Progress().onForceFakeIdUsed.Add(this, &DrifterAbilityController::OnForceShowFakeID);
    Progress().checkAndUpdatePlayerInJail.Add(this, &DrifterAbilityController::CheckAndUpdatePlayerInJail);
    Progress().onWantedPlayerCaught.Add(this, &DrifterAbilityController::OnWantedPlayerCaught);
    Progress().onMiniGameWon.Add(this, &DrifterAbilityController::OnMiniGameWon);
    m_Messages->onActionTakenOnDrifter.AddListener(this, &DrifterAbilityController::OnActionTakenOnDrifter);
    m_Messages->onEscortDrifterToJail.AddListener(this, &DrifterAbilityController::OnEscortDrifterToJail);
    m_Messages->increaseDamageCounterForDrifter.AddListener(this,
                                                            &DrifterAbilityController::IncreaseDamageCounterForDrifter);
    m_Messages->askForId.AddListener(this, &DrifterAbilityController::AskForId);
    if (auto* registry = Registry()) registry->onPlayerLeft.Add(this, &DrifterAbilityController::OnPlayerLeftRoom);
}

void DrifterAbilityController::UnsubscribeAll() {
    // Reads and clears the flag in one step, so the calls from DeactivateCareer and then OnDestroy
    // undo the subscriptions once, and a later SubscribeAll can add them again.
    if (!std::exchange(m_IsSubscribed, false)) return;
    if (const auto client = NetworkClientController::Instance()) client->RemoveCallbacks(this);
    m_CareerData->cacheCareerMessageSender.RemoveAll(this);
    Asset<GameStateScriptableEvent>()->RemoveListeners(this);
    // The progression's own events can be reached only while it is held, which is why
    // DeactivateCareer calls this before it lets the progression go.
    if (m_DrifterCareerProgression) {
        Progress().onPayMoneyToGetReleased.RemoveAll(this);
        Progress().onFakeIdAbilityUsed.RemoveAll(this);
        Progress().onForceFakeIdUsed.RemoveAll(this);
        Progress().checkAndUpdatePlayerInJail.RemoveAll(this);
        Progress().onWantedPlayerCaught.RemoveAll(this);
        Progress().onMiniGameWon.RemoveAll(this);
    }
    m_Messages->onActionTakenOnDrifter.RemoveListeners(this);
    m_Messages->onEscortDrifterToJail.RemoveListeners(this);
    m_Messages->increaseDamageCounterForDrifter.RemoveListeners(this);
    m_Messages->askForId.RemoveListeners(this);
    if (auto* registry = Registry()) registry->onPlayerLeft.RemoveAll(this);
}

// Runs when the fetch is done, by which time the career may have been deactivated; the first test
// covers that. Abilities are created for the current rank and then initialized with this
// controller.
void DrifterAbilityController::LoadAbilities() {
    if (!m_DrifterCareerProgression) return;
    const auto make = [](const std::string& abilityType, std::shared_ptr<GameCareerAbilityData> game,
                         std::shared_ptr<PlayerAbilityData> player) -> std::shared_ptr<CareerAbility> {
        // A null result means that no ability is made: for a type this role doesn't know, or for
        // game data that is not of the fake-ID kind. Player data of another kind turns into a null
        // pointer and is handed on as such.
        if (abilityType != "DrifterFakeIdAbility") return nullptr;
        auto fakeGame = std::dynamic_pointer_cast<DrifterGameFakeIdData>(game);
        if (!fakeGame) return nullptr;
        return std::make_shared<DrifterFakeIdAbility>(fakeGame,
                                                      std::dynamic_pointer_cast<DrifterPlayerFakeIdData>(player));
    };
    CareerAbilityLoader::CreateRankAbilities(*m_CareerData, Config(), Progress().currentRank, "drifter", make);
    CareerAbilityLoader::InitializeRoleAbilities(*m_CareerData, *this);
}

// The order matters: UnsubscribeAll needs the progression to remove its handlers, so the pointer
// is cleared and the hold released only afterwards. From then on, late answers and timer events
// find no progression and stop at their first test.
void DrifterAbilityController::DeactivateCareer() {
    m_PenaltyRetry.Stop();
    UnsubscribeAll();
    CareerAbilityLoader::RemoveRoleAbilities<DrifterAbilityController>(*m_CareerData);
    m_DrifterCareerProgression = nullptr;
    m_ProgressionHold.reset();
    Object().SetActive(false);
}

// Stores the data under CareerType::Drifter, whatever the method's name suggests. The loader does
// the call and gets onStored to hand the result back.
void DrifterAbilityController::UpdatePoliceAbilityData(const std::string& itemId,
                                                       std::shared_ptr<PlayerAbilityData> data,
                                                       Action<std::shared_ptr<PlayerAbilityData>> onStored) {
    CareerAbilityLoader::StoreAbilityData(
        this, CareerType::Drifter, itemId, std::move(data),
        {"Got Error On Backend For Update Drifter Ability Data {}", "Got Error On Update Drifter Ability Data : {}"},
        std::move(onStored));
}

// The licence, the stop notice and the bribe notice go out through this sender. It is empty until
// the game server's side announces it, so each of those sends tests it first.
void DrifterAbilityController::CacheGameServerCareerNetworkSync(Ref<ICareerMessageSender> sync) {
    m_CareerNetworkSync = sync;
    Log::Info("cached career network sync {0}", OwnActorId());
}

// Shared steps

bool DrifterAbilityController::IsInvestigatingPolice(uint8_t actorId) const {
    // Actor id 0 stands for nobody. Without the first test a timer with no observers, which the
    // handlers read as officer 0, would match a free drifter, whose recorded id is 0 as well.
    return actorId != 0 && actorId == Progress().currentlyUnderInvestigationActorId;
}

// Does nothing without a car or a car controller. UnfreezeDrifter gives control back by itself, so
// a path that takes control away here has to end there.
void DrifterAbilityController::SetCarControl(bool canControl) {
    const Ref<CarProperties> car = m_PlayerActors->Value().gameplayCar;
    if (car && car->carController) car->carController->canControl = canControl;
}

// Writes the actor id even when the registry doesn't know the officer, since IsInvestigatingPolice
// and the later sends go by that id alone. The back-end id changes only when the registry has one.
void DrifterAbilityController::RecordPolice(uint8_t actorId, bool keepEntry) {
    Progress().currentlyUnderInvestigationActorId = actorId;
    const auto* registry = Registry();
    const NetworkPlayer* police = registry ? registry->FindPlayer(actorId) : nullptr;
    if (police && !police->playerId.empty()) {
        Progress().currentlyInvestigatingPoliceBackendId = police->playerId;
    } else {
        Log::Warning("Police backend id is empty.");
    }
    if (!keepEntry) return;
    if (police) {
        // A copy, so the entry outlives the officer's place in the registry. Only AskForId asks
        // for it; OnDrifterStopped passes false, and UnfreezeDrifter drops it.
        Progress().currentlyInvestigatingPoliceNetworkPlayer = std::make_shared<NetworkPlayer>(*police);
    } else {
        Log::Warning("Could not find police network player.");
    }
}

// Hits

void DrifterAbilityController::IncreaseDamageCounterForDrifter(const CareerMessageSender& message) {
    // Counts a hit by an officer, and tells that officer once there are enough of them to stop the
    // drifter. Hits are ignored for a player who is now police and during an investigation, so a
    // second officer can't build up a claim while the first one is busy.
    if (!m_DrifterCareerProgression) return;
    if (m_CareerData->GetActiveCareerType() == CareerType::Police)
        return Log::Info("You are a Police! Someone is trying to increase your damage counter.");
    if (m_CareerData->IsInvestigationOngoing())
        return Log::Info("You are already under investigation. Waiting until the current investigation is over.");

    const uint8_t police = message.senderActorId;
    const auto* registry = Registry();

    const Ref<CarProperties> car = m_PlayerActors->Value().gameplayCar;
    const auto& published = car ? car->Settings().userCustomProperties : nullptr;
    // The number of hits needed depends on the engine level the car has published. Without a car
    // or published properties it is looked up for level 0.
    const int required = m_CareerData->GetHitCounter(published ? published->engineLevel : 0);
    m_CareerData->AddPlayerInHitData(police, registry ? registry->GetPlayerName(police) : "NA", required);
    // One reset routine serves all officers. Its callback empties the handle when it ends, so the
    // next hit starts a new one; hits in between leave the running one alone.
    if (!m_DamageResetRoutine) {
        m_DamageResetRoutine =
            StartTask(this, m_CareerData->ResetDamageCounterRoutine({this, [this] { m_DamageResetRoutine = {}; }}));
    } else {
        Log::Info("The damage counter reset is already running.");
    }
    Progress().updateInHitDataAction();

    const HitData* hits = Progress().hitData.Find(police);
    // With 3 hits required, a counter at 2 returns here and a counter at 3 goes on to the notice.
    if (!hits || hits->hitCounter < required) return;
    Log::Info("Sending notification to {0} about stopping", police);
    // The officer may have left since the hit was sent. Returning here skips the reset below as
    // well, so the counter is kept.
    if (!IsInRoom(police)) return Log::Warning("Target police not found to notify about stopping drifter.");
    if (m_CareerNetworkSync)
        m_CareerNetworkSync->SendNotifyPoliceAboutCanStopDrifter(
            police, Asset<PlayerConfigScriptableData>()->Value().playerName);
    m_CareerData->ResetDamageCounter(police, true);
}

// Stop and identity

void DrifterAbilityController::OnDrifterStopped(uint8_t policeActorId) {
    // Called when the server starts the officer's AskForIdTimer. The investigation state is set
    // first, and from then on further hits are ignored and other officers' timers are turned away
    // until UnfreezeDrifter or the return to the garage ends it.
    Log::Info("You are stopped by police {0}", policeActorId);
    m_CareerData->SetInvestigationState(true);
    UpdateDrifterStoppedCount();
    m_CareerData->ResetDamageCounter(policeActorId, false);
    Progress().disableDamageCounterUI();
    // Records the officer for the later checks but keeps no copy of the player entry; AskForId
    // records the same officer again with one.
    RecordPolice(policeActorId, false);
    SetCarControl(false);
    Progress().onDrifterStopped();
}

void DrifterAbilityController::UpdateDrifterStoppedCount() {
    Log::Info("Calling function to update drifter stop count");
    // The back-end adds each score to the statistic, so "1" counts this one stop without the game
    // having to know the old total.
    const UpdateStatisticsV2Request request{.statisticName = Constant::DrifterStopCount, .scores = {"1"}};
    const auto onAnswer = [this](const FunctionAnswer<UpdateStatisticsV2Result>& answer) {
        if (!answer.Succeeded()) return Log::Error("Error in Update Drifter Stop Count : {}", answer.Message());
        Log::Info("Successfully updated drifter stop count statistic.");
        if (answer.result.statistics.empty())
            return Log::Warning("No statistics returned after updating drifter stop count.");
        const StatisticScores* scores = answer.result.statistics.Find(Constant::DrifterStopCount);
        // The career may have ended while the call was under way, and then there is no progression
        // to write to.
        if (!scores || !m_DrifterCareerProgression) return;
        int count = 0;
        // The new total comes back as text: "7" becomes 7, and an empty list counts as 0.
        // std::stoi throws on text that doesn't start with a number and on a value too large for
        // int; both are caught, and the old count stays.
        if (!scores->Scores.empty()) {
            try {
                count = std::stoi(scores->Scores.front());
            } catch (const std::exception&) {
                return Log::Error("The stop count {} is no number.", scores->Scores.front());
            }
        }
        Progress().numberOfTimesStopped = count;
    };
    CallWrapped<UpdateStatisticsV2Result>(Constant::FunctionUpdateStatisticsV2, request, {this, onAnswer});
}

// Reached by the officer's message, and from OnServerTimerStopped when the officer ends the
// AskForIdTimer early. Both ways pass the id of the officer who asks.
void DrifterAbilityController::AskForId(const CareerMessageSender& message) {
    if (!m_DrifterCareerProgression) return;
    const uint8_t police = message.senderActorId;
    // The officer who made the stop must get through although the investigation is already
    // running, since OnDrifterStopped has set it. Any other officer is refused, while a free
    // drifter can be asked by anyone.
    if (!IsInvestigatingPolice(police) && m_CareerData->IsInvestigationOngoing())
        return Log::Info("{0} asked for ID but you are already under investigation.", police);

    RecordPolice(police, true);
    SetCarControl(false);
    m_CareerData->SetInvestigationState(true);
    m_CareerData->ResetDamageCounter(police, false);
    Progress().disableDamageCounterUI();
    Progress().onDisableDrifterControls();
    Log::Info("You are asked for ID by police {0}", police);

    // The server's start message brings the timer's id, which OnServerTimerStarted stores. The
    // popup answers through OnLicenceChosen, and if the time runs out first the real licence is
    // sent.
    StartServerTimer(InteractionTimerType::ShowIdTimer, Config().showIdTimer, police);
    Progress().showIdPopupAction({this, &DrifterAbilityController::OnLicenceChosen});
}

void DrifterAbilityController::StopShowIdTimer() {
    // Acts only while the stored type is ShowIdTimer, so the stored id can't belong to a
    // sit-in-car or escort timer, which a stop here would end by mistake.
    if (Progress().currentInteractionTimerType != InteractionTimerType::ShowIdTimer || !m_GameServerTimerCalls) return;
    m_GameServerTimerCalls->StopServerTimer(Progress().currentInteractionTimerId);
    // Clearing the type makes a second call do nothing. That matters because choosing the fake
    // licence can come through OnLicenceChosen and then through one of the fake-ID handlers, and
    // each of them stops the timer.
    Progress().currentInteractionTimerType = InteractionTimerType::None;
}

void DrifterAbilityController::OnLicenceChosen(bool isRealIdSelected) {
    if (!m_DrifterCareerProgression) return;
    Log::Info(isRealIdSelected ? "Drifter is showing real ID" : "Drifter is showing fake ID");
    StopShowIdTimer();
    // Only the real licence goes out from here. The fake one first needs an allowance or a
    // payment, which OnFakeIdAbilityUsed and OnForceShowFakeID settle before they send it.
    if (isRealIdSelected) SendLicenseDataToPolice(true);
}

// Asks the ability whether a fake licence may be used now. If not, or if the drifter has no such
// ability, the officer gets the real licence, so the stop goes on either way, and response tells
// the caller which it was.
void DrifterAbilityController::OnFakeIdAbilityUsed(const Action<bool>& response) {
    StopShowIdTimer();
    auto* fakeId = m_CareerData->GetCareerAbility<DrifterFakeIdAbility>();
    const auto onAnswer = [this, response](bool canUse) {
        // The check may answer after the career ended. Sending a licence would then read a
        // progression that is gone.
        if (!m_DrifterCareerProgression) return response(false);
        if (canUse) {
            Log::Info("Drifter used fake ID ability.");
            SendLicenseDataToPolice(false);
            response(true);
            ReportMissionActions<ShowFakeIdMissionAction>();
        } else {
            Log::Info("Drifter cannot use fake ID ability right now.");
            SendLicenseDataToPolice(true);
            response(false);
        }
    };
    if (!fakeId) return onAnswer(false);
    fakeId->CanPerformAbility({this, onAnswer});
}

// Pays for a fake licence with currency instead of the ability's allowance. The fake goes out only
// after the back-end has taken the payment; a missing ability or a failed call sends the real
// licence and answers false.
void DrifterAbilityController::OnForceShowFakeID(const Action<bool>& response) {
    StopShowIdTimer();
    auto* fakeId = m_CareerData->GetCareerAbility<DrifterFakeIdAbility>();
    if (!fakeId) {
        Log::Error("Error in Subtract Currency for Fake ID : the drifter has no fake-ID ability");
        SendLicenseDataToPolice(true);
        return response(false);
    }
    // Price and currency come from the ability's game data, and the placement tells the back-end
    // what is being paid for.
    const SubtractCurrentRequest request{.itemId = fakeId->GameAbilityData().currencyId,
                                         .amount = fakeId->GameAbilityData().currencyAmount,
                                         .placement = Constant::PlacementForceShowFakeId};
    const auto onAnswer = [this, response](const FunctionAnswer<UpdatedCurrencyResult>& answer) {
        if (!m_DrifterCareerProgression) return response(false);
        if (!answer.Succeeded()) {
            Log::Error("Error in Subtract Currency for Fake ID : {}", answer.Message());
            SendLicenseDataToPolice(true);
            return response(false);
        }
        // An answer without balances leaves the shown ones as they are.
        if (!answer.result.updatedCurrency.empty()) ApplyBalances(answer.result.updatedCurrency, Location);
        SendLicenseDataToPolice(false);
        ReportMissionActions<ShowFakeIdMissionAction>();
        response(true);
    };
    CallWrapped<UpdatedCurrencyResult>(Constant::FunctionSubtractCurrency, request, {this, onAnswer});
}

// Builds the licence the officer sees. A real one passes through unchanged but for the flag; a
// fake one shows no drift points and the stop count passed in, and keeps the name, account date
// and other fields.
LicenseIdData DrifterAbilityController::MakeLicense(LicenseIdData real, bool isReal, int randomFrom3To5TimesStops) {
    real.isRealIdShown = isReal;
    if (isReal) return real;
    real.driftPoints = 0;
    real.numberOfTimesStopped = randomFrom3To5TimesStops;
    return real;
}

void DrifterAbilityController::SendLicenseDataToPolice(bool isRealId) {
    const int riskPoints = static_cast<int>(Asset<DriftDataVariable>()->Value().driftPointsForRisk);
    const bool isRisky = Config().IsDrifterRisky(riskPoints);
    // Notes that a risky drifter showed his real licence. A fake one leaves the value alone, and
    // UnfreezeDrifter sets it back to false.
    if (isRealId) Progress().drifterIgnoredFakeId = isRisky;
    // Remembered until the officer's ArrestOrReleaseDrifterTimer starts, where the flag is spent
    // on the fake licence's career activity.
    m_HasShownFakeId = !isRealId;
    // This only logs the use, with the experience from the mapping or 0 if it has no entry. The
    // activity itself is executed in OnServerTimerStarted.
    if (!isRealId && m_CareerManager) {
        m_CareerManager->LogAnalyticsCareerActivityEvent(
            EnumName(DrifterXpActivityType::GainUseFakeId),
            Config().xpMapping.ValueOr(DrifterXpActivityType::GainUseFakeId, 0));
    }

    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    const BackendPlayer& backend = Asset<BackendPlayerScriptableData>()->Value();
    const Ref<CarProperties> car = m_PlayerActors->Value().gameplayCar;
    const Ref<GamePlayCarController> controller = car ? car->Part<GamePlayCarController>() : nullptr;
    const int stops = Progress().numberOfTimesStopped;

    const LicenseIdData real{.playerName = backend.DisplayName(),
                             .accountCreated = backend.loginResult.Account.Created.ToString("dd MMMM yyyy"),
                             .numberOfTimesStopped = stops,
                             .driftPoints = riskPoints,
                             .highestSpeed = controller ? controller->HighestSpeed() : 0,
                             .isPlayerRisky = isRisky,
                             .isRealIdShown = true,
                             .drifterBackendId = player.playerBackendId,
                             .playerTag = player.playerTagData,
                             .profileAvatarUrl = player.profileAvatarUrl};
    // With 4 stops the number is drawn from the range 12 to 20; with none it stays 0. A real
    // licence gets the number too, but MakeLicense ignores it.
    const int inflated = stops > 0 ? Random::Range(3 * stops, 5 * stops) : 0;
    const LicenseIdData shown = MakeLicense(real, isRealId, inflated);

    const uint8_t police = Progress().currentlyUnderInvestigationActorId;
    // Without the officer in the room neither the report nor the licence is sent. The flags above
    // have been set by then.
    if (!IsInRoom(police)) return Log::Warning("Target police not found to show ID");
    // The game server keeps what was shown, ahead of the licence itself: the arrest is priced by it, not by the
    // officer's word.
    if (m_GameServerTimerCalls) m_GameServerTimerCalls->ReportLicenseShown(police, isRealId, riskPoints);
    if (m_CareerNetworkSync) m_CareerNetworkSync->SendShowIdToPolice(police, shown);
}

// Pays the bribe through the back-end and frees the drifter only when that succeeds; on failure
// the investigation and its timer go on unchanged. The answer may come after the career ended, so
// the steps that need the progression test for it, while balances and experience are still
// updated.
void DrifterAbilityController::OnPayMoneyToGetReleased(const Action<bool>& response) {
    const BribeConfig& bribe = Config().bribeConfig;
    const auto onAnswer = [this, response](const FunctionAnswer<BribePoliceResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Bribe Police failed with {0} : {1}",
                       answer.error ? NorvFunctionErrorCode::BackendError : answer.result.errorCode, answer.Message());
            return response(false);
        }
        // -1 means that the bribe left the experience unchanged, so the stored value must not be
        // overwritten with it.
        if (answer.result.drifterXp != -1 && m_CareerManager) {
            Log::Info("Drifter XP after bribe: {0}", answer.result.drifterXp);
            m_CareerManager->SetPlayerXp(answer.result.drifterXp, true, true);
        }
        ApplyBalances(answer.result.updatedCurrency, Location);
        // The game server lets the drifter out of the escort for the bribe that the back-end took, and that is what
        // the officer's game acts on.
        if (m_DrifterCareerProgression && m_GameServerTimerCalls &&
            Progress().currentInteractionTimerType == InteractionTimerType::EscortToJailTimer) {
            m_GameServerTimerCalls->StopServerTimer(Progress().currentInteractionTimerId);
        }
        StopHangout();
        // Read before UnfreezeDrifter, which sets the recorded officer to 0. The same goes for the
        // timer id used above: unfreezing earlier would leave nobody to notify and no timer to
        // stop.
        const uint8_t police = m_DrifterCareerProgression ? Progress().currentlyUnderInvestigationActorId : 0;
        if (IsInRoom(police) && m_CareerNetworkSync) {
            m_CareerNetworkSync->SendSuccessfulBribe(police);
            Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(
                MakeDuoIconActivity(OwnActorId(), CareerType::Drifter, police, CareerType::Police,
                                    IconCollectionType::ActivityIconStopped));
        } else {
            Log::Warning("Target police not found to notify about successful bribe.");
        }
        if (m_DrifterCareerProgression) UnfreezeDrifter();
        ReportMissionActions<RunFromPoliceMissionAction>();
        response(true);
        // Logged for analytics only. The escape activity is executed when the server confirms that
        // this player stopped the escort timer.
        if (m_CareerManager) {
            m_CareerManager->LogAnalyticsCareerActivityEvent(
                EnumName(DrifterXpActivityType::GainEscapeFromPoliceCar),
                Config().xpMapping.ValueOr(DrifterXpActivityType::GainEscapeFromPoliceCar, 0));
        }
    };
    CallWrapped<BribePoliceResult>(Constant::FunctionBribePolice,
                                   BribePoliceRequest{.itemId = bribe.currencyId, .amount = bribe.amount},
                                   {this, onAnswer});
}

// Server timers

void DrifterAbilityController::OnServerTimerStarted(const OnTimerStartedResponseRpc& timer) {
    // Turns the server's timers into steps of the stop. The first observer is taken as the
    // officer, or 0 when there is none, and the arrest steps go ahead only if that is the officer
    // on record.
    if (!m_DrifterCareerProgression) return;
    Log::Info("On Server Timer Started Called : {0}", timer.timerType);
    const auto type = static_cast<InteractionTimerType>(timer.timerType);
    const uint8_t first = timer.observerActorIds.IsEmpty() ? 0 : timer.observerActorIds[0];
    switch (type) {
        case InteractionTimerType::AskForIdTimer:
            // The officer's own timer names it first; a free drifter takes any, one under investigation only its own.
            if (m_CareerData->IsInvestigationOngoing() && !IsInvestigatingPolice(first))
                return Log::Info("{0} stopped you but you are already under investigation.", first);
            OnDrifterStopped(first);
            break;
        case InteractionTimerType::ShowIdTimer:
            // StopShowIdTimer passes this id to the server, and the expiry is accepted only if its
            // id matches.
            Progress().currentInteractionTimerId = timer.timerId;
            Progress().currentInteractionTimerType = type;
            break;
        case InteractionTimerType::MakeDrifterSitInCarTimer:
            // Another officer's timer must not replace the stored id and type, since those are
            // what a departure or a bribe later stops. The escort case keeps the same rule.
            if (!IsInvestigatingPolice(first)) return;
            Progress().currentInteractionTimerId = timer.timerId;
            Progress().currentInteractionTimerType = type;
            ArrestDrifter();
            break;
        case InteractionTimerType::EscortToJailTimer:
            if (!IsInvestigatingPolice(first)) return;
            Progress().currentInteractionTimerId = timer.timerId;
            Progress().currentInteractionTimerType = type;
            MakeDrifterSitInCar();
            break;
        case InteractionTimerType::ArrestOrReleaseDrifterTimer:
            // The officer has the licence, and the game server the stop in which it was shown.
            if (IsInvestigatingPolice(first) && std::exchange(m_HasShownFakeId, false) && m_CareerManager)
                m_CareerManager->ExecuteCareerActivity(EnumName(DrifterXpActivityType::GainUseFakeId));
            break;
        case InteractionTimerType::PostJailCooldown:
            break;
        default:
            Log::Info("Unknown timer type started on server: {0}", timer.timerType);
    }
}

void DrifterAbilityController::OnServerTimerStopped(const OnTimerStoppedResponseRpc& timer) {
    // Only a stop reason of TimerRanOut counts as an expiry. What an early stop means depends on
    // the timer: for AskForIdTimer the officer goes on to ask, for the escort timer it may be the
    // drifter's own bribe.
    if (!m_DrifterCareerProgression) return;
    Log::Info("On Server Timer Stopped Called : {0}", timer.timerType);
    Log::Info("Timer stopped reason : {0}", timer.timerStoppedReason);
    const auto type = static_cast<InteractionTimerType>(timer.timerType);
    const bool ranOut = timer.timerStoppedReason == TimerRanOut;
    const uint8_t first = timer.observerActorIds.IsEmpty() ? 0 : timer.observerActorIds[0];
    switch (type) {
        case InteractionTimerType::StopDrifterTimer:
            // This timer runs before a stop, when no officer is on record yet, so the counter is
            // reset for the first observer without an investigation test.
            if (ranOut) m_CareerData->ResetDamageCounter(first, false);
            break;
        case InteractionTimerType::AskForIdTimer:
            if (!IsInvestigatingPolice(first)) return;
            // The officer let the time pass without asking, so the drifter goes free. A timer
            // ended early instead moves the stop on to the ID.
            if (ranOut) return ResetInvestigationStateForDrifter();
            AskForId({.senderActorId = timer.timerStoppedByActorId});
            break;
        case InteractionTimerType::ShowIdTimer:
            // A choice made in time stops the timer early and so returns here, which keeps a
            // second licence from being sent. The id test turns away the expiry of some other ID
            // timer.
            if (!ranOut || Progress().currentInteractionTimerId != timer.timerId) return;
            Progress().currentInteractionTimerType = InteractionTimerType::None;
            Log::Info("Show ID Timer expired, Drifter took too long to select fake or real ID, sending real ID.");
            SendLicenseDataToPolice(true);
            Progress().onInteractionTimerExpire(InteractionTimerType::ShowIdTimer);
            break;
        case InteractionTimerType::ArrestOrReleaseDrifterTimer:
            // An early stop changes nothing here; just the expiry with the recorded officer as
            // first observer frees the drifter.
            if (!ranOut || !IsInvestigatingPolice(first)) return;
            Log::Info("Arrest or release drifter timer expired, resetting investigation state.");
            ResetInvestigationStateForDrifter();
            break;
        case InteractionTimerType::EscortToJailTimer:
            // The game server let the drifter out of the police car for its bribe, and holds the escape.
            if (!ranOut && timer.timerStoppedByActorId == OwnActorId()) {
                if (m_CareerManager)
                    m_CareerManager->ExecuteCareerActivity(EnumName(DrifterXpActivityType::GainEscapeFromPoliceCar));
                return;
            }
            // An escort timer that ran out is treated like the sit-in-car timer. If somebody other
            // than this player stopped it early, the next test returns.
            [[fallthrough]];
        case InteractionTimerType::MakeDrifterSitInCarTimer:
            // The police gave up, or its time ran out; a drifter already jailed stays so.
            if (!ranOut || !IsInvestigatingPolice(first) || Progress().isInJail) return;
            StopHangout();
            ResetInvestigationStateForDrifter();
            break;
        case InteractionTimerType::PostJailCooldown:
            break;
        default:
            Log::Info("Unknown timer type stopped on server: {0}", timer.timerType);
    }
}

// Leaving and freeing

void DrifterAbilityController::OnPlayerLeftRoom(const NetworkPlayer& player) {
    if (!m_DrifterCareerProgression) return;
    Progress().hitData.erase(player.actorId);
    if (!m_CareerData->IsInvestigationOngoing())
        return Log::Info("Someone left/join the room but drifter is not under investigation.");
    if (!IsInvestigatingPolice(player.actorId)) return;

    Log::Info("Investigating police has left the room. Releasing drifter from investigation.");
    // A jailed drifter no longer depends on the officer, so the sentence goes on after he has
    // left.
    if (Progress().isInJail) return Log::Info("Drifter is in jail, cannot unfreeze.");
    // Stopped before UnfreezeDrifter, which clears the id. Otherwise the server's timer would run
    // on for a stop that is over.
    if (Progress().currentInteractionTimerType != InteractionTimerType::None && m_GameServerTimerCalls)
        m_GameServerTimerCalls->StopServerTimer(Progress().currentInteractionTimerId);
    // The leaver's own entry: the copy of the ask for the ID does not exist when the police left before asking.
    const std::string* titleId = player.customProperties.Find("titleId");
    if (!titleId || titleId->empty()) Log::Warning("Drifter title id is null or empty, can't decrease xp for drifter.");
    UnfreezeDrifter();
}

// For the expired timers: frees the drifter only if an investigation is still running, so an
// expiry after a bribe or a departure doesn't raise onUnfreezeDrifter a second time.
void DrifterAbilityController::ResetInvestigationStateForDrifter() {
    if (!m_DrifterCareerProgression || !m_CareerData->IsInvestigationOngoing())
        return Log::Info("Drifter is not under investigation, cannot reset investigation state.");
    UnfreezeDrifter();
}

// Ends a stop from whatever step it has reached: clears the record of officer and timer, gives
// back the car, releases the arrested pose and ends the investigation. It makes no test of its
// own, so callers decide whether the drifter may go free.
void DrifterAbilityController::UnfreezeDrifter() {
    Log::Info("Unfreezing drifter and resetting investigation state.");
    DrifterCareerProgression& progress = Progress();
    // Must come before the actor id is set to 0, as the officer's hits are found by that id. With
    // them gone, the officer starts from nothing in a new chase.
    progress.hitData.erase(progress.currentlyUnderInvestigationActorId);
    progress.currentlyInvestigatingPoliceNetworkPlayer.reset();
    progress.currentlyUnderInvestigationActorId = 0;
    progress.currentInteractionTimerId = 0;
    progress.currentInteractionTimerType = InteractionTimerType::None;
    progress.drifterIgnoredFakeId = false;
    const Ref<CarProperties> car = m_PlayerActors->Value().gameplayCar;
    if (car && car->carController && !car->carController->canControl) car->carController->canControl = true;
    if (const Ref<CharacterLocomotion> character = m_PlayerActors->Value().gameplayCharacter) {
        // The character may have no such ability, or one that isn't active when the stop ended
        // before the arrest; it is released only while active.
        if (const Ref<DrifterArrested> arrested = character->GetAbility<DrifterArrested>();
            arrested && arrested->IsActive())
            arrested->Release();
    }
    // A drifter set free in the police car gets out of it.
    StopHangout();
    m_CareerData->SetInvestigationState(false);
    // Raised last, so that listeners find the officer, the timer and the investigation already
    // cleared.
    progress.onUnfreezeDrifter();
}

// Ends the chase when the player goes back to the garage. Going there while wanted is penalised
// first, and a running investigation is then closed in full, so the next drive starts without an
// officer on record.
void DrifterAbilityController::OnGameStateChangeEvent(GameState state) {
    if (state != GameState::Garage || !m_DrifterCareerProgression) return;
    Log::Info("Destroying car properties");
    if (Asset<WantedSystemData>()->Value().drifterConfig.IsPlayerIsWanted()) ArrestAndRemoveWantedPenalty();
    if (m_CareerData->IsInvestigationOngoing()) UnfreezeDrifter();
    m_DamageResetRoutine.Stop();
    // IncreaseDamageCounterForDrifter starts a new routine only when the handle is empty, and the
    // stopped routine can't be relied on to run the callback that empties it.
    m_DamageResetRoutine = {};
    m_CareerData->SetInvestigationState(false);
}

}  // namespace NORV::Velkor
