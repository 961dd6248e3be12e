#pragma once

/// Pools of short-lived things. The asset owns the items, so any scene can borrow one; a pool system fills it when
/// its scene starts and empties it when the scene goes.

#include <deque>
#include <vector>

#include "core/data/scriptable_data.h"
#include "platform/scene/component.h"

namespace NORV {

/// The value lists every item made and not yet released. `T{}` stands for no item.
template <class T>
class BasePoolData : public BaseScriptableData<std::vector<T>> {
public:
    /// The item that has been free longest; else a new one if the pool may grow; else none.
    virtual T GetFromPool() {
        if (m_Pool.empty()) return NotEnoughPoolItems();
        T item = std::move(m_Pool.front());
        m_Pool.pop_front();
        return item;
    }
    virtual void ReturnToPool(T item) { m_Pool.push_back(std::move(item)); }
    /// Makes `poolSize` inactive items under the parent, then calls `Initialize` with them.
    virtual void GeneratePoolItems(Ref<SceneObject> parent) = 0;
    /// Destroys every item, then calls `ClearPool`.
    virtual void ReleasePoolItems() = 0;

    void Initialize(std::vector<T> items) {
        m_Pool.insert(m_Pool.end(), items.begin(), items.end());
        this->SetValue(std::move(items));
    }
    void ClearPool() {
        m_Pool.clear();
        this->Value().clear();
    }
    int PoolSize() const { return poolSize; }
    const std::deque<T>& Pool() const { return m_Pool; }

    int poolSize = 20;
    bool fixedPoolSize = true;
    int maxPoolSize = 50;

protected:
    /// Makes one item and appends it to the value.
    virtual T AddNewPoolItem() { return T{}; }

private:
    T NotEnoughPoolItems() {
        return !fixedPoolSize && std::ssize(this->Value()) < maxPoolSize ? AddNewPoolItem() : T{};
    }

    std::deque<T> m_Pool;
};

template <class T>
class ObjectPoolSystemBase : public Component {
public:
    Ref<BasePoolData<T>> poolDataObject;

protected:
    void OnCreate() override { poolDataObject->GeneratePoolItems(ObjectRef()); }
    void OnDestroy() override { poolDataObject->ReleasePoolItems(); }
};

}  // namespace NORV
