#pragma once

#include <string>
#include <variant>

#include "core/base/manager.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// A table of live catalogue loads. A caller loads under a key of its choosing and later releases by the same key; a
/// key that is already live is refused, and its callback gets an empty handle. A scene's key is its reference.
class AddressableAssetManager : public VelkorManager {
public:
    /// An instance id or a text; the two never match each other.
    using Key = std::variant<int, std::string>;

    template <class T>
    void LoadAssets(const AssetReference& reference, const Key& key, Action<const AssetHandle<T>&> completeAction) {
        if (Refuses(key)) return completeAction({});
        Track(key, Catalogue::LoadAsync<T>(this, reference)).OnCompleted(completeAction);
    }
    void Instantiate(const AssetReference& reference, const std::string& guid, const Placement& placement,
                     Action<const InstanceHandle&> completeAction);
    void ReleaseAsset(const Key& key);
    bool IsValid(const Key& key) const;

    void LoadScene(const AssetReference& reference, LoadSceneMode mode, Action<const SceneHandle&> completeAction);
    /// Throws when the key is refused or the load fails.
    RoutineOf<Ref<Scene>> LoadScene(AssetReference reference, LoadSceneMode mode);
    /// Outside the table, so `UnloadScene` does not know it. Await the handle, or listen to it.
    SceneHandle LoadSceneUnTracked(const AssetReference& reference, LoadSceneMode mode);
    /// Calls back only if the scene was in the table.
    Routine UnloadScene(AssetReference reference, Action<> completeAction = {});

private:
    bool Refuses(const Key& key) const;

    /// Entered when the load begins, so that two loads of one key cannot overlap and leak the first.
    template <class Handle>
    Handle Track(const Key& key, Handle load) {
        m_IntAssetHandles[key] = load;
        return load;
    }

    OrderedMap<Key, LoadHandle> m_IntAssetHandles;
};

/// A reference that holds its own load, so that asking twice loads once. For pictures that a screen shows on and off.
template <class T>
class AddressableReference {
public:
    AddressableReference(AssetReference reference = {}) : m_Reference(std::move(reference)) {}

    /// Calls back at once when the asset is there already; with null when it cannot be loaded.
    AssetHandle<T> AddressableLoadAssetAsync(Action<std::shared_ptr<T>> completeAction) {
        if (!m_Load.IsValid()) m_Load = Catalogue::LoadAsync<T>(ApplicationOwner(), m_Reference);
        const auto deliver = [completeAction](const AssetHandle<T>& load) { completeAction(load.Result()); };
        if (m_Load.IsDone()) {
            deliver(m_Load);
        } else {
            m_Load.OnCompleted({ApplicationOwner(), deliver});
        }
        return m_Load;
    }
    void AddressableReleaseAsset() { m_Load.Release(); }

private:
    AssetReference m_Reference;
    AssetHandle<T> m_Load;
};

}  // namespace NORV::Velkor
