#pragma once
/// A screen's handle to one catalogue item: it delivers the entry and its picture as soon as they are known.
///
///     m_Item = m_Inventory->GetInventoryInformation(itemId, ImageType::Thumbnail);
///     m_Item->GetInventoryImage({this, [this](SpritePtr sprite) { icon->SetSprite(sprite); }});
///
/// Letting go of the handle releases the picture, and its callbacks are not called any more.

#include "backend/data/remote_content.h"
#include "economy/data/game_inventory_data.h"

namespace NORV::Velkor {

class InventoryInformation : public Owner {
public:
    explicit InventoryInformation(bool hasImage) : m_HasImage(hasImage) {}
    InventoryInformation(const InventoryInformation&) = delete;
    ~InventoryInformation();

    /// Both call back at once when they can. A picture that fails to load never calls back.
    void GetInventory(Action<const Inventory&> callback);
    void GetInventoryImage(ContentPlayer::Target callback);
    void ReleaseInventoryImage();

    void SetInventory(const Inventory& entry);
    void SetInventoryImage(bool isSuccess, RemoteContentPtr content);

private:
    void ShowImage();

    bool m_HasImage;
    bool m_IsImageReleased = false;
    std::optional<Inventory> m_Inventory;
    Multicast<const Inventory&> m_InventoryCallbacks;
    RemoteContentPtr m_Content;
    ContentPlayerPtr m_ContentPlayer;
    Multicast<std::shared_ptr<Sprite>> m_ImageCallbacks;
};

/// For a cell or popup that goes out of sight: releases the picture of `handle`, if any, and lets go of the handle.
void LetGoOfPicture(InventoryInformationPtr& handle);

}  // namespace NORV::Velkor
