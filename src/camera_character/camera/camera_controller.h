#pragma once

#include <map>

#include "camera_character/camera/camera_entity.h"
#include "camera_character/data/character_events.h"

namespace NORV {
class VehicleController;
}

namespace NORV::Velkor {

class ChallengeMode;

struct CustomCameraData {
    /// May be empty.
    Ref<CameraEntity> cameraEntity;
    Ref<SceneObject> cameraData;
};

/// Frames the player in play: a list of views for each of his situations, of which one view is on at a time.
class CameraController : public Component {
public:
    std::map<CameraSystemType, std::vector<CustomCameraData>> cameraEntities;
    /// A view for looking a car over; it is initialised with the car's views, and is in no list.
    CustomCameraData editorInspectCamera;
    Ref<Camera> mainCamera;

    /// An index beyond the active system's list gives the nearest there is.
    void ChangeCamera(int index);
    void SwitchCameraSystem(CameraSystemType type);
    void OnCutSceneSequenceToggle(bool isPlaying);

    CameraSystemType ActiveCameraSystem() const { return m_ActiveCameraSystemType; }
    int ActiveCameraIndex() const;

protected:
    void OnCreate() override;
    /// Listeners hear an event last added first. Being created after the rigs' own components, this one switches views
    /// before they adjust them.
    int ExecutionOrder() const override { return 50; }

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void InitializeSystem(CameraSystemType type, const CarCameraProperties* properties);
    void SwitchOffActiveSystem();
    void ResetVehicleCameras();
    void HoldCharacter(bool isHeld);

    void OnVehicleChanged();
    void OnCharacterSpawnComplete();
    void OnChangeCamera();
    void OnDriveStatusChanged(bool isDriving);
    void OnDroneStatusChanged(bool isFlying);
    void OnHangoutStatusChanged(const CharacterHangoutStatusChangedEventArgs& status);
    void OnCarHangoutChanged(const ChangeHangoutCarEventEventArgs& change);
    void OnPlayCharacterEmoteEvent(const std::string& emoteId);
    void OnGameChallengeStarted(Ref<ChallengeMode> challenge);
    void ChallengeCountDownStartedCallback();
    void OnCutSequenceMessageEvent(const std::string& message);

    Ref<CameraEntity> m_ActiveCamera;
    std::optional<CarCameraProperties> m_CarCameraProperties;
    CameraSystemType m_ActiveCameraSystemType = CameraSystemType::Car;
    CameraSystemType m_LastActiveCameraSystemType = CameraSystemType::Car;
    std::map<CameraSystemType, int> m_CameraSystemLastIndex{{CameraSystemType::Car, CarCameraIndex::Chase}};
    bool m_DoUpdateCamera = true;
    Ref<VehicleController> m_Car;
    /// What the character had before the drone went up.
    TypeId m_LastCharacterMovementType;
    bool m_CharacterHadInput = false;
};

/// Publishes a car's camera data to the telemetry in a scene that has no camera controller.
class VelkorCameraHelper : public Component {
public:
    void SetCameraTarget(SceneObject& car);
    void OnVehicleChanged();
};

}  // namespace NORV::Velkor
