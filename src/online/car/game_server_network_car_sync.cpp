/*
 * Packs the owner's car into a block of bytes and turns a received block into the state of a
 * remote copy. A streamer chosen by precision handles rotation, velocities and wheels, and the
 * engine's three bytes follow, so each read must mirror its write in order and width. A receipt is
 * built up in `m_Staged` and replaces `networkCarSyncData` only if `CommitReceipt` accepts it.
 * Frames and physics steps then pick a sync level to move the copy, while the getters expose the
 * accepted record. `InitializeCarData` prepares the wheel list and the levels that this needs.
 */
#include "online/car/game_server_network_car_sync.h"

#include "car/car_properties.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/presentation/car_light_controller.h"
#include "online/car/game_server_network_car.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "world/effects/car_vfx_controller.h"
#include "world/effects/skid_fx_controller.h"

namespace NORV::Velkor {
namespace {

using namespace RealtimeMultiplayer;

/// Past this share of 200 km/h the slip is sent at its highest share.
constexpr float SlipSpeed = 200;
// The two add up to 0.75, so at full speed a total slip up to about 1.33 still fits the byte
// without being cut.
constexpr float SlipShareAtRest = 0.3f;
constexpr float SlipShareGain = 0.45f;
/// A received rotation this far from unit length is not a rotation.
constexpr float UnitTolerance = 0.01f;

// Clamps first, because converting a float outside the byte's range is undefined. The result is
// truncated: 0.5 gives 127, and 255 needs a full share of 1.
uint8_t ToByte(float share) {
    return static_cast<uint8_t>(Clamp01(share) * 255);
}

bool IsRotation(Quaternion rotation) {
    const float length = glm::length(rotation);
    return std::isfinite(length) && std::abs(length - 1) < UnitTolerance;
}

}  // namespace

// Streamers

void NetworkCarPrecisionStreamer::Init(NorvNetworkViewObserver& observer) {
    // The field stays null for any other kind of observer, and the streamers use it unchecked, so
    // they must be initialised with a car sync before they stream.
    if (auto* sync = dynamic_cast<GameServerNetworkCarSync*>(&observer)) m_GameServerNetworkCarSync = sync;
}

void NetworkCarHighPrecisionStreamer::SerializeView(DataStreamWriter& writer) {
    GameServerNetworkCarSync& sync = *m_GameServerNetworkCarSync;
    DataStreamUtility::WriteQuaternion(writer, sync.Car()->Object().Rotation(), NetworkPrecision::High);
    DataStreamUtility::WriteVector(writer, sync.Rigidbody()->Velocity());
    DataStreamUtility::WriteVector(writer, sync.Rigidbody()->AngularVelocity());
    sync.WriteWheels(writer, true);
}

void NetworkCarHighPrecisionStreamer::DeSerializeView(DataStreamReader& reader) {
    GameServerNetworkCarSync& sync = *m_GameServerNetworkCarSync;
    // Has to come before the fields are filled, since it overwrites the whole staging record.
    NetworkCarSyncData& data = sync.BeginReceipt();
    data.carRotation = DataStreamUtility::ReadQuaternion(reader, NetworkPrecision::High);
    data.linearVelocity = DataStreamUtility::ReadVector(reader);
    data.angularVelocity = DataStreamUtility::ReadVector(reader);
    // Only marks the reader: `ReadEngine` still runs on the bytes that follow, and `CommitReceipt`
    // then drops the receipt.
    if (!sync.ReadWheels(reader, true)) reader.Fail();
}

void NetworkCarLowPrecisionStreamer::SerializeView(DataStreamWriter& writer) {
    GameServerNetworkCarSync& sync = *m_GameServerNetworkCarSync;
    DataStreamUtility::WriteQuaternion(writer, sync.Car()->Object().Rotation(), NetworkPrecision::Low);
    sync.WriteWheels(writer, false);
}

// Velocities and wheel rpm are not in this block, so they keep the values of the last accepted
// receipt that `BeginReceipt` copied in.
void NetworkCarLowPrecisionStreamer::DeSerializeView(DataStreamReader& reader) {
    GameServerNetworkCarSync& sync = *m_GameServerNetworkCarSync;
    sync.BeginReceipt().carRotation = DataStreamUtility::ReadQuaternion(reader, NetworkPrecision::Low);
    if (!sync.ReadWheels(reader, false)) reader.Fail();
}

void NetworkCarUltraLowPrecisionStreamer::SerializeView(DataStreamWriter& writer) {
    const GameServerNetworkCarSync& sync = *m_GameServerNetworkCarSync;
    DataStreamUtility::WriteQuaternion(writer, sync.Car()->Object().Rotation(), NetworkPrecision::Low);
}

void NetworkCarUltraLowPrecisionStreamer::DeSerializeView(DataStreamReader& reader) {
    m_GameServerNetworkCarSync->BeginReceipt().carRotation =
        DataStreamUtility::ReadQuaternion(reader, NetworkPrecision::Low);
}

// The sync

GameServerNetworkCarSync::GameServerNetworkCarSync() {
    m_PrecisionStreamers[NetworkPrecision::High] = std::make_unique<NetworkCarHighPrecisionStreamer>();
    m_PrecisionStreamers[NetworkPrecision::Medium] = std::make_unique<NetworkCarMediumPrecisionStreamer>();
    m_PrecisionStreamers[NetworkPrecision::Low] = std::make_unique<NetworkCarLowPrecisionStreamer>();
    m_PrecisionStreamers[NetworkPrecision::UltraLow] = std::make_unique<NetworkCarUltraLowPrecisionStreamer>();
}

void GameServerNetworkCarSync::OnCreate() {
    for (auto& [level, streamer] : m_PrecisionStreamers) streamer->Init(*this);
}

// `Dispose` empties the wheel list but leaves the record in place, so the getters go on answering
// from it.
void GameServerNetworkCarSync::OnDestroy() {
    for (const auto& level : carSyncLevels) level->Release();
    if (networkCarSyncData) networkCarSyncData->Dispose();
}

void GameServerNetworkCarSync::AssignCar(CarProperties& car) {
    m_AssignedCar = &car;
}

Ref<CarProperties> GameServerNetworkCarSync::Car() const {
    return m_AssignedCar ? m_AssignedCar : GetCarProperties();
}

Ref<RigidBody> GameServerNetworkCarSync::Rigidbody() const {
    const Ref<CarProperties> hub = Car();
    return hub ? hub->Body() : nullptr;
}

Ref<VehicleController> GameServerNetworkCarSync::CarController() const {
    const Ref<CarProperties> hub = Car();
    return hub ? hub->carController : nullptr;
}

// The exchange stores the index before the tests, so repeating an index does not activate its
// level again, and an index past the list is stored without activating anything.
void GameServerNetworkCarSync::SetCurrentCarSyncLevelIndex(uint8_t index) {
    if (std::exchange(m_CurrentCarSyncLevelIndex, index) == index || index >= carSyncLevels.size()) return;
    carSyncLevels[index]->OnCarSyncLevelActive();
}

// In the view's own cell, ranks 0 to 4 get level 0 and rank 5 onwards gets level 1, the same as a
// car one ring away. Farther rings use their own number, held at the last level.
uint8_t GameServerNetworkCarSync::SyncLevelOf(uint8_t cell, uint8_t rank) {
    constexpr uint8_t NearestInOwnCell = 5;
    if (cell == 0) return rank < NearestInOwnCell ? 0 : 1;
    return std::min<uint8_t>(cell, CarSyncLevelCount - 1);
}

// The fraction is lost after the offset is added, so angles above -100 round down: -30.5 becomes
// 69 and is read back as -31, while 30.7 becomes 130 and is read as 30.
uint8_t GameServerNetworkCarSync::SteerByte(float steerAngle) {
    // Truncated toward zero, then its low 8 bits.
    return static_cast<uint8_t>(static_cast<int>(steerAngle + MaxSteerAngleValueClamp) & 0xFF);
}

// Non-finite spin is sent as 0, and the clamp keeps the integer conversion defined. Only the low
// 16 bits travel: -300 arrives unchanged, but 40000 arrives as -25536.
int16_t GameServerNetworkCarSync::RpmWord(float rpm) {
    const double whole = std::trunc(std::isfinite(rpm) ? Clamp<double>(rpm, INT32_MIN, INT32_MAX) : 0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(whole) & 0xFFFF));
}

