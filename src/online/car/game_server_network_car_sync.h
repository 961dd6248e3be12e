#pragma once

// The driving state of a player's car on the game server: body rotation, velocities, each wheel's steering, spin, slip
// and ground, and what the engine sound needs. The owner writes it at all four precisions into every client update;
// the server forwards one of them to each other player, by distance. The position travels in the view's own header.
//
//     | precision | bytes, n wheels                                                          | four wheels |
//     | High      | rotation 4 × f32, velocity 3 × f32, angular velocity 3 × f32,             |             |
//     |           | n u8 and per wheel steer u8, rpm i16, slip u8, ground u8; engine          | 64          |
//     | Medium    | the same                                                                  | 64          |
//     | Low       | rotation in 7 bytes; n u8 and per wheel steer u8, slip u8, ground u8; engine | 23       |
//     | UltraLow  | rotation in 7 bytes; engine                                               | 10          |
//
// The engine is rpm u8 (a share of the maximum), load u8 and the rev limiter u8. A receiver moves its copy of the car
// with one of the car sync levels, chosen by the server's cell and rank of the view.

#include <map>
#include <memory>

#include "online/car/car_network_view.h"
#include "online/car/car_sync_levels.h"
#include "realtime/data/data_stream_utility.h"

namespace NORV {
class RigidBody;
}

namespace NORV::Velkor {

class CarLightController;
class CarVFXController;
class GameServerNetworkCarSync;

/// The last state received for a remote car.
struct NetworkCarSyncData {
    Vector3 carPosition;
    Quaternion carRotation;
    Vector3 linearVelocity;   ///< m/s
    Vector3 angularVelocity;  ///< rad/s
    std::vector<NetworkCarWheelValue> networkCarWheelValues;
    uint8_t rpm = 0;
    uint8_t engineLoad = 0;
    bool isRevLimiterOn = false;
    /// Game time of the receipt, in seconds.
    double updateTime = 0;

    void Dispose() { networkCarWheelValues.clear(); }
};

/// Writes and reads a car's state at one precision.
class NetworkPrecisionStreamer {
public:
    virtual ~NetworkPrecisionStreamer() = default;

    virtual void Init(RealtimeMultiplayer::NorvNetworkViewObserver& observer) {}
    virtual void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) {}
    virtual void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) {}
};

class NetworkCarPrecisionStreamer : public NetworkPrecisionStreamer {
public:
    void Init(RealtimeMultiplayer::NorvNetworkViewObserver& observer) override;

protected:
    Ref<GameServerNetworkCarSync> m_GameServerNetworkCarSync;
};

class NetworkCarHighPrecisionStreamer : public NetworkCarPrecisionStreamer {
public:
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) override;
};

/// The same bytes as High: the rotation stays in floats.
class NetworkCarMediumPrecisionStreamer : public NetworkCarHighPrecisionStreamer {};

class NetworkCarLowPrecisionStreamer : public NetworkCarPrecisionStreamer {
public:
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) override;
};

class NetworkCarUltraLowPrecisionStreamer : public NetworkCarPrecisionStreamer {
public:
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) override;
};

class GameServerNetworkCarSync : public CarNetworkObserver, public INetworkCarData {
public:
    /// No level has been chosen yet.
    static constexpr uint8_t NoSyncLevel = 254;
    /// Added to a steering angle in degrees before it is sent as a byte, so that -100..155 survive.
    static constexpr int MaxSteerAngleValueClamp = 100;
    /// More than any car has; a block that claims more is refused.
    static constexpr int MaxNetworkWheels = 7;

    GameServerNetworkCarSync();

    /// Created at the first receipt; empty on the owner's client.
    std::unique_ptr<NetworkCarSyncData> networkCarSyncData;
    /// High, Mid, Low and Invisible at their indices. Set by the template.
    std::vector<std::unique_ptr<CarSyncLevel>> carSyncLevels;

    Ref<RigidBody> Rigidbody() const;
    Ref<VehicleController> CarController() const;
    uint8_t CurrentCarSyncLevelIndex() const { return m_CurrentCarSyncLevelIndex; }
    /// A different index activates its level.
    void SetCurrentCarSyncLevelIndex(uint8_t index);

    /// The car that this sync writes or moves, when it is not the networked car's own, as in tests.
    void AssignCar(CarProperties& car);
    Ref<CarProperties> Car() const;

    /// Called by the car once it has been spawned. Nothing is streamed until `onComplete` runs, once every wheel has
    /// aligned its model.
    void InitializeCarData(Action<> onComplete);

    /// The level of a remote car from the server's ring of cells and the rank by distance in it.
    static uint8_t SyncLevelOf(uint8_t cell, uint8_t rank);

    // Quantisation, as the owner applies it.
    static uint8_t SteerByte(float steerAngle);
    static int16_t RpmWord(float rpm);
    /// The share of a wheel's slip that is sent grows with the car's speed in km/h.
    static uint8_t SlipByte(float totalSlip, float speed);
    /// The engine load as peers read it: load × 255 truncated toward zero, its low 8 bits, whatever the load's range
    /// (the simulator's -1 off the throttle travels as 1). A peer takes the byte back as byte ÷ 255.
    static uint8_t LoadByte(float load);
    static float LoadOfByte(uint8_t byte) { return byte / 255.f; }

    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;

    // INetworkCarData
    Vector3 GetAngularVelocity() const override;
    Vector3 GetLinearVelocity() const override;
    Vector3 GetNetworkPosition() const override;
    Quaternion GetNetworkRotation() const override;
    double GetNetworkUpdateTime() const override;
    std::vector<NetworkWheelCollider>& GetWheelColliders() override { return m_NetworkWheelColliders; }
    std::vector<NetworkCarWheelValue>& GetNetworkWheelColliders() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class NetworkCarHighPrecisionStreamer;
    friend class NetworkCarLowPrecisionStreamer;
    friend class NetworkCarUltraLowPrecisionStreamer;

    void OnFrame() override;
    void OnPhysicsStep() override;
    Routine InitializeCarDataRoutine(Action<> onComplete);
    /// The level for this frame, or null for the owner's car and before anything has arrived.
    CarSyncLevel* ChooseLevel();
    bool IsRemoteAndReady() const;

    void WriteWheels(RealtimeMultiplayer::DataStreamWriter& writer, bool isFull) const;
    void WriteEngine(RealtimeMultiplayer::DataStreamWriter& writer) const;
    /// Into the staging record; false when the bytes do not hold a sound state.
    bool ReadWheels(RealtimeMultiplayer::DataStreamReader& reader, bool isFull);
    void ReadEngine(RealtimeMultiplayer::DataStreamReader& reader);
    /// Stages a receipt, so that a refused one changes nothing.
    NetworkCarSyncData& BeginReceipt();
    void CommitReceipt(RealtimeMultiplayer::DataStreamReader& reader);
    void ApplyEngine();

    Ref<CarLightController> m_CarLightController;
    Ref<CarVFXController> m_CarVfxController;
    std::vector<NetworkWheelCollider> m_NetworkWheelColliders;
    uint8_t m_CurrentCarSyncLevelIndex = NoSyncLevel;
    std::map<RealtimeMultiplayer::NetworkPrecision, std::unique_ptr<NetworkPrecisionStreamer>> m_PrecisionStreamers;
    NetworkCarSyncData m_Staged;
    Ref<CarProperties> m_AssignedCar;
    std::vector<NetworkCarWheelValue> m_NoWheels;
};

}  // namespace NORV::Velkor
