/*
 * Keeps the player's career, rank, experience, promotion and career path steps in step with the
 * back-end. Login fills in the configuration and asks early for the statistics of the last known
 * career. Once the economy data is ready, the inventory's career items decide which career is
 * active. Statistics and inventory may arrive in either order, so an early answer is cached and a
 * promotion that has already ended is held until the rank is known. After that, changes arrive as
 * answers to calls, which update the shared progression first and then tell listeners and whoever
 * asked.
 */
#include "gameplay/career/career_manager.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "backend/data/login_payload.h"
#include "car/garage/data/car_functions.h"
#include "car/garage/managers/garage_requests.h"
#include "core/base/localization_util.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "gameplay/career/police_ability_controller.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "services/data/analytics_log_event.h"
#include "services/notifications/local_notification_manager.h"
#include "services/notifications/notification_action.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {
namespace {

constexpr const char* TitleWantedSystem = "WantedSystem";
constexpr const char* Location = "CareerManager";
// The promotion wait uses this one id, so starting, replacing and disposing of the timer in
// different methods refer to the same one.
constexpr const char* PromotionTimerId = "CareerPromotionTimerId";

// Deadlines, cooldowns and durations in this manager are measured on this clock and not on the
// device's.
DateTime ServerNow() {
    return Asset<DateTimeVariable>()->Value();
}

// The range is cut before the cast, because converting a double that does not fit an int is
// undefined. A moment in the future gives 0, 90.7 seconds give 90, and a span beyond the int range
// gives its maximum.
int WholeSecondsSince(DateTime moment) {
    return static_cast<int>(
        std::clamp<double>((ServerNow() - moment).TotalSeconds(), 0, std::numeric_limits<int>::max()));
}

// Empty when the statistic is absent, so a caller can tell a missing value from a stored zero.
std::optional<int> ValueOf(const StatisticsResult& result, std::string_view name) {
    const auto found = std::ranges::find(result.Statistics, name, &StatisticValue::Name);
    return found == result.Statistics.end() ? std::nullopt : std::optional(found->Value);
}

// An item that cannot be parsed is logged and becomes null, so the error does not escape into the
// inventory or selection handlers that call CheckAndUpdateCareer.
CareerProgressionPtr TryReadProgression(CareerType career, const InventoryItem& item) {
    try {
        return ReadCareerProgression(career, item.DisplayProperties);
    } catch (const JsonError& error) {
        Log::Error("[Career] :: The item {} cannot be read: {}", item.Id, error.what());
        return nullptr;
    }
}

}  // namespace

void CareerManager::AddListeners() {
    m_Login->AddListener(this, &CareerManager::OnBackendLogin);
    m_DataState->AddListener(this, &CareerManager::OnDataInitializationState);
    m_Career->onCareerSelection.Add(this, &CareerManager::OnCareerSelection);
    m_OnBoardingEvents->onCareerOnBoardingActionClaimed.AddListener(this, &CareerManager::OnCareerOnBoardingClaim);
    m_Career->requestForPromotion.Add(this, &CareerManager::RequestToPromoteCareerRank);
    m_Career->reduceTimeOrCompletePromotion.Add(this, &CareerManager::PromotionUpgradeOrTimeReduce);
    m_Career->handleSpeedCamActivity.Add(this, &CareerManager::HandleSpeedCamActivity);
    m_Career->playActivitySound.Add(this, &CareerManager::PlayActivitySound);
    // The second argument, whether the rank went up, is of no use here and is dropped.
    // ApplyStatistics sets the loaded rank without raising this event, so loading a rank does not
    // by itself report a level step.
    m_Career->onCareerRankChange.Add(this, [this](int rank, bool) { CheckAndUpdateOnBoardingRank(rank); });
    m_OnBoardingEvents->onCareerOnBoardingActionCompleted.AddListener(this,
                                                                      &CareerManager::OnCareerOnBoardingCompleted);
}

// The timer's completion event is bound to this manager, so a timer still running must not outlast
// it.
CareerManager::~CareerManager() {
    if (m_Timers->HasTimer(PromotionTimerId)) m_Timers->DisposeTimer(PromotionTimerId);
}

void CareerManager::OnBackendLogin(const LoginResult& login) {
    // Without readable title data the configuration already in place stays.
    if (auto config = ReadTitleData<GameCareerConfig>(login, Constant::GameCareerConfig)) {
        m_Career->Value().gameCareerConfig = std::move(*config);
    }
    ReadOnBoarding(login);
    // Asked for early, so that the rank is usually known by the time the inventory is.
    if (Preferences::HasKey(Constant::SelectedCareerProtectedPrefs)) {
        // The stored career is only what was active last time. No career is normally active yet,
        // so OnStatistics caches the answer. If the inventory then shows another career, the
        // cached answer is dropped and the right one is asked for.
        GetAndSetPlayerCareerStats(
            static_cast<CareerType>(Preferences::GetInt(Constant::SelectedCareerProtectedPrefs)));
    }
    ReadWantedSystem(login);
}

void CareerManager::ReadOnBoarding(const LoginResult& login) {
    CareerOnBoardingRewardData& onBoarding = Asset<CareerOnBoardingRewardScriptableData>()->Value();
    if (auto path = ReadTitleData<CareerOnBoardingReward>(login, Constant::TitleCareerOnBoardingActions)) {
        onBoarding.gameOnBoardingConfig = std::move(*path);
    }
    // A player without saved progress starts from an empty record, which also clears what an
    // earlier login left behind.
    onBoarding.playerOnBoardingConfig =
        ReadPlayerData<PlayerCareerOnBoardingData>(login.ReadOnlyData, Constant::UserDataCareerOnBoardingProgress)
            .value_or(PlayerCareerOnBoardingData());
    // Runs once the steps and the player's record are both in place, and before the first step's
    // completion is read below.
    onBoarding.ApplyPlayerProgress();
    // The welcome step is open from the start.
    const auto& steps = onBoarding.gameOnBoardingConfig.onBoardingActions;
    if (!steps.empty() && !steps.front()->isCompleted) CompleteOnBoardingStep(steps.front());
}

