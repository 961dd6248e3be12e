#pragma once
/// Pictures: those that players upload, those of the catalogue, and the list of which item has which.

#include "local_services/caller_pace.h"
#include "local_services/http_host.h"
#include "local_services/secrets.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace NORV {
class StoreBound;
}  // namespace NORV

namespace NORV::LocalServices {
class TitleContent;

class PictureService {
public:
    /// Uploads are counted against `store`, the whole store's bound, as well as each player's and address's.
    PictureService(const TitleContent& title, StoreBound& store, const ServiceSecrets& secrets,
                   std::filesystem::path uploadFolder, std::filesystem::path pictureFolder);

    void AddRoutes(HttpHost& host) const;
    /// Counts each player's uploads, as kept, against the address that made him (`addressOf`, none for a player who
    /// counts against no address): at the start, so that a restart gives no address its share of the disk again.
    void HoldStoredUploads(const std::function<std::optional<std::string>(const std::string& playerId)>& addressOf);

    /// The player whom a session ticket proves, or nothing. Set before the first upload.
    std::function<std::optional<std::string>(const std::string& ticket)> playerOfTicket;
    /// What one player's uploads may take up together.
    static constexpr std::uintmax_t QuotaBytes = 16 << 20;
    /// Writes an upload's file, atomically; outside every lock that other players' uploads need. Tests may slow it.
    std::function<void(const std::filesystem::path& file, std::string_view bytes)> writeFile;

private:
    HttpAnswer Upload(const HttpCall& call, bool isImageForm) const;
    HttpAnswer ListImages(const HttpCall& call) const;
    HttpAnswer ServeItemPicture(const HttpCall& call) const;
    /// Reads what the player's uploads take up from his folder, the first time only, outside the lock.
    void KnowPlayerBytes(const std::string& playerId) const;

    /// Only its catalogue is read, which never changes.
    const TitleContent& m_Title;
    StoreBound& m_Store;
    const ServiceSecrets& m_Secrets;
    std::filesystem::path m_UploadFolder;
    std::filesystem::path m_PictureFolder;
    /// Held only while an upload is counted against the bounds and its room reserved, never while it is written, so
    /// that one player's large upload stalls nobody else's.
    mutable std::mutex m_UploadMutex;
    /// By player: the bytes of his uploads, written or on their way. One number for each player who has uploaded
    /// since the start, so that no upload reads his whole folder again.
    mutable std::unordered_map<std::string, std::uintmax_t> m_PlayerBytes;
    mutable CallerPace m_UploadBytes;
    mutable CallerPace m_Uploads;
};

}  // namespace NORV::LocalServices
