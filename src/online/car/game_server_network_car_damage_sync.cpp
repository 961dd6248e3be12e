/*
 * Carries dents, loose parts and wheel colliders from the owner's car to its copies. Dents,
 * repairs and part states go as calls, while swing angles and wheel flags go in the stream at the
 * two finest levels. Part states are buffered, but dents are not: a copy that comes near asks the
 * owner for the whole history and replaces its own with it. On a copy the parts have no joint;
 * each hangs from an anchor object at its hinge, which OnFrame turns towards the last received
 * angle. Both sides name a part by its index in the car's list, so that order has to agree.
 */
#include "online/car/game_server_network_car_damage_sync.h"

#include "car/damage/velkor_detachable_part.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_sync.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

/// Per second: the share of the way that a copy's loose part swings towards the received angle.
constexpr float SwingFollowRate = 5;
/// Loose parts swing on copies that the two finest sync levels move; farther ones keep their last angle.
constexpr uint8_t FarthestSwingingSyncLevel = 1;

// Writer and reader both ask this, so a level that carries no bytes is not read either.
bool IsStreamedAt(NetworkPrecision level) {
    return level == NetworkPrecision::High || level == NetworkPrecision::Medium;
}

bool IsKnownState(DetachablePartState state) {
    // The state arrives as a number from the network and an enum can hold values it does not name,
    // so the known ones are listed.
    return state == DetachablePartState::Locked || state == DetachablePartState::Moving ||
           state == DetachablePartState::Broken;
}

/// Of a hinge as `JointAngleAxis` numbers it; zero for any other value.
Vector3 HingeAxis(uint8_t axis) {
    switch (static_cast<JointAngleAxis>(axis)) {
        case JointAngleAxis::X:
            return Axis::Right;
        case JointAngleAxis::Y:
            return Axis::Up;
        case JointAngleAxis::Z:
            return Axis::Forward;
        default:
            return {};
    }
}

/// How far the owner's part has swung from where it lies flush, in whole degrees towards zero.
int16_t SwingAngle(const VelkorDetachablePart& part) {
    // Clamped before the cast, because converting a float outside the range of int16_t is
    // undefined. An angle of -12.7 is sent as -12, and a part without a joint as 0.
    return part.joint ? static_cast<int16_t>(Clamp(part.joint->Angle(), INT16_MIN, INT16_MAX)) : 0;
}

}  // namespace

// One loose part of a copy

void NetworkDetachablePartState::Init(GameServerNetworkCarDamageSync& sync) {
    // Stored first, since FreezeBody reaches the car through it when the part comes off.
    m_NetworkCarDamageSync = &sync;
    detachablePart->SetupPartCollider();
    FreezeBody(true);
    // The copy's part does not simulate itself: its component is switched off and its joint
    // removed, and its pose follows the received states and angles.
    detachablePart->SetEnabled(false);
    if (detachablePart->joint) detachablePart->joint->DestroyNow();
}

void NetworkDetachablePartState::AddJoinAnchorParent() {
    // Read before the moves below, which put the anchor between the part and its old parent.
    const Ref<SceneObject> home = target->Parent();
    // The anchor is first made a child of the part, so that the hinge point can be given in the
    // part's own space, and is then moved up to the old parent. With the hinge at (0.5, 0, 0) and
    // no scaling, the part ends up at (-0.5, 0, 0) under the anchor, so turning the anchor swings
    // the part about its hinge and not about its own origin.
    parent = target->CreateChild(target->Name() + "_Anchor");
    parent->SetLocalPose(anchorPosition, {});
    parent->SetParent(home, Keep::World);
    target->SetParent(parent, Keep::World);
    // The flush pose relative to the anchor, to which a locked part is put back.
    m_ParentOriginalPosition = target->LocalPosition();
    m_ParentOriginalRotation = target->LocalRotation();
    m_AnchorRestRotation = parent->LocalRotation();
    m_Angle = 0;
}