// Reports a step as completed and marks it so only when the back-end agrees. While the answer is
// on its way, claims of the same step collect in m_ClaimsAwaitingCompletion and are run again
// after it.
void CareerManager::OnCareerOnBoardingCompleted(const CareerOnBoardingCompleteArgs& completion) {
    Log::Info(" {0} completed successfully.....",
              completion.onBoardingAction ? completion.onBoardingAction->ActionType() : std::string());
    // Whoever reports waits behind a spinner: a report that cannot be made or is refused is answered too.
    const auto respond = [completion](bool isCompleted) {
        if (completion.responseAction) completion.responseAction(isCompleted);
    };
    // The null check has to come first, since the second test dereferences the step.
    if (!completion.onBoardingAction ||
        !Asset<CareerOnBoardingRewardScriptableData>()->Value().CanCompleteAction(*completion.onBoardingAction))
        return respond(false);

    const std::string type = completion.onBoardingAction->ActionType();
    // The entry itself, even with an empty list, tells OnCareerOnBoardingClaim that a completion
    // is under way. try_emplace leaves an existing entry alone, so a second report of the same
    // type does not lose claims already waiting.
    m_ClaimsAwaitingCompletion.try_emplace(type);
    const auto onAnswer = [this, type, respond](const FunctionAnswer<UpdateCareerOnBoardingRewardResult>& answer) {
        // The claims are moved out and the entry erased before they are run again. If the entry
        // were still there, a claim of a refused step would be put back to wait for an answer that
        // has already come.
        std::vector<OnClaimCareerOnBoardingActionEventArgs> claims;
        if (const auto waiting = m_ClaimsAwaitingCompletion.find(type); waiting != m_ClaimsAwaitingCompletion.end()) {
            claims = std::move(waiting->second);
            m_ClaimsAwaitingCompletion.erase(waiting);
        }
        if (!answer.Succeeded()) {
            // An error on the answer means that the call itself failed; otherwise the back-end
            // answered and refused. Both end in the same refusal to the caller.
            Log::Error(answer.error ? "Error in Career Selection : {}" : "Error in Career Path Selection Data : {}",
                       answer.Message());
            respond(false);
        } else {
            for (const CareerOnBoardingStep& step :
                 Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
                // The step is found by the type the back-end names in its answer, not by the type
                // that was sent.
                if (step->type != answer.result.type) continue;
                step->isCompleted = true;
                break;
            }
            Asset<CareerOnBoardingRewardScriptableData>()->onStepsChanged();
            respond(true);
        }
        // Now the step is either open to its claim or refused with it.
        for (const OnClaimCareerOnBoardingActionEventArgs& claim : claims) OnCareerOnBoardingClaim(claim);
    };
    CallWrapped<UpdateCareerOnBoardingRewardResult>(Constant::FunctionUpdateCareerOnBoardingReward,
                                                    UpdateCareerOnBoardingRewardRequest{.progressActionType = type},
                                                    {this, onAnswer});
}

// Nobody waits for reports the manager makes by itself, so no responseAction is given; the handler
// checks for that before answering.
void CareerManager::CompleteOnBoardingStep(const CareerOnBoardingStep& step) {
    OnCareerOnBoardingCompleted({.onBoardingAction = step});
}

// Opens the step after the one just claimed, and only that one. With steps A, B and C, claiming A
// reports B, while claiming C reports nothing because no step follows it.
void CareerManager::CompleteNextOnBoardingStep(const std::string& claimedType) {
    const auto& steps = Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions;
    const auto claimed = std::ranges::find(steps, claimedType, &CareerOnBoardingRewardAction::type);
    // The end test must come before std::next, which may not be applied to the end of the list.
    if (claimed == steps.end() || std::next(claimed) == steps.end()) return;
    const CareerOnBoardingStep& next = *std::next(claimed);
    // The career choice and the level steps open by themselves.
    if (next->isCompleted || dynamic_cast<const LevelCareerOnBoardingRewardAction*>(next.get()) ||
        dynamic_cast<const SecondCareerOnBoardingAction*>(next.get()))
        return;
    CompleteOnBoardingStep(next);
}

// Offers a new rank to the first level step that is not yet completed. One rank change reports at
// most one step, even if the rank jumps from 3 to 5.
void CareerManager::CheckAndUpdateOnBoardingRank(int rank) {
    for (const CareerOnBoardingStep& step :
         Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
        auto* levelStep = dynamic_cast<LevelCareerOnBoardingRewardAction*>(step.get());
        if (!levelStep || levelStep->isCompleted) continue;
        // Set before the report, because the report passes this same step to CanCompleteAction.
        levelStep->currentRank = rank;
        CompleteOnBoardingStep(step);
        return;
    }
}

