#pragma once
/// The first step of the police lessons: play in the city in the tutorial's police car and uniform, and a drifter
/// parked ahead, driven by a computer-held prisoner, whom the later steps stop, arrest and take to a cell.

#include <optional>

#include "core/data/game_state.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "gameplay/tutorial/tutorial_step_base.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class RigidBody;
}

namespace NORV::Velkor {

class CarConfiguration;
class CharacterConfiguration;
class PoliceCareerTutorial;
struct PoliceCareerProgression;

/// Hands the police role its own handlers back: the ask for an ID and the seat request are no longer the tutorial's.
/// The tutorial manager calls it whenever the police lessons end, completed or skipped.
void ReleasePoliceRoleFromTutorial();

class PoliceStartGameplayStep : public VelkorTutorialStep {
public:
    /// Car ids of the car list; the police car must be in it, or the player's own car is played.
    std::string defaultCarConfiguration = "car-dawria";
    std::string drifterCarAssetReference = "car-nasma";
    /// Outfit ids.
    std::string characterConfiguration = "police-patrol";
    std::string prisonerConfiguration = "character-street";
    /// The template that marks the prisoner.
    AssetReference prisonerTargetObject;
    /// The sound bank of the officer's voice lines; none when empty.
    std::string policeDialogueBank;
    Vector3 initialPolicePosition;
    Quaternion initialPoliceRotation;
    Vector3 initialDrifterPosition;
    Quaternion initialDrifterRotation;
    /// False leaves the start of play to someone else.
    bool playGame = true;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

    bool IsHoldingLoadingScreen() const { return IsHoldingLoading(); }

protected:
    void StopForSkip() override;

private:
    Routine SwapCarAndCharacter();
    void GameStateChange(GameState state);
    void OnCutSequenceMessageEvent(const std::string& message);
    void OnCarSpawnComplete(Ref<SceneObject> car);
    void OnCharacterSpawnComplete(Ref<SceneObject> character);
    Routine WaitForGround();
    Routine StageOpponent();
    Routine SeatPrisoner();

    /// Takes the prisoner and its car out of the world.
    void RemoveOpponent();

    Ref<PoliceCareerTutorial> m_PoliceCareerTutorial;
    /// The tutorial's car and uniform, until the car and the character have spawned.
    TutorialPlay::LentCarAndCharacter m_Lent;
    Ref<RigidBody> m_carRigidBody;
    Ref<SceneObject> m_DrifterCar;
    Ref<SceneObject> m_Prisoner;
    TemplateHandle m_DrifterCarHandle;
    InstanceHandle m_CharacterAddressableHandle;
    bool m_IsBankLoaded = false;
};

/// The police progression of the player's career; null for another career.
PoliceCareerProgression* PoliceProgression();

}  // namespace NORV::Velkor
