/*
 * Fills, refills and empties two pools of scene objects: single objects from one template, and
 * sets of three exhaust effects. GeneratePoolItems comes first, since it stores the pooler under
 * which new items are created and to which returned ones go back. Items wait inactive there.
 * Because objects can be destroyed along with whatever they were attached to, the code checks that
 * they still exist before touching them.
 */
#include "world/data/effect_pools.h"

#include "platform/particles/particle_system.h"

namespace NORV::Velkor {
namespace {

constexpr int PipesAtFirst = 4;

/// Of the three effects, those that still exist.
std::vector<Ref<SceneObject>> ObjectsOf(const ExhaustParticlesData& pipe) {
    std::vector<Ref<SceneObject>> objects;
    for (const Ref<ParticleSystem>& effect : {pipe.burbleParticle, pipe.limiterParticle, pipe.backFireParticle}) {
        if (effect) objects.push_back(effect->ObjectRef());
    }
    return objects;
}

}  // namespace

void GameObjectPoolData::GeneratePoolItems(Ref<SceneObject> pooler) {
    // Has to precede the loop, as AddNewPoolItem creates its objects under this parent.
    m_ObjectPooler = pooler;
    for (int i = 0; i < poolSize; ++i) AddNewPoolItem();
    Initialize(Value());
}

Ref<SceneObject> GameObjectPoolData::AddNewPoolItem() {
    return Value().emplace_back(InstantiateInactive(gameObjectPrefab, m_ObjectPooler));
}

void GameObjectPoolData::ReturnToPool(Ref<SceneObject> item) {
    if (!item) return;
    BasePoolData::ReturnToPool(item);
    // Hidden and moved back under the pooler, so the item no longer depends on the object that
    // used it.
    item->SetActive(false);
    item->SetParent(m_ObjectPooler);
}

void GameObjectPoolData::ReleasePoolItems() {
    for (const Ref<SceneObject>& item : Value()) {
        // An item may already have been destroyed elsewhere; its empty reference is skipped.
        if (item) item->Destroy();
    }
    ClearPool();
}

void ExhaustParticlesData::SetParent(Ref<SceneObject> parent, bool enable) const {
    for (const Ref<SceneObject>& object : ObjectsOf(*this)) {
        object->SetParent(parent, Keep::Local);
        object->SetActive(enable);
        // Comes after the change of parent, so the effects sit exactly at the new parent's origin
        // and follow its direction.
        object->SetLocalPose({}, {});
    }
}

ExhaustParticleSystemPoolData::ExhaustParticleSystemPoolData() {
    poolSize = PipesAtFirst;
    fixedPoolSize = false;
}

void ExhaustParticleSystemPoolData::GeneratePoolItems(Ref<SceneObject> pooler) {
    m_ObjectPooler = pooler;
    for (int i = 0; i < poolSize; ++i) AddNewPoolItem();
    Initialize(Value());
}

ExhaustParticlesPtr ExhaustParticleSystemPoolData::AddNewPoolItem() {
    auto make = [&](const AssetReference& effect) {
        return InstantiateInactive(effect, m_ObjectPooler)->GetComponent<ParticleSystem>();
    };
    // The order must match the fields of ExhaustParticlesData, which are filled by position:
    // burble, limiter, backfire. All three have the same type, so a swap would still compile.
    return Value().emplace_back(new ExhaustParticlesData{make(m_VfxContainer->burbleExhaustFxPrefab),
                                                         make(m_VfxContainer->limiterExhaustFxPrefab),
                                                         make(m_VfxContainer->backFireExhaustFxPrefab)});
}

void ExhaustParticleSystemPoolData::ReturnToPool(ExhaustParticlesPtr item) {
    // Effects that went down with their car, or with the pool's scene, are not handed out again.
    if (!m_ObjectPooler || !item->burbleParticle) {
        // Compares pointers, so only this very set is dropped. The burble effect stands for all
        // three in the test above.
        std::erase(Value(), item);
        return;
    }
    BasePoolData::ReturnToPool(item);
    item->SetParent(m_ObjectPooler, false);
}

void ExhaustParticleSystemPoolData::ReleasePoolItems() {
    for (const ExhaustParticlesPtr& item : Value()) {
        // ObjectsOf leaves out effects that are already gone, so a partly destroyed set can be
        // released too.
        for (const Ref<SceneObject>& object : ObjectsOf(*item)) object->Destroy();
    }
    ClearPool();
}

}  // namespace NORV::Velkor