// A claim ends in one of three ways: it is refused at once, it waits for its step's completion, or
// it goes to the back-end. A waiting claim comes through here a second time and is judged afresh.
void CareerManager::OnCareerOnBoardingClaim(const OnClaimCareerOnBoardingActionEventArgs& claim) {
    if (!claim.actionReward) return claim.responseAction(false, Localized("Something went wrong"));
    if (!Asset<CareerOnBoardingRewardScriptableData>()->Value().CanClaimAction(*claim.actionReward)) {
        // A step whose completion is still on its way, such as the career's once the choice is answered, is claimed
        // as soon as the back-end has answered it, however slow that answer is.
        const auto waiting = m_ClaimsAwaitingCompletion.find(claim.actionReward->ActionType());
        if (waiting != m_ClaimsAwaitingCompletion.end()) return waiting->second.push_back(claim);
        return claim.responseAction(false, Localized("Something went wrong"));
    }

    const auto onAnswer = [this, claim](const FunctionAnswer<UpdateCareerOnBoardingRewardResult>& answer) {
        if (answer.Succeeded()) {
            // The rewards are taken while the argument is being built, so the inventory and the
            // step flags are up to date before the claimer hears of success. The next step is
            // reported only afterwards.
            claim.responseAction(true, TakeOnBoardingRewards(answer.result));
            return CompleteNextOnBoardingStep(answer.result.type);
        }
        Log::Error(answer.error ? "Error in Career Selection : {}" : "Error in Claim Career Onboarding Item : {}",
                   answer.Message());
        claim.responseAction(false, Localized("Something went wrong"));
    };
    // The two flags are opposites, so one is set in each request: a claim without the random
    // reward sends claimNoRandomReward, an ordinary one sends isClaimAction.
    const UpdateCareerOnBoardingRewardRequest request{.claimNoRandomReward = claim.claimWithoutRandomReward,
                                                      .isClaimAction = !claim.claimWithoutRandomReward,
                                                      .progressActionType = claim.actionReward->ActionType()};
    CallWrapped<UpdateCareerOnBoardingRewardResult>(Constant::FunctionUpdateCareerOnBoardingReward, request,
                                                    {this, onAnswer});
}

// Marks the step as claimed, puts the rewards into the inventory and returns the id of the first
// car among them, or an empty string when there is none.
std::string CareerManager::TakeOnBoardingRewards(const UpdateCareerOnBoardingRewardResult& result) {
    for (const CareerOnBoardingStep& step :
         Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
        // The flag is combined, not assigned: a plain assignment would clear it on the steps
        // claimed earlier, as their type differs from the answer's.
        step->isClaimed |= step->type == result.type;
    }
    Asset<CareerOnBoardingRewardScriptableData>()->onStepsChanged();
    if (result.claimedRewards.empty()) {
        Log::Info("No Reward Items Found In Claimed Rewards.");
        return {};
    }

    std::vector<std::string> carIds;
    for (const InventoryItem& reward : result.claimedRewards) {
        // Cars are told from other rewards by their stack id alone. The rest still reach the
        // inventory below but raise no unlock.
        if (reward.StackId == CarWithoutCharacter) carIds.push_back(reward.Id);
    }
    // The items are handed to the inventory before the cars are announced as unlocked and the
    // character grant is raised. With two cars X and Y, both are unlocked, but only X is returned
    // to the claimer.
    Asset<ExecuteGameInventoryOperationEvent>()->Add(result.claimedRewards, Location);
    if (carIds.empty()) return {};
    Asset<UnlockCarsScriptableEvent>()->Raise(carIds);
    Asset(Events::GrantCarCharacterIfRequired)->Raise();
    return carIds.front();
}

void CareerManager::ReadWantedSystem(const LoginResult& login) {
    const std::string* text = login.TitleData.Find(TitleWantedSystem);
    if (!text) return;

    // One reporter serves both the errors handed to onError and the one that is thrown. After a
    // throw SetValue has not run, so the previous configuration stays in use.
    const auto report = [](const JsonError& error) {
        Log::Error("Null Error deserializing Wanted System Config: {}", error.what());
    };
    try {
        Asset<WantedSystemData>()->SetValue(FromJson<WantedSystemConfig>(*text, {.onError = report}));
    } catch (const JsonError& error) {
        report(error);
    }
}

// The career is settled at the Economy state, when the inventory is looked up; other states are
// ignored.
void CareerManager::OnDataInitializationState(DataInitializeState state) {
    if (state != DataInitializeState::Economy) return;

    for (const CareerType career : {CareerType::Police, CareerType::Drifter}) {
        if (const InventoryItem* item =
                Asset<BackendPlayerInventoryData>()->GetInventoryItem(Config().Find(career)->itemId)) {
            // A copy is passed because CheckAndUpdateCareer raises events and reads the item again
            // afterwards. A listener that changes the inventory then cannot leave it with a
            // dangling reference.
            CheckAndUpdateCareer(career, InventoryItem(*item));
        }
    }
    // Listeners also hear that there is no career, so they need not wait for an initialization
    // that will not come.
    if (m_Career->GetActiveCareerType() == CareerType::None) m_Career->onPlayerCareerInitialized(CareerType::None);
}

// Makes a career the active one if its item says it is active, and otherwise changes nothing. The
// new progression is in place before onPlayerCareerInitialized is raised, but its rank and
// experience follow only with ApplyStatistics.
void CareerManager::CheckAndUpdateCareer(CareerType career, const InventoryItem& careerItem) {
    if (career == CareerType::None) return Log::Info("[Career] :: No Career Selected");
    const CareerKeys* keys = CareerUtil::KeysOf(career);
    if (!keys) return Log::Error("[Career] :: Invalid Career Selected Type");
    const CareerProgressionPtr progression = TryReadProgression(career, careerItem);
    if (!progression || !progression->isActive) return;

    // Read at the next login to ask early for this career's statistics.
    Preferences::SetInt(Constant::SelectedCareerProtectedPrefs, static_cast<int>(career));
    if (const auto seconds =
            ReadPlayerData<int64_t>(Asset<BackendPlayerScriptableData>()->ReadOnlyData(), keys->rankUpdatedAt)) {
        progression->rankUpdatedTime = DateTime::FromUnixSeconds(*seconds);
    }
    m_Career->Value().playerCareerConfig.playerCareerProgression = progression;
    // The new progression has no loaded rank yet. Until ApplyStatistics sets this again, an ended
    // promotion is only noted as pending.
    m_IsStatisticsApplied = false;
    m_Career->onPlayerCareerInitialized(career);
    Log::Info("[Career] :: -> {0} Found ||| {1}", career, careerItem.Id);
    // Because the flag was just cleared, an ended promotion is held back here. ApplyStatistics
    // sends it, either at once from the cache below or when the answer arrives.
    CheckForPromotionRequestAndCompletion();
    GetAndSetPlayerCareerStats(career);
}

