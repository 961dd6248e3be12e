/*
 * Keeps the registry of pictures by content id and handles uploads. A request for a known id is
 * answered at once or joins the download under way; an unknown id gets a downloading entry, which
 * the decoded one later replaces. Users are counted on the entry, and the count moves along when
 * entries change places. Apart from that, the catalogue's image data is fetched in batches once
 * the economy data is ready, and again on later changes to a state other than gameplay, and
 * becomes stored entries under ids of their own.
 */
#include "backend/content/content_manager.h"

#include "backend/content/content_entries.h"
#include "backend/content/stored_inventory_image.h"
#include "backend/data/remote_settings.h"
#include "backend/take_batch.h"
#include "economy/data/game_inventory_data.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/crypto.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

constexpr const char* ImageRequiredTag = "Required";
/// The upload service's answer when the server has no room for the file.
constexpr int HttpInsufficientStorage = 507;

// The data is keyed by item id, with all images of the item under it.
struct GetInventoryImagesResponse {
    std::string status;
    OrderedMap<std::string, std::vector<CatalogImage>> data;
};
DEFINE_JSON(GetInventoryImagesResponse, (), (status, data));

ImageType GetImageType(const std::string& text) {
    // Any other text, also an empty one, counts as a screenshot.
    return text == EnumName(ImageType::Thumbnail) ? ImageType::Thumbnail : ImageType::Screenshot;
}

WebRequest AuthorizedPost(std::string url, const Json& body, const std::string& token) {
    WebRequest request = WebRequest::Post(std::move(url), JsonText(body));
    request.headers["Authorization"] = "Bearer " + token;
    return request;
}

// Calls the action exactly once on each path: with true and the file's name, or with false and
// either an empty text or UploadOutOfSpace.
void ReadUploadAnswer(const WebResponse& response, const UploadAction& action) {
    if (!response.Succeeded()) {
        Log::Error("Error In uplaod : " + response.error);
        if (response.status != HttpInsufficientStorage) return action(false, "");
        Log::Guarded("ContentManager", [] { BackendClient::Instance().outOfSpaceReported.Invoke(); });
        return action(false, UploadOutOfSpace);
    }
    Log::Info("Image Upload Success : " + response.body);
    std::string fault;
    const std::optional<TextMap> answer = TryFromJson<TextMap>(response.body, &fault);
    if (!answer) Log::Error(fault);
    // A successful response without a file name still counts as a failure: {"filename":"a.png"}
    // gives true and "a.png", while {} gives false and an empty text.
    const std::string* fileName = answer ? answer->Find("filename") : nullptr;
    action(fileName != nullptr, fileName ? *fileName : "");
}

}  // namespace

void ContentManager::OnManagerCreate() {
    m_Content->Initialize(this);
    // One index for all stored entries, each of which gets it when it is made.
    m_StoredImages = std::make_shared<StoredImageIndex>();
}

void ContentManager::AddListeners() {
    m_Content->downloadRemoteContentEvent.Add(this, &ContentManager::GetRemoteContent);
    m_Content->updateRemoteContentEvent.Add(this, &ContentManager::UpdateRemoteContent);
    m_UploadEvent->AddListener(this, &ContentManager::OnUploadFile);
    m_DataInitializeEvent->AddListener(this, &ContentManager::OnDataInitialize);
    m_GameStateEvent->AddListener(this, &ContentManager::OnGameStateChanged);
}

void ContentManager::OnDataInitialize(DataInitializeState state) {
    if (state != DataInitializeState::Economy) return;
    // The download on this event happens once; later ones come from OnGameStateChanged.
    m_DataInitializeEvent->RemoveListeners(this);
    StartRoutine(StartImageDownloading());
}

void ContentManager::OnGameStateChanged(GameState state) {
    if (state == GameState::Gameplay) return ForceFullyReleasePersistent();
    // The exchange returns the old value, so the first such change only sets the flag, and the
    // second and later ones start a download.
    if (std::exchange(m_IsGarageLoadedFirstTime, true)) StartRoutine(StartImageDownloading());
}

