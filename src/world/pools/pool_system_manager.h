#pragma once

/// Named pools of effects that come and go often. The manager fills them up front, tops them up in the background and
/// outlives scene loads.

#include <deque>

#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

struct PoolItem {
    std::string poolName;
    AssetReference prefab;
    int initialPoolSize = 10;
    /// With fewer objects waiting than this, `autoGenerateAmount` more are ordered.
    int autoGenerateThreshold = 3;
    int autoGenerateAmount = 5;
    /// Where objects wait; made when empty.
    Ref<SceneObject> poolParent;
};

/// On every object that the manager has made.
class PooledObjectTracker : public Component {
public:
    void Initialize(std::string poolName) { m_PoolName = std::move(poolName); }
    /// Empty until initialised.
    const std::string& GetPoolName() const { return m_PoolName; }
    void ReturnToPool();

protected:
    void OnDestroy() override;

private:
    std::string m_PoolName;
};

class PoolSystemManager : public Component {
public:
    static Ref<PoolSystemManager> Instance();

    /// Never fails for a pool that exists.
    Ref<SceneObject> SpawnFromPool(const std::string& poolName, Vector3 position, Quaternion rotation = {},
                                   Ref<SceneObject> parent = {});
    void ReturnToPool(const std::string& poolName, Ref<SceneObject> object);
    /// Destroys an object that belongs to no pool.
    void ReturnToPool(Ref<SceneObject> object);
    void UntrackObject(Ref<SceneObject> object, const std::string& poolName);

    void PrintPoolStats(const std::string& poolName);
    void PrintAllPoolStats();

    std::vector<PoolItem> poolItems;
    bool limitInstantiationPerFrame = true;
    int maxInstantiationsPerFrame = 1;
    float orphanCheckInterval = 1;

protected:
    void OnCreate() override;
    void OnStart() override { StartRoutine(CheckForOrphans()); }

private:
    struct Pool {
        PoolItem config;
        std::deque<Ref<SceneObject>> available;
        std::vector<Ref<SceneObject>> active;
    };

    void OnLateFrame() override;
    void PrePool(PoolItem config);
    /// Logs the error when there is none.
    Pool* FindPool(const std::string& poolName);
    Ref<SceneObject> CreateTracked(const PoolItem& config, std::string name, Ref<SceneObject> parent);
    void CreatePooledObject(Pool& pool);
    void CheckAndAutoGenerate(const Pool& pool);
    Routine CheckForOrphans();

    OrderedMap<std::string, Pool> m_Pools;
    /// The pool's name, once for each object ordered.
    std::deque<std::string> m_InstantiationQueue;
};

}  // namespace NORV::Velkor
