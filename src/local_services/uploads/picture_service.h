#pragma once
/// Pictures: those that players upload, those of the catalogue, and the list of which item has which.

#include "local_services/caller_pace.h"
#include "local_services/http_host.h"
#include "local_services/secrets.h"

#include <mutex>

namespace NORV::LocalServices {

class TitleContent;

class PictureService {
public:
    PictureService(const TitleContent& title, const ServiceSecrets& secrets, std::filesystem::path uploadFolder,
                   std::filesystem::path pictureFolder);

    void AddRoutes(HttpHost& host) const;

    /// The player whom a session ticket proves, or nothing. Set before the first upload.
    std::function<std::optional<std::string>(const std::string& ticket)> playerOfTicket;
    /// What one player's uploads may take up together.
    static constexpr std::uintmax_t QuotaBytes = 16 << 20;

private:
    HttpAnswer Upload(const HttpCall& call, bool isImageForm) const;
    HttpAnswer ListImages(const HttpCall& call) const;
    HttpAnswer ServeItemPicture(const HttpCall& call) const;

    /// Only its catalogue is read, which never changes.
    const TitleContent& m_Title;
    const ServiceSecrets& m_Secrets;
    std::filesystem::path m_UploadFolder;
    std::filesystem::path m_PictureFolder;
    /// Each player's uploads are counted and written one at a time.
    mutable std::mutex m_UploadMutex;
    mutable CallerPace m_UploadBytes;
    mutable CallerPace m_Uploads;
};

}  // namespace NORV::LocalServices