// Applies the cached statistics if they belong to the active career, and asks the back-end
// otherwise. For example, a Drifter answer cached at login is used without a second request once
// the inventory makes Drifter active.
void CareerManager::GetAndSetPlayerCareerStats(CareerType career) {
    if (career == m_Career->GetActiveCareerType()) {
        // The cache is emptied whether or not it fits, so an old answer cannot be applied to a
        // later switch of career.
        const auto cached = std::exchange(m_CachedStatistics, std::nullopt);
        if (cached && cached->career == career) return ApplyStatistics(*cached);
    }

    const CareerKeys* keys = CareerUtil::KeysOf(career);
    if (!keys) return Log::Error("Stat Name Not Found For Rank = {0} Or Xp = {1}", true, true);

    GetStatisticsRequest request{.Names = {keys->rankStatistic, keys->xpStatistic}};
    // Only a drifter's progression holds the number of stops, so only a drifter's request asks for
    // it.
    if (career == CareerType::Drifter) request.Names.push_back(Constant::DrifterStopCount);
    BackendClient::Instance().Send(
        request, {this, [this, career](const StatisticsResult& result) { OnStatistics(career, result); }},
        {this, [](const BackendError& error) { Log::Error("Got Error To Get Stats --> {}", error.Message); }});
}

// The active career may have changed since the request. Statistics of the active career are
// applied, those that come before a career is known are cached, and those of another career are
// dropped.
void CareerManager::OnStatistics(CareerType career, const StatisticsResult& result) {
    // The dereference relies on GetAndSetPlayerCareerStats, which sends no request for a career
    // without keys.
    const CareerKeys& keys = *CareerUtil::KeysOf(career);
    const std::optional<int> rank = ValueOf(result, keys.rankStatistic);
    // This must come before ApplyStatistics. SetPlayerRank there writes the rank into the local
    // tag, after which the comparison would find no difference and the back-end's tag would not be
    // updated. A missing rank is not passed on as 1.
    if (rank) UpdateTagRankIfDifferent(career, *rank);

    // A missing or zero rank counts as 1. Missing experience stays empty, so ApplyStatistics
    // leaves the current value alone.
    const CareerStatistics statistics{career, std::max(rank.value_or(1), 1), ValueOf(result, keys.xpStatistic),
                                      ValueOf(result, Constant::DrifterStopCount)};
    const CareerType active = m_Career->GetActiveCareerType();
    if (active == career) ApplyStatistics(statistics);
    if (active == CareerType::None) m_CachedStatistics = statistics;
}

// Completes the initialization that CheckAndUpdateCareer began. The loaded rank and experience are
// set without notifying, since they are no change for the player to see; listeners read them on
// onPlayerCareerPostInitialized. It can run more than once for a career when the early request and
// a later one are both answered after the inventory.
void CareerManager::ApplyStatistics(const CareerStatistics& statistics) {
    SetPlayerRank(statistics.rank, false, false);
    if (statistics.xp) SetPlayerXp(*statistics.xp, false, true);
    if (auto* drifter = m_Career->GetPlayerProgression<DrifterCareerProgression>()) {
        drifter->numberOfTimesStopped = statistics.numberOfTimesStopped.value_or(0);
    }
    m_IsStatisticsApplied = true;
    m_Career->onPlayerCareerPostInitialized(statistics.career);
    InitializeRoleController(statistics.career);
    // The completion request carries the current rank, so it could not be sent before the rank was
    // set above. The exchange clears the mark, so a later run does not send it again.
    if (std::exchange(m_IsCompletionPending, false)) RequestPromotionCompletion(true);
}

void CareerManager::RequestToPromoteCareerRank(const CareerData::Response& respond) {
    const RequestToCareerRankUpRequest request{.selectedCareer = m_Career->GetActiveCareerType(),
                                               .currentRank = m_Career->Progression().currentRank};
    const auto onAnswer = [this, respond](const FunctionAnswer<RequestToCareerRankUpResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Error in Request To Career Rank Up : {}", answer.Message());
            return respond(false, answer.Message());
        }
        // Both calls that follow read these ticks: the first starts or replaces the timer, the
        // second plans the phone's reminder for the same end.
        m_Career->Progression().promotionCompleteTicks = answer.result.promotionCompleteTicks;
        CheckForPromotionRequestAndCompletion();
        SetLocalNotificationForRankUp();
        respond(true, "Success");
        ReportMissionActions<RequestRankUpMissionAction>();
    };
    CallWrapped<RequestToCareerRankUpResult>(Constant::FunctionRequestToCareerRankUp, request, {this, onAnswer});
}

