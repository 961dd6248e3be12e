/*
 * Keeps catalogue pictures as files, beside an index in the preferences that tells which image id
 * each file holds. `CheckAndUpdateImageData` has to come first, since it sets the item and file
 * that the rest works on, and it starts a download when the file is missing or out of date.
 * Players show the sprite held in memory or read the file on demand, and hand what they loaded
 * back to the config for later players. A finished download saves its bytes, then pushes the new
 * sprite to the players handed out while it ran.
 */
#include "backend/content/stored_inventory_image.h"

#include "backend/content/content_entries.h"
#include "platform/base/files.h"
#include "platform/base/jobs.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

constexpr const char* IndexPreference = "InventoryImages";

SpritePtr GetImageSprite(TexturePtr texture, const std::string& itemId) {
    texture->name = itemId;
    SpritePtr sprite = Sprite::Create(std::move(texture));
    sprite->name = "catalog-image-" + itemId;
    return sprite;
}

}  // namespace

// Shows one stored picture. With a sprite at hand a target is served at once; otherwise it waits
// in a list until the disk or a download delivers. An empty item id marks a cleared player, which
// ignores late results.
class StoredImageContentPlayer : public ContentPlayer {
public:
    StoredImageContentPlayer(std::string itemId, std::filesystem::path file, SpritePtr sprite, Target onLoaded)
        : m_ItemId(std::move(itemId)),
          m_File(std::move(file)),
          m_Sprite(std::move(sprite)),
          m_SpriteLoadedFromDisc(std::move(onLoaded)) {}

    void ApplyContent(Target target) override {
        if (m_Sprite) return target(m_Sprite);
        if (m_ItemId.empty()) return Log::Error("ItemId or ImageData is null in StoredImageContentPlayer.");
        m_TargetedResponse.Add(target);
        // Targets that arrive during a load share it instead of reading the file again.
        if (!m_IsLoadingImage) LoadImageFromDisk();
    }

    void ClearContent() override {
        m_ItemId.clear();
        m_Sprite.reset();
        m_SpriteLoadedFromDisc = {};
        m_TargetedResponse.Clear();
    }

    // Reached from the disk load and from a finished download. The targets stay listed, so a
    // download that ends after the disk load replaces the older picture on them too.
    void UpdateActiveContent(SpritePtr sprite) {
        if (m_ItemId.empty()) return;
        m_Sprite = sprite;
        m_SpriteLoadedFromDisc(sprite);
        // A target may let go of this player.
        Multicast<SpritePtr>(m_TargetedResponse).Invoke(sprite);
    }

private:
    void LoadImageFromDisk() {
        m_IsLoadingImage = true;
        // The job writes its result into this shared cell and the completion reads it. The job
        // captures only copies, never the player, which may be gone before the reading ends.
        const auto texture = std::make_shared<TexturePtr>();
        const auto load = [texture, file = m_File, itemId = m_ItemId] {
            if (!std::filesystem::exists(file)) return Log::Error("Image file does not exist: " + itemId);
            const std::optional<std::string> bytes = Files::Read(file);
            if (!bytes) return Log::Error("Failed to read bytes from file: " + file.string());
            *texture = DecodePicture(*bytes);
        };
        Jobs::Run(load, {this, [this, texture] { OnLoadedFromDisk(*texture); }});
    }

    void OnLoadedFromDisk(TexturePtr texture) {
        m_IsLoadingImage = false;
        // A download that ended meanwhile is newer than the file was.
        if (m_ItemId.empty() || m_Sprite) return;
        // The targets keep waiting: a download may still reach them.
        if (!texture) return Log::Error("Failed to load sprite from disk for itemId: " + m_ItemId);
        UpdateActiveContent(GetImageSprite(std::move(texture), m_ItemId));
    }

    std::string m_ItemId;
    std::filesystem::path m_File;
    SpritePtr m_Sprite;
    Target m_SpriteLoadedFromDisc;
    Multicast<SpritePtr> m_TargetedResponse;
    bool m_IsLoadingImage = false;
};

StoredImageIndex::StoredImageIndex() {
    m_ImageIds = TryFromJson<decltype(m_ImageIds)>(Preferences::GetString(IndexPreference)).value_or(m_ImageIds);
    // Gives every type an entry, which `at` in `IsImageChanged` relies on. Entries that were
    // loaded stay as they are.
    for (const ImageType type : EnumValues<ImageType>()) m_ImageIds.try_emplace(type);
}

bool StoredImageIndex::IsImageChanged(ImageType type, const std::string& itemId, const std::string& imageId) const {
    const std::string* savedId = m_ImageIds.at(type).Find(itemId);
    return savedId && *savedId != imageId;
}