void NetworkDetachablePartState::OnUpdate() {
    if (!target) return;
    // Built with the first received state and not in Init, because the hinge point comes with that
    // call.
    if (!parent) AddJoinAnchorParent();
    switch (partState) {
        case DetachablePartState::Locked:
            // A part that was put back must not vanish when the wait of its earlier break runs out.
            m_Deactivating.Stop();
            target->SetActive(true);
            // The saved pose is relative to the anchor, so the part has to hang from it again
            // before the pose is set.
            target->SetParent(parent, Keep::World);
            target->SetLocalPose(m_ParentOriginalPosition, m_ParentOriginalRotation);
            m_Angle = 0;
            parent->SetLocalRotation(m_AnchorRestRotation);
            FreezeBody(true);
            break;
        case DetachablePartState::Broken:
            // Off the car but still where it was; the body added next then takes it from there.
            target->SetParent({}, Keep::World);
            FreezeBody(false);
            DeActiveAfterTime();
            break;
        case DetachablePartState::Moving:
            // Nothing to set up here: ApplySmoothAngle swings the part as angles arrive.
            break;
    }
}

void NetworkDetachablePartState::DeActiveAfterTime() {
    // A part that breaks again gets the full wait, not the rest of an earlier one.
    m_Deactivating.Stop();
    // The callback holds the object and not this state, and tests it when it runs, since the part
    // may be gone by then.
    const Ref<SceneObject> part = target;
    m_Deactivating = CallAfter(detachablePart->hideAfterSeconds,
                               {m_NetworkCarDamageSync.Get(), [part] { part ? part->SetActive(false) : void(); }});
}

void NetworkDetachablePartState::ApplySmoothAngle(float share) {
    const Vector3 axis = HingeAxis(snapAxis);
    // No anchor means that no state has arrived yet, and a zero axis that the hinge number was
    // unknown; the part then keeps its pose.
    if (!parent || axis == Vector3()) return;
    // Covers a share of the remaining way, so the swing slows as it closes in: from 10 towards 50
    // degrees with a share of 0.1 it goes to 14, then to 17.6.
    m_Angle += DeltaAngle(m_Angle, networkAngle) * share;
    // Turned from the rest rotation each time and not from the current one, so rounding errors do
    // not add up.
    parent->SetLocalRotation(m_AnchorRestRotation * AngleAxis(m_Angle, axis));
}

void NetworkDetachablePartState::FreezeBody(bool isFrozen) {
    // On the car a part moves with the car's body; it is a body of its own only once it has come off.
    if (isFrozen && m_Rigidbody) {
        // The reference is emptied as well, because it decides below whether a body has to be
        // added when the part next comes off.
        m_Rigidbody->DestroyNow();
        m_Rigidbody = {};
    }
    if (!isFrozen && !m_Rigidbody) {
        const Ref<CarProperties> hub = m_NetworkCarDamageSync ? m_NetworkCarDamageSync->Car() : nullptr;
        const Ref<RigidBody> car = hub ? hub->Body() : nullptr;
        m_Rigidbody = target->AddComponent<RigidBody>(detachablePart->mass);
        // The part starts with the car's velocity at its own place, so it flies on with the car
        // instead of stopping in the air. Without a car body it starts with none.
        if (car) m_Rigidbody->SetVelocity(car->VelocityAt(target->Position()));
    }
    // The collider is on only while the part is loose.
    detachablePart->ToggleCollider(!isFrozen);
}

void NetworkDetachablePartState::Dispose() {
    m_Deactivating.Stop();
    // A part that came off no longer hangs below the car and would outlive it, so it is destroyed
    // here. Parts still under their anchor go with the car.
    if (partState == DetachablePartState::Broken && target && !target->IsChildOf(parent)) target->Destroy();
}

// The component

uint8_t GameServerNetworkCarDamageSync::EncodeImpulse(float impulse) {
    // Rounds to the nearest step: 0.4 of a step becomes 0 and 0.6 becomes 1. MaxImpulse times
    // ImpulseSteps must not exceed 255, or the cast would wrap a hard hit into a light one.
    return static_cast<uint8_t>(std::lround(Clamp(impulse, 0, CarBodyDamage::MaxImpulse) * ImpulseSteps));
}

float GameServerNetworkCarDamageSync::DecodeImpulse(uint8_t steps) {
    return steps / ImpulseSteps;
}

