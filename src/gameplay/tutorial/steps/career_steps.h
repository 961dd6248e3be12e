#pragma once
/// The first career choice, the onboarding reward that comes with it, and the onboarding steps that the tutorial
/// completes for the player.

#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV::Velkor {

/// A tutorial about one step of the career onboarding path, whose steps end at once when its reward is taken.
class ChooseRandomCarTutorial : public Tutorial {
public:
    /// A chosen career counts as the reward taken.
    bool checkIsCareerSelected = false;
    /// The `type` of the onboarding step, as the title data spells it.
    std::string onBoardingActionType;

    void Configure(const Json& settings) override;
    /// The configured onboarding step of that type; null when the path has none.
    CareerOnBoardingStep OnBoardingAction() const;
    bool AlreadyClaimedReward() const;
};

/// Waits for the player's first career, then claims the onboarding step that choosing it completes.
class WaitForSelectCareerStep : public VelkorTutorialStep {
public:
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

private:
    void OnPlayerCareerInitialized(CareerType career);
    Routine WatchSpinner();
    void Claim();
    void StopListening();

    Ref<ChooseRandomCarTutorial> m_ChooseRandomCarTutorial;
};

/// Completes one step of the career onboarding path, behind the spinner, once any spinner already up has gone.
class CompleteCareerOnBoardingActionTutorialStep : public VelkorTutorialStep {
public:
    /// The `type` of the onboarding step, as the title data spells it.
    std::string onBoardingAction;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    /// The step ends only on the report's answer or a skip.
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine MonitorProcessingView();
    void UpdateOnBoardingActionComplete();
    void OnReportAnswered(bool isCompleted);

    bool m_IsProcessingShown = false;
};

/// Opens the career path from the home screen, once the garage has one.
class ShowProgressPathViewTutorialStep : public VelkorTutorialStep {
public:
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }

private:
    Routine CheckAndExecuteHomeView();
};

/// Points at the claim of one step of the career path; the press both claims and ends the step.
class PressClaimCareerProgressPathStep : public VelkorTutorialStep {
public:
    /// The `type` of the onboarding step whose claim is lit, as the title data spells it.
    std::string progressPathActionType;

    const std::string& ProgressPathActionType() const { return progressPathActionType; }
    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }

private:
    Routine WaitForFrames();
};

/// Waits while the claimed car is brought out and shown, until the car screens hand the garage back.
class WaitForClaimingRandomCarStep : public VelkorTutorialStep {
public:
    bool hasToShowHomeViewOnComplete = true;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

private:
    void OnRandomCarClaimed();

    bool m_HasListenerRegistered = false;
};

}  // namespace NORV::Velkor
