#pragma once

// Pushes the bodywork in. Each hit is a request; they run one after another over every mesh that the car's models have
// handed in.

#include <deque>
#include <span>

#include "car/damage/car_body_dent.h"
#include "car/damage/car_damage_controller.h"
#include "car/damage/mesh_job_deformer.h"

namespace NORV::Velkor {

struct DamageMeshRequest {
    float Impulse = 0;
    /// In the car's space.
    Vector3 LocalContactPoint;
};

class CarBodyDamage : public ICarDamage {
public:
    static constexpr float MaxImpulse = 10;
    static constexpr size_t HistoryLength = 10;
    /// A hit no harder than this is a graze, which dents nothing and is no hit of the history.
    static constexpr float LightestHit = CarBodyDent::MinimumDentCollisionImpulse;

    DeformationSettings deformation;
    bool enableBodyDent = true;
    CarBodyDent carBodyDent;
    /// For each hit on the player's own car but a graze, for the other players: its impulse (at most `MaxImpulse`) and
    /// its point in the car's space.
    Multicast<float, Vector3> onDamage;

    void Initialize(CarProperties& hub) override;
    void Damage(float impulse, Vector3 worldPoint) override;
    void Repair() override;

    /// Damage that another player reports. It is not trusted: impossible values are cut or dropped.
    void AddAppliedMeshDamageRequest(DamageMeshRequest request);
    /// All of it at once, in place of the history.
    void AddAppliedMeshDamageRequest(std::span<const DamageMeshRequest> requests);
    /// Runs the history again, for meshes that have just been added.
    void ExecuteAppliedBodyDamage();
    /// The latest hits since the last repair, oldest first.
    const std::vector<DamageMeshRequest>& AppliedDamageMeshRequests() const { return m_History; }

    /// Wheels, the steering wheel and hidden meshes other than lamps are left out.
    void AddMeshFilters(std::span<const Ref<MeshRenderer>> renderers);
    void RemoveMeshFilters(std::span<const Ref<MeshRenderer>> renderers);

private:
    bool IsDeformable(const MeshRenderer& renderer) const;
    void Remember(const DamageMeshRequest& request);
    void Enqueue(const DamageMeshRequest& request);
    Routine ExecuteQueue();

    Ref<CarProperties> m_CarProperties;
    std::vector<Ref<MeshJobDeformer>> m_Deformers;
    std::deque<DamageMeshRequest> m_Queue;
    std::vector<DamageMeshRequest> m_History;
    RoutineHandle m_Executing;
};

}  // namespace NORV::Velkor