// The comparison is exact, so "PNG" in capitals or an empty text gives null, which the caller must
// handle.
std::shared_ptr<DecodedContentConfig> ContentManager::GetRemoteContentFromExtension(std::string_view extension) {
    if (extension == "jpg" || extension == "jpeg" || extension == "png") return std::make_shared<RemoteTextureConfig>();
    if (extension == "gif") return std::make_shared<RemoteGifConfig>();
    return nullptr;
}

void ContentManager::GetRemoteContent(const std::string& contentId, const std::string& url,
                                      const RemoteContentAction& action) {
    const RemoteContentPtr entry = FindContent(contentId);
    // The caller is the first user, hence a count of 1.
    if (!entry) return StartDownload(contentId, url, 1, Reporter(contentId, action));
    // Counted before the picture is ready, since a downloading entry hands its count on to the
    // decoded one.
    entry->UpdateReferenceCount(1);
    if (const auto downloading = std::dynamic_pointer_cast<DownloadingContentConfig>(entry)) {
        return downloading->AddPendingAction(Reporter(contentId, action));
    }
    // The action runs inside this call, before the caller gets control back.
    action(true, contentId, entry);
}

void ContentManager::UpdateRemoteContent(const std::string& contentId, const std::string& url,
                                         const RemoteContentAction& action) {
    const RemoteContentPtr old = FindContent(contentId);
    const Action<RemoteContentPtr> report = Reporter(contentId, action);
    // The cast of a null pointer is null too, so an unknown id goes on to the code below.
    if (const auto downloading = std::dynamic_pointer_cast<DownloadingContentConfig>(old)) {
        downloading->UpdateReferenceCount(1);
        // Starts again with the new address. Those who waited for the old picture get the new one.
        return downloading->DownloadContent(url, report);
    }
    // Holds the old entry by value, because StartDownload puts another in its place in the
    // registry. It is cleaned only when the download has ended, so an animation already playing
    // goes on until then.
    const auto replace = [old, report](RemoteContentPtr ready) {
        if (old) old->CleanContent();
        report(std::move(ready));
    };
    // The users of the old entry become those of the new one: a count of 3 stays 3, and without an
    // old entry it starts at 1.
    StartDownload(contentId, url, old ? old->referenceCount : 1, {this, replace});
}

void ContentManager::StartDownload(const std::string& contentId, const std::string& url, int referenceCount,
                                   Action<RemoteContentPtr> action) {
    const auto entry = std::make_shared<DownloadingContentConfig>();
    entry->referenceCount = referenceCount;
    // Registered before the download starts: the entry needs its id and manager by the time it
    // finishes, and further requests for the id must find it to join in.
    AddContent(contentId, entry);
    entry->DownloadContent(url, std::move(action));
}

Action<RemoteContentPtr> ContentManager::Reporter(const std::string& contentId, const RemoteContentAction& action) {
    return {this, [this, contentId, action](RemoteContentPtr ready) {
                // Looks the id up again at the moment of the answer. Several callbacks run in a
                // row after one download, and an earlier one may have released the content; the
                // later ones then get false and null.
                const bool isReady = ready && FindContent(contentId);
                action(isReady, contentId, isReady ? ready : nullptr);
            }};
}

void ContentManager::ReleaseContent(const std::string& contentId, const ContentPlayerPtr& player) {
    // A blank or unknown id is ignored, so releasing content that has already gone does nothing.
    if (CheckBeforeRelease(contentId)) FindContent(contentId)->ReleaseContentConfig(player);
}

RemoteContentPtr ContentManager::FindContent(const std::string& contentId) const {
    const RemoteContentPtr* entry = m_Content->Value().contentConfigs.Find(contentId);
    // Returns a shared pointer of its own, so the entry outlives its removal from the registry
    // while a caller still uses it.
    return entry ? *entry : nullptr;
}

