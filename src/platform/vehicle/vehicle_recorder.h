#pragma once

// Records a car's drive, one entry for each physics step, and plays it back on a car.

#include <vector>

#include "platform/base/json.h"
#include "platform/scene/component.h"
#include "platform/vehicle/vehicle_inputs.h"

namespace NORV {

class VehicleController;

struct RecordedMotion {
    Vector3 velocity;
    Vector3 angularVelocity;
};

struct RecordedPose {
    Vector3 position;
    Quaternion rotation;
};

struct VehicleClip {
    std::string recordName;
    std::vector<VehicleInputs> inputs;
    std::vector<RecordedPose> transforms;
    std::vector<RecordedMotion> rigids;

    size_t StepCount() const { return std::min(transforms.size(), rigids.size()); }
};
DECLARE_JSON(VehicleClip);

class VehicleDriveRecorder : public Component {
public:
    enum class Mode { Neutral, Play, Record };

    Ref<VehicleController> vehicle;
    VehicleClip clip;

    Mode GetMode() const { return m_Mode; }
    /// Starts a new clip.
    void Record();
    /// Takes the car under external control until the clip ends.
    void Play();
    void Stop();

protected:
    int ExecutionOrder() const override { return -1001; }

private:
    void OnPhysicsStep() override;

    Mode m_Mode = Mode::Neutral;
    size_t m_Step = 0;
};

}  // namespace NORV
