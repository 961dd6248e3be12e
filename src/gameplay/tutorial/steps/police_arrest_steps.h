#pragma once
/// The police lessons after the start: the player drives up to the staged drifter, asks for the ID, reads its licence
/// and arrests it, seats it in the police car, drives to the station and walks it to a cell. Each step waits for one
/// hook of the police career, which the HUD and the prison call as they do in online play, and answers it locally.

#include "core/data/game_state.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV::Velkor {

class PoliceCareerTutorial;

/// What the police steps share: their tutorial, and the police progression they answer for.
class PoliceTutorialStep : public VelkorTutorialStep {
public:
    void CompleteTutorialStep() override;

protected:
    /// Takes the tutorial and, for a police career, its progression; false, with an error, outside the police lessons.
    bool TakePoliceContext();
    /// Until the step completes: a return to the garage ends what it waits for and frees the police role.
    void WatchForLeavingPlay();

    Ref<PoliceCareerTutorial> m_PoliceCareerTutorial;
    /// Held so that the progression outlives a career that is read again meanwhile.
    std::shared_ptr<PlayerCareerProgression> m_ProgressionHold;
    PoliceCareerProgression* m_PoliceCareerProgression = nullptr;
};

/// Done once the player's officer is close to the prisoner; the HUD is then told of the one drifter nearby.
class DetectDrifterStep : public PoliceTutorialStep {
public:
    /// Square metres.
    float detectionRangeSqr = 225;

    void Configure(const Json& settings) override;
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void ActionTakenInTutorialStep() override;

private:
    Routine CheckRange();

    Ref<SceneObject> m_Prisoner;
    Ref<SceneObject> m_Police;
};

/// Waits for the HUD's ask-for-ID button, which it keeps offering while the officer stands near the prisoner.
class AskForIdStep : public PoliceTutorialStep {
public:
    /// A string key.
    std::string stepTitle;
    /// Square metres within which the drifter counts as nearby.
    float detectionRangeSqr = 225;

    const std::string& StepTitle() const { return stepTitle; }

    void Configure(const Json& settings) override;
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

    void OnAskForId(const std::vector<std::string>& nearbyPlayers, const Action<bool>& response);

private:
    Routine ReportNearbyDrifter();
    void StopWaiting();
};

/// Hands the police licence view a made-up licence, talks the player through it, and arrests on any answer.
class ArrestDrifterStep : public PoliceTutorialStep {
public:
    int waitBeforeSendingFakeLicense = 1;
    std::vector<DialogueInfo> dialogues;
    /// Set once the dialogue has been read: the overlay then shows nothing more for the step.
    bool shouldHideDialogueView = false;

    /// The licence of the tutorial's drifter.
    static LicenseIdData FakeLicense();

    void Configure(const Json& settings) override;
    /// The licence is read to an officer on foot beside the prisoner, where the ask for the ID has brought him.
    StepResume HowToResume() const override { return StepResume::AtTheOneBefore; }
    void ExecuteTutorialStep() override;
    /// Hides the dialogue, and does not complete the step.
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine SendFakeLicense();
    void OnLicenseShown();
    void OnLicenseAnswered(bool isArrested, bool isPaymentRequired);
    Routine Arrest();
};

/// Waits for the HUD's seat button, then seats the officer at the wheel and the prisoner beside him. Taken up after a
/// restart, it has the officer hold the prisoner again beside his car, as the arrest left them.
class MakeDrifterSitInCarStep : public PoliceTutorialStep {
public:
    StepResume HowToResume() const override { return StepResume::InPlay; }
    /// A string key.
    std::string stepTitle;
    /// Seconds, as the HUD's escort timer reads them.
    int escortSeconds = 60;

    const std::string& StepTitle() const { return stepTitle; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

    void OnMakeDrifterSitInCar(const Action<bool, int>& response);

private:
    Routine ArrestAgain();
    Routine Seat();
    void StopWaiting();

    Action<bool, int> m_ResponseActionOfSitInCar;
};

/// Done at the station's arrest point, where both get out and the officer leads the prisoner. Taken up after a
/// restart, it seats the prisoner beside the officer again, as the seat request left them.
class EscortDrifterToPrisonStep : public PoliceTutorialStep {
public:
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine SeatAgain();
    Routine ReachStation();
};

/// Done at a free cell's entrance; the police role then has its own handlers back. Taken up after a restart, it brings
/// the officer's car to the station's arrest point and has him hold the prisoner beside it, as the drive there left
/// them.
class EscortDrifterToJailCellStep : public PoliceTutorialStep {
public:
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine ArriveAgain();
    void OnReachedJailPoint(uint8_t cell);
    void LockUpPrisoner();
};

/// Done once the player is back in the garage, also after a restart in between.
class WaitForSessionEndStep : public VelkorTutorialStep {
public:
    static constexpr char WaitForSessionEnd[] = "Wait_For_Session_End";

    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    void OnGameStateChanged(GameState state);
};

}  // namespace NORV::Velkor
