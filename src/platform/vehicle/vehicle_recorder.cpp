/*
 * Samples the car's inputs, pose and velocities in each physics step while recording, and writes
 * them back at the same pace while playing. Playback marks the car as externally controlled, and
 * Stop hands it back.
 */
#include "platform/vehicle/vehicle_recorder.h"

#include "platform/base/json_record.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV {

DEFINE_JSON(VehicleInputs, (), (throttle, brake, steer, handbrake, boost));
DEFINE_JSON(RecordedPose, (), (position, rotation));
DEFINE_JSON(RecordedMotion, (), (velocity, angularVelocity));
DEFINE_JSON(VehicleClip, (), (recordName, inputs, transforms, rigids));

void VehicleDriveRecorder::Record() {
    // Must come before the mode changes: recording over a running playback would otherwise leave
    // the car under external control.
    Stop();
    clip = {.recordName = clip.recordName};
    m_Mode = Mode::Record;
}

void VehicleDriveRecorder::Play() {
    m_Mode = Mode::Play;
    m_Step = 0;
    vehicle->isExternallyControlled = true;
}

void VehicleDriveRecorder::Stop() {
    // Leaves any mode, but only playback has control to return and inputs to clear.
    if (std::exchange(m_Mode, Mode::Neutral) != Mode::Play || !vehicle) return;
    vehicle->isExternallyControlled = false;
    vehicle->inputs = {};
}

void VehicleDriveRecorder::OnPhysicsStep() {
    if (m_Mode == Mode::Neutral) return;
    if (!vehicle || (m_Mode == Mode::Play && m_Step >= clip.StepCount())) return Stop();
    RigidBody& body = vehicle->Body();
    if (m_Mode == Mode::Record) {
        clip.inputs.push_back(vehicle->inputs);
        clip.transforms.push_back({body.Position(), body.Rotation()});
        clip.rigids.push_back({body.Velocity(), body.AngularVelocity()});
        return;
    }
    // StepCount covers poses and motions only, so the inputs may end earlier; the last ones then
    // stay.
    if (m_Step < clip.inputs.size()) vehicle->inputs = clip.inputs[m_Step];
    body.SetPose(clip.transforms[m_Step].position, clip.transforms[m_Step].rotation);
    body.SetVelocity(clip.rigids[m_Step].velocity);
    body.SetAngularVelocity(clip.rigids[m_Step].angularVelocity);
    ++m_Step;
}

}  // namespace NORV
