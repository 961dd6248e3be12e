#pragma once
/// A catalogue picture that stays on the phone: downloaded once, then read from its file when a screen asks for it.

#include <filesystem>

#include "backend/data/remote_content.h"
#include "economy/data/inventory.h"
#include "platform/backend_client/records.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

/// Which picture, by its id, is saved for each catalogue item. It is kept in the preferences.
class StoredImageIndex {
public:
    StoredImageIndex();

    /// An item that the index does not know counts as unchanged.
    bool IsImageChanged(ImageType type, const std::string& itemId, const std::string& imageId) const;
    void MarkImageAsSaved(ImageType type, const std::string& itemId, const std::string& imageId);

private:
    OrderedMap<ImageType, TextMap> m_ImageIds;
};

class StoredImageContentPlayer;

class StoredInventoryImageConfig : public RemoteContentConfig {
public:
    /// Where the item's picture is kept; nothing when the names, which come from the network, would lead elsewhere.
    static std::optional<std::filesystem::path> GetFilePath(const std::string& itemId, const CatalogImage& image,
                                                            ImageType type);

    explicit StoredInventoryImageConfig(std::shared_ptr<StoredImageIndex> index);

    /// Downloads the picture if its file is missing or out of date.
    void CheckAndUpdateImageData(std::string itemId, CatalogImage image, ImageType type, std::filesystem::path file);

    ContentPlayerPtr GetContentPlayer() override;
    void CleanContent() override;

private:
    Routine DownloadImage();
    void SaveImageToDisk(const std::string& bytes, const SpritePtr& sprite);

    std::shared_ptr<StoredImageIndex> m_Index;
    std::string m_ItemId;
    CatalogImage m_Image;
    ImageType m_ImageType = ImageType::Thumbnail;
    std::filesystem::path m_File;
    SpritePtr m_Sprite;
    RoutineHandle m_Download;
    /// Handed out while a download ran, and served by its end.
    std::vector<Ref<StoredImageContentPlayer>> m_CachedPendingContentPlayers;
    /// The picture could not be saved, so memory is the only place that has it.
    bool m_IsNotToRelease = false;
};

}  // namespace NORV::Velkor
