#pragma once

#include <map>
#include <string>
#include <vector>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "core/data/scriptable_timer.h"
#include "core/data/sound_assets.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/career_on_boarding_data.h"

namespace NORV::Velkor {

class DrifterAbilityController;
class PlayerConfigScriptableData;
class PoliceAbilityController;

/// Learns the player's career at sign-in, chooses or switches it through the back-end, and keeps rank and experience.
class CareerManager : public VelkorManager {
public:
    /// Set by the scene; each stays inactive until its career is the player's.
    Ref<PoliceAbilityController> policeAbilityController;
    Ref<DrifterAbilityController> drifterAbilityController;

    void SetPlayerRank(int rank, bool shouldNotify, bool shouldLogAnalytics);
    void SetPlayerXp(int xp, bool shouldNotify, bool showProgress);
    void GetAndSetPlayerCareerStats(CareerType career);
    /// Makes it the player's career, if the item says that it is active.
    void CheckAndUpdateCareer(CareerType career, const InventoryItem& careerItem);

    /// Asks the back-end to start the wait for the next rank.
    void RequestToPromoteCareerRank(const CareerData::Response& respond);
    /// Pays to shorten the wait, or completes a wait that has ended.
    void PromotionUpgradeOrTimeReduce(const ReduceTimeOrPromoteCompleteArgs& args);
    /// Brings the promotion timer in line with the stored end of the wait.
    void CheckForPromotionRequestAndCompletion();

    /// Reports something that the player did which the career rewards or penalises; the back-end applies the
    /// experience of its own tables. A newer report takes over the callback, which hears whether it counted.
    void ExecuteCareerActivity(const std::string& activity, Action<bool> callback = {});
    /// On behalf of the other side of an investigation, who has left; nothing is awaited.
    void ExecuteCareerActivityForOtherPlayer(CareerType career, const std::string& activity, const std::string& titleId,
                                             const std::string& backendId);
    /// The player broke (drifter) or mended (police) a speed camera.
    void HandleSpeedCamActivity();
    /// Whether the active career's speed-camera cooldown has passed.
    bool CanUpdateCareerXp() const;
    void PlayActivitySound(ActivitySoundType sound);
    /// The amount is left out when it is 0.
    void LogAnalyticsCareerActivityEvent(const std::string& activity, int xp);
    /// Completes the first level step of the path that is still open, if the rank has passed its level.
    void CheckAndUpdateOnBoardingRank(int rank);

    ~CareerManager() override;

protected:
    void AddListeners() override;

private:
    struct CareerStatistics {
        CareerType career = CareerType::None;
        int rank = 1;
        std::optional<int> xp;
        std::optional<int> numberOfTimesStopped;
    };

    void OnBackendLogin(const LoginResult& login);
    void ReadOnBoarding(const LoginResult& login);
    void ReadWantedSystem(const LoginResult& login);
    void OnDataInitializationState(DataInitializeState state);

    void OnStatistics(CareerType career, const StatisticsResult& result);
    void ApplyStatistics(const CareerStatistics& statistics);
    /// Starts the role controller of the player's career, once its rank is known, and stops the other one.
    void InitializeRoleController(CareerType career);
    void UpdateTagRankIfDifferent(CareerType career, int rank);

    void OnCareerSelection(CareerType career, const CareerData::Response& respond);
    void OnCareerSelected(CareerType career, const FunctionAnswer<CareerPathSelectionResult>& answer,
                          const CareerData::Response& respond);

    void OnActivityAnswer(const FunctionAnswer<ExecuteCareerActivityXpResult>& answer);
    void OnSpeedCameraAnswer(const FunctionAnswer<UpdateSpeedCameraXpResult>& answer);
    float SpeedCameraCooldownMinutes(CareerType career) const;

    void OnCareerOnBoardingCompleted(const CareerOnBoardingCompleteArgs& completion);
    void OnCareerOnBoardingClaim(const OnClaimCareerOnBoardingActionEventArgs& claim);
    /// Completes a step that the player has reached, such as the first at sign-in or the next after a claim.
    void CompleteOnBoardingStep(const CareerOnBoardingStep& step);
    /// The plain step that follows one just claimed, once the back-end has opened it.
    void CompleteNextOnBoardingStep(const std::string& claimedType);
    /// Returns the id of the first car among them, if any.
    std::string TakeOnBoardingRewards(const UpdateCareerOnBoardingRewardResult& result);

    void OnPromotionCompleted(std::string timerId, ScriptableTimer& timer);
    void StartPromotionTimer(DateTime end, bool afterDisposing);
    /// Schedules the phone's reminder for the end of the promotion's wait, or takes it away.
    void SetLocalNotificationForRankUp(bool isRemoval = false);
    /// Completes the promotion; a result disposes the timer that was running when it was asked for.
    void RequestPromotionCompletion(bool disposeTimer);
    void OnPromotionAnswer(const ReduceTimeOrPromoteCompleteArgs& args,
                           const FunctionAnswer<UpgradePromotionOrReduceTimeResult>& answer);

    const GameCareerConfig& Config() const { return m_Career->Value().gameCareerConfig; }

    Asset<CareerData> m_Career;
    Asset<CareerOnBoardingEventCollection> m_OnBoardingEvents;
    Asset<PlayerConfigScriptableData> m_Player;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<DataInitializeStateScriptableEvent> m_DataState;

    /// Those that arrived ahead of their career.
    std::optional<CareerStatistics> m_CachedStatistics;
    Asset<ScriptableTimerManager> m_Timers;
    SoundEvent m_ActivitySound{CareerSounds::Activity};
    /// Only the latest report's callback is kept.
    Action<bool> m_PendingActivityCallback;
    bool m_IsStatisticsApplied = false;
    /// A wait found over before the rank was known.
    bool m_IsCompletionPending = false;
    /// Steps whose completion the back-end has still to answer, by type, and the claims of them that wait for it.
    std::map<std::string, std::vector<OnClaimCareerOnBoardingActionEventArgs>> m_ClaimsAwaitingCompletion;
};

}  // namespace NORV::Velkor
