#pragma once

#include <string>
#include <vector>

#include "core/data/scriptable_data.h"
#include "platform/base/json.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

struct SocialMediaSlot {
    int slotNo = 0;
    /// The entry of the allowed list that the address matched.
    std::string domain;
    std::string url;
};
DECLARE_JSON(SocialMediaSlot);

/// The links on the player's profile.
class SocialMediaLinkData : public BaseScriptableData<std::vector<SocialMediaSlot>> {
public:
    /// Success, and a message.
    using Response = Action<bool, const std::string&>;

    /// Whether it is a web address on a site of the remote list `allowedSocialMediaDomains`, or on a subdomain of one.
    /// An entry stands for itself and for itself with ".com". Other players open these links, so nothing else passes.
    static bool IsValidSocialMediaURL(std::string_view address, std::string& matchedDomain);
    /// The same test against a given list of sites; the server checks with its own list.
    static bool IsValidSocialMediaURL(std::string_view address, const std::vector<std::string>& allowedDomains,
                                      std::string& matchedDomain);

    /// Slot, domain and address.
    Multicast<int, const std::string&, const std::string&, const Response&> onSocialMediaLinkUpdateRequest;
    Multicast<int, const Response&> onSocialMediaLinkRemoveRequest;
    /// Icons, by domain.
    OrderedMap<std::string, SpritePtr> spriteMapping;
};

}  // namespace NORV::Velkor