void GameServerNetworkCarDamageSync::AddMethods(NorvRpcMapping& mapping) {
    using Sync = GameServerNetworkCarDamageSync;
    // These names must match the strings passed to RPC in this file, or the calls find no method.
    mapping.Add("NetworkCarDamageRpc", &Sync::NetworkCarDamageRpc);
    mapping.Add("NetworkCarRepairRpc", &Sync::NetworkCarRepairRpc);
    mapping.Add("NetworkDetachablePartStateRpc", &Sync::NetworkDetachablePartStateRpc);
    mapping.Add("RequestForAllDamageDataRpc", &Sync::RequestForAllDamageDataRpc);
    mapping.Add("CarAllDamageDataRpc", &Sync::CarAllDamageDataRpc);
}

void GameServerNetworkCarDamageSync::OnCreate() {
    m_GameServerNetworkCarSync = GetComponent<GameServerNetworkCarSync>();
}

bool GameServerNetworkCarDamageSync::IsMine() const {
    const Ref<NorvNetworkView> view = GetNorvNetworkView();
    return view && view->IsMine();
}

bool GameServerNetworkCarDamageSync::CarIsActive() const {
    return m_CarProperties && m_CarProperties->Object().IsActive();
}

void GameServerNetworkCarDamageSync::OnCarSpawned() {
    if (const Ref<CarProperties> hub = GetCarProperties()) AssignCar(*hub);
}

void GameServerNetworkCarDamageSync::AssignCar(CarProperties& hub) {
    m_CarProperties = &hub;
    // The position in this list is the part's number in the calls and its place in the stream.
    m_DetachableParts = hub.detachableParts;
    if (const Ref<CarDamageController> damage = hub.Part<CarDamageController>()) {
        m_CarBodyDamage = damage->GetCarDamage<CarBodyDamage>();
    }
    // The owner only listens to its own car. A copy makes its part states first and then starts
    // waiting to ask for the history.
    if (IsMine()) return ListenAsOwner(hub);
    CreatePartStates();
    StartWaitingForCellIndex();
}

void GameServerNetworkCarDamageSync::ListenAsOwner(CarProperties& hub) {
    if (const Ref<CarDamageController> damage = hub.Part<CarDamageController>()) {
        // Not buffered, like the dents: a client that arrives later asks for the history.
        damage->carRepairedAction.Add(this,
                                      [this] { GetNorvNetworkView()->RPC("NetworkCarRepairRpc", RpcTarget::Others); });
    }
    if (m_CarBodyDamage) {
        m_CarBodyDamage->onDamage.Add(this, [this](float impulse, Vector3 localPoint) {
            // A hit too light for one step encodes to 0 and is not sent.
            if (const uint8_t steps = EncodeImpulse(impulse))
                GetNorvNetworkView()->RPC("NetworkCarDamageRpc", RpcTarget::Others, steps, localPoint);
        });
    }
    for (size_t index = 0; index < m_DetachableParts.size(); ++index) {
        // An empty slot is skipped but keeps its number, so the parts after it are still addressed
        // correctly.
        if (m_DetachableParts[index])
            m_DetachableParts[index]->stateChanged.Add(this, [this, index] { SendPartState(index); });
    }
}

void GameServerNetworkCarDamageSync::SendPartState(size_t index) {
    const VelkorDetachablePart& part = *m_DetachableParts[index];
    const Vector3 anchor = part.joint ? part.joint->anchor : Vector3();
    // Buffered, unlike dents, because the history that a copy asks for holds no part states. The
    // hinge point goes along with each state, as a copy builds its anchor from it.
    GetNorvNetworkView()->RPC("NetworkDetachablePartStateRpc", RpcTarget::OthersBuffered, static_cast<uint8_t>(index),
                              part.State(), anchor, static_cast<uint8_t>(part.jointAngleAxis));
}

void GameServerNetworkCarDamageSync::CreatePartStates() {
    // The states are made once; Init removes the joint and must not run on the same part again.
    if (!m_NetworkDetachablePartStates.empty()) return;
    for (const Ref<VelkorDetachablePart>& part : m_DetachableParts) {
        auto state = std::make_unique<NetworkDetachablePartState>();
        state->partState = part->State();
        state->target = part->ObjectRef();
        state->detachablePart = part;
        state->Init(*this);
        m_NetworkDetachablePartStates.push_back(std::move(state));
    }
}

// The stream