// Brings the timer and the request flag in line with promotionCompleteTicks. Ticks below 1 mean
// that no promotion was asked for, a past end asks for completion now or once the statistics are
// in, and a future end starts the timer.
void CareerManager::CheckForPromotionRequestAndCompletion() {
    PlayerCareerConfig& player = m_Career->Value().playerCareerConfig;
    const int64_t ticks = m_Career->Progression().promotionCompleteTicks;
    if (ticks < 1) {
        Log::Info("Not Requested for Promotion Rank Up.");
        player.isRequestedForPromotion = false;
        if (m_Timers->HasTimer(PromotionTimerId)) m_Timers->DisposeTimer(PromotionTimerId);
        return;
    }
    Log::Info("Request Found for Promotion Rank Up.");
    const DateTime end(ticks);
    if (ServerNow() >= end) {
        if (m_IsStatisticsApplied) return RequestPromotionCompletion(true);
        m_IsCompletionPending = true;
        return;
    }
    player.isRequestedForPromotion = true;
    // An existing timer may still run towards an older end, for instance before a time reduction,
    // so it is replaced and not kept.
    StartPromotionTimer(end, m_Timers->HasTimer(PromotionTimerId));
}

// With a timer already under the id, the new one starts only from the callback of the old one's
// disposal. The end is captured by value because that callback may run after this method has
// returned, while the start is read from the clock when it runs.
void CareerManager::StartPromotionTimer(DateTime end, bool afterDisposing) {
    if (!afterDisposing) {
        Log::Info("Starting Promotion Timer for Rank Up.");
        m_Timers->StartTimer(PromotionTimerId, ServerNow(), end)
            .TimerCompleteEvent()
            .Add(this, &CareerManager::OnPromotionCompleted);
        return;
    }
    m_Timers->GetTimer(PromotionTimerId).Dispose({this, [this, end](std::string) {
                                                      Log::Info(
                                                          "Starting Promotion Timer for Rank Up After Disposing.");
                                                      ScriptableTimer& timer = m_Timers->GetTimer(PromotionTimerId);
                                                      timer.StartTimer(PromotionTimerId, ServerNow(), end);
                                                      timer.TimerCompleteEvent().Add(
                                                          this, &CareerManager::OnPromotionCompleted);
                                                  }});
}

void CareerManager::SetLocalNotificationForRankUp(bool isRemoval) {
    const Ref<LocalNotificationManager> notifications = GetManager<LocalNotificationManager>();
    if (!notifications) return;
    RankUpNotificationAction update;
    // Removal is handled before the career and time are looked at, so it also works when the end
    // has already passed.
    if (isRemoval) {
        update.removeNotification = true;
        return notifications->UpdateLocalNotification(update);
    }
    if (m_Career->GetActiveCareerType() == CareerType::None) return;
    const DateTime end(m_Career->Progression().promotionCompleteTicks);
    const DateTime now = ServerNow();
    if (now >= end) return;
    // The cast drops the fraction: 90 seconds left give 1 minute and a reminder, 59 seconds give 0
    // and none.
    update.rankUpTimeInMinutes = static_cast<int>((end - now).TotalMinutes());
    // Under a minute the promotion is as good as done, and the phone has nothing to tell.
    if (update.rankUpTimeInMinutes >= 1) notifications->UpdateLocalNotification(update);
}

void CareerManager::OnPromotionCompleted(std::string timerId, ScriptableTimer& timer) {
    if (timerId != PromotionTimerId) return Log::Error("Error in OnPromotionCompleted : {}", timerId);
    // The listener is removed and the timer disposed of before the completion is requested. That
    // is why the request is told that there is no timer left for it to dispose of.
    timer.TimerCompleteEvent().Remove(this, &CareerManager::OnPromotionCompleted);
    m_Timers->DisposeTimer(PromotionTimerId);
    RequestPromotionCompletion(false);
}

void CareerManager::RequestPromotionCompletion(bool disposeTimer) {
    PromotionUpgradeOrTimeReduce(
        {.isPromotionComplete = true, .responseAction = {this, [this, disposeTimer](const auto* result) {
                                                             // A null result means that the call failed or came
                                                             // too early, and the timer is then left alone. The
                                                             // timer is looked up again here because
                                                             // OnPromotionAnswer, which runs first, may already
                                                             // have disposed of it.
                                                             if (result && disposeTimer &&
                                                                 m_Timers->HasTimer(PromotionTimerId))
                                                                 m_Timers->DisposeTimer(PromotionTimerId);
                                                         }}});
}

// Serves both the completion of a promotion and the shortening of its wait. A completion that
// comes too early is answered with null here, without a call.
void CareerManager::PromotionUpgradeOrTimeReduce(const ReduceTimeOrPromoteCompleteArgs& args) {
    UpgradePromotionOrReduceTimeRequest request{.selectedCareer = m_Career->GetActiveCareerType(),
                                                .currentRank = m_Career->Progression().currentRank};
    if (args.isPromotionComplete) {
        // The exact moment of the end counts as completed, which matches the test in
        // CheckForPromotionRequestAndCompletion.
        if (ServerNow() < DateTime(m_Career->Progression().promotionCompleteTicks)) {
            Log::Info("Promotion Time Is Not Completed Yet.");
            if (args.responseAction) args.responseAction(nullptr);
            return;
        }
        request.isPromotion = true;
    } else {
        // Taken over only when no completion is asked for, so a request to complete does not also
        // ask for a shorter wait.
        request.isTimeReduce = args.isTimeReduce;
    }
    const auto onAnswer = [this, args](const FunctionAnswer<UpgradePromotionOrReduceTimeResult>& answer) {
        OnPromotionAnswer(args, answer);
    };
    CallWrapped<UpgradePromotionOrReduceTimeResult>(Constant::FunctionUpgradePromotionOrReduceTime, request,
                                                    {this, onAnswer});
}