// A total slip of 1 is sent as 76 at rest, 133 at 100 km/h and 191 from 200 km/h on. The receiver
// divides by 255 and does not undo the speed share.
uint8_t GameServerNetworkCarSync::SlipByte(float totalSlip, float speed) {
    const float share = SlipShareAtRest + SlipShareGain * Clamp01(speed / SlipSpeed);
    return ToByte(totalSlip * share);
}

// The bounds keep the conversion to int defined and still leave room for the wrap: 0.5 gives 127,
// while 1.5 gives 382 and travels as 126.
uint8_t GameServerNetworkCarSync::LoadByte(float load) {
    const float whole = std::trunc(std::isfinite(load) ? Clamp(load * 255, -1e6f, 1e6f) : 0);
    return static_cast<uint8_t>(static_cast<int>(whole) & 0xFF);
}

// Writing

void GameServerNetworkCarSync::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    const auto streamer = m_PrecisionStreamers.find(level);
    // Without a body nothing is written, not even the engine. This check also covers the
    // streamers, which use the car and its body without testing them.
    if (streamer == m_PrecisionStreamers.end() || !Rigidbody()) return;
    streamer->second->SerializeView(writer);
    WriteEngine(writer);
}

void GameServerNetworkCarSync::WriteWheels(DataStreamWriter& writer, bool isFull) const {
    const VehicleController& car = *CarController();
    // A receiver refuses a block that claims more wheels, so those past the limit are left out.
    // Wheels are matched by index alone.
    const size_t count = std::min<size_t>(car.wheels.size(), MaxNetworkWheels);
    writer.Write<uint8_t>(count);
    for (size_t index = 0; index < count; ++index) {
        const VehicleWheel& wheel = *car.wheels[index];
        writer.Write(SteerByte(wheel.collider->steerAngle));
        // `ReadWheels` must be called with the same `isFull`, or each byte after the first
        // steering angle is read as the wrong field.
        if (isFull) writer.Write(RpmWord(wheel.collider->Rpm()));
        writer.Write(SlipByte(wheel.TotalSlip(), car.Speed()));
        // A negative ground index arrives as 0, the same as the first ground.
        writer.Write<uint8_t>(Clamp(wheel.groundIndex, 0, UINT8_MAX));
    }
}

