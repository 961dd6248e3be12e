#include <algorithm>

#include "backend/data/player_tag_data.h"
#include "core/data/title_configs.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/text.h"
#include "platform/base/word_mask.h"
#include "social/data/bad_word_data.h"
#include "social/data/profile_events.h"
#include "social/data/social_media_link_data.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// In keys.
int RenamePrice(const FunctionCall& call, int renamesSoFar) {
    const Json& authored = call.title.Data(Constant::TitleUpdatePlayerNameConfig);
    const auto config = authored.is_null() ? UpdatePlayerNameConfig() : FromJsonTree<UpdatePlayerNameConfig>(authored);
    const std::vector<int>& prices = config.priceToChangeNames;
    if (renamesSoFar < config.maxNameChanges || prices.empty()) return 0;
    return prices[std::min<size_t>(renamesSoFar - config.maxNameChanges, prices.size() - 1)];
}

constexpr int ShortestName = 3;
constexpr int LongestName = 16;

/// The name as others will see it: the listed words are masked, whatever the game sent.
std::string CleanName(const FunctionCall& call, const std::string& requested) {
    const std::string name = Trim(requested);
    const int length = Utf16Length(name);
    Require(length >= ShortestName && length <= LongestName, "Player name Rules Message");
    const Json& authored = call.title.Data("BadWordsData");
    const auto words = authored.is_null() ? BadWordsConfig() : FromJsonTree<BadWordsConfig>(authored);
    const std::vector<std::string>* lists[] = {&words.englishBadWord, &words.arabicBadWord, &words.badEmojis};
    return MaskWords(name, lists);
}

/// Asking for the name that the player already has costs nothing, so a repeated request is charged once. The
/// tutorial's rename is the player's first, and so among the free ones.
UpdatePlayerNameResult UpdatePlayerName(FunctionCall& call, const UpdatePlayerNameRequest& request) {
    UpdatePlayerNameResult result{.numberOfTimeNameChanged =
                                      call.player.Read<int>(DataKind::Server, Constant::PlayerNameChangedCount)};
    const std::string formerName = call.player.Account().DisplayName;
    result.updatedDisplayName = call.player.SetDisplayName(CleanName(call, request.updatedDisplayName));
    const bool isNewName = result.updatedDisplayName != formerName;
    if (isNewName) {
        if (const int price = RenamePrice(call, result.numberOfTimeNameChanged); price > 0)
            call.player.Take(Constant::KeyItemId, price);
        ++result.numberOfTimeNameChanged;
        // The game reads the user data, but could also write it.
        for (const DataKind kind : {DataKind::Server, DataKind::User})
            call.player.Write(kind, Constant::PlayerNameChangedCount, result.numberOfTimeNameChanged);
    }
    result.updatedCurrency = call.Balances();
    return result;
}

FixPlayerTagDataResult FixPlayerTagData(FunctionCall& call, const FixPlayerTagDataRequest&) {
    const std::vector<std::string> profileTags = ProfileTagParts(call.player.Tags());
    PlayerTagData rebuilt = profileTags.empty() ? PlayerTagData() : PlayerTagData::ParseTagData({profileTags.back()});
    rebuilt.level = call.player.Statistic("Level");
    call.player.SetTagData(rebuilt);
    return {};
}

}  // namespace

void RequireValidSocialMediaLinks(const FunctionCall& call, const std::string& value) {
    const auto links = TryFromJson<std::vector<SocialMediaSlot>>(value);
    Require(links.has_value(), "The social media links cannot be read");
    const Json& setting = call.title.GameSetting("allowedSocialMediaDomains");
    const auto allowed =
        setting.is_array() ? FromJsonTree<std::vector<std::string>>(setting) : std::vector<std::string>();
    std::string matchedDomain;
    for (const SocialMediaSlot& link : *links) {
        Require(SocialMediaLinkData::IsValidSocialMediaURL(link.url, allowed, matchedDomain),
                "Invalid Social Media URL");
    }
}

void RegisterProfileFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionUpdatePlayerName, UpdatePlayerName);
    functions.AddWrapped(Constant::FunctionFixPlayerTagData, FixPlayerTagData);
}

}  // namespace NORV::LocalServices
