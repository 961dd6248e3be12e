#pragma once

#include "backend/data/remote_content.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/backend_client/items.h"

namespace NORV {
class Texture;
}

namespace NORV::Velkor {

class BackendCatalogItemsData;
class DecodedContentConfig;
class GameInventoryData;
class RemoteSettingsData;
class StoredImageIndex;

/// Where the game's remote pictures live: it keeps the registry that screens share, keeps the catalogue's required
/// pictures on the phone, and uploads the player's files. Screens reach it through `RemoteContentConfigData`.
class ContentManager : public VelkorManager, public RemoteContentRegistry {
public:
    /// Null for a type that the game cannot show.
    static std::shared_ptr<DecodedContentConfig> GetRemoteContentFromExtension(std::string_view extension);

    void GetRemoteContent(const std::string& contentId, const std::string& url, const RemoteContentAction& action);
    void UpdateRemoteContent(const std::string& contentId, const std::string& url, const RemoteContentAction& action);
    void ReleaseContent(const std::string& contentId, const ContentPlayerPtr& player) override;

    bool KeepsContentAWhile() const override { return IsActiveAndEnabled(); }
    RemoteContentPtr FindContent(const std::string& contentId) const override;
    bool CheckBeforeRelease(const std::string& contentId) const override;
    void AddContent(const std::string& contentId, RemoteContentPtr entry) override;
    void RemoveContent(const std::string& contentId) override;
    const Owner& Host() const override { return *this; }

    void AddAndUpdateRequiredCatalogImageData(const std::vector<CatalogItem>& items);
    /// As PNG when the extension says so, and as JPEG otherwise.
    void UploadImage(const std::string& imageId, const std::string& imagePath, std::string extension, Texture& texture,
                     UploadAction action);

    /// The content ids of stored pictures that stay loaded during play.
    std::vector<std::string> lifetimeImageItemIds;

protected:
    void OnManagerCreate() override;
    void AddListeners() override;

private:
    void OnDataInitialize(DataInitializeState state);
    void OnGameStateChanged(GameState state);
    void OnUploadFile(const UploadRemoteContentFileArgs& file);

    void StartDownload(const std::string& contentId, const std::string& url, int referenceCount,
                       Action<RemoteContentPtr> action);
    Action<RemoteContentPtr> Reporter(const std::string& contentId, const RemoteContentAction& action);
    Routine StartImageDownloading();
    /// False when a request failed; the ids not yet asked for stay queued.
    RoutineOf<bool> MigrateImagesDataFromBackendToNorvServer();
    void ApplyImageData(const OrderedMap<std::string, std::vector<CatalogImage>>& imagesByItem);
    void ForceFullyReleasePersistent();
    void Upload(const std::string& endpoint, Json body, UploadAction action);

    Asset<RemoteContentConfigData> m_Content;
    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<GameInventoryData> m_GameInventory;
    Asset<RemoteSettingsData> m_RemoteSettings;
    Asset<UploadRemoteContentFileEvent> m_UploadEvent;
    Asset<DataInitializeStateScriptableEvent> m_DataInitializeEvent;
    Asset<GameStateScriptableEvent> m_GameStateEvent;

    std::shared_ptr<StoredImageIndex> m_StoredImages;
    /// Still to be asked of the image-data service.
    std::vector<std::string> m_CatalogItemIds;
    bool m_IsGarageLoadedFirstTime = false;
};

}  // namespace NORV::Velkor
