#pragma once

// A car's motion between the members of a room: pose, velocity, each wheel's steering, spin, slip and ground, and what
// the engine sound needs, as typed stream values. The owner writes them; the other copies keep the latest as the
// car's received state and move the car with the level that NetworkCarVisibilityController gives it. It also opens the
// stream of every sync component of its object once the car is ready.
//
//     | order | value                         | type                       |
//     | 1-3   | position, rotation, velocity  | vector, quaternion, vector |
//     | 4-7   | per wheel: steer, rpm, slip, ground | byte, int16, byte, byte |
//     | 8-10  | engine rpm, load, rev limiter | byte, byte, bool           |

#include "online/car/car_sync_levels.h"
#include "online/room_service/network_car_sync_base.h"

namespace NORV::Velkor {

class CarLightController;
class CarVFXController;

class VehicleNetworkCarSync : public NetworkCarSyncBase, public INetworkCarData {
public:
    /// High, Mid, Low and Invisible at their indices; made when the car is assigned unless the template set them.
    std::vector<std::unique_ptr<CarSyncLevel>> carSyncLevels;

    uint8_t CurrentCarSyncLevelIndex() const { return m_CurrentCarSyncLevelIndex; }
    /// A different index activates its level.
    void SetCurrentCarSyncLevelIndex(uint8_t index);

    void AssignCar(SceneObject& car) override;
    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override;
    void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) override;
    /// Whether the first state has arrived.
    bool HasReceived() const { return m_UpdateTime > 0; }

    // INetworkCarData
    Vector3 GetAngularVelocity() const override { return {}; }
    Vector3 GetLinearVelocity() const override { return m_CurrentVelocity; }
    Vector3 GetNetworkPosition() const override { return m_CorrectPlayerPos; }
    Quaternion GetNetworkRotation() const override { return m_CorrectPlayerRot; }
    double GetNetworkUpdateTime() const override { return m_UpdateTime; }
    std::vector<NetworkWheelCollider>& GetWheelColliders() override { return m_NetworkWheelColliders; }
    std::vector<NetworkCarWheelValue>& GetNetworkWheelColliders() override { return m_NetworkCarWheelValues; }

protected:
    void OnDestroy() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    Routine Initialize();
    CarSyncLevel* CurrentLevel();

    uint8_t m_CurrentCarSyncLevelIndex = 0;
    Ref<CarLightController> m_CarLightController;
    Ref<CarVFXController> m_CarVfxController;
    Vector3 m_CorrectPlayerPos;
    Quaternion m_CorrectPlayerRot{1, 0, 0, 0};
    Vector3 m_CurrentVelocity;
    double m_UpdateTime = 0;
    std::vector<NetworkWheelCollider> m_NetworkWheelColliders;
    std::vector<NetworkCarWheelValue> m_NetworkCarWheelValues;
    bool m_IsReady = false;
};

}  // namespace NORV::Velkor
