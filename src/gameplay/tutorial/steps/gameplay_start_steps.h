#pragma once
/// Steps that take a new player into play with the tutorial's own car, and grant the tutorial's experience.

#include <optional>

#include "core/data/game_state.h"
#include "gameplay/tutorial/data/tutorial_functions.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV {
class RigidBody;
class Scene;
}  // namespace NORV

namespace NORV::Velkor {

class CharacterLocomotionController;
template <class Result>
struct FunctionAnswer;

/// Takes the player from the garage into the city in the tutorial car, which stands where a recorded drive begins,
/// with the character beside it, while the loading screen stays up.
class StartGamePlayStep : public VelkorTutorialStep {
public:
    /// Catalogue ids of the car and the character lent for this play.
    std::string defaultCarConfiguration;
    std::string characterConfiguration;
    /// Its first pose is where the car stands; without one the car stays where play puts it.
    std::string replayFileName = "tutorial-replay";
    /// A scene of spectators, loaded beside the map; empty for none.
    std::string crowdScene;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

protected:
    void StopForSkip() override;

private:
    Routine StartPlay();
    void GameStateChange(GameState state);
    void OnCarSpawnComplete(const Ref<SceneObject>& car);
    void OnCharacterSpawnComplete(const Ref<SceneObject>& character);
    Routine WaitForGroundAndPlace();
    /// Whether a restart takes play up past the step after this one.
    bool IsPlayTakenUpFurtherOn() const;
    Routine StopDriveAndStepAside();
    void UnloadCrowd();

    TutorialPlay::LentCarAndCharacter m_Lent;
    std::optional<RecordedPose> m_InitialPlayerTransform;
    Ref<RigidBody> m_CarRigidBody;
    Ref<CharacterLocomotionController> m_CharacterLocomotion;
    Ref<Scene> m_Crowd;
    bool m_IsCrowdReady = false;
};

/// Opens a started room of the player's own on the room service, and is done once the player drives in it.
class StartQuickGamePlayStep : public VelkorTutorialStep {
public:
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }

    /// "Velkor_" and eight lower-case hexadecimal digits.
    static std::string NewRoomName();

private:
    Routine CreateRoomOnceTheGarageStands();
    void GameStateChange(GameState state);
    Routine WaitForPlayerVehicle();
};

/// Grants the tutorial's experience through the server, shows the level-up and its rewards, and is done when the
/// player closes it. A player who skips may still be granted it, once back in the garage.
class UpdatePlayerXpStep : public VelkorTutorialStep {
public:
    int updatePlayerXp = 0;
    bool executeStepOnSkip = false;

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

    /// "{id}_isLevelUpdate": set from a level-up answer until the step ends, so that a step interrupted while the
    /// level-up shows completes at its next start.
    std::string LevelUpdateFlagKey() const;

private:
    void RequestXp(int amount);
    void OnXpAnswer(const FunctionAnswer<UpdatePlayerXpResult>& answer);
    void OnRewardsGranted(const UpdatePlayerXpResult& result, const std::vector<Inventory>& granted);
    void GrantSkipXp();
    void AnswerPendingSkip();
    void DeleteLevelUpdateFlag() const;

    Action<> m_SkipResponseAction;
};

/// Done as soon as it starts.
class CompleteTutorialMissionStep : public VelkorTutorialStep {
public:
    void ExecuteTutorialStep() override { UpdateTutorialStep(*this); }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
};

/// The numbers of the analytics event "user_progression", from the player's last level-up to now, both in UTC.
struct UserProgression {
    int timeTakenToLevelUp = 0;
    int offlinePlaySinceLastLevel = 0;
    int onlinePlaySinceLastLevel = 0;
    /// -1 when there is no next level.
    int nextLevelTargetXp = -1;
};
/// Sends it for the new level, and stamps the level-up time.
UserProgression LogUserProgression(int newLevel);

}  // namespace NORV::Velkor