void StoredImageIndex::MarkImageAsSaved(ImageType type, const std::string& itemId, const std::string& imageId) {
    TextMap& saved = m_ImageIds[type];
    if (const std::string* savedId = saved.Find(itemId); savedId && *savedId == imageId) return;
    saved[itemId] = imageId;
    Preferences::SetString(IndexPreference, ToJson(m_ImageIds));
}

std::optional<std::filesystem::path> StoredInventoryImageConfig::GetFilePath(const std::string& itemId,
                                                                             const CatalogImage& image,
                                                                             ImageType type) {
    // The item's id plus the URL's last extension: "item7" with "a/pic.png" gives "item7.png".
    // Without a dot `rfind` returns `npos`, and the clamp to the size makes the suffix empty where
    // `substr` would throw. For "a.b/pic" the suffix is ".b/pic", which the slash test below
    // refuses.
    const std::string name = itemId + image.Url.substr(std::min(image.Url.rfind('.'), image.Url.size()));
    // The length is given because the set contains a null character, at which a plain literal
    // would end.
    constexpr std::string_view Forbidden("/\\\0", 3);
    if (name.find_first_of(Forbidden) != std::string::npos || name.starts_with("..")) return std::nullopt;
    return Files::DataFolder() / EnumName(type) / name;
}

StoredInventoryImageConfig::StoredInventoryImageConfig(std::shared_ptr<StoredImageIndex> index)
    : m_Index(std::move(index)) {
    m_IsPersistance = true;
}

void StoredInventoryImageConfig::CheckAndUpdateImageData(std::string itemId, CatalogImage image, ImageType type,
                                                         std::filesystem::path file) {
    m_ItemId = std::move(itemId);
    m_Image = std::move(image);
    m_ImageType = type;
    m_File = std::move(file);
    remoteUrl = m_Image.Url;

    // With an error code `exists` does not throw; a file that cannot be examined counts as missing
    // and is downloaded.
    std::error_code ignored;
    if (std::filesystem::exists(m_File, ignored) && !m_Index->IsImageChanged(type, m_ItemId, m_Image.Id)) {
        return m_Index->MarkImageAsSaved(type, m_ItemId, m_Image.Id);
    }
    // At most one download runs for a config. Players that waited for the stopped one stay listed
    // and are served by the next.
    m_Download.Stop();
    m_Download = StartTask(this, DownloadImage());
}

ContentPlayerPtr StoredInventoryImageConfig::GetContentPlayer() {
    const ContentPlayer::Target keep{this, [this](SpritePtr sprite) { m_Sprite = std::move(sprite); }};
    auto player = std::make_shared<StoredImageContentPlayer>(m_ItemId, m_File, m_Sprite, keep);
    if (m_Download) m_CachedPendingContentPlayers.emplace_back(player.get());
    return player;
}

void StoredInventoryImageConfig::CleanContent() {
    if (!m_IsNotToRelease) m_Sprite.reset();
}

Routine StoredInventoryImageConfig::DownloadImage() {
    const WebResponse response = co_await PictureRequest(m_Image.Url).Fetch();
    TexturePtr texture = response.Succeeded() ? DecodePicture(response.body) : nullptr;
    // The file and the index stay untouched on failure, so the next check finds the picture still
    // missing or changed and tries again.
    if (!texture) {
        Log::Error("Error while downloading || {} || {}", m_ItemId,
                   response.Succeeded() ? "The answer is no picture" : response.error);
        co_return;
    }
    const SpritePtr sprite = GetImageSprite(std::move(texture), m_ItemId);
    // Replaces a sprite only if one is held. Otherwise memory stays empty until a player hands its
    // sprite back through the `keep` target.
    if (m_Sprite) m_Sprite = sprite;
    SaveImageToDisk(response.body, sprite);
    // The list is emptied before the calls, so a target that asks for another player cannot alter
    // the list being walked.
    for (const auto& player : std::exchange(m_CachedPendingContentPlayers, {})) {
        if (player) player->UpdateActiveContent(sprite);
    }
}

void StoredInventoryImageConfig::SaveImageToDisk(const std::string& bytes, const SpritePtr& sprite) {
    try {
        // Bytes that decoded are PNG or JPEG already, whatever the file's name says.
        Files::WriteAtomically(m_File, bytes);
        // Marked only after the write has succeeded. In the other order a failed write would leave
        // the index naming a picture that the file does not hold.
        m_Index->MarkImageAsSaved(m_ImageType, m_ItemId, m_Image.Id);
        Log::Info("Sprite saved to disk : " + m_File.string());
    } catch (const std::exception& error) {
        m_IsNotToRelease = true;
        m_Sprite = sprite;
        Log::Info("Got Error In Save Image -> {}", error.what());
    }
}

}  // namespace NORV::Velkor