bool ContentManager::CheckBeforeRelease(const std::string& contentId) const {
    return !IsBlank(contentId) && FindContent(contentId);
}

void ContentManager::AddContent(const std::string& contentId, RemoteContentPtr entry) {
    // Has to come before the move below, which leaves the pointer null. An entry already under
    // this id is replaced.
    entry->SetRemoteConfigItem(contentId, this);
    m_Content->Value().contentConfigs[contentId] = std::move(entry);
}

void ContentManager::RemoveContent(const std::string& contentId) {
    m_Content->Value().contentConfigs.erase(contentId);
}

Routine ContentManager::StartImageDownloading() {
    // Nothing is fetched here unless this setting is on.
    if (!m_RemoteSettings->remoteSettings.apiSettings.disableBackendImageDownload) co_return;
    Log::Info("[IM] :: Starting Image Migration For Items {0}", m_Catalog->Value().size());
    // What a failed refresh left in the queue goes first; after a whole one, the catalogue is asked for again.
    if (m_CatalogItemIds.empty()) {
        for (const auto& [id, item] : m_Catalog->Value()) m_CatalogItemIds.push_back(id);
    }
    co_await MigrateImagesDataFromBackendToNorvServer();
    Log::Info("[IM] ::: All Migration Completed :::");
}

// Works through the queue batch by batch. True when the queue is empty, false at the first request
// that fails, which leaves the remaining ids queued for the next start.
RoutineOf<bool> ContentManager::MigrateImagesDataFromBackendToNorvServer() {
    // Counted now, because the queue is empty when the number is logged.
    const size_t total = m_CatalogItemIds.size();
    while (!m_CatalogItemIds.empty()) {
        // Copied afresh for each batch, so settings that change during a wait apply from the next
        // request on.
        const APISettings api = m_RemoteSettings->remoteSettings.apiSettings;
        // The loop ends when the queue is empty, so it relies on this call to take ids out.
        const std::vector<std::string> ids = TakeBatch(m_CatalogItemIds, api.inventoryImageRequestBatch);
        const WebRequest request = AuthorizedPost(api.getInventoryImagesApiUrlV2, {{"ids", ids}}, api.bearerToken);
        const WebResponse response = co_await request.Fetch();
        if (!response.Succeeded()) {
            Log::Error("[Image Download Service] Getting inventory images data failed : " + response.error);
            co_return false;
        }
        const auto answer = FromJson<GetInventoryImagesResponse>(response.body);
        Log::Info("[IM] Got Response Of {0} To {1}", ids.size(), answer.data.size());
        ApplyImageData(answer.data);
    }
    Log::Info("[Image Download Service] Image migration complete for {0} items.", total);
    co_return true;
}

// Gives the images to the catalogue item and to the inventory entry. The two are looked up
// separately, so an item known to only one of them is still updated there.
void ContentManager::ApplyImageData(const OrderedMap<std::string, std::vector<CatalogImage>>& imagesByItem) {
    std::vector<CatalogItem> changed;
    for (const auto& [itemId, images] : imagesByItem) {
        Log::Info("Got Item {0} :: {1} ::", itemId, images.size());
        if (CatalogItem* item = m_Catalog->Value().Find(itemId)) {
            item->Images = images;
            // Copied after the images are set, so that the stored entries are built from the new
            // ones.
            changed.push_back(*item);
        }
        std::vector<Inventory>& entries = m_GameInventory->Value().gameInventoryData;
        // Only the first inventory entry with this item id is updated.
        const auto entry = std::ranges::find(entries, itemId, &Inventory::itemId);
        if (entry != entries.end()) entry->SetUpdatedImageData(images);
    }
    AddAndUpdateRequiredCatalogImageData(changed);
}

