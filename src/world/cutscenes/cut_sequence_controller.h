#pragma once

/// A cutscene is an object with a timeline director and a controller, whose actions wire the timeline into the running
/// game and undo that when "SequenceEnded" is raised.

#include "platform/physics/contact.h"
#include "platform/scene/component.h"
#include "world/data/cut_scene_data.h"

namespace NORV {
class Camera;
class PlayableDirector;
class TargetGroup;
class VehicleController;
}  // namespace NORV

namespace NORV::Velkor {

class FollowTarget;

class SequenceActionBase {
public:
    virtual ~SequenceActionBase() = default;

    virtual void Initialize(PlayableDirector& director) = 0;
    virtual void Dispose() {}
};

/// Destroys the root object of the director's hierarchy.
class AutoDisposeCutSceneAction : public SequenceActionBase {
public:
    void Initialize(PlayableDirector& director) override;
    void Dispose() override;

private:
    Ref<SceneObject> m_CutScene;
};

/// Stops the player's car and holds it from "SequenceStarted" to the end, while the player cannot see it.
class HoldPlayerCarAction : public SequenceActionBase, public Owner {
public:
    void Initialize(PlayableDirector& director) override;
    void Dispose() override;

private:
    void OnMessage(const std::string& message);

    Ref<VehicleController> m_Held;
};

/// Binds the camera tracks to the brain of the player's camera.
class CameraRigBrainAction : public SequenceActionBase {
public:
    void Initialize(PlayableDirector& director) override;
};

/// Points the cutscene's targets at the players named in GameplayCutSceneScriptableData.
class CameraRigCameraTargetAction : public SequenceActionBase {
public:
    void Initialize(PlayableDirector& director) override;

    /// Frames the extra players as a group, in place of the four targets below.
    bool useGroupTarget = false;
    Ref<TargetGroup> targetGroup;
    Ref<FollowTarget> mainCarFollowTarget, mainCharacterFollowTarget, opponentCarFollowTarget,
        opponentCharacterFollowTarget;
};

/// Binds the video tracks to the main camera, and afterwards gives that its post-processing back.
class CameraRigVideoTrackAction : public SequenceActionBase {
public:
    void Initialize(PlayableDirector& director) override;
    void Dispose() override;

private:
    Ref<Camera> m_Camera;
    bool m_PostProcessingEnabled = false;
};

class CutSequenceController : public Component {
public:
    template <class Action>
    Action& Add() {
        return static_cast<Action&>(*sequenceActions.emplace_back(std::make_unique<Action>()));
    }

    void DisposeCutScene();

    Ref<PlayableDirector> playableDirector;
    std::vector<std::unique_ptr<SequenceActionBase>> sequenceActions;

protected:
    void OnStart() override;
};

/// Raises a cut-sequence message when something enters its trigger.
class EventMessageOnColliderTrigger : public Component, public ContactListener {
public:
    void OnTriggerEnter(Collider& other) override;

    std::string triggerMessage = CutSequenceMessages::SequenceEnded;
    bool triggerOneTime = true;

private:
    bool m_IsTriggered = false;
};

/// Starts a timeline when something enters its trigger.
class TimelinePlayerHelper : public Component, public ContactListener {
public:
    void OnTriggerEnter(Collider& other) override;

    Ref<PlayableDirector> playableDirector;
};

}  // namespace NORV::Velkor
