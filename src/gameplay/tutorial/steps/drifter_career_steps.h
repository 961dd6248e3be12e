#pragma once
/// The drifter's first evening in the city: into play on foot beside the tutorial car, to the car along the arrow, a
/// first score of drift points, and the car handed to a recorded drive.

#include <optional>

#include "core/data/game_state.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV {
class RigidBody;
class VehicleDriveRecorder;
}  // namespace NORV

namespace NORV::Velkor {

class CharacterLocomotionController;

/// From the home screen into the city with the tutorial car, character and paint: the car stands at one point and
/// the character at another. The loading screen stays up until the arrival's cut sequence starts its picture.
class StartDrifterCareerStep : public VelkorTutorialStep {
public:
    /// Catalogue ids.
    std::string defaultCarConfiguration;
    std::string characterConfiguration;
    /// The preset's name in the paint list; empty keeps the car's own.
    std::string carPaintPreset;
    /// Metres, and Euler angles in degrees.
    Vector3 carTargetPosition, carTargetRotation;
    Vector3 playerTargetPosition, playerTargetRotation;
    /// The sound bank of the drifter's lines, loaded for the rest of the run; empty for none.
    std::string drifterDialogueBank;
    /// The cut sequence that plays on arrival, whose picture lets the loading screen go; empty for none.
    std::string arrivalCutScene;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
    void OnDestroy() override;

protected:
    void StopForSkip() override;

private:
    Routine WaitForHomeView();
    Routine ChangeCarAndCharacter();
    void GameStateChange(GameState state);
    void OnCarSpawnComplete(const Ref<SceneObject>& car);
    void OnCharacterSpawnComplete(const Ref<SceneObject>& character);
    Routine WaitAndSetPoliceSirenOff(Ref<SceneObject> car);
    Routine WaitForGroundForMovePosition();
    Routine StopDriveCarAndCompleteCharacterSpawn();
    void OnCutSequenceMessageEvent(const std::string& message);

    TutorialPlay::LentCarAndCharacter m_Lent;
    Ref<RigidBody> m_CarRigidBody;
    Ref<CharacterLocomotionController> m_CharacterLocomotion;
    Ref<SceneObject> m_ArrivalCutScene;
    bool m_IsBankLoaded = false;
};

/// Shows the arrow from the character to the car, and is done once the character drives.
class DrifterCareerStep02 : public VelkorTutorialStep {
public:
    /// A key: "Get in your car".
    std::string stepTitle;
    const std::string& StepTitle() const { return stepTitle; }

    void Configure(const Json& settings) override;
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }

private:
    void OnDriverStatusChangedEvent(bool isDriving);
};

/// Done once the player has scored `targetDriftPoints`, or `stepTimeout` seconds after its start, whichever comes
/// first; the score is checked four times a second.
class PerformDriftingStep : public VelkorTutorialStep {
public:
    float targetDriftPoints = 0;
    /// Seconds of game time.
    float stepTimeout = 120;

    void Configure(const Json& settings) override;
    /// The drift is driven from the car that the step before it seats the player in.
    StepResume HowToResume() const override { return StepResume::AtTheOneBefore; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

    static constexpr double CheckSeconds = 0.25;

private:
    bool IsDone() const;
    Routine MonitorDrift();
    void CancelMonitor();

    /// Game seconds.
    double m_StartTime = 0;
};

/// Hands the player's car to a recorded drive, and is done at once while the drive goes on.
class PlayerTakesCarControlStep : public VelkorTutorialStep {
public:
    /// Under assets/recordings/.
    std::string recordedClip;

    void Configure(const Json& settings) override;
    /// Begun in play, the drive starts again from its first pose, the player at the wheel where the start of play
    /// seats him; the praise shown over the drive is taken up here too.
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override { ApplyCarControlToPlayer(); }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }

    Ref<VehicleDriveRecorder> Recorder() const { return m_Recorder; }

private:
    void ApplyCarControlToPlayer();

    Ref<VehicleDriveRecorder> m_Recorder;
};

}  // namespace NORV::Velkor
