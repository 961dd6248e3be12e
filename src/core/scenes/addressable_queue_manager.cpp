/*
 * Loads batches of assets either all together or strictly one after another. A loader drives its
 * own batch: in the queue each finished asset begins the next, while at once a counter waits for
 * the last. The manager picks the way, and a single routine works through the waiting loaders from
 * the front. The two meet in the loader's completed and cancelled flags, which the routine watches
 * to know when to move on.
 */
#include "core/scenes/addressable_queue_manager.h"

#include "core/data/scene_flow.h"

namespace NORV::Velkor {

AddressableQueueLoader::AddressableQueueLoader(std::vector<AssetReference> assetsToLoad, BeginLoad beginLoad,
                                               Action<> onLoadingComplete)
    : m_AssetsToLoad(std::move(assetsToLoad)),
      m_BeginLoad(beginLoad),
      m_OnLoadingComplete(std::move(onLoadingComplete)) {
    // Unset references go before anything is counted, so five references with two unset make a
    // batch of three, and the third finished load completes it.
    std::erase_if(m_AssetsToLoad, [](const AssetReference& asset) { return !asset.IsSet(); });
}

void AddressableQueueLoader::LoadAsset(size_t index) {
    // A load that ends after the cancel still calls back here, and this stops it from beginning
    // the next one.
    if (m_HasCancelLoading) return;
    if (index >= m_AssetsToLoad.size()) return OnCompleteLoading();
    m_LoadingHandles.push_back(
        m_BeginLoad(this, m_AssetsToLoad[index], {this, [this, index] { LoadAsset(index + 1); }}));
}

void AddressableQueueLoader::LoadAllAtOnce() {
    if (m_AssetsToLoad.empty()) return OnCompleteLoading();
    for (const AssetReference& asset : m_AssetsToLoad) {
        m_LoadingHandles.push_back(m_BeginLoad(this, asset, {this, &AddressableQueueLoader::OnAssetLoaded}));
    }
}

void AddressableQueueLoader::OnAssetLoaded() {
    // Failed loads count as well, because the callback comes however a load ends; otherwise one
    // bad asset would keep the batch open.
    if (++m_LoadedAssetCount == m_AssetsToLoad.size()) OnCompleteLoading();
}

void AddressableQueueLoader::OnCompleteLoading() {
    // Set before the callback, so that code called from there already sees the batch as complete.
    m_HasCompletedLoading = true;
    m_OnLoadingComplete();
}

void AddressableQueueLoader::CancelOrUnloadAll() {
    m_HasCancelLoading = true;
    // The exchange empties the list before the first release, so a second call finds nothing left
    // to release.
    for (const LoadHandle& load : std::exchange(m_LoadingHandles, {})) load.Release();
}

void AddressableQueueManager::OnManagerCreate() {
    Asset(Events::SceneLoadingComplete)->AddListener(this, [this] { m_HasFirstSceneLoaded = true; });
}

QueueLoaderPtr AddressableQueueManager::LoadAssetsQueue(std::vector<AssetReference> assets,
                                                        AddressableQueueLoader::BeginLoad beginLoad,
                                                        Action<> onComplete) {
    // Worked out before the next line moves the list away. An empty batch has nothing to wait for
    // and completes at once.
    const bool waitsItsTurn = m_HasFirstSceneLoaded && !assets.empty();
    auto loader = std::make_shared<AddressableQueueLoader>(std::move(assets), beginLoad, std::move(onComplete));
    if (!waitsItsTurn) {
        loader->LoadAllAtOnce();
        return loader;
    }
    m_AddressableQueueLoaders.push_back(loader);
    // Only the batch that finds the routine idle starts it; later ones are picked up by the loop
    // already running.
    if (!std::exchange(m_IsWorking, true)) StartTask(this, WorkThroughQueue());
    return loader;
}

Routine AddressableQueueManager::WorkThroughQueue() {
    while (!m_AddressableQueueLoaders.empty()) {
        // This copy keeps the loader alive once it has left the queue, even if its requester drops
        // its own pointer.
        const QueueLoaderPtr loader = m_AddressableQueueLoaders.front();
        m_AddressableQueueLoaders.pop_front();
        if (loader->HasCancelLoading()) {
            Log::Info("Queue Item Canceled before starting so ignored");
            continue;
        }
        Log::Info("Started New Queue Item");
        Log::Guarded("AddressableQueueManager", [&] { loader->StartQueueLoading(); });
        // A cancelled batch never reports completion, so without the second test it would hold up
        // all the batches behind it.
        co_await Until([&] { return loader->HasCompletedLoading() || loader->HasCancelLoading(); });
    }
    m_IsWorking = false;
}

}  // namespace NORV::Velkor
