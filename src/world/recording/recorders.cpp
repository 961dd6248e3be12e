/*
 * Records vehicles and rigs frame by frame and saves the result as JSON under the data folder. The
 * base class handles the toggle action, the clock and the file name, and calls RecordFrame from
 * either the frame or the physics step. Derived recorders empty their log, call Begin, fill
 * frames, then take the duration from End and call Save. The helper at the end replays an existing
 * drive clip on a car while a VehicleRecorder records it, which turns the clip into the other
 * format.
 */
#include "world/recording/recorders.h"

#include "core/data/scriptable_event.h"
#include "platform/base/date_time.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/input/input_action.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_recorder.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {

void RecorderBase::OnEnable() {
    if (!recordAction) return;
    // Registered under this, which is how OnDisable finds the lambda again to remove it.
    recordAction->performed.Add(this, [this] { m_IsRecording ? StopRecording() : StartRecording(); });
    recordAction->Enable();
}

void RecorderBase::OnDisable() {
    if (!recordAction) return;
    recordAction->performed.RemoveAll(this);
    recordAction->Disable();
}

void RecorderBase::OnStart() {
    if (recordOnStart) StartRecording();
}

void RecorderBase::OnFrame() {
    // Compared with the mode here and in OnPhysicsStep, so a moment is not recorded twice.
    if (recordUpdateMode == RecordUpdateMode::Frame) TryRecordFrame();
}

void RecorderBase::OnPhysicsStep() {
    if (recordUpdateMode == RecordUpdateMode::PhysicsStep) TryRecordFrame();
}

void RecorderBase::TryRecordFrame() {
    // Times count from Begin. The difference is narrowed to float, not the clock itself, which
    // keeps short steps exact in a long session.
    if (m_IsRecording) RecordFrame(static_cast<float>(Time::Now() - m_StartTime));
}

void RecorderBase::Begin() {
    m_StartTime = Time::Now();
    m_IsRecording = true;
}

float RecorderBase::End() {
    m_IsRecording = false;
    return static_cast<float>(Time::Now() - m_StartTime);
}

// Lets errors through; both recorders catch and log them.
std::filesystem::path RecorderBase::Save(const std::string& text, const Component* rig) const {
    std::filesystem::path folder = Files::DataFolder();
    if (!IsBlank(assetRelativeFolder))
        folder /= std::filesystem::path(ReplaceAll(assetRelativeFolder, "\\", "/")).relative_path();
    // Without a file name the rig's object gives the name, or the recorder's own when there is no
    // rig. A given name loses folders and extension: "logs/run.json" becomes "run".
    const std::string base = exportFileName.empty() ? (rig ? rig : this)->Object().Name()
                                                    : std::filesystem::path(exportFileName).stem().string();
    const std::filesystem::path file =
        folder / fmt::format("{}_{}.json", base, DateTime::Now().ToString("yyyyMMdd_HHmmss"));
    Files::WriteAtomically(file, text);
    return file;
}

void CarTelemetryProvider::Read(VehicleFrame& frame) const {
    frame.engineRPM = frame.engineLoad = carController->engine.rpm;
    frame.steeringAngle = carController->applied.steer;
    // Every recorded slot is read without a check, so the car needs at least RecordedWheels
    // wheels.
    for (int index = 0; index < RecordedWheels; ++index) {
        const VehicleWheel& wheel = *carController->wheels.at(index);
        frame.wheelRPM[index] = wheel.collider->Rpm();
        frame.tireForwardSlip[index] = wheel.TotalSlip();
        frame.wheelGroundId[index] = wheel.groundIndex;
    }
}

void VehicleRecorder::OnEnable() {
    // The base sets up the record action, which this override would otherwise leave out.
    RecorderBase::OnEnable();
    Asset(Events::CutSequenceMessage)->AddListener(this, &VehicleRecorder::OnCutSequenceMessage);
}

void VehicleRecorder::OnDisable() {
    RecorderBase::OnDisable();
    Asset(Events::CutSequenceMessage)->RemoveListeners(this);
}

void VehicleRecorder::OnCutSequenceMessage(const std::string& message) {
    if (message == CutSequenceMessages::StartRecording) StartRecording();
    if (message == CutSequenceMessages::StopRecording) StopRecording();
}

bool VehicleRecorder::HasFrontWheels() const {
    // The first two entries count as the front wheels. The steering angle comes from them, so both
    // must be set.
    return wheelColliders.size() >= 2 && wheelColliders[0] && wheelColliders[1];
}

void VehicleRecorder::StartRecording() {
    // A new log before Begin: starting again while recording drops the frames taken so far.
    m_Log = {.updateMode = recordUpdateMode};
    Begin();
    if (ghostRig)
        Log::Info("VehicleRecorder: Using VehicleGhostRig '{}' as root & extraTransforms.", ghostRig->Object().Name());
    if (telemetryProvider) {
        Log::Info("VehicleRecorder: Using IVehicleTelemetryProvider '{}' for telemetry.",
                  TypeId::OfObject(*telemetryProvider).Name());
    } else if (!HasFrontWheels()) {
        Log::Warning(
            "VehicleRecorder: No telemetryProvider set AND wheelColliders not properly assigned. Wheel data will be "
            "zero.");
    }
}

