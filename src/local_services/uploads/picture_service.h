#pragma once
/// Pictures: those that players upload, those of the catalogue, and the list of which item has which.

#include "local_services/http_host.h"
#include "local_services/secrets.h"

namespace NORV::LocalServices {

class TitleContent;

class PictureService {
public:
    PictureService(const TitleContent& title, const ServiceSecrets& secrets, std::filesystem::path uploadFolder,
                   std::filesystem::path pictureFolder);

    void AddRoutes(HttpHost& host) const;

private:
    HttpAnswer Upload(const HttpCall& call, bool isImageForm) const;
    HttpAnswer ListImages(const HttpCall& call) const;
    HttpAnswer ServeItemPicture(const HttpCall& call) const;

    /// Only its catalogue is read, which never changes.
    const TitleContent& m_Title;
    const ServiceSecrets& m_Secrets;
    std::filesystem::path m_UploadFolder;
    std::filesystem::path m_PictureFolder;
};

}  // namespace NORV::LocalServices