void CareerManager::OnPromotionAnswer(const ReduceTimeOrPromoteCompleteArgs& args,
                                      const FunctionAnswer<UpgradePromotionOrReduceTimeResult>& answer) {
    // A failed call is answered too, so that a waiting screen is released.
    if (!answer.Succeeded()) {
        Log::Error("Error in Promotion Upgrade Or Time Reduce : {}", answer.Message());
        if (answer.IsShortOfFunds()) TellShortOfFunds(answer.Message());
        if (args.responseAction) args.responseAction(nullptr);
        return;
    }
    const UpgradePromotionOrReduceTimeResult& result = answer.result;
    PlayerCareerProgression& progression = m_Career->Progression();
    // Ranking up closes the promotion: the flag, the timer and the reminder go before the new
    // values are announced. Otherwise a positive updatedTicks is a new end for the same wait.
    if (result.isRankedUp) {
        progression.promotionCompleteTicks = result.updatedTicks;
        m_Career->Value().playerCareerConfig.isRequestedForPromotion = false;
        if (m_Timers->HasTimer(PromotionTimerId)) m_Timers->DisposeTimer(PromotionTimerId);
        SetLocalNotificationForRankUp(true);
        // Experience is set before the rank, so listeners of onCareerRankChange already read the
        // value that belongs to the new rank.
        SetPlayerXp(result.currentXp, true, true);
        SetPlayerRank(result.currentRank, true, true);
    } else if (result.updatedTicks > 0) {
        progression.promotionCompleteTicks = result.updatedTicks;
        // If the shortened wait is already over, this asks for the completion straight away and
        // starts no timer.
        CheckForPromotionRequestAndCompletion();
        // The wait is shorter now, and the reminder moves with its end.
        SetLocalNotificationForRankUp();
    }
    if (!result.abilities.empty()) {
        const CareerType career = progression.GetCareerType();
        Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(result.abilities, Location, {},
                                                               Config().Find(career)->collectionId);
    }
    if (!result.updatedCurrency.empty()) ApplyBalances(result.updatedCurrency, Location);
    // Answered last, when the progression has been updated and the inventory and currency changes
    // passed on. The pointer refers to the answer, so it is good only during the call.
    if (args.responseAction) args.responseAction(&result);
}

// Reports an activity of the player's own, using their own ids. The callback hears true only if
// the answer brought updated career data.
void CareerManager::ExecuteCareerActivity(const std::string& activity, Action<bool> callback) {
    m_PendingActivityCallback = std::move(callback);
    const Asset<BackendPlayerScriptableData> player;
    const ExecuteCareerActivityXpRequest request{.titleId = player->EntityId(),
                                                 .backendId = player->BackendId(),
                                                 .careerType = m_Career->GetActiveCareerType(),
                                                 .activityType = activity};
    CallWrapped<ExecuteCareerActivityXpResult>(Constant::FunctionExecuteCareerActivityXp, request,
                                               {this, &CareerManager::OnActivityAnswer});
}

void CareerManager::OnActivityAnswer(const FunctionAnswer<ExecuteCareerActivityXpResult>& answer) {
    bool outcome = false;
    if (!answer.Succeeded()) {
        const std::string code = answer.error ? answer.error->CodeName : EnumName(answer.result.errorCode);
        Log::Error("Error in Execute Career Activity Xp : {}", code);
        Log::Error("Error in Execute Career Activity Xp : {}", answer.Message());
    } else if (const std::optional<UpdatedCareerData>& updated = answer.result.updatedData) {
        // A level of zero carries no new rank, so the present one is kept.
        if (updated->updatedLevel != 0) SetPlayerRank(updated->updatedLevel, true, true);
        // Asking for an ID is heard at once, and counted without the bar.
        const auto activity =
            CareerUtil::TryParseResolvedActivity(answer.result.resolvedCareer, answer.result.resolvedActivity);
        // For these two activities the experience is still stored and announced, but with
        // showProgress false. An activity that cannot be parsed counts as an ordinary one and
        // shows it.
        const bool isQuiet =
            activity && (*activity == CareerUtil::Activity(PoliceXpActivityType::GainAskIdOnRiskDrifter) ||
                         *activity == CareerUtil::Activity(PoliceXpActivityType::LoseAskIdOnNonRiskDrifter));
        SetPlayerXp(updated->updatedXp, true, !isQuiet);
        outcome = true;
    }
    // An answer without new experience changed nothing; the caller still hears of it, so that nothing waits for ever.
    if (auto callback = std::exchange(m_PendingActivityCallback, {})) callback(outcome);
}

// Nobody listens for the answer: the experience belongs to another player, and this player's
// progression must not take it over.
void CareerManager::ExecuteCareerActivityForOtherPlayer(CareerType career, const std::string& activity,
                                                        const std::string& titleId, const std::string& backendId) {
    CallWrapped<ExecuteCareerActivityXpResult>(
        Constant::FunctionExecuteCareerActivityXp,
        ExecuteCareerActivityXpRequest{
            .titleId = titleId, .backendId = backendId, .careerType = career, .activityType = activity});
}

