#pragma once

/// Components that make recordings, and write them to the data folder when they stop.

#include <filesystem>

#include "world/recording/rigs.h"

namespace NORV {
class InputAction;
class VehicleController;
class VehicleDriveRecorder;
class WheelCollider;
}  // namespace NORV

namespace NORV::Velkor {

class RecorderBase : public Component {
public:
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    bool IsRecording() const { return m_IsRecording; }
    void TryRecordFrame();

    bool recordOnStart = false;
    RecordUpdateMode recordUpdateMode = RecordUpdateMode::PhysicsStep;
    /// Each performance starts or stops. May be null.
    std::shared_ptr<InputAction> recordAction;
    /// Its extension is dropped. When empty, the rig's name.
    std::string exportFileName;
    /// Under the data folder.
    std::string assetRelativeFolder = "Recordings";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    virtual void RecordFrame(float time) = 0;
    void Begin();
    /// Returns the duration.
    float End();
    /// Returns the file's path. Throws when it cannot, and then leaves an earlier file of that name whole.
    std::filesystem::path Save(const std::string& text, const Component* rig) const;

private:
    void OnFrame() override;
    void OnPhysicsStep() override;

    bool m_IsRecording = false;
    double m_StartTime = 0;
};

class IVehicleTelemetryProvider {
public:
    virtual ~IVehicleTelemetryProvider() = default;

    /// Fills in all but the time and the poses.
    virtual void Read(VehicleFrame& frame) const = 0;
};

class CarTelemetryProvider : public IVehicleTelemetryProvider {
public:
    void Read(VehicleFrame& frame) const override;

    Ref<VehicleController> carController;
};

/// Also obeys the cut-sequence messages that start and stop recording.
class VehicleRecorder : public RecorderBase {
public:
    VehicleRecorder() { exportFileName = "VehicleLog.json"; }

    void StartRecording() override;
    /// Saves, also when it was not recording.
    void StopRecording() override;
    const VehicleLog& GetLog() const { return m_Log; }

    /// Without one, its own object is the root.
    Ref<VehicleGhostRig> ghostRig;
    std::shared_ptr<IVehicleTelemetryProvider> telemetryProvider;
    /// Read when there is no provider.
    std::vector<Ref<WheelCollider>> wheelColliders;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RecordFrame(float time) override;
    void ReadWheelColliders(VehicleFrame& frame) const;
    bool HasFrontWheels() const;
    void OnCutSequenceMessage(const std::string& message);

    VehicleLog m_Log;
};

class TransformRecorder : public RecorderBase {
public:
    TransformRecorder() { exportFileName = "TransformRecording"; }

    void StartRecording() override;
    void StopRecording() override;

    /// That of its own object when not set.
    Ref<TransformReplayRig> rig;

protected:
    void OnCreate() override;

private:
    void RecordFrame(float time) override;

    TransformRecording m_Recording;
};

/// Replays a clip of the vehicle simulation on a real car, while the VehicleRecorder beside it makes a log of that.
class VehicleToCustomVehicleRecorderHelper : public Component {
public:
    void PlayAndConvertRecording();
    void Stop();

    Ref<VehicleController> carController;
    /// The text of a VehicleClip.
    std::string vehicleRecordingClip;
    bool autoStartCustomRecording = true;
    bool autoStopCustomRecording = true;

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
    Routine PlaceCarAndPlay();

    Ref<VehicleRecorder> m_VehicleRecorder;
    Ref<VehicleDriveRecorder> m_DriveRecorder;
    bool m_RecordingStarted = false;
};

}  // namespace NORV::Velkor
