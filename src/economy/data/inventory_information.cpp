/*
 * Hands out item handles at once and fills them when the entry and picture arrive. Describe fills
 * what the inventory data already knows and requests the rest in one call. Fill starts the picture
 * download, then delivers the entry. Inside a handle, the picture and its listeners may come in
 * either order, and ShowImage acts once both are there. Answers may outlive a handle, so the
 * pending callbacks hold a Ref and test it before use.
 */
#include "economy/data/inventory_information.h"

#include <algorithm>

#include "platform/base/log.h"

namespace NORV::Velkor {

InventoryInformation::~InventoryInformation() {
    ReleaseInventoryImage();
}

void InventoryInformation::GetInventory(Action<const Inventory&> callback) {
    // With a known entry the callback runs now and is not stored; otherwise it waits for
    // SetInventory.
    if (m_Inventory) return callback(*m_Inventory);
    m_InventoryCallbacks.Add(callback);
}

void InventoryInformation::SetInventory(const Inventory& entry) {
    // Stored before the callbacks run, so one that calls GetInventory again is answered at once.
    m_Inventory = entry;
    m_InventoryCallbacks(entry);
}

void InventoryInformation::GetInventoryImage(ContentPlayer::Target callback) {
    if (!m_HasImage) {
        Log::Error("Can Not Get Image :: InventoryInformation->GetInventoryImage");
        return;
    }
    // Asking again withdraws an earlier release, so a download still under way is shown when it
    // arrives.
    m_IsImageReleased = false;
    m_ImageCallbacks.Add(callback);
    ShowImage();
}

void InventoryInformation::SetInventoryImage(bool isSuccess, RemoteContentPtr content) {
    m_Content = isSuccess ? std::move(content) : nullptr;
    // The picture was released during the download. The content is already stored, so the release
    // can hand it back.
    if (m_IsImageReleased) return ReleaseInventoryImage();
    ShowImage();
}

void InventoryInformation::ShowImage() {
    // Called from both sides, by a new listener and by arriving content; whichever comes first
    // stops here.
    if (!m_Content || !m_ImageCallbacks) return;
    // The player is made once and kept, because the release must return the same one to the
    // content.
    if (!m_ContentPlayer) m_ContentPlayer = m_Content->GetContentPlayer();
    m_ContentPlayer->ApplyContent({this, [this](std::shared_ptr<Sprite> sprite) { m_ImageCallbacks(sprite); }});
}

void InventoryInformation::ReleaseInventoryImage() {
    // The flag outlasts this call and tells SetInventoryImage to give back content that arrives
    // later. With no content held, a repeated call only clears listeners, so the destructor may
    // follow an explicit release.
    m_IsImageReleased = true;
    m_ImageCallbacks.Clear();
    if (m_Content) m_Content->ReleaseContentConfig(m_ContentPlayer);
    m_ContentPlayer = nullptr;
    m_Content = nullptr;
}

InventoryInformationPtr GameInventoryData::GetInventoryInformation(const std::string& itemId, ImageType imageType) {
    return Describe({{itemId, imageType}}).at(itemId);
}

InventoryInformationPtr GameInventoryData::GetInventoryInformation(const std::string& itemId) {
    return Describe({{itemId, std::nullopt}}).at(itemId);
}

InventoryInformationMap GameInventoryData::GetInventoriesInformation(const std::vector<std::string>& itemIds) {
    ImageRequests requests;
    for (const std::string& itemId : itemIds) requests.try_emplace(itemId);
    return Describe(requests);
}

InventoryInformationMap GameInventoryData::GetInventoriesInformation(
    const OrderedMap<std::string, ImageType>& imageTypes) {
    ImageRequests requests;
    for (const auto& [itemId, imageType] : imageTypes) requests[itemId] = imageType;
    return Describe(requests);
}

InventoryInformationMap GameInventoryData::Describe(const ImageRequests& requests) {
    InventoryInformationMap handles;
    OrderedMap<std::string, Ref<InventoryInformation>> waiting;
    for (const auto& [itemId, imageType] : requests) {
        // A handle remembers whether a picture was requested; one made without an image type
        // refuses GetInventoryImage.
        InventoryInformation& handle =
            *(handles[itemId] = std::make_shared<InventoryInformation>(imageType.has_value()));
        if (const Inventory* entry = GetInventory(itemId, false)) {
            Fill(handle, *entry, imageType);
        } else {
            waiting[itemId] = &handle;
        }
    }
    if (waiting.empty()) return handles;

    // The answer may come after this method returns, so the waiting handles and requests are
    // captured by value.
    const auto onFetched = [this, waiting, requests](const std::vector<Inventory>& entries) {
        for (const auto& [itemId, handle] : waiting) {
            const auto entry = std::ranges::find(entries, itemId, &Inventory::itemId);
            if (entry == entries.end()) {
                // The handle stays unfilled and its callbacks are not called; the message depends
                // on whether a picture was wanted.
                Log::Error(requests.at(itemId) ? "Failed to retrieve inventory item with ID: {}"
                                               : ":: Not found to update inventory for itemId: {}",
                           itemId);
            } else if (handle) {
                Fill(*handle, *entry, requests.at(itemId));
            }
        }
    };
    OnGetMissingInventory(waiting.Keys(), {this, onFetched});
    return handles;
}

void GameInventoryData::Fill(InventoryInformation& information, const Inventory& entry,
                             std::optional<ImageType> imageType) {
    // The entry comes last: its callback may let go of the handle.
    if (imageType) ProcessImageForInventory(entry, *imageType, information);
    information.SetInventory(entry);
}

void GameInventoryData::ProcessImageForInventory(const Inventory& entry, ImageType imageType,
                                                 InventoryInformation& information) {
    if (entry.images.empty()) {
        Log::Warning("No images found for inventory item with ID: {}", entry.itemId);
        return;
    }
    // Image types are compared by enumerator name, such as "Thumbnail". Without a match nothing is
    // downloaded and the entry is still delivered.
    const auto image = std::ranges::find(entry.images, EnumName(imageType), &CatalogImage::Type);
    if (image == entry.images.end()) return;

    const auto onLoaded = [handle = Ref(&information)](bool isSuccess, const std::string&, RemoteContentPtr content) {
        if (handle) return handle->SetInventoryImage(isSuccess, std::move(content));
        // The handle is gone, so no player was made, but the content must still be released.
        if (content) content->ReleaseContentConfig(nullptr);
    };
    // The type is part of the key, so an item's thumbnail and screenshot stay apart.
    Asset<RemoteContentConfigData>()->downloadRemoteContentEvent(image->Type + ":" + entry.itemId, image->Url,
                                                                 {this, onLoaded});
}

void LetGoOfPicture(InventoryInformationPtr& handle) {
    // Releases the picture even if other owners still share the handle; resetting the pointer
    // alone would not.
    if (handle) handle->ReleaseInventoryImage();
    handle.reset();
}

}  // namespace NORV::Velkor