void CareerManager::HandleSpeedCamActivity() {
    const CareerType career = m_Career->GetActiveCareerType();
    PlayActivitySound(career == CareerType::Police ? ActivitySoundType::Cam_Fixed : ActivitySoundType::Cam_Broke);
    // Decided once, before the call, so that the request and the police's analytics below agree on
    // whether this camera is rewarded.
    const bool isRewarded = CanUpdateCareerXp();
    if (isRewarded) {
        CallWrapped<UpdateSpeedCameraXpResult>(Constant::FunctionUpdateSpeedCameraXp,
                                               UpdateSpeedCameraXpRequest{.careerType = career},
                                               {this, &CareerManager::OnSpeedCameraAnswer});
    }
    if (career == CareerType::Police) {
        // A police repair during the cooldown is logged with 0, and
        // LogAnalyticsCareerActivityEvent then leaves the experience out of the event.
        LogAnalyticsCareerActivityEvent(
            EnumName(PoliceXpActivityType::GainFixCamera),
            isRewarded ? Config().policeCareer.xpMapping.ValueOr(PoliceXpActivityType::GainFixCamera, 0) : 0);
    } else if (career == CareerType::Drifter) {
        LogAnalyticsCareerActivityEvent(
            EnumName(DrifterXpActivityType::GainBreakCamera),
            Config().drifterCareer.xpMapping.ValueOr(DrifterXpActivityType::GainBreakCamera, 0));
    }
}

void CareerManager::OnSpeedCameraAnswer(const FunctionAnswer<UpdateSpeedCameraXpResult>& answer) {
    if (!answer.Succeeded()) return Log::Error("Error in Update Speed Camera Xp: {}", answer.Message());
    // CanUpdateCareerXp reads this same record. Without the update it would go on judging by the
    // cooldown known at login and ask for a reward again too soon.
    Asset<BackendPlayerScriptableData>()->ReadOnlyData()[Constant::ReadOnlySpeedCameraCooldown].Value =
        ToJson(answer.result.speedCameraCooldown);
    SetPlayerXp(answer.result.updatedXp, true, true);
    Log::Info("Speed Camera Xp Updated Successfully. {0}", answer.result.updatedXp);
}

float CareerManager::SpeedCameraCooldownMinutes(CareerType career) const {
    if (career == CareerType::Drifter) return Config().drifterCareer.breakSpeedCamCooldownMins;
    return career == CareerType::Police ? Config().policeCareer.healSpeedCamCooldownMins : 0;
}

// Tells whether a camera may be rewarded now. No record, or no entry for this career, means yes; a
// record that cannot be read means no.
bool CareerManager::CanUpdateCareerXp() const {
    const DataRecord* record =
        Asset<BackendPlayerScriptableData>()->ReadOnlyData().Find(Constant::ReadOnlySpeedCameraCooldown);
    if (!record) return true;
    SpeedCameraCooldowns cooldowns;
    try {
        cooldowns = FromJson<SpeedCameraCooldowns>(record->Value);
    } catch (const JsonError& error) {
        Log::Error("[Career] :: The speed camera cooldown cannot be read: {}", error.what());
        return false;
    }
    const CareerType career = m_Career->GetActiveCareerType();
    // A career that has never been rewarded for a camera has nothing to wait for.
    const int64_t* last = cooldowns.Find(career);
    if (!last) return true;
    // The comparison is strict: with a last reward at 12:00 and a cooldown of 10 minutes, 12:10
    // exactly is still too early and the next tick is not.
    return ServerNow() > DateTime(*last).AddMinutes(SpeedCameraCooldownMinutes(career));
}

void CareerManager::PlayActivitySound(ActivitySoundType sound) {
    // The enumerator's number is what the sound receives, so renumbering ActivitySoundType changes
    // what it is told to play.
    m_ActivitySound.PlayOneShotWithParameter(Object().Position(), {{"Enum Value", static_cast<float>(sound)}});
}

void CareerManager::LogAnalyticsCareerActivityEvent(const std::string& activity, int xp) {
    std::vector<AnalyticsParameter> parameters{{"activity_type", activity}};
    // Zero is left out and not sent, so an event without activity_xp stands for an activity that
    // earned nothing.
    if (xp != 0) parameters.push_back({"activity_xp", xp});
    Asset<AnalyticsLogEvent>()->Log("career_activity", parameters);
}

// The other career's controller is deactivated before the chosen one is initialized, so on a
// switch from police to drifter the two are not active together. Either controller may be unset.
// ApplyStatistics calls this, so the rank is known by then.
void CareerManager::InitializeRoleController(CareerType career) {
    if (policeAbilityController && career != CareerType::Police && policeAbilityController->Object().IsActiveSelf())
        policeAbilityController->DeactivateCareer();
    if (drifterAbilityController && career != CareerType::Drifter && drifterAbilityController->Object().IsActiveSelf())
        drifterAbilityController->DeactivateCareer();
    if (career == CareerType::Police && policeAbilityController) policeAbilityController->InitializeController(*this);
    if (career == CareerType::Drifter && drifterAbilityController)
        drifterAbilityController->InitializeController(*this);
}

// Asks the back-end to correct the player's tag when its rank differs from the statistic. The
// career must have a rank in the tag, as the pointer is dereferenced directly.
void CareerManager::UpdateTagRankIfDifferent(CareerType career, int rank) {
    if (*TagRankOf(m_Player->Value().playerTagData, career) == rank) return;

    const auto onAnswer = [this, career](const FunctionAnswer<UpdatePlayerTagDataCareerRankResult>& answer) {
        if (answer.error)
            return Log::Error("Got Error In Update Player Tag Data For Police Rank : {}", answer.Message());
        if (!answer.Succeeded())
            return Log::Error("Error in Update Player Tag Data For {0} Rank : {1}", career, answer.Message());
        // A success without tag data leaves the local tag as it is.
        if (!answer.result.updatedTagData) return;
        m_Player->Value().playerTagData = *answer.result.updatedTagData;
        Log::Info("Player Tag Data Updated Successfully For {0} Rank :: {1}", career,
                  ToJson(answer.result.updatedTagData));
    };
    // The arguments are an empty object, so the rank itself is not sent and the back-end has to
    // find it.
    Asset<RequestToUpdatePlayerTagDataEvent>()->Raise({MakeFunctionRequest<UpdatePlayerTagDataCareerRankResult>(
        Constant::FunctionUpdatePlayerTagDataCareerRank, Json::object(), {this, onAnswer})});
}