void GameServerNetworkCarDamageSync::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    if (!IsStreamedAt(level)) return;
    for (const Ref<VelkorDetachablePart>& part : m_DetachableParts) {
        // Each part takes one flag byte, and two more for the angle if it is moving. Three parts
        // of which the second has swung 30 degrees give 0, 1, 30, 0, five bytes in all. An empty
        // slot writes 0, so the count of flags stays the same.
        const bool isMoving = part && part->State() == DetachablePartState::Moving;
        writer.Write<uint8_t>(isMoving);
        if (isMoving) writer.Write(SwingAngle(*part));
    }
    // Cleared first, so wheels the car does not have are sent as off and the block keeps its fixed
    // length of MaxNetworkWheels.
    m_NetworkData.fill(false);
    if (m_CarProperties && m_CarProperties->carController) {
        const auto& wheels = m_CarProperties->carController->wheels;
        for (size_t index = 0; index < std::min(wheels.size(), MaxNetworkWheels); ++index) {
            m_NetworkData[index] =
                wheels[index] && wheels[index]->collider && wheels[index]->collider->IsActiveAndEnabled();
        }
    }
    DataStreamUtility::WriteBoolArray(writer, m_NetworkData, MaxNetworkWheels);
}

void GameServerNetworkCarDamageSync::DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {
    if (!IsStreamedAt(level)) return;
    // Has to consume exactly what SerializeView wrote: an angle follows only a flag of 1. A part
    // without an angle keeps its last one.
    for (const auto& state : m_NetworkDetachablePartStates) {
        if (reader.Read<uint8_t>() == 1) state->networkAngle = reader.Read<int16_t>();
    }
    DataStreamUtility::ReadBoolArray(reader, m_NetworkData, MaxNetworkWheels);
    // After a message that was too short the wheel flags are not to be used, so the wheels stay as
    // they are.
    if (reader.HasFailedReads()) return;
    if (!m_CarProperties || !m_CarProperties->carController) return;
    const auto& wheels = m_CarProperties->carController->wheels;
    for (size_t index = 0; index < std::min(wheels.size(), MaxNetworkWheels); ++index) {
        if (wheels[index] && wheels[index]->collider) wheels[index]->collider->Object().SetActive(m_NetworkData[index]);
    }
}

void GameServerNetworkCarDamageSync::OnFrame() {
    const Ref<NorvNetworkView> view = GetNorvNetworkView();
    if (!view || view->IsMine() || !view->canReadFromStream) return;
    // Without a state stream, the two finest levels are those of the nearest two rings of cells.
    const uint8_t level =
        m_GameServerNetworkCarSync ? m_GameServerNetworkCarSync->CurrentCarSyncLevelIndex() : view->currentCell;
    if (level > FarthestSwingingSyncLevel) return;
    // At 60 frames a second the share is about 0.083. From a frame of 0.2 seconds on it is held at
    // 1, so a long frame lands on the angle and does not overshoot it.
    const float share = Clamp01(Time::Delta() * SwingFollowRate);
    for (const auto& state : m_NetworkDetachablePartStates) state->ApplySmoothAngle(share);
}

// Range

void GameServerNetworkCarDamageSync::OnViewEnabledOnNetwork() {
    // Dents were not sent on while the car was out of range, so the history is asked for again.
    // Before the car is assigned, AssignCar starts the wait instead.
    if (m_CarProperties && !IsMine()) StartWaitingForCellIndex();
}

void GameServerNetworkCarDamageSync::OnViewDisabledOnNetwork() {
    StopWaitingForCellIndex();
}

void GameServerNetworkCarDamageSync::OnEnable() {
    // Takes up a wait that was put off or interrupted while the object was inactive; the exchange
    // makes sure it is taken up once.
    if (std::exchange(m_WaitsForEnable, false)) StartWaitingForCellIndex();
}

void GameServerNetworkCarDamageSync::OnDisable() {
    // Buffered calls come again when the view is next in range.
    m_PendingPartStates.clear();
    if (m_Waiting.IsRunning()) m_WaitsForEnable = true;
}

void GameServerNetworkCarDamageSync::OnDestroy() {
    StopWaitingForCellIndex();
    // Broken parts lie outside the car's hierarchy and have to be cleared away one by one.
    for (const auto& state : m_NetworkDetachablePartStates) state->Dispose();
}

