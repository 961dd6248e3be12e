#pragma once

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "social/data/social_media_link_data.h"

namespace NORV::Velkor {

/// Loads the links on the player's profile at login and serves the profile page's requests to set or remove the link
/// of a slot. The list is written whole to the player's public read-only data; the local copy changes only once the
/// back-end has taken it.
class SocialMediaLinkManager : public VelkorManager {
protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnSocialMediaLinkUpdateRequest(int slotNo, const std::string& domain, const std::string& url,
                                        const SocialMediaLinkData::Response& response);
    void OnSocialMediaLinkRemoveRequest(int slotNo, const SocialMediaLinkData::Response& response);
    void UpdateSocialMediaLinks(const std::vector<SocialMediaSlot>& slots);

    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<SocialMediaLinkData> m_Links;
    SocialMediaLinkData::Response m_ResponseAction;
};

}  // namespace NORV::Velkor
