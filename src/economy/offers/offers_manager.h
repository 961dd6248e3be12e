#pragma once

#include "core/base/manager.h"
#include "platform/base/ordered_map.h"

namespace NORV::Velkor {

class RemoteContentConfigData;
class StoreData;

/// Prepares the promotional offers that pop up as offer walls: once the game is initialised it collects them, fetches
/// their pictures in the game's language, and tells the store's data once every picture has arrived.
class OffersManager : public VelkorManager {
public:
    void PrepareForOfferWall();
    void UpdateOfferPicture(bool isSuccess, const std::string& contentId);

    /// "Image_<item id>_ar" or "Image_<item id>_en".
    static std::string WallPictureId(const std::string& itemId, const std::string& languageCode);

protected:
    void Initialize() override;

private:
    Asset<StoreData> m_Store;
    Asset<RemoteContentConfigData> m_RemoteContent;
    /// The wall pictures waited for (false) or received (true), by content id.
    OrderedMap<std::string, bool> m_WallPictures;
};

}  // namespace NORV::Velkor