void GameServerNetworkCarDamageSync::StartWaitingForCellIndex() {
    // One wait at a time, so that the assignment of the car and its coming into range do not both
    // ask for the history.
    if (m_Waiting.IsRunning()) return;
    if (!Object().IsActive()) {
        m_WaitsForEnable = true;
        return;
    }
    m_Waiting = StartRoutine(WaitForCellIndex());
}

void GameServerNetworkCarDamageSync::StopWaitingForCellIndex() {
    m_Waiting.Stop();
    m_IsWaitingForCellIndex = false;
    m_WaitsForEnable = false;
}

Routine GameServerNetworkCarDamageSync::WaitForCellIndex() {
    m_IsWaitingForCellIndex = true;
    while (true) {
        const Ref<NorvNetworkView> view = GetNorvNetworkView();
        // Asked at once and then every second until the car is near enough. With a
        // nearestCellRange of 1, cells 0 and 1 ask and cell 2 goes on waiting.
        if (view && nearestCellRange >= view->currentCell) {
            // Addressed to the owner alone, as the one who holds the applied damage.
            view->RPC("RequestForAllDamageDataRpc", view->ActorId());
            m_IsWaitingForCellIndex = false;
            co_return;
        }
        co_await Seconds(1);
    }
}

// Calls

void GameServerNetworkCarDamageSync::Remember(DamageMeshRequest request) {
    // Keeps the latest MaxReceivedDamage hits; the oldest are dropped from the front.
    m_DamageDamageMeshRequests.push_back(request);
    while (m_DamageDamageMeshRequests.size() > MaxReceivedDamage) m_DamageDamageMeshRequests.pop_front();
}

void GameServerNetworkCarDamageSync::NetworkCarDamageRpc(uint8_t impulse, Vector3 localPoint, RpcSenderInfo sender) {
    if (IsMine() || !IsFromOwner(sender.senderActorId, "NetworkCarDamageRpc")) return;
    const DamageMeshRequest request{DecodeImpulse(impulse), localPoint};
    // Remembered before the check below, so a hit that cannot be shown yet is still in the list.
    Remember(request);
    if (!m_CarBodyDamage || !CarIsActive())
        return Log::Error("Ignoring damage because car properties not assigned yet");
    m_CarBodyDamage->AddAppliedMeshDamageRequest(request);
}

void GameServerNetworkCarDamageSync::NetworkCarRepairRpc(RpcSenderInfo sender) {
    if (IsMine() || !IsFromOwner(sender.senderActorId, "NetworkCarRepairRpc")) return;
    // The dents from before the repair no longer belong to the car's history.
    m_DamageDamageMeshRequests.clear();
    if (!m_CarBodyDamage) return Log::Error("CarBodyDamage is null, cannot repair car.");
    m_CarBodyDamage->Repair();
}

void GameServerNetworkCarDamageSync::NetworkDetachablePartStateRpc(uint8_t index, DetachablePartState state,
                                                                   Vector3 anchorPosition, uint8_t snapAxis,
                                                                   RpcSenderInfo sender) {
    if (IsMine() || !IsFromOwner(sender.senderActorId, "NetworkDetachablePartStateRpc")) return;
    // Checked before queueing: a hinge point that is not a number would spoil the pose of the
    // anchor and of the part below it.
    if (!IsKnownState(state) || !IsFinite(anchorPosition)) {
        return Log::Warning("A loose part of view {0}/{1} was sent in an impossible state, and is left as it is",
                            OwnerId(), ViewID());
    }
    // Out of range it is dropped: the buffered calls come again when the car is back.
    if (!Object().IsActive()) return;
    m_PendingPartStates.push_back({index, state, anchorPosition, snapAxis});
    // One routine serves the whole batch; calls that arrive while it waits just join the queue.
    if (!m_UpdatingParts.IsRunning()) m_UpdatingParts = StartRoutine(UpdatePartsWhenReadable());
}

