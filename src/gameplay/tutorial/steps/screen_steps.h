#pragma once
/// Steps on the garage's screens: the player's name, the car gallery, and the way into play.

#include "core/data/game_state.h"
#include "gameplay/tutorial/steps/game_state_step.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV::Velkor {

struct UpdatePlayerNameResponseArgs;

/// The player chooses a display name. The overlay checks its length and hands it over in a fresh step.
class EnterYourNameStep : public VelkorTutorialStep {
public:
    /// Carried: the name that the player typed.
    std::string playerName;

    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
    void OnDestroy() override;

    bool IsUpdatingPlayerName() const { return m_UpdatingPlayerName; }

private:
    void PlayerNameUpdated(const UpdatePlayerNameResponseArgs& answer);

    std::string m_PlayerName;
    bool m_UpdatingPlayerName = false;
};

/// Points at the button of the car gallery; done on its press.
class PressCarGalleryStep : public VelkorTutorialStep {
public:
    /// Keys.
    std::string stepTitle, stepMessage;
    const std::string& StepTitle() const { return stepTitle; }
    const std::string& StepMessage() const { return stepMessage; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override { ShowOverlay(); }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
};

/// Points at the play button; done once play has begun, however the player got there.
class PressPlayGameStep : public GameStateStep {
public:
    /// Keys.
    std::string stepTitle, stepMessage;
    const std::string& StepTitle() const { return stepTitle; }
    const std::string& StepMessage() const { return stepMessage; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
};

/// The play button of the home screen leads straight into the city. While this step runs, the home screen's own
/// play handler leaves the start to it.
class CareerPressPlayGameStep : public VelkorTutorialStep {
public:
    /// Keys.
    std::string stepTitle, stepMessage;
    const std::string& StepTitle() const { return stepTitle; }
    const std::string& StepMessage() const { return stepMessage; }

    void Configure(const Json& settings) override;
    void EnterPlayToResume() override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

private:
    void GameStateChange(GameState state);
    void LoadStepViews();
    void StopListening();
    Routine EnterPlayOnceTheGarageStands();
};

/// Sends the player back to the garage, and is done once it stands.
class ReturnToGarageStep : public GameStateStep {
public:
    StepResume HowToResume() const override { return StepResume::LeadsToGarage; }
    void ExecuteTutorialStep() override;
};

}  // namespace NORV::Velkor