void GameServerNetworkCarSync::WriteEngine(DataStreamWriter& writer) const {
    const Ref<GamePlayCarController> controller = Car()->Part<GamePlayCarController>();
    const float maxRpm = CarController()->engine.maxRpm;
    const ICarRpmSimulator* simulator = controller ? controller->carRpmSimulator.get() : nullptr;
    // All three bytes are written even without a simulator, because the reader expects them. With
    // a maximum of 6000, 4500 rpm is sent as 191 and comes back as about 4494.
    writer.Write(simulator && maxRpm > 0 ? ToByte(simulator->engineRpm / maxRpm) : uint8_t(0));
    writer.Write(simulator ? LoadByte(simulator->load) : uint8_t(0));
    writer.Write<uint8_t>(simulator && simulator->revLimiterEngaged ? 1 : 0);
}

// Reading

void GameServerNetworkCarSync::DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {
    const auto streamer = m_PrecisionStreamers.find(level);
    if (streamer == m_PrecisionStreamers.end()) return;
    streamer->second->DeSerializeView(reader);
    ReadEngine(reader);
    CommitReceipt(reader);
}

// Starts from the last accepted state, so that fields a lower precision leaves out survive.
// `CommitReceipt` moves the staged record away, so each receipt has to start here.
NetworkCarSyncData& GameServerNetworkCarSync::BeginReceipt() {
    m_Staged = networkCarSyncData ? *networkCarSyncData : NetworkCarSyncData{};
    return m_Staged;
}

