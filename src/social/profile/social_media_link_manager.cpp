/*
 * Loads the player's list of links at login and handles requests to set or remove one. Both kinds
 * of request edit a copy of the list and pass it to UpdateSocialMediaLinks, which stores it
 * locally once the write has succeeded. The requester's response is kept in m_ResponseAction until
 * then, and the Processing event is raised with true before the write and false after its answer.
 */
#include "social/profile/social_media_link_manager.h"

#include <algorithm>

#include "backend/data/login_payload.h"
#include "platform/base/log.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr const char* SocialMediaLinksKey = "SocialMediaLinks";
constexpr const char* InvalidUrl = "Invalid Social Media URL";
constexpr const char* LinksUpdated = "Social Media Links Updated Successfully";

}  // namespace

void SocialMediaLinkManager::AddListeners() {
    m_Login->AddListener(this, &SocialMediaLinkManager::OnBackendLogin);
    m_Links->onSocialMediaLinkUpdateRequest.Add(this, &SocialMediaLinkManager::OnSocialMediaLinkUpdateRequest);
    m_Links->onSocialMediaLinkRemoveRequest.Add(this, &SocialMediaLinkManager::OnSocialMediaLinkRemoveRequest);
}

void SocialMediaLinkManager::OnBackendLogin(const LoginResult& login) {
    // When the login data yields no list, the current one is left as it is.
    if (auto links = ReadPlayerData<std::vector<SocialMediaSlot>>(login.ReadOnlyData, SocialMediaLinksKey)) {
        m_Links->SetValue(std::move(*links));
    }
}

// The domain given by the caller is ignored; the one stored is what the check finds in the URL. An
// invalid URL is answered before Processing is raised, so there is nothing to end.
void SocialMediaLinkManager::OnSocialMediaLinkUpdateRequest(int slotNo, const std::string&, const std::string& url,
                                                            const SocialMediaLinkData::Response& response) {
    m_ResponseAction = response;
    std::string matchedDomain;
    if (!SocialMediaLinkData::IsValidSocialMediaURL(url, matchedDomain)) {
        if (response) response(false, InvalidUrl);
        return;
    }
    Log::Error("Updating URL for {} at slot no {}", matchedDomain, slotNo);
    Asset(Events::Processing)->Raise(true);

    std::vector<SocialMediaSlot> slots = m_Links->Value();
    // A slot number appears once: with links in slots 1 and 2, a request for 2 replaces that entry
    // and one for 3 is appended.
    const auto slot = std::ranges::find(slots, slotNo, &SocialMediaSlot::slotNo);
    if (slot != slots.end()) {
        slot->url = url;
        slot->domain = matchedDomain;
    } else {
        slots.push_back({.slotNo = slotNo, .domain = matchedDomain, .url = url});
    }
    UpdateSocialMediaLinks(slots);
}

// A slot without a link is no error; the unchanged list is written and answered like any other.
void SocialMediaLinkManager::OnSocialMediaLinkRemoveRequest(int slotNo, const SocialMediaLinkData::Response& response) {
    m_ResponseAction = response;
    Asset(Events::Processing)->Raise(true);
    std::vector<SocialMediaSlot> slots = m_Links->Value();
    std::erase_if(slots, [slotNo](const SocialMediaSlot& slot) { return slot.slotNo == slotNo; });
    UpdateSocialMediaLinks(slots);
}

void SocialMediaLinkManager::UpdateSocialMediaLinks(const std::vector<SocialMediaSlot>& slots) {
    // The list is captured by value, since the answer arrives after the caller's copy is gone.
    const auto onAnswer = [this, slots](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        bool isSuccess = answer.Succeeded();
        std::string message = LinksUpdated;
        if (isSuccess) {
            Log::Info("updated social media links");
            m_Links->SetValue(slots);
        } else {
            message = answer.Message();
            Log::Error("Error in updating social media links : {}", message);
        }
        if (m_ResponseAction) m_ResponseAction(isSuccess, message);
        Asset(Events::Processing)->Raise(false);
    };
    UpdateUserReadOnlyData(SocialMediaLinksKey, ToJson(slots), DataPermission::Public, {this, onAnswer});
}

}  // namespace NORV::Velkor
