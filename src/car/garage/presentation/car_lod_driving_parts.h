#pragma once
/// The part controllers that plug a model into what only a driven car has. On any other car they do nothing.

#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_material_controller.h"

namespace NORV::Velkor {

class CarBodyDamage;
class DetachablePartProxy;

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

}  // namespace NORV::Velkor
