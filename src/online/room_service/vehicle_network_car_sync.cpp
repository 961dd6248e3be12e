/*
 * Copies a car's motion, wheels and engine state from its owner to the other players' copies. A
 * routine started by AssignCar gathers the car's parts a frame later and only then opens the
 * streams. The owner's WriteToStream and the copy's ReadFromStream must keep the same field order
 * and wheel count. What is read becomes the target state, and the current sync level acts on it
 * each frame and physics step.
 */
#include "online/room_service/vehicle_network_car_sync.h"

#include "car/car_properties.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/presentation/car_light_controller.h"
#include "online/car/game_server_network_car_sync.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/time.h"
#include "platform/vehicle/vehicle_controller.h"
#include "world/effects/car_vfx_controller.h"
#include "world/effects/skid_fx_controller.h"

namespace NORV::Velkor {
namespace {

/// A received rotation this far from unit length is not a rotation.
constexpr float UnitTolerance = 0.01f;

uint8_t ToByte(float share) {
    // Truncates rather than rounds: a share of 0.5 gives 127.5 and is sent as 127.
    return static_cast<uint8_t>(Clamp01(share) * 255);
}

}  // namespace

void VehicleNetworkCarSync::SetCurrentCarSyncLevelIndex(uint8_t index) {
    // The exchange stores the new index even as it compares, so choosing the current level again
    // does not activate it twice. An index past the end, or any index while there are no levels,
    // changes nothing.
    if (index >= carSyncLevels.size() || std::exchange(m_CurrentCarSyncLevelIndex, index) == index) return;
    carSyncLevels[index]->OnCarSyncLevelActive();
}

void VehicleNetworkCarSync::AssignCar(SceneObject& car) {
    NetworkCarSyncBase::AssignCar(car);
    StartRoutine(Initialize());
}

Routine VehicleNetworkCarSync::Initialize() {
    co_await NextFrame();
    // Looked up after the wait, since the car may have gone in that frame. Leaving here keeps
    // m_IsReady false, so no level runs.
    const Ref<CarProperties> hub = carProperties;
    if (!hub || !hub->carController) co_return;
    m_CarLightController = hub->Part<CarLightController>();
    m_CarVfxController = hub->Part<CarVFXController>();
    // The effects of another player's car follow the network syncs from now on.
    if (m_CarVfxController && !IsMine()) m_CarVfxController->SetEnabled(false);
    m_NetworkWheelColliders.clear();
    for (const Ref<VehicleWheel>& wheel : hub->carController->wheels) {
        m_NetworkWheelColliders.push_back({.skidFxController = wheel->GetComponent<SkidFxController>(),
                                           .wheelCollider = wheel->collider,
                                           .wheelColliderTransform = wheel->collider->ObjectRef()});
    }
    // One entry for each wheel, in the controller's order. ReadFromStream takes its wheel count
    // from this list, as the stream carries none.
    m_NetworkCarWheelValues.assign(hub->carController->wheels.size(), {});
    if (carSyncLevels.empty()) carSyncLevels = MakeCarSyncLevels();
    // Every level is initialised before one is activated below, and before m_IsReady lets the
    // frame and physics callbacks reach them.
    for (const auto& level : carSyncLevels) level->Init(*this, *hub, *Asset<CarSyncParameterConfig>());
    if (!IsMine()) carSyncLevels[m_CurrentCarSyncLevelIndex]->OnCarSyncLevelActive();
    m_IsReady = true;
    // Every stream of this object opens together.
    for (const Ref<NetworkCarSyncBase>& sync : Object().GetComponents<NetworkCarSyncBase>()) {
        sync->canReadFromStream = true;
        sync->canWriteToStream = true;
    }
}

void VehicleNetworkCarSync::OnDestroy() {
    for (const auto& level : carSyncLevels) level->Release();
    m_NetworkCarWheelValues.clear();
}

void VehicleNetworkCarSync::WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {
    const Ref<CarProperties> hub = carProperties;
    // Leaves before the first value, so a car without its parts writes nothing rather than part of
    // an update.
    if (!hub || !hub->carController || !hub->Body()) return;
    const SceneObject& car = hub->Object();
    stream.SendNext(car.Position());
    stream.SendNext(car.Rotation());
    stream.SendNext(hub->Body()->Velocity());
    const VehicleController& controller = *hub->carController;
    for (const Ref<VehicleWheel>& wheel : controller.wheels) {
        // The argument's type picks the SendNext overload and so the width on the wire; a changed
        // return type in these helpers would shift everything after it for the reader.
        stream.SendNext(GameServerNetworkCarSync::SteerByte(wheel->collider->steerAngle));
        stream.SendNext(GameServerNetworkCarSync::RpmWord(wheel->collider->Rpm()));
        stream.SendNext(GameServerNetworkCarSync::SlipByte(wheel->TotalSlip(), controller.Speed()));
        stream.SendNext(static_cast<uint8_t>(Clamp(wheel->groundIndex, 0, UINT8_MAX)));
    }
    const Ref<GamePlayCarController> gameplay = hub->Part<GamePlayCarController>();
    const ICarRpmSimulator* simulator = gameplay ? gameplay->carRpmSimulator.get() : nullptr;
    const float maxRpm = controller.engine.maxRpm;
    // Without a simulator the engine fields are still sent, as zeros and false, to keep the layout
    // fixed. The test of maxRpm also avoids a division by zero.
    stream.SendNext(simulator && maxRpm > 0 ? ToByte(simulator->engineRpm / maxRpm) : uint8_t(0));
    stream.SendNext(simulator ? GameServerNetworkCarSync::LoadByte(simulator->load) : uint8_t(0));
    stream.SendNext(simulator && simulator->revLimiterEngaged);
}

void VehicleNetworkCarSync::ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) {
    // Read whole before anything is kept, so that a short or broken update moves nothing.
    const Vector3 position = stream.ReceiveVector();
    const Quaternion rotation = stream.ReceiveQuaternion();
    const Vector3 velocity = stream.ReceiveVector();
    // Works on a copy, which also sets how many wheels are read. Each takes 5 bytes, so an update
    // for four wheels is 40 + 20 + 3 = 63 bytes.
    std::vector<NetworkCarWheelValue> wheels = m_NetworkCarWheelValues;
    for (NetworkCarWheelValue& wheel : wheels) {
        // Takes off the offset that lets a signed angle travel in an unsigned byte; the result can
        // be negative, hence the signed type.
        wheel.networkSteerAngle =
            static_cast<int16_t>(stream.ReceiveByte() - GameServerNetworkCarSync::MaxSteerAngleValueClamp);
        wheel.networkWheelRpm = stream.ReceiveInt16();
        wheel.networkSlip = std::min(stream.ReceiveByte() / 255.f, 1.f);
        wheel.networkGroundIndex = stream.ReceiveByte();
    }
    const uint8_t rpm = stream.ReceiveByte(), load = stream.ReceiveByte();
    const bool revLimiter = stream.ReceiveBool();
    const float length = glm::length(rotation);
    // The length needs its own finite test because a NaN compares false with the tolerance. A
    // length of 1.005 passes and is normalised below, while 1.02 drops the whole update.
    if (!IsFinite(position) || !IsFinite(velocity) || !std::isfinite(length) || std::abs(length - 1) > UnitTolerance) {
        Log::Warning("A car state of actor {0} could not be read, and is dropped", info.senderActor);
        return;
    }
    m_CorrectPlayerPos = position;
    m_CorrectPlayerRot = Normalized(rotation);
    m_CurrentVelocity = velocity;
    m_NetworkCarWheelValues = std::move(wheels);
    m_UpdateTime = Time::Now();
    const Ref<CarProperties> hub = carProperties;
    const Ref<GamePlayCarController> gameplay = hub ? hub->Part<GamePlayCarController>() : nullptr;
    // The motion and wheel values above are already kept, so a car without a simulator still
    // follows its owner.
    if (!gameplay || !gameplay->carRpmSimulator) return;
    ICarRpmSimulator& simulator = *gameplay->carRpmSimulator;
    // Scales by this copy's own maxRpm: with 8000, a byte of 127 gives about 3984.
    simulator.engineRpm = hub->carController->engine.maxRpm * rpm / 255.f;
    simulator.load = GameServerNetworkCarSync::LoadOfByte(load);
    simulator.revLimiterEngaged = revLimiter;
}

CarSyncLevel* VehicleNetworkCarSync::CurrentLevel() {
    // Null for the owner's own car, which the levels must not steer, and until both the setup and
    // a first update are done.
    if (!m_IsReady || IsMine() || !carProperties || !HasReceived() || carSyncLevels.empty()) return nullptr;
    return carSyncLevels[m_CurrentCarSyncLevelIndex].get();
}

void VehicleNetworkCarSync::OnFrame() {
    // Each level's per-frame work runs too, so that a car at Low eases toward where it is.
    if (CarSyncLevel* level = CurrentLevel()) level->OnFrame();
}

void VehicleNetworkCarSync::OnPhysicsStep() {
    if (CarSyncLevel* level = CurrentLevel()) level->OnPhysicsStep();
}

}  // namespace NORV::Velkor