Routine GameServerNetworkCarDamageSync::UpdatePartsWhenReadable() {
    // Until the car is ready to be read, which is when its parts exist.
    co_await Until([this] {
        const Ref<NorvNetworkView> view = GetNorvNetworkView();
        return view && view->canReadFromStream;
    });
    // A car that comes into range brings the whole story of its parts at once, and only its end is shown: a bumper
    // that came off after a repair does not come back and fall off again.
    co_await NextFrame();
    // Takes the queue and leaves it empty, so states that arrive later form a batch of their own.
    const std::vector<PendingPartState> updates = std::exchange(m_PendingPartStates, {});
    for (auto update = updates.begin(); update != updates.end(); ++update) {
        const auto isLater = [&](const PendingPartState& later) { return later.index == update->index; };
        // Only the last state of each part is applied. From part 2 broken, part 0 moving, part 2
        // locked, part 2 broken, just part 0 moving and the final part 2 broken remain.
        if (std::ranges::none_of(update + 1, updates.end(), isLater)) UpdatePart(*update);
    }
}

void GameServerNetworkCarDamageSync::UpdatePart(const PendingPartState& update) {
    // The index comes from the network and is checked before it is used.
    if (update.index >= m_NetworkDetachablePartStates.size()) {
        return Log::Warning("View {0}/{1} has no loose part {2}, which was sent a state", OwnerId(), ViewID(),
                            update.index);
    }
    NetworkDetachablePartState& part = *m_NetworkDetachablePartStates[update.index];
    // The first state counts as a change even if it equals the initial one, because the anchor has
    // yet to be built.
    const bool isUnchanged = part.parent && part.partState == update.state;
    // Set before OnUpdate, which builds the anchor from it. Once the anchor exists, a new hinge
    // point does not move it.
    part.anchorPosition = update.anchorPosition;
    part.partState = update.state;
    part.snapAxis = update.snapAxis;
    if (isUnchanged) return;
    // Angles are streamed only while a part moves, so without this a part locked again would be
    // drawn back towards its last swing.
    part.networkAngle = 0;
    part.OnUpdate();
}

void GameServerNetworkCarDamageSync::RequestForAllDamageDataRpc(RpcSenderInfo sender) {
    // Anyone who holds a copy may ask the owner.
    if (!IsMine() || !m_CarBodyDamage) return;
    // Two lists of equal length, in the order in which the hits were applied; entries with the
    // same index belong together.
    std::vector<uint8_t> impulses;
    std::vector<Vector3> points;
    for (const DamageMeshRequest& request : m_CarBodyDamage->AppliedDamageMeshRequests()) {
        impulses.push_back(EncodeImpulse(request.Impulse));
        points.push_back(request.LocalContactPoint);
    }
    // Goes to the asker alone; the other copies already have their history or ask for themselves.
    GetNorvNetworkView()->RPC("CarAllDamageDataRpc", sender.senderActorId, impulses, points);
}

void GameServerNetworkCarDamageSync::CarAllDamageDataRpc(std::vector<uint8_t> byteData, std::vector<Vector3> vectorData,
                                                         RpcSenderInfo sender) {
    if (IsMine() || !IsFromOwner(sender.senderActorId, "CarAllDamageDataRpc")) return;
    // Lists of different length are cut to the shorter one, so no impulse is paired with a missing
    // point.
    const size_t count = std::min(byteData.size(), vectorData.size());
    m_DamageDamageMeshRequests.clear();
    // Starts at the latest MaxReceivedDamage entries. If that limit were 200, 300 hits would start
    // at index 100 and 50 hits at 0; the inner minimum keeps the unsigned subtraction from
    // wrapping.
    for (size_t index = count - std::min(count, MaxReceivedDamage); index < count; ++index) {
        m_DamageDamageMeshRequests.push_back({DecodeImpulse(byteData[index]), vectorData[index]});
    }
    if (!m_CarBodyDamage) return Log::Error("CarBodyDamage is null, cannot repair car.");
    // The history replaces whatever the copy shows, so that coming back into range does not dent it twice.
    m_CarBodyDamage->Repair();
    // An empty history means an undamaged car, and the repair above has already shown that.
    if (m_DamageDamageMeshRequests.empty()) return;
    const std::vector<DamageMeshRequest> history(m_DamageDamageMeshRequests.begin(), m_DamageDamageMeshRequests.end());
    m_CarBodyDamage->AddAppliedMeshDamageRequest(std::span<const DamageMeshRequest>(history));
}

}  // namespace NORV::Velkor
