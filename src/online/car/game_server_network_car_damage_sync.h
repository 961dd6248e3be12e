#pragma once

// Makes a car's dents, repairs and loose parts look the same on every screen. The owner sends each dent, repair and
// change of a loose part as a call; the swing of loose parts and which wheels are still on go in the view's stream;
// a copy that comes within `nearestCellRange` rings of cells asks the owner for the car's last ten dents.
//
// A copy's loose parts are never moved by their joints: each hangs from an anchor at its hinge, which the stream
// turns, and falls off and disappears when the owner's does.

#include <array>
#include <deque>

#include "car/damage/car_body_damage.h"
#include "online/car/car_network_view.h"
#include "platform/vehicle/detachable_part.h"

namespace NORV {
class RigidBody;
}

namespace NORV::RealtimeMultiplayer {
struct RpcSenderInfo;
class NorvRpcMapping;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class GameServerNetworkCarDamageSync;
class GameServerNetworkCarSync;
class VelkorDetachablePart;

/// How many wheels the stream has room for.
inline constexpr size_t MaxNetworkWheels = 7;

/// One loose part on another player's car, posed by what its owner sends.
class NetworkDetachablePartState {
public:
    DetachablePartState partState = DetachablePartState::Locked;
    /// The hinge, in the part's space; replaced by the first message.
    Vector3 anchorPosition{0, 0, -1};
    /// 0 none, 1 x, 2 y, 4 z.
    uint8_t snapAxis = 0;
    /// Degrees, as last received.
    int16_t networkAngle = 0;
    Ref<SceneObject> target;
    /// Made at the first message; the part hangs from it.
    Ref<SceneObject> parent;
    Ref<VelkorDetachablePart> detachablePart;

    /// The joint goes: from now on only messages and the stream move the part.
    void Init(GameServerNetworkCarDamageSync& sync);
    /// Puts the part into `partState`.
    void OnUpdate();
    /// Turns the anchor a share of the way to `networkAngle`.
    void ApplySmoothAngle(float share);
    void FreezeBody(bool isFrozen);
    /// Gets rid of a part that lies on the road, which is no longer under the car.
    void Dispose();

private:
    void AddJoinAnchorParent();
    void DeActiveAfterTime();

    Ref<RigidBody> m_Rigidbody;
    Vector3 m_ParentOriginalPosition;
    Quaternion m_ParentOriginalRotation;
    /// The anchor's own turn under the car before any swing.
    Quaternion m_AnchorRestRotation;
    Ref<GameServerNetworkCarDamageSync> m_NetworkCarDamageSync;
    RoutineHandle m_Deactivating;
    /// Degrees about the hinge, where the anchor stands now.
    float m_Angle = 0;
};

class GameServerNetworkCarDamageSync : public CarNetworkObserver {
public:
    /// The rings of cells within which a copy asks for the car's dents.
    int nearestCellRange = 2;

    static void AddMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);

    void OnCarSpawned() override;
    /// What `Initialize` does with the spawned car.
    void AssignCar(CarProperties& hub);
    Ref<CarProperties> Car() const { return m_CarProperties; }
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;
    void OnViewEnabledOnNetwork() override;
    void OnViewDisabledOnNetwork() override;

    /// The dents received since the last full history, oldest first.
    const std::deque<DamageMeshRequest>& ReceivedDamage() const { return m_DamageDamageMeshRequests; }
    const std::vector<std::unique_ptr<NetworkDetachablePartState>>& PartStates() const {
        return m_NetworkDetachablePartStates;
    }
    bool IsWaitingForCellIndex() const { return m_IsWaitingForCellIndex; }

    // Calls from the network.

    void NetworkCarDamageRpc(uint8_t impulse, Vector3 localPoint, RealtimeMultiplayer::RpcSenderInfo sender);
    void NetworkCarRepairRpc(RealtimeMultiplayer::RpcSenderInfo sender);
    void NetworkDetachablePartStateRpc(uint8_t index, DetachablePartState state, Vector3 anchorPosition,
                                       uint8_t snapAxis, RealtimeMultiplayer::RpcSenderInfo sender);
    void RequestForAllDamageDataRpc(RealtimeMultiplayer::RpcSenderInfo sender);
    void CarAllDamageDataRpc(std::vector<uint8_t> byteData, std::vector<Vector3> vectorData,
                             RealtimeMultiplayer::RpcSenderInfo sender);

    /// An impulse travels as a byte of 25ths, so that the knocks of play, most of them well below 5, keep their size on
    /// the other screens; one that comes to 0 is not sent.
    static constexpr float ImpulseSteps = 25;
    // Every hit that the car keeps travels, so that a copy keeps the same hits as the car.
    static_assert(CarBodyDamage::LightestHit * ImpulseSteps >= 0.5f);
    static uint8_t EncodeImpulse(float impulse);
    static float DecodeImpulse(uint8_t steps);
    static constexpr size_t MaxReceivedDamage = CarBodyDamage::HistoryLength;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct PendingPartState {
        uint8_t index;
        DetachablePartState state;
        Vector3 anchorPosition;
        uint8_t snapAxis;
    };

    void OnFrame() override;

    bool IsMine() const;
    bool CarIsActive() const;
    void ListenAsOwner(CarProperties& hub);
    void CreatePartStates();
    void SendPartState(size_t index);
    void UpdatePart(const PendingPartState& update);
    Routine UpdatePartsWhenReadable();
    void StartWaitingForCellIndex();
    void StopWaitingForCellIndex();
    Routine WaitForCellIndex();
    void Remember(DamageMeshRequest request);

    Ref<CarProperties> m_CarProperties;
    std::array<bool, MaxNetworkWheels> m_NetworkData{};
    std::vector<Ref<VelkorDetachablePart>> m_DetachableParts;
    /// Its level says how much of the copy is worth moving.
    Ref<GameServerNetworkCarSync> m_GameServerNetworkCarSync;
    std::vector<std::unique_ptr<NetworkDetachablePartState>> m_NetworkDetachablePartStates;
    std::deque<DamageMeshRequest> m_DamageDamageMeshRequests;
    Ref<CarBodyDamage> m_CarBodyDamage;
    bool m_IsWaitingForCellIndex = false;
    /// The object was inactive when the wait should have started.
    bool m_WaitsForEnable = false;
    RoutineHandle m_Waiting;
    std::vector<PendingPartState> m_PendingPartStates;
    RoutineHandle m_UpdatingParts;
};

}  // namespace NORV::Velkor
