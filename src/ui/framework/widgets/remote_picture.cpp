/*
 * Downloads a picture, shows it on an Image and gives the content back on Release. Load releases
 * first, so one component holds at most one picture or pending request.
 */
#include "ui/framework/widgets/remote_picture.h"

#include "platform/canvas/image.h"

namespace NORV::Velkor {

void RemotePicture::Load(const std::string& contentId, const std::string& address, Action<bool> done) {
    Release();
    m_ContentId = contentId;
    // The object needs at least one Image, since back() of an empty list is undefined.
    const Ref<Image> image = Object().GetComponents<Image>().back();
    const auto show = [image](const SpritePtr& sprite) { image->SetSprite(sprite); };
    const auto receive = [=, this, self = Ref(this)](bool success, const std::string&, RemoteContentPtr content) {
        if (!self) return;
        if (success) {
            m_ContentPlayer = content->GetContentPlayer();
            m_ContentPlayer->ApplyContent({image, show});
        }
        done(success);
    };
    m_RemoteContentConfigData->downloadRemoteContentEvent(contentId, address, {&m_Request.emplace(), receive});
}

void RemotePicture::Release() {
    m_Request.reset();
    // The player is still null when the download failed or has not answered; the content is
    // released by its id even so.
    if (!m_ContentId.empty()) m_RemoteContentConfigData->ReleaseContent(m_ContentId, m_ContentPlayer);
    m_ContentId.clear();
    m_ContentPlayer.reset();
}

}  // namespace NORV::Velkor
