#pragma once

#include "camera_character/character/driving_pose.h"
#include "camera_character/data/camera_data.h"
#include "platform/character/ability.h"

namespace NORV::Velkor {

/// The driver's arms as an ability, for a character that is seated by other means than VehicleDrive.
class VehicleDriving : public Ability, public DrivingPose {
public:
    Ref<RigBuilder> rigBuilder;
    int driverRigIndex = 0;

    void SetRig(const CarDriverRigData& data) { PlaceInCar(data); }

    bool IsConcurrent() const override { return true; }
    std::optional<float> AbilityFloatData() const override { return m_FloatData; }

protected:
    void OnCreate() override;
    void AbilityStarted() override;
    void AbilityStopped(bool force) override;
    void Update() override;

private:
    void SetLayerActive(bool active);
    void OnCameraChanged(const ChangeGameplayCameraEventArgs& camera);

    Asset<ChangeGameplayCameraEvent> m_ChangeGameplayCameraEvent;
    float m_FloatData = 0;
};

}  // namespace NORV::Velkor
