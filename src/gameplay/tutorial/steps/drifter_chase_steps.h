#pragma once
/// The drifter's first police chase, staged in play: passengers in the car and a police car held out of sight, the
/// police car brought in behind with its siren, and the chase along the arrow to the safe house.

#include "core/data/game_state.h"
#include "gameplay/tutorial/steps/cut_sequence_steps.h"
#include "gameplay/tutorial/tutorial_step_base.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class CarProperties;
class CharacterLocomotionController;
class PoliceSiren;

/// The tutorial of the first chase; its steps share what they spawn through it.
class DrifterCareerPoliceChaseAiTutorial : public Tutorial {
public:
    /// The catalogue id of the police car.
    std::string policeCarAssetReference;
    /// A scene of navigation for the police driver, loaded beside the map.
    std::string aiNavigationScene;
    /// The template of the passengers.
    std::string characterPrefab;
    /// Of the drifter's lines; empty for none.
    std::string drifterDialogueBank;

    // Filled and emptied by the steps; never saved.
    Ref<CarProperties> playerCar;
    Ref<CarProperties> copCar;
    Ref<PoliceSiren> copSiren;
    std::vector<Ref<CharacterLocomotionController>> npcCharacters;

    void Configure(const Json& settings) override;
};

/// Prepares the chase behind the loading screen: the police car spawned and hidden, the navigation loaded, the
/// player's car at its start with passengers hanging out of the windows. Done when all four are ready.
class DrifterPerformDriftingWithNpc : public VelkorTutorialStep {
public:
    Vector3 policeCarPosition, policeCarRotation;
    /// Catalogue ids, one passenger each.
    std::vector<std::string> npcCharacterConfigurations;
    Vector3 carTargetPosition, carTargetRotation;

    void Configure(const Json& settings) override;
    StepResume HowToResume() const override { return StepResume::Stages; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
    void OnDestroy() override;

    /// The police car, the navigation, the player's car and the passengers.
    static constexpr int PreparationCount = 4;
    int StepActionCount() const { return m_StepActionCount; }

private:
    void GameStateChange(GameState state);
    Routine PreparePoliceCar();
    void LoadNavigationScene();
    void OnCarSpawnComplete(const Ref<SceneObject>& car);
    Routine WaitForGroundForMovePosition();
    Routine WaitAndSetPoliceSirenOff();
    Routine SetCarNpcs();
    Routine SetNpcAsHangoutState();
    /// A preparation that cannot end: the player is let into the world, from where the lessons can be skipped.
    void GiveUp(std::string_view reason);
    void UpdateStepAction();

    Ref<DrifterCareerPoliceChaseAiTutorial> m_Chase;
    TemplateHandle m_PoliceCarHandle;
    int m_StepActionCount = 0;
    int m_NpcGeneratedCount = 0;
    bool m_IsBankLoaded = false;
};

/// Brings the police car in behind the player, lights and siren on, and plays its cut sequence.
class DrifterCopShowcaseStep : public CutSequenceStep {
public:
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }

private:
    Routine MovePoliceCarBehindTheScene();
    void OnCutSceneMessage(const std::string& message);

    Ref<DrifterCareerPoliceChaseAiTutorial> m_Chase;
};

/// The police car chases the player along the arrow to the safe house; the arrival's cut sequence ends play.
class DrifterCopChaseStep : public CutSequenceStep {
public:
    /// The route: its first two children are where the arrow points.
    std::string policeChaseObjectsReference;

    void Configure(const Json& settings) override;
    /// It goes on from the police car that the showcase brings in behind the player, lights and siren on.
    StepResume HowToResume() const override { return StepResume::AtTheOneBefore; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

private:
    void SetAiPoliceChasePlayer();
    void SetNpcToInsideCar();
    void OnCutSceneMessage(const std::string& message);
    void ReleaseAssets();

    Ref<DrifterCareerPoliceChaseAiTutorial> m_Chase;
    Ref<SceneObject> m_AiFollowObjectsInstance;
};

namespace ChaseTutorial {
/// Wait a second, then let the player drive the car again.
Routine SetCarFreeAfterfinishingNpcHangoutStateChanges();
/// Where the police car comes in: on the ground behind the camera, facing the player's car, level across.
Pose BehindTheCamera(Vector3 groundPoint, Vector3 playerCarPosition, float heightAboveGround, Quaternion pitch);
}  // namespace ChaseTutorial

}  // namespace NORV::Velkor
