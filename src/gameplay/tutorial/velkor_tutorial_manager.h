#pragma once

#include <optional>
#include <vector>

#include "gameplay/career/data/career_type.h"
#include "gameplay/tutorial/tutorial_manager.h"
#include "platform/base/date_time.h"
#include "platform/tween/tween.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

class CareerData;

/// Ties the tutorials to the player's account and career: it saves their progress, starts them once the career is
/// known, and decides when a player of that career has nothing left to learn.
class VelkorTutorialManager : public TutorialManager {
public:
    void StartTutorial();
    void StartPoliceTutorial() { StartManualTutorial(TypeId::Of<PoliceCareerTutorial>()); }
    void LogTutorialAnalyticsEvent(const TutorialStep& step, bool isTutorialSkipped);

    void OnCompleteTutorial(Tutorial& tutorial) override;
    void ExecuteAllTutorialCompletedAction() override;

    /// Set before the manager is created; it then listens to nothing.
    bool disableTutorials = false;
    /// Set for developers only. It takes effect at the next start.
    Action<> resetCareerTutorial;

protected:
    void OnManagerCreate() override;

private:
    struct FadedBus {
        const char* path;
        float defaultVolume = 0;
        Tween fade;
    };

    void OnBackendLogin(const LoginResult& login);
    void OnPlayerCareerInitialized(CareerType career);
    void ResetCareerForTutorial();
    void ResetCareerTutorial();
    void CheckToStartManualPoliceTutorial();
    void HasCareerSpecificTutorialCompleted();
    void OnSkipTutorial();
    void SaveProgress(bool isCompleted, Action<> onSaved = {});
    void SendProgress();
    /// Marks the steps before the saved one of the tutorial that was running as done.
    void ResumeRunningTutorial(const TutorialProgress& progress);
    /// The step of play that a restart takes up, after applying its `StepResume`; -1 when play is not entered again.
    static int PlayStepToResume(const Tutorial& tutorial, int garageStep, int playStep);
    void OnStepExecuted(TutorialStep& step);
    /// Counts the tutorials of the other careers as done.
    void LeaveOutOtherCareers(CareerType career);

    void ManageCutsceneSound(bool isLowered);
    void RestoreSoundAtOnce();

    Asset<CareerData> m_Career;
    std::vector<int> m_CompletedTutorials;
    /// Where a restart would resume, as saved.
    int m_RunningTutorialId = 0;
    int m_RunningStepIndex = 0;
    int m_PlayStepIndex = -1;
    /// After a restart in the middle of play: the garage's step that goes back into play once the garage stands, until
    /// the next step starts.
    const TutorialStep* m_ResumeEntry = nullptr;
    bool m_HasAskedToEnterPlay = false;
    /// The progress to save once the save on its way has been answered, and what waits for it to land.
    std::optional<TutorialProgress> m_UnsentProgress;
    std::vector<Action<>> m_OnUnsentSaved;
    bool m_IsSavingProgress = false;
    /// From the start of a scene load out of the garage until the garage stands again.
    bool m_IsAwayFromGarage = false;
    DateTime m_LastTutorialCompletedTime;
    bool m_HasCareerTutorialKey = false;
    bool m_IsInitializedTutorials = false;
    bool m_PlayerTutorialDataInitialized = false;
    bool m_PlayerCareerInitialized = false;
    bool m_ShouldIgnoreAllTutorialCompletedAction = false;
    /// Empty while the sound is at its own level.
    std::vector<FadedBus> m_FadedBuses;
};

}  // namespace NORV::Velkor
