/*
 * Turns hits into dents, one hit at a time, and keeps the latest ten for replay. Hits on the
 * player's own car enter through Damage, reported ones through AddAppliedMeshDamageRequest; both
 * are queued and remembered, but only Damage announces them through onDamage. One routine drains
 * the queue: it has every registered deformer bend its mesh, passes the dent coordinates they
 * return to the paint, and waits for their jobs before it takes the next hit. Initialize has to
 * come before Damage, which needs the hub at once.
 */
#include "car/damage/car_body_damage.h"

#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float PollInterval = 0.25f;

}  // namespace

void CarBodyDamage::Initialize(CarProperties& hub) {
    m_CarProperties = &hub;
    if (enableBodyDent) carBodyDent.Initialize(hub);
}

void CarBodyDamage::Damage(float impulse, Vector3 worldPoint) {
    // Written as a negated comparison so that NaN is turned away as well as zero and negative
    // values.
    if (!(impulse > 0)) return;
    const DamageMeshRequest request{std::min(impulse, MaxImpulse),
                                    m_CarProperties->Object().InverseTransformPoint(worldPoint)};
    // Raised only while no queue is running, so a burst of hits gives one signal. It stands ahead
    // of the graze test, so a graze can raise it too.
    if (!m_Executing.IsRunning()) m_CarProperties->Part<CarDamageController>()->carDamagedAction();
    // A graze marks neither the shell nor the paint: kept, it would count here as one of the last ten hits and never
    // reach the other players, whose copies would then keep other hits than this car does.
    if (request.Impulse <= LightestHit) return;
    Enqueue(request);
    Remember(request);
    onDamage(request.Impulse, request.LocalContactPoint);
}

void CarBodyDamage::AddAppliedMeshDamageRequest(DamageMeshRequest request) {
    // Zero passes and NaN does not. An infinite impulse passes too and is cut to MaxImpulse on the
    // next line.
    if (!IsFinite(request.LocalContactPoint) || !(request.Impulse >= 0)) return;
    request.Impulse = std::min(request.Impulse, MaxImpulse);
    Enqueue(request);
    Remember(request);
}

void CarBodyDamage::AddAppliedMeshDamageRequest(std::span<const DamageMeshRequest> requests) {
    const auto latest = requests.last(std::min(requests.size(), HistoryLength));
    // Copied first because the span may view m_History itself, which AppliedDamageMeshRequests
    // hands out and the next line empties.
    const std::vector<DamageMeshRequest> adopted(latest.begin(), latest.end());
    m_History.clear();
    for (const DamageMeshRequest& request : adopted) AddAppliedMeshDamageRequest(request);
}

void CarBodyDamage::ExecuteAppliedBodyDamage() {
    // Only queues. Remember would change m_History during this loop and enter each hit a second
    // time.
    for (const DamageMeshRequest& request : m_History) Enqueue(request);
}

void CarBodyDamage::Remember(const DamageMeshRequest& request) {
    m_History.push_back(request);
    if (m_History.size() > HistoryLength) m_History.erase(m_History.begin());
}

void CarBodyDamage::Enqueue(const DamageMeshRequest& request) {
    m_Queue.push_back(request);
    // A running routine finds the new request in its own loop; a second one would break the
    // one-after-another order.
    if (!m_Executing.IsRunning()) m_Executing = StartTask(this, ExecuteQueue());
}

Routine CarBodyDamage::ExecuteQueue() {
    // Reported hits may be queued before Initialize has set the hub.
    co_await Until([this] { return bool(m_CarProperties); });
    while (!m_Queue.empty()) {
        const DamageMeshRequest request = m_Queue.front();
        m_Queue.pop_front();
        std::erase_if(m_Deformers, [](const auto& deformer) { return !deformer; });
        const SceneObject& car = m_CarProperties->Object();
        // Converted only now, so a hit that waited in the queue still lands on the same spot of a
        // car that has since moved.
        const Vector3 contact = car.TransformPoint(request.LocalContactPoint);
        for (const Ref<MeshJobDeformer>& deformer : m_Deformers) {
            const auto dent = deformer->DeformMesh(request.Impulse, contact, car.Position());
            if (dent && enableBodyDent && request.Impulse > CarBodyDent::MinimumDentCollisionImpulse) {
                carBodyDent.Damage(request.Impulse, *dent);
            }
        }
        // A deformer can vanish while the routine sleeps, so an empty reference counts as idle.
        // Without this it would be dereferenced after the wait.
        const auto isBusy = [](const auto& deformer) { return deformer && !deformer->IsJobCompleted(); };
        while (std::ranges::any_of(m_Deformers, isBusy)) co_await Seconds(PollInterval);
    }
}

void CarBodyDamage::Repair() {
    // Emptied before the meshes are restored, so no waiting hit dents them again; a routine that
    // is asleep wakes to an empty queue and ends.
    m_Queue.clear();
    m_History.clear();
    for (const Ref<MeshJobDeformer>& deformer : m_Deformers) {
        if (deformer) deformer->RepairMesh();
    }
    if (enableBodyDent) carBodyDent.Repair();
}

bool CarBodyDamage::IsDeformable(const MeshRenderer& renderer) const {
    const SceneObject& object = renderer.Object();
    if (!renderer.mesh || !object.IsActiveSelf() || object.Name().starts_with("INT_Steering")) return false;
    if (!renderer.IsEnabled() && object.Name().find("EMIS_") == std::string::npos) return false;
    const Ref<VehicleController> vehicle = renderer.GetComponentInParent<VehicleController>();
    return !vehicle || std::ranges::none_of(vehicle->wheels, [&](const Ref<VehicleWheel>& wheel) {
        return wheel->model && object.IsChildOf(wheel->model);
    });
}

void CarBodyDamage::AddMeshFilters(std::span<const Ref<MeshRenderer>> renderers) {
    // Handing in the same renderers again must not list a deformer twice, or each hit would bend
    // its mesh twice.
    RemoveMeshFilters(renderers);
    for (const Ref<MeshRenderer>& renderer : renderers) {
        if (!renderer || !IsDeformable(*renderer)) continue;
        // A mesh that comes back keeps its deformer, and so the shape that a repair restores.
        const Ref<MeshJobDeformer> known = renderer->GetComponent<MeshJobDeformer>();
        m_Deformers.push_back(known ? known : renderer->Object().AddComponent<MeshJobDeformer>(*renderer, deformation));
    }
}

void CarBodyDamage::RemoveMeshFilters(std::span<const Ref<MeshRenderer>> renderers) {
    // Only the list entry goes; the component stays on its object, where AddMeshFilters can find
    // it again.
    std::erase_if(m_Deformers, [&](const Ref<MeshJobDeformer>& deformer) {
        return !deformer || std::ranges::find(renderers, deformer->Target()) != renderers.end();
    });
}

}  // namespace NORV::Velkor
