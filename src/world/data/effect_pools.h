#pragma once

/// The templates of a car's effects, and the pools that are kept as data assets.

#include "core/data/pool_data.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class ParticleSystem;
}

namespace NORV::Velkor {

/// Each template has a ParticleSystem on its root, and points out of the pipe along its forward axis.
class GameplayVfxContainer : public DataAsset {
public:
    std::vector<AssetReference> nosFxPrefab = {"Effects/Nitro"};
    AssetReference limiterExhaustFxPrefab = "Effects/Limiter";
    AssetReference burbleExhaustFxPrefab = "Effects/Burble";
    AssetReference backFireExhaustFxPrefab = "Effects/Backfire";
};

class GameObjectPoolData : public BasePoolData<Ref<SceneObject>> {
public:
    void ReturnToPool(Ref<SceneObject> item) override;
    void GeneratePoolItems(Ref<SceneObject> pooler) override;
    void ReleasePoolItems() override;

    AssetReference gameObjectPrefab;

private:
    Ref<SceneObject> AddNewPoolItem() override;

    Ref<SceneObject> m_ObjectPooler;
};

/// The three effects of one exhaust pipe.
struct ExhaustParticlesData {
    void SetParent(Ref<SceneObject> parent, bool enable) const;

    Ref<ParticleSystem> burbleParticle;
    Ref<ParticleSystem> limiterParticle;
    Ref<ParticleSystem> backFireParticle;
};

using ExhaustParticlesPtr = std::shared_ptr<ExhaustParticlesData>;

class ExhaustParticleSystemPoolData : public BasePoolData<ExhaustParticlesPtr> {
public:
    ExhaustParticleSystemPoolData();

    void ReturnToPool(ExhaustParticlesPtr item) override;
    void GeneratePoolItems(Ref<SceneObject> pooler) override;
    void ReleasePoolItems() override;

private:
    ExhaustParticlesPtr AddNewPoolItem() override;

    Asset<GameplayVfxContainer> m_VfxContainer;
    Ref<SceneObject> m_ObjectPooler;
};

class GameObjectPoolSystem : public ObjectPoolSystemBase<Ref<SceneObject>> {};
class ExhaustParticlePoolSystem : public ObjectPoolSystemBase<ExhaustParticlesPtr> {};

}  // namespace NORV::Velkor
