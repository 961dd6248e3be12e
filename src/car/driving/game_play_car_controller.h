#pragma once

#include <memory>

#include "car/car_properties.h"
#include "car/driving/rpm_simulators.h"

namespace NORV {
class VehicleScene;
class VehicleSettings;
class VehicleWheel;
class GroundMaterials;
}  // namespace NORV

namespace NORV::Velkor {

class CarTelemetryData;
class TerrainMaterialManager;

/// On every drivable car, the player's or another's: derives what the rest of the car reads from the vehicle, works
/// the lamps, and parks the car when its driver leaves.
class GamePlayCarController : public Component, public CarComponent {
public:
    /// Another player's car gets a network simulator instead when it starts.
    std::unique_ptr<ICarRpmSimulator> carRpmSimulator = std::make_unique<StandardCarRpmSimulator>();

    Multicast<> onBackFireBurbleAction;
    Multicast<> onBackFireXBangAction;
    Multicast<> onLimiterBackFireAction;
    /// True when a driver takes over.
    Multicast<bool> onVehicleEnableDisable;

    float EngineRpm() const { return carRpmSimulator->engineRpm; }
    float Load() const { return carRpmSimulator->load; }
    /// Shares of the top speed and of the maximum rpm.
    float NormalizedSpeed() const;
    float NormalizedRpm() const;
    float NormalizedRpmSimulated() const;
    /// Of the player's car, in the units on display.
    int HighestSpeed() const { return m_HighestSpeed; }
    /// Only ever raises it.
    void SetHighestSpeed(int speed) { m_HighestSpeed = std::max(m_HighestSpeed, speed); }
    bool GetNitroState() const;
    /// With `useRay` it also counts a car that rests on its belly.
    bool IsGrounded(bool useRay) const;

    void EnableVehicle();
    void DisableVehicle();
    void ResetBreaking();
    RealisticCarRpmSimulator& SetRealisticRpmSimulator();
    /// On another player's car, whose state comes from the network: only the engine simulator goes on running, and
    /// the backfire events stay for the effects to raise.
    void KeepOnlyEngineSimulation() { m_IsEngineSimulationOnly = true; }

    void InvokeBackFireBurbleAction() const { onBackFireBurbleAction(); }
    void InvokeBackFireXBangAction() const { onBackFireXBangAction(); }
    void InvokeLimiterBackFireAction() const { onLimiterBackFireAction(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    /// After the drive mode and nitro have had their say on the inputs.
    int ExecutionOrder() const override { return 10; }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;

    VehicleController& Vehicle() const { return *Hub().carController; }
    void ManageCarLightEvents();
    void CheckForFreezeAndUnFreezeCar();
    void ManageHighestSpeed();
    void SetCarTelemetryData();
    float GetAcceleration();
    void SetGroundMaterialId(VehicleWheel& wheel) const;
    void CheckCarSurfaceType();
    void OnResetCarEvent();
    Routine ApplyBreakToStopCar();

    Asset<CarTelemetryData> m_Telemetry;
    Asset<VehicleScene> m_VehicleScene;
    Asset<VehicleSettings> m_VehicleSettings;
    Asset<GroundMaterials> m_Grounds;
    Ref<TerrainMaterialManager> m_TerrainMaterialManager;
    RoutineHandle m_Braking;
    uint32_t m_GroundLayerMask = 0;
    size_t m_WheelUpdateId = 0;
    bool m_IsReverseLightOn = false;
    bool m_IsBrakeLightOn = false;
    bool m_IsFreeze = false;
    bool m_StartUnfreeze = false;
    bool m_IsEngineSimulationOnly = false;
    int m_HighestSpeed = 0;
    float m_SmoothedAcceleration = 0;
    float m_SmoothVelocity = 0;
    float m_LastFrameSpeed = 0;
    float m_OriginalLinearDamping = 0;
};

}  // namespace NORV::Velkor
