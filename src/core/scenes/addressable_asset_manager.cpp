/*
 * Keeps one live load per key, so that whoever began a load can end it by key alone. A load first
 * passes Refuses, then Track enters its handle, and only then is the callback attached. Release
 * takes the entry out again, which frees the key for another load. Scenes go through the same
 * table under the key of their reference.
 */
#include "core/scenes/addressable_asset_manager.h"

#include "platform/base/text_format.h"

namespace NORV::Velkor {

bool AddressableAssetManager::Refuses(const Key& key) const {
    if (!IsValid(key)) return false;
    Log::Error("AddressableAssetManager : Key [{0}] already exist.",
               std::visit([](const auto& value) { return ToText(value); }, key));
    return true;
}

bool AddressableAssetManager::IsValid(const Key& key) const {
    // A key that was never entered reads as an empty handle, and the lookup adds no entry.
    return m_IntAssetHandles.ValueOr(key, {}).IsValid();
}

void AddressableAssetManager::Instantiate(const AssetReference& reference, const std::string& guid,
                                          const Placement& placement, Action<const InstanceHandle&> completeAction) {
    if (Refuses(guid)) return completeAction({});
    // The entry stands before the callback is attached, so a callback that releases by the same
    // guid finds it even when the load ends at once.
    Track(guid, Catalogue::InstantiateAsync(this, reference, placement)).OnCompleted(completeAction);
}

void AddressableAssetManager::ReleaseAsset(const Key& key) {
    const LoadHandle load = m_IntAssetHandles.ValueOr(key, {});
    // The handle was copied out first, so the entry can go before the release, and the key is
    // already free for whatever the release sets off.
    m_IntAssetHandles.erase(key);
    load.Release();
}

void AddressableAssetManager::LoadScene(const AssetReference& reference, LoadSceneMode mode,
                                        Action<const SceneHandle&> completeAction) {
    if (Refuses(reference.key)) return completeAction({});
    Track(reference.key, LoadSceneUnTracked(reference, mode)).OnCompleted(completeAction);
}

RoutineOf<Ref<Scene>> AddressableAssetManager::LoadScene(AssetReference reference, LoadSceneMode mode) {
    // A coroutine has no callback to give an empty handle to, so the refusal reaches the awaiting
    // caller as an exception.
    if (Refuses(reference.key)) throw std::runtime_error("The scene " + reference.key + " is already loaded.");
    co_return co_await Track(reference.key, LoadSceneUnTracked(reference, mode));
}

SceneHandle AddressableAssetManager::LoadSceneUnTracked(const AssetReference& reference, LoadSceneMode mode) {
    return Catalogue::LoadSceneAsync(this, reference, mode);
}

Routine AddressableAssetManager::UnloadScene(AssetReference reference, Action<> completeAction) {
    if (!IsValid(reference.key)) co_return;
    ReleaseAsset(reference.key);
    // What the scene's objects destroy as they go is gone only at the end of the frame.
    co_await NextFrame();
    completeAction();
}

}  // namespace NORV::Velkor