void VehicleRecorder::StopRecording() {
    m_Log.duration = End();
    Log::Warning("VehicleRecorder: Logs are saved to the data folder, not to the project's assets.");
    try {
        Log::Info("✅ VehicleRecorder: Log saved to {}", Save(m_Log.ToText(), ghostRig.Get()).string());
    } catch (const std::exception& error) {
        Log::Error("❌ VehicleRecorder: Failed to save log: {0}", error.what());
    }
}

void VehicleRecorder::RecordFrame(float time) {
    // Added first and then filled in place. The reference holds until the next frame is added, and
    // what nobody fills keeps its default.
    VehicleFrame& frame = m_Log.frames.emplace_back(VehicleFrame{{time, Object().Position(), Object().Rotation()}});
    if (ghostRig) ghostRig->Capture(frame);
    // The provider takes the place of the colliders; the two are never mixed in one frame.
    telemetryProvider ? telemetryProvider->Read(frame) : ReadWheelColliders(frame);
}

void VehicleRecorder::ReadWheelColliders(VehicleFrame& frame) const {
    for (size_t index = 0; index < std::min<size_t>(wheelColliders.size(), RecordedWheels); ++index) {
        const Ref<WheelCollider>& wheel = wheelColliders[index];
        // A missing wheel keeps its slot, so the wheels after it do not move up.
        if (!wheel) continue;
        frame.wheelRPM[index] = wheel->Rpm();
        // A wheel in the air has no contact to ask, and counts as not slipping.
        frame.tireForwardSlip[index] = wheel->GroundHit() ? wheel->GroundHit()->forwardSlip : 0;
    }
    // Front wheels turn by different angles in a bend, so the mean is stored: 30 and 26 degrees
    // give 28.
    if (HasFrontWheels()) frame.steeringAngle = (wheelColliders[0]->steerAngle + wheelColliders[1]->steerAngle) / 2;
}

void TransformRecorder::OnCreate() {
    if (!rig) rig = GetComponent<TransformReplayRig>();
    if (!rig) Log::Warning("TransformRecorder: No TransformReplayRig assigned.");
}

void TransformRecorder::StartRecording() {
    if (!rig) return Log::Warning("TransformRecorder: Cannot start, no TransformReplayRig assigned.");
    m_Recording = {.updateMode = recordUpdateMode};
    Begin();
    Log::Info("TransformRecorder: Started recording on '{}'.", rig->Object().Name());
}

void TransformRecorder::StopRecording() {
    // After a start that was refused for want of a rig, a stop must not write a file.
    if (!IsRecording()) return;
    m_Recording.duration = End();
    try {
        Log::Info("✅ TransformRecorder: Recording saved to {}", Save(m_Recording.ToText(), rig.Get()).string());
    } catch (const std::exception& error) {
        Log::Error("❌ TransformRecorder: Failed to save recording: {0}", error.what());
    }
}

void TransformRecorder::RecordFrame(float time) {
    // Tests the rig before adding, so a rig lost midway leaves no blank frames behind.
    if (rig) rig->Capture(m_Recording.frames.emplace_back(TransformFrame{time}));
}

void VehicleToCustomVehicleRecorderHelper::OnCreate() {
    m_VehicleRecorder = GetComponent<VehicleRecorder>();
    m_DriveRecorder = Object().AddComponent<VehicleDriveRecorder>();
}

void VehicleToCustomVehicleRecorderHelper::PlayAndConvertRecording() {
    m_DriveRecorder->clip = vehicleRecordingClip.empty() ? VehicleClip() : FromJson<VehicleClip>(vehicleRecordingClip);
    if (m_DriveRecorder->clip.StepCount() == 0) return Log::Error("No recording clip selected.");
    // Checked before the routine starts, which later uses the recorder without a test.
    if (autoStartCustomRecording && !m_VehicleRecorder) return Log::Error("No vehicle recorder selected.");
    m_DriveRecorder->vehicle = carController;
    StartRoutine(PlaceCarAndPlay());
}

Routine VehicleToCustomVehicleRecorderHelper::PlaceCarAndPlay() {
    const Ref<RigidBody> body = &carController->Body();
    // Kinematic while it is being placed, so that forces do not move the car off the clip's first
    // pose before playback begins.
    body->SetKinematic(true);
    co_await NextFrame();
    const RecordedPose start = m_DriveRecorder->clip.transforms.front();
    body->SetPose(start.position, start.rotation);
    body->SetVelocity({});
    body->SetAngularVelocity({});
    co_await NextFrame();
    body->SetKinematic(false);
    m_DriveRecorder->Play();
    // Set after Play. Set any earlier, OnFrame could find the flag up while the drive is not yet
    // playing, and end the recording at once.
    m_RecordingStarted = autoStartCustomRecording;
    if (m_RecordingStarted) m_VehicleRecorder->StartRecording();
}

void VehicleToCustomVehicleRecorderHelper::Stop() {
    // Stops the drive alone. With autoStopCustomRecording on, OnFrame ends the recording once it
    // sees that the drive no longer plays.
    m_DriveRecorder->Stop();
}

void VehicleToCustomVehicleRecorderHelper::OnFrame() {
    if (!m_RecordingStarted || !autoStopCustomRecording ||
        m_DriveRecorder->GetMode() == VehicleDriveRecorder::Mode::Play)
        return;
    // Cleared so that the log is saved once and not again on each later frame.
    m_RecordingStarted = false;
    m_VehicleRecorder->StopRecording();
}

}  // namespace NORV::Velkor
