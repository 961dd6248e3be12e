#pragma once

/// Spreads the loading of batches of assets over time. Until the first scene has finished loading, a batch loads at
/// once; after that batches wait their turn, and each loads one asset after another.
///
///     m_Textures = AddressableQueueManager::LoadAssets<Texture>(keys, {this, &CarLod::OnTexturesLoaded});

#include <deque>
#include <memory>
#include <vector>

#include "core/base/manager.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// One batch. It keeps its assets until it is cancelled.
class AddressableQueueLoader : public Owner {
public:
    /// Begins the load of one asset, and calls `onDone` however it ends.
    using BeginLoad = LoadHandle (*)(const Owner* owner, const AssetReference& reference, Action<> onDone);

    AddressableQueueLoader(std::vector<AssetReference> assetsToLoad, BeginLoad beginLoad, Action<> onLoadingComplete);

    bool HasCompletedLoading() const { return m_HasCompletedLoading; }
    bool HasCancelLoading() const { return m_HasCancelLoading; }
    void StartQueueLoading() { LoadAsset(0); }
    void LoadAllAtOnce();
    void CancelOrUnloadAll();

private:
    void LoadAsset(size_t index);
    void OnAssetLoaded();
    void OnCompleteLoading();

    std::vector<AssetReference> m_AssetsToLoad;
    BeginLoad m_BeginLoad;
    Action<> m_OnLoadingComplete;
    std::vector<LoadHandle> m_LoadingHandles;
    size_t m_LoadedAssetCount = 0;
    bool m_HasCompletedLoading = false;
    bool m_HasCancelLoading = false;
};

using QueueLoaderPtr = std::shared_ptr<AddressableQueueLoader>;

class AddressableQueueManager : public VelkorManager {
public:
    /// Null, and no call back, while there is no queue manager. Empty references are skipped.
    template <class T>
    static QueueLoaderPtr LoadAssets(std::vector<AssetReference> assets, Action<> onComplete) {
        const auto manager = GetManager<AddressableQueueManager>();
        if (!manager) return nullptr;
        const auto beginLoad = [](const Owner* owner, const AssetReference& reference, Action<> onDone) -> LoadHandle {
            return Catalogue::LoadAsync<T>(owner, reference).OnCompleted({owner, [onDone] { onDone(); }});
        };
        return manager->LoadAssetsQueue(std::move(assets), beginLoad, std::move(onComplete));
    }

protected:
    void OnManagerCreate() override;

private:
    QueueLoaderPtr LoadAssetsQueue(std::vector<AssetReference> assets, AddressableQueueLoader::BeginLoad beginLoad,
                                   Action<> onComplete);
    Routine WorkThroughQueue();

    std::deque<QueueLoaderPtr> m_AddressableQueueLoaders;
    bool m_IsWorking = false;
    bool m_HasFirstSceneLoaded = false;
};

}  // namespace NORV::Velkor