void CareerManager::OnCareerSelection(CareerType career, const CareerData::Response& respond) {
    const CareerType active = m_Career->GetActiveCareerType();
    if (career == CareerType::None || career == active) {
        Log::Info("[Career] :: Same Career Selected ||| {0}", career);
        return respond(false, Localized("Career Already Selected"));
    }
    // The cooldown applies to switching only; a first choice of career is not held back.
    if (active != CareerType::None) {
        const TimeSpan left = Config().SwitchCooldownLeft(DateTime(m_Career->Progression().activatedAt), ServerNow());
        if (left > TimeSpan::Zero()) {
            // Total hours are used so that days are not lost: a wait of one day, four hours and
            // five minutes reads as 28h 5m.
            return respond(false, Localized("Career can be switched after {0}h {1}m cooldown.",
                                            static_cast<int>(left.TotalHours()), left.Minutes()));
        }
    }

    const auto onAnswer = [this, career, respond](const FunctionAnswer<CareerPathSelectionResult>& answer) {
        OnCareerSelected(career, answer, respond);
    };
    CallWrapped<CareerPathSelectionResult>(Constant::FunctionCareerPathSelection,
                                           CareerPathSelectionRequest{.selectedCareer = career}, {this, onAnswer});
}

void CareerManager::OnCareerSelected(CareerType career, const FunctionAnswer<CareerPathSelectionResult>& answer,
                                     const CareerData::Response& respond) {
    if (!answer.Succeeded()) {
        Log::Error(answer.error ? "Error in Career Selection : {}" : "Error in Career Path Selection Data : {}",
                   answer.Message());
        return respond(false, Localized("Something went wrong"));
    }
    // The old career and its activation time are read before CheckAndUpdateCareer replaces the
    // progression; read later, they would describe the new career.
    const CareerType oldCareer = m_Career->GetActiveCareerType();
    // The second answer to a double tap.
    if (oldCareer == career) return respond(true, {});
    const int64_t oldActivation = m_Career->Progression().activatedAt;

    // The career path's step of the choice is reported before anyone hears of the career, so that a claim of it
    // that follows (the tutorial's) waits for its answer rather than finding it not yet completed.
    for (const CareerOnBoardingStep& step :
         Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
        if (dynamic_cast<const SecondCareerOnBoardingAction*>(step.get()) && !step->isCompleted)
            CompleteOnBoardingStep(step);
    }
    const CareerPathSelectionResult& result = answer.result;
    const Asset<ExecuteGameInventoryOperationEvent> inventory;
    inventory->Overwrite(result.careerItems, Location);
    if (result.updatedTagData) m_Player->Value().playerTagData = *result.updatedTagData;
    inventory->Overwrite(result.defaultAbilities, Location, {}, Config().Find(career)->collectionId);
    // Each returned item goes through the same check as at login, so an item whose progression is
    // not active is passed over and only an active one takes effect.
    for (const InventoryItem& item : result.careerItems) CheckAndUpdateCareer(Config().CareerOfItem(item.Id), item);

    // Raised for a switch but not for a first choice, and only after the new progression has been
    // put in place.
    if (oldCareer != CareerType::None) m_Career->onCareerSwitched(career);
    respond(true, {});
    // Without an earlier activation the duration is 0 and not a span counted from the start of the
    // calendar.
    const int duration = oldActivation > 0 ? WholeSecondsSince(DateTime(oldActivation)) : 0;
    Asset<AnalyticsLogEvent>()->Log("career_select",
                                    {{"previous_career", EnumName(oldCareer)}, {"career_duration", duration}});
}

// Sets the rank in the progression and in the local tag. Loading passes false for both flags; a
// rank gained in play passes true for both.
void CareerManager::SetPlayerRank(int rank, bool shouldNotify, bool shouldLogAnalytics) {
    Log::Info("Set Career Rank :: {0} {1}", m_Career->GetActiveCareerType(), rank);
    PlayerCareerProgression& progression = m_Career->Progression();
    const int oldRank = std::exchange(progression.currentRank, rank);
    // Listeners are also told whether the rank rose: 3 to 4 gives true, while an unchanged or
    // lower rank gives false.
    if (shouldNotify) m_Career->onCareerRankChange(rank, rank > oldRank);
    if (shouldLogAnalytics) {
        // The duration is taken before rankUpdatedTime is renewed below; the other way round it
        // would come out as about 0. With no known time it is logged as 0.
        const int duration = progression.rankUpdatedTime ? WholeSecondsSince(*progression.rankUpdatedTime) : 0;
        Asset<AnalyticsLogEvent>()->Log("career_rank", {{"previous_rank", oldRank}, {"rank_duration", duration}});
        progression.rankUpdatedTime = ServerNow();
    }
    // The pointer is null for a career without a rank in the tag, and the tag is then left alone.
    if (int* tagRank = TagRankOf(m_Player->Value().playerTagData, progression.GetCareerType())) *tagRank = rank;
}

// The value is stored even when nobody is notified. showProgress changes nothing here and is only
// passed on to the listeners.
void CareerManager::SetPlayerXp(int xp, bool shouldNotify, bool showProgress) {
    Log::Info("Set Career Xp :: {0} {1}", m_Career->GetActiveCareerType(), xp);
    m_Career->Progression().rankXp = xp;
    if (shouldNotify) m_Career->onCareerXpChange(xp, showProgress);
}

}  // namespace NORV::Velkor
