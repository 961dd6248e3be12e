/*
 * Decides whether an address may stand on a profile, by parsing it and comparing its host with a
 * list of allowed sites, from the remote settings or from the caller.
 */
#include "social/data/social_media_link_data.h"

#include "backend/data/remote_settings.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "platform/base/url.h"

namespace NORV::Velkor {
namespace {

bool IsWithin(const std::string& host, const std::string& site) {
    return host == site || host.ends_with("." + site);
}

}  // namespace

DEFINE_JSON(SocialMediaSlot, (), (slotNo, domain, url));

bool SocialMediaLinkData::IsValidSocialMediaURL(std::string_view address, std::string& matchedDomain) {
    return IsValidSocialMediaURL(
        address, Asset<RemoteSettingsData>()->remoteSettings.gameSettings.allowedSocialMediaDomains, matchedDomain);
}

bool SocialMediaLinkData::IsValidSocialMediaURL(std::string_view address,
                                                const std::vector<std::string>& allowedDomains,
                                                std::string& matchedDomain) {
    matchedDomain.clear();
    const auto url = Url::Parse(Trim(address));
    if (!url || !url->IsWeb()) return false;
    for (const std::string& entry : allowedDomains) {
        const std::string site = ToLower(entry);
        // An empty entry is skipped, or a host that ends in a dot would match it.
        if (site.empty() || !(IsWithin(url->host, site) || IsWithin(url->host, site + ".com"))) continue;
        // The first match wins, in the list's own spelling.
        matchedDomain = entry;
        return true;
    }
    return false;
}

}  // namespace NORV::Velkor