bool GameServerNetworkCarSync::ReadWheels(DataStreamReader& reader, bool isFull) {
    const uint8_t count = reader.Read<uint8_t>();
    // Tested before the list is resized, so a refused count leaves the staged wheels as they were.
    if (count > MaxNetworkWheels) {
        Log::Warning("The car of actor {0} claims {1} wheels; its state is refused", OwnerId(), count);
        return false;
    }
    std::vector<NetworkCarWheelValue>& wheels = m_Staged.networkCarWheelValues;
    // With an unchanged count the old entries stay, which keeps the last rpm through a receipt
    // without it; a new count resets every wheel.
    if (wheels.size() != count) wheels.assign(count, {});
    for (NetworkCarWheelValue& wheel : wheels) {
        wheel.networkSteerAngle = static_cast<int16_t>(reader.Read<uint8_t>() - MaxSteerAngleValueClamp);
        if (isFull) wheel.networkWheelRpm = reader.Read<int16_t>();
        wheel.networkSlip = std::min(reader.Read<uint8_t>() / 255.f, 1.f);
        wheel.networkGroundIndex = reader.Read<uint8_t>();
    }
    return true;
}

void GameServerNetworkCarSync::ReadEngine(DataStreamReader& reader) {
    m_Staged.rpm = reader.Read<uint8_t>();
    m_Staged.engineLoad = reader.Read<uint8_t>();
    m_Staged.isRevLimiterOn = reader.Read<uint8_t>() != 0;
}

void GameServerNetworkCarSync::CommitReceipt(DataStreamReader& reader) {
    // Velocities are tested even when the block had none; they are then copies of accepted ones.
    const bool isSound =
        IsRotation(m_Staged.carRotation) && IsFinite(m_Staged.linearVelocity) && IsFinite(m_Staged.angularVelocity);
    if (reader.HasFailedReads() || !isSound) {
        // Also marks a block whose bytes were all read but whose values are not usable.
        reader.Fail();
        return Log::Warning("A car state of actor {0} could not be read, and is dropped", OwnerId());
    }
    if (!networkCarSyncData) networkCarSyncData = std::make_unique<NetworkCarSyncData>();
    *networkCarSyncData = std::move(m_Staged);
    // Taken from the view, since no streamer reads a position.
    networkCarSyncData->carPosition = GetNorvNetworkView()->ServerPosition();
    networkCarSyncData->carRotation = Normalized(networkCarSyncData->carRotation);
    networkCarSyncData->updateTime = Time::Now();
    ApplyEngine();
}

void GameServerNetworkCarSync::ApplyEngine() {
    const Ref<CarProperties> hub = Car();
    const Ref<GamePlayCarController> controller = hub ? hub->Part<GamePlayCarController>() : nullptr;
    // A copy without a simulator still keeps the received state; only its engine is not driven.
    if (!controller || !controller->carRpmSimulator) return;
    ICarRpmSimulator& simulator = *controller->carRpmSimulator;
    // Scaled by the copy's own maximum, so both sides need the same `maxRpm` to show the same rpm.
    simulator.engineRpm = hub->carController->engine.maxRpm * networkCarSyncData->rpm / 255.f;
    simulator.load = LoadOfByte(networkCarSyncData->engineLoad);
    simulator.revLimiterEngaged = networkCarSyncData->isRevLimiterOn;
}

// INetworkCarData

Vector3 GameServerNetworkCarSync::GetAngularVelocity() const {
    return networkCarSyncData ? networkCarSyncData->angularVelocity : Vector3();
}

Vector3 GameServerNetworkCarSync::GetLinearVelocity() const {
    return networkCarSyncData ? networkCarSyncData->linearVelocity : Vector3();
}

