/*
 * Loads and releases the content of a single cell through the catalogue. Load asks the subclass to
 * start a scene or an object, and the completion handler uploads the result to the graphics side
 * before OnLoadCompleted marks the cell as loaded. Unload goes through the callbacks that the
 * streaming system listens to, while ForceUnload bypasses them. The system classes at the end
 * differ only in the table and the grid size they pass to AddCells.
 */
#include "world/streaming/streaming_cells.h"

#include "platform/render/graphics.h"

namespace NORV::Velkor {

void CatalogueStreamingCell::Load() {
    // Callers may repeat this freely: a cell that is loading or loaded does not start a second
    // load. A cell with no reference stays unloaded.
    if (m_LoadingState != LoadingState::Unloaded || !m_Reference.IsSet()) return;
    m_Load = StartLoad(m_Reference);
    BeginLoading();
}

void CatalogueStreamingCell::OnLoadCompleted() {
    // A completion that arrives after ForceUnload must not mark the cell as loaded again.
    if (m_LoadingState != LoadingState::Loading) return;
    m_LoadingState = LoadingState::Loaded;
    if (!m_Load.Succeeded()) Log::Error("The world cell {} failed to load: {}", m_Reference.key, m_Load.Error());
}

void CatalogueStreamingCell::Unload() {
    // A load in progress is left to finish, so the caller has to ask again later. A cell without a
    // reference can never become loaded, so it is let through and ends as unloaded.
    if (m_LoadingState != LoadingState::Loaded && m_Reference.IsSet()) return;
    m_LoadingState = LoadingState::Unloading;
    // The member is emptied before the release, so the cell does not keep a handle it has given
    // up.
    std::exchange(m_Load, {}).Release();
    FinishUnloading();
}

void CatalogueStreamingCell::ForceUnload() {
    // Works in any state, even in the middle of a load. As no callback is made, an owner that
    // keeps a list of loaded cells has to correct it itself.
    m_LoadingState = LoadingState::Unloaded;
    std::exchange(m_Load, {}).Release();
}

LoadHandle AddressableSceneStreamingCell::StartLoad(const AssetReference& reference) {
    return Catalogue::LoadSceneAsync(this, reference).OnCompleted({this, [this](const SceneHandle& load) {
                                                                       // A failed load has no scene to upload, but
                                                                       // OnLoadCompleted still has to run, or the cell
                                                                       // would stay in the loading state and Unload would
                                                                       // keep refusing it.
                                                                       if (const Ref<Scene> scene = load.Result()) {
                                                                           for (const Ref<SceneObject>& root :
                                                                                scene->Roots())
                                                                               Graphics::UploadAhead(*root);
                                                                       }
                                                                       OnLoadCompleted();
                                                                   }});
}

LoadHandle ResourcePrefabStreamingCell::StartLoad(const AssetReference& reference) {
    return Catalogue::InstantiateAsync(this, reference).OnCompleted({this, [this](const InstanceHandle& load) {
                                                                         if (const Ref<SceneObject> instance =
                                                                                 load.Result())
                                                                             Graphics::UploadAhead(*instance);
                                                                         OnLoadCompleted();
                                                                     }});
}

void AddressableSceneStreamingSystem::CreateCells(const SceneStreamingData& data) {
    // The grid size must belong to the same kind as the table, since Update uses it to turn
    // positions into the ids that the table is keyed by.
    AddCells<AddressableSceneStreamingCell>(data.sceneReferences,
                                            data.GetGridSize(StreamableType::AddressableSceneStreaming));
}

void NormalSceneStreamingSystem::CreateCells(const SceneStreamingData& data) {
    AddCells<NormalSceneStreamingCell>(data.normalSceneReferences,
                                       data.GetGridSize(StreamableType::NormalSceneStreaming));
}

void EntitySceneStreamingSystem::CreateCells(const SceneStreamingData& data) {
    AddCells<EntitySceneStreamingCell>(data.entitySceneReferences,
                                       data.GetGridSize(StreamableType::EntitySceneStreaming));
}

void ResourcePrefabStreamingSystem::CreateCells(const SceneStreamingData& data) {
    AddCells<ResourcePrefabStreamingCell>(data.prefabReferences, data.GetGridSize(StreamableType::PrefabStreaming));
}

}  // namespace NORV::Velkor
