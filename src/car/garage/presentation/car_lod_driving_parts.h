#pragma once
/// The part controllers that plug a model into what only a driven car has. On any other car they do nothing.

#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_material_controller.h"

namespace NORV::Velkor {

class CarBodyDamage;
class DetachablePartProxy;
struct ExhaustParticlesData;

class CarLodDamageController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;
    void Release() override;

    MeshRenderers meshFilters;

private:
    Ref<CarBodyDamage> m_BodyDamage;
};

class CarLodDetachablePartController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;

    std::vector<Ref<DetachablePartProxy>> detachablePartProxies;
};

class CarLodDriverController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;

    bool enableDriver = true;
};

/// Borrows a set of backfire effects for each exhaust pipe.
class CarLodVFXController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;
    void Release() override;

    std::vector<Ref<SceneObject>> carExhaustPoints;

private:
    std::vector<std::shared_ptr<ExhaustParticlesData>> m_ExhaustPoolItems;
};

}  // namespace NORV::Velkor