Vector3 GameServerNetworkCarSync::GetNetworkPosition() const {
    return networkCarSyncData ? networkCarSyncData->carPosition : Vector3();
}

Quaternion GameServerNetworkCarSync::GetNetworkRotation() const {
    return networkCarSyncData ? networkCarSyncData->carRotation : Quaternion();
}

double GameServerNetworkCarSync::GetNetworkUpdateTime() const {
    return networkCarSyncData ? networkCarSyncData->updateTime : 0;
}

// Before the first receipt this refers to an empty member list, since a reference needs something
// that outlives the call. Do not keep references to the elements: the next accepted receipt
// replaces them.
std::vector<NetworkCarWheelValue>& GameServerNetworkCarSync::GetNetworkWheelColliders() {
    return networkCarSyncData ? networkCarSyncData->networkCarWheelValues : m_NoWheels;
}

// Set-up

void GameServerNetworkCarSync::InitializeCarData(Action<> onComplete) {
    StartTask(this, InitializeCarDataRoutine(std::move(onComplete)));
}

Routine GameServerNetworkCarSync::InitializeCarDataRoutine(Action<> onComplete) {
    co_await NextFrame();
    // Looked up after the wait, so a car assigned in the meantime is found. Without one the
    // routine ends and `onComplete` never runs.
    const Ref<CarProperties> hub = Car();
    if (!hub) co_return;
    m_CarLightController = hub->Part<CarLightController>();
    m_CarVfxController = hub->Part<CarVFXController>();
    // A remote car's nitro follows the stream; the owner's own controller still decides it for the owner.
    if (m_CarVfxController && !hub->IsMine()) m_CarVfxController->SetEnabled(false);

    // Keeps a second run from listing each wheel twice.
    m_NetworkWheelColliders.clear();
    for (const Ref<VehicleWheel>& wheel : hub->carController->wheels) {
        m_NetworkWheelColliders.push_back({.skidFxController = wheel->GetComponent<SkidFxController>(),
                                           .wheelCollider = wheel->collider,
                                           .wheelColliderTransform = wheel->collider->ObjectRef()});
    }
    // Levels that were set beforehand are kept, but all are initialised again for this car.
    if (carSyncLevels.empty()) carSyncLevels = MakeCarSyncLevels();
    for (const auto& level : carSyncLevels) level->Init(*this, *hub, *Asset<CarSyncParameterConfig>());

    // The wait also ends when the car is gone, which is why `hub` is tested once more before
    // completion.
    co_await Until([hub] {
        return !hub || std::ranges::all_of(hub->carController->wheels,
                                           [](const Ref<VehicleWheel>& wheel) { return wheel->IsAligned(); });
    });
    if (!hub) co_return;
    // Frames during the wait may already have chosen a level; forgetting it makes the next choice
    // activate its level again.
    m_CurrentCarSyncLevelIndex = NoSyncLevel;
    if (onComplete) onComplete();
}

// Following

bool GameServerNetworkCarSync::IsRemoteAndReady() const {
    // The record exists only after an accepted receipt, so a copy does not move before then.
    const auto view = GetNorvNetworkView();
    return view && !view->IsMine() && networkCarSyncData && Car() && !carSyncLevels.empty();
}

// Runs in both frames and physics steps, so either can be the one that activates a new level,
// always before that level is used.
CarSyncLevel* GameServerNetworkCarSync::ChooseLevel() {
    if (!IsRemoteAndReady()) return nullptr;
    const auto view = GetNorvNetworkView();
    SetCurrentCarSyncLevelIndex(SyncLevelOf(view->currentCell, view->rankInCurrentCell));
    return carSyncLevels.at(m_CurrentCarSyncLevelIndex).get();
}

void GameServerNetworkCarSync::OnFrame() {
    if (CarSyncLevel* level = ChooseLevel()) level->OnFrame();
}

void GameServerNetworkCarSync::OnPhysicsStep() {
    if (CarSyncLevel* level = ChooseLevel()) level->OnPhysicsStep();
}

}  // namespace NORV::Velkor