void ContentManager::AddAndUpdateRequiredCatalogImageData(const std::vector<CatalogItem>& items) {
    for (const CatalogItem& item : items) {
        for (const CatalogImage& image : item.Images) {
            if (image.Tag.empty()) Log::Error("Didn't get image tag of id -> " + item.Id);
            // An image without a tag ends here as well, since an empty text is not the required
            // tag.
            if (image.Tag != ImageRequiredTag || image.Url.empty()) continue;

            const ImageType type = GetImageType(image.Type);
            const auto file = StoredInventoryImageConfig::GetFilePath(item.Id, image, type);
            if (!file) {
                Log::Error("The picture of item {} cannot be stored under a plain file name", item.Id);
                // Skips this image alone; the item's others are still handled.
                continue;
            }
            // The id is made of type and item, such as Thumbnail:car_1 for an item car_1. Two
            // required images of the same type share it, and the later one updates the entry.
            const std::string contentId = EnumName(type) + ":" + item.Id;
            // An existing stored entry is updated in place, which keeps its reference count. An
            // entry of another kind under the id is replaced.
            auto entry = std::dynamic_pointer_cast<StoredInventoryImageConfig>(FindContent(contentId));
            if (!entry) entry = std::make_shared<StoredInventoryImageConfig>(m_StoredImages);
            entry->CheckAndUpdateImageData(item.Id, image, type, *file);
            AddContent(contentId, entry);
        }
    }
}

// Empties stored pictures whatever their count. The entries stay in the registry, so the loop
// never erases from the map that it walks, and a later request finds them again.
void ContentManager::ForceFullyReleasePersistent() {
    for (const auto& [contentId, entry] : m_Content->Value().contentConfigs) {
        const bool isStored = std::dynamic_pointer_cast<StoredInventoryImageConfig>(entry) != nullptr;
        // The exempt list is compared with whole content ids, type included, and not with bare
        // item ids.
        if (!isStored || std::ranges::count(lifetimeImageItemIds, contentId) > 0) continue;
        entry->CleanContent();
        entry->referenceCount = 0;
    }
}

void ContentManager::UploadImage(const std::string& imageId, const std::string& imagePath, std::string extension,
                                 Texture& texture, UploadAction action) {
    const bool isPng = extension.starts_with("png");
    // Whatever is not PNG is encoded as JPEG, so the name must follow: "jpg" becomes "jpeg", and
    // the data below begins with data:image/jpeg;base64, to match the bytes.
    if (!isPng) extension = "jpeg";
    const std::vector<uint8_t> bytes = isPng ? EncodePng(texture.ReadPixels()) : EncodeJpeg(texture.ReadPixels());
    const std::string data =
        "data:image/" + extension + ";base64," + Crypto::ToBase64(std::string(bytes.begin(), bytes.end()));
    Upload("/upload-image", {{"imageid", imageId}, {"path", imagePath}, {"profileAvatar", data}}, std::move(action));
}

// Sends the bytes as plain base64, without the data:image prefix that UploadImage adds, and names
// the extension in a field of its own.
void ContentManager::OnUploadFile(const UploadRemoteContentFileArgs& file) {
    const Json body = {{"fileId", file.fileId},
                       {"extension", file.fileExtension},
                       {"path", file.filePath},
                       {"fileData", Crypto::ToBase64(file.fileData)}};
    Upload("/upload-file", body, file.responseAction);
}

// Shared by both kinds of upload. The body is taken by value, so the ticket is added to a copy and
// not to the caller's object.
void ContentManager::Upload(const std::string& endpoint, Json body, UploadAction action) {
    // The rest of a body is the picture itself, and would fill the log with megabytes.
    constexpr size_t LoggedLength = 200;
    const BackendClient& client = BackendClient::Instance();
    // Logged without the ticket.
    Log::Info(JsonText(body).substr(0, LoggedLength));
    body["sessionTicket"] = client.SessionTicket();
    // Two credentials travel: the player's ticket in the body and the upload token in the header,
    // which is not part of the logged text.
    const WebRequest request = AuthorizedPost(client.Address() + endpoint, body, client.Settings().UploadToken);
    request.Send({this, [action](const WebResponse& response) { ReadUploadAnswer(response, action); }});
}

}  // namespace NORV::Velkor
