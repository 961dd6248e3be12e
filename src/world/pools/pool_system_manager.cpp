/*
 * Hands out ready-made scene objects by pool name and takes them back, so that a spawn seldom has
 * to instantiate. Each pool has a queue of waiting objects and a list of those in use:
 * SpawnFromPool moves an object from the first to the second, ReturnToPool moves it back. A pool
 * that runs low puts its name in a queue shared by the pools, which OnLateFrame works off. A
 * tracker on the object remembers its pool, and a routine collects objects that their users
 * dropped.
 */
#include "world/pools/pool_system_manager.h"

namespace NORV::Velkor {
namespace {

// Empty until OnCreate has run, so the trackers test it before use.
Ref<PoolSystemManager> instance;

bool IsGone(const Ref<SceneObject>& object) {
    return !object;
}

}  // namespace

void PooledObjectTracker::ReturnToPool() {
    if (instance && !m_PoolName.empty()) instance->ReturnToPool(m_PoolName, ObjectRef());
}

void PooledObjectTracker::OnDestroy() {
    if (instance) instance->UntrackObject(ObjectRef(), m_PoolName);
}

Ref<PoolSystemManager> PoolSystemManager::Instance() {
    return instance;
}

void PoolSystemManager::OnCreate() {
    instance = this;
    Object().KeepAcrossScenes();
    for (const PoolItem& item : poolItems) PrePool(item);
    Log::Info("Pre-pooling completed immediately!");
}

void PoolSystemManager::PrePool(PoolItem config) {
    if (!config.prefab.IsSet()) return Log::Warning("Prefab for pool '{}' is null.  Skipping.", config.poolName);
    // Set before the config is stored below, because CreatePooledObject reads the parent from the
    // pool's copy.
    if (!config.poolParent) config.poolParent = Object().CreateChild("Pool_" + config.poolName);
    Pool& pool = m_Pools[config.poolName] = {config};
    for (int i = 0; i < config.initialPoolSize; ++i) CreatePooledObject(pool);
    Log::Info("Pre-pooled {0} objects for pool '{1}'", config.initialPoolSize, config.poolName);
}

PoolSystemManager::Pool* PoolSystemManager::FindPool(const std::string& poolName) {
    Pool* pool = m_Pools.Find(poolName);
    if (!pool) Log::Error("Pool '{}' doesn't exist!", poolName);
    return pool;
}

Ref<SceneObject> PoolSystemManager::CreateTracked(const PoolItem& config, std::string name, Ref<SceneObject> parent) {
    const Ref<SceneObject> object = InstantiateInactive(config.prefab, parent);
    object->SetName(std::move(name));
    object->GetOrAddComponent<PooledObjectTracker>()->Initialize(config.poolName);
    return object;
}

void PoolSystemManager::CreatePooledObject(Pool& pool) {
    // The number is how many objects wait at that moment, so names can repeat and must not serve
    // as keys.
    const std::string name = fmt::format("{0}_{1}", pool.config.poolName, pool.available.size());
    pool.available.push_back(CreateTracked(pool.config, name, pool.config.poolParent));
}

Ref<SceneObject> PoolSystemManager::SpawnFromPool(const std::string& poolName, Vector3 position, Quaternion rotation,
                                                  Ref<SceneObject> parent) {
    Pool* pool = FindPool(poolName);
    if (!pool) return {};
    // UntrackObject clears the active list only. Objects destroyed while waiting are dropped here,
    // or they would count as stock and be handed out as null.
    std::erase_if(pool->available, IsGone);
    CheckAndAutoGenerate(*pool);
    // What was just ordered arrives in OnLateFrame at the earliest, too late for this caller, so
    // one object is made at once.
    if (pool->available.empty()) {
        Log::Warning("Pool '{}' is empty! Creating emergency object.", poolName);
        pool->available.push_back(CreateTracked(pool->config, poolName + "_Emergency", {}));
    }
    const Ref<SceneObject> object = pool->available.front();
    pool->available.pop_front();
    object->SetPose(position, rotation);
    if (parent) object->SetParent(parent);
    object->SetActive(true);
    pool->active.push_back(object);
    return object;
}

void PoolSystemManager::CheckAndAutoGenerate(const Pool& pool) {
    if (std::ssize(pool.available) >= pool.config.autoGenerateThreshold) return;
    // Orders not yet filled count as stock on its way. With a threshold of 3 and an amount of 5, a
    // pool with 2 waiting and 4 pending orders 1 more; without this, spawns in quick succession
    // would order 5 each time.
    const auto pending = std::ranges::count(m_InstantiationQueue, pool.config.poolName);
    const auto toAdd = pool.config.autoGenerateAmount - pending;
    if (toAdd < 1) return;
    Log::Info("Pool '{0}' running low ({1} available). Queueing {2} more objects (pending already: {3}).",
              pool.config.poolName, pool.available.size(), toAdd, pending);
    m_InstantiationQueue.insert(m_InstantiationQueue.end(), toAdd, pool.config.poolName);
}

void PoolSystemManager::OnLateFrame() {
    for (int made = 0;
         !m_InstantiationQueue.empty() && (!limitInstantiationPerFrame || made < maxInstantiationsPerFrame); ++made) {
        CreatePooledObject(m_Pools.at(m_InstantiationQueue.front()));
        m_InstantiationQueue.pop_front();
    }
}

void PoolSystemManager::ReturnToPool(const std::string& poolName, Ref<SceneObject> object) {
    Pool* pool = FindPool(poolName);
    if (!pool) {
        if (object) object->Destroy();
        return;
    }
    if (!object) return Log::Warning("Trying to return null object to pool '{}'", poolName);
    object->SetActive(false);
    object->SetParent(pool->config.poolParent, Keep::Local);
    // After the change of parent, so that the object lies at the origin of the pool's parent.
    object->SetLocalPose({}, {});
    std::erase(pool->active, object);
    // Queued twice, it would later be handed to two users at once.
    if (std::ranges::find(pool->available, object) == pool->available.end()) pool->available.push_back(object);
}

void PoolSystemManager::ReturnToPool(Ref<SceneObject> object) {
    if (const Ref<PooledObjectTracker> tracker = object->GetComponent<PooledObjectTracker>()) {
        return ReturnToPool(tracker->GetPoolName(), object);
    }
    Log::Warning("Object {} is not tracked by any pool. Destroying it.", object->Name());
    object->Destroy();
}

void PoolSystemManager::UntrackObject(Ref<SceneObject> object, const std::string& poolName) {
    // Find rather than FindPool: a tracker whose pool is unknown is no error here.
    if (Pool* pool = m_Pools.Find(poolName)) std::erase(pool->active, object);
}

Routine PoolSystemManager::CheckForOrphans() {
    while (true) {
        co_await Seconds(orphanCheckInterval);
        for (auto& [name, pool] : m_Pools) {
            std::erase_if(pool.active, IsGone);
            // Goes through a copy, since ReturnToPool erases from the active list.
            for (const Ref<SceneObject>& object : std::vector(pool.active)) {
                const Ref<SceneObject> parent = object->Parent();
                // Dropped means without a parent, or switched off under a parent other than the
                // pool's own.
                if (!parent || (parent != pool.config.poolParent && !object->IsActive())) ReturnToPool(name, object);
            }
        }
    }
}

void PoolSystemManager::PrintPoolStats(const std::string& poolName) {
    const Pool* pool = FindPool(poolName);
    if (!pool) return;
    Log::Info("Pool '{0}' - Available: {1}, Active: {2}, Queued for creation: {3}", poolName, pool->available.size(),
              pool->active.size(), std::ranges::count(m_InstantiationQueue, poolName));
}

void PoolSystemManager::PrintAllPoolStats() {
    for (const auto& [name, pool] : m_Pools) PrintPoolStats(name);
}

}  // namespace NORV::Velkor
