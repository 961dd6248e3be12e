#pragma once
/// Steps that play cut sequences in the open world: timed camera moves with the characters' lines over them, which
/// the player may cut short. Each cut sequence says "SequenceEnded" at its end, or when it is cut short.

#include <optional>

#include "core/data/game_state.h"
#include "gameplay/tutorial/steps/game_state_step.h"
#include "gameplay/tutorial/tutorial_step_base.h"
#include "platform/audio/audio.h"
#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_recorder.h"

namespace NORV {
class SceneObject;
class VehicleDriveRecorder;
}  // namespace NORV

namespace NORV::Velkor {

/// The base of the steps that play a cut sequence. While one plays, the overlay types its lines and offers to cut it
/// short.
class CutSequenceStep : public VelkorTutorialStep {
public:
    /// The template of the cut sequence.
    std::string cutSequencePrefabAsset;
    /// Spoken over it, one after another.
    std::vector<DialogueInfo> dialogues;

    void Configure(const Json& settings) override;
    bool IsCutScenePlaying() const { return bool(m_CutSceneInstance); }
    /// Ends the cut sequence now, as its own end would.
    void SkipCutScene();

protected:
    /// Plays the cut sequence of that template; a failed load leaves the step waiting, to be skipped.
    void PlayCutScene(const std::string& key);
    void ReleaseCutScene();
    void StopForSkip() override;

private:
    Ref<SceneObject> m_CutSceneInstance;
    InstanceHandle m_CutSceneHandle;
};

/// A cut sequence of the player's car and a police car, each on its recorded drive, that ends back in the garage.
class DrifterSafeHouseCutSqeuenceStep : public CutSequenceStep {
public:
    /// The catalogue id of the police car.
    std::string policeCarAssetReference;
    /// Recorded drives under assets/recordings/.
    std::string playerReplayFileName = "tutorial-replay";
    std::string policeReplayFileName = "tutorial-replay";
    bool returnToGarage = true;

    void Configure(const Json& settings) override;
    /// Begun in play, it plays again from its start, the player at the wheel where the start of play seats him.
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
    void OnDestroy() override;

private:
    Routine PreparePoliceCar();
    void OnCutSequenceMessage(const std::string& message);
    void Release();

    Ref<SceneObject> m_PlayerRecorderObject, m_PoliceRecorderObject;
    Ref<VehicleDriveRecorder> m_PlayerRecorder, m_PoliceRecorder;
    std::optional<RecordedPose> m_PlayerStart, m_PoliceStart;
    Ref<SceneObject> m_PoliceCar;
    TemplateHandle m_PoliceCarHandle;
};

/// A short film of the player's car, over which the game's sound is lowered. The film may move the car out of sight
/// behind it, and a voice may speak over it; the step ends with the film.
class VideoCinematicPlayerStep : public CutSequenceStep {
public:
    bool moveCarBehindTheScene = false;
    /// Where the film moves the car: a world position, and Euler angles in degrees.
    Vector3 carTargetPosition, carTargetRotation;
    /// The sound event spoken over the film; nothing is spoken when empty.
    std::string cutsceneAudioEvent;

    void Configure(const Json& settings) override;
    /// Begun in play, the film runs again from its start, and the praise after it is taken up here.
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
    void OnDestroy() override;

private:
    void OnCutSequenceMessage(const std::string& message);
    void MoveCarBehindTheScene();
    void StartAudio();
    void StopAudio();
    void SetCarCameraEnabled(bool isEnabled);
    void CleanupCutscene();

    EventInstance m_CutsceneAudio;
    bool m_IsCarCameraDisabled = false;
};

/// Once the player sits in the car, a crowd watches it drive a recorded run in a cut sequence.
class DriftingCutSequenceStep : public CutSequenceStep {
public:
    /// A scene of spectators; empty for none.
    std::string crowdScene;
    std::string replayFileName = "tutorial-replay";

    void Configure(const Json& settings) override;
    /// Begun in play, it waits again for the player, whom the start of play sets down beside the car.
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
    void OnDestroy() override;

private:
    void OnDriveStatusChanged(bool isDriving);
    void OnCutSequenceMessage(const std::string& message);
    void Release();

    Ref<SceneObject> m_RecorderObject;
    Ref<VehicleDriveRecorder> m_Recorder;
    Ref<Scene> m_Crowd;
};

/// Done at the next arrival in the garage, or at once where it starts in the garage, as after a restart on the way.
class ProgressionPathUnlock01Step : public GameStateStep {
public:
    StepResume HowToResume() const override { return StepResume::LeadsToGarage; }
    void ExecuteTutorialStep() override;
};

/// What a cut sequence's timeline may say to the steps that play it.
namespace TutorialCutMessages {
inline constexpr char StartPlayerReplay[] = "StartPlayerReplay";
inline constexpr char PlayPoliceCar[] = "PlayPoliceCar";
inline constexpr char StartPoliceSiren[] = "StartPoliceSiren";
inline constexpr char PlayCarReplay[] = "PlayCarReplay";
inline constexpr char VideoStarted[] = "CutSceneVideoStarted";
inline constexpr char SafeHouseReached[] = "CutSceneDrifterSafeHouseReached";
inline constexpr char AudioStarted[] = "CutSceneAudioStarted";
inline constexpr char AudioEnded[] = "CutSceneAudioEnded";
inline constexpr char MoveCarBehindTheVideo[] = "CutSceneMoveCarBehindTheVideo";
}  // namespace TutorialCutMessages

}  // namespace NORV::Velkor
