/*
 * Handles player requests to rename, to repair the tag data, and to change name tags, chat
 * bubbles, profile frames and backgrounds. A cosmetic handler loads the player's PlayerTagData
 * into a local value, lets a shared helper check the request and change or choose one field, then
 * stores the whole value with SetTagData and returns it. The helpers decide from the catalog, the
 * title data, the player's statistics and inventory, and not from levels the request might state.
 * Two functions outside the unnamed namespace check or recompute profile values that arrive as
 * JSON text.
 */
#include <algorithm>

#include "backend/data/player_tag_data.h"
#include "car/garage/data/car_engine.h"
#include "core/data/title_configs.h"
#include "gameplay/career/data/game_levels_data.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/text.h"
#include "social/data/cosmetic_data.h"
#include "social/data/cosmetic_functions.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_events.h"
#include "social/data/social_media_link_data.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// In keys: the same rule by which the profile screen names the price before the player confirms.
int RenamePrice(const FunctionCall& call, int renamesSoFar) {
    // With no authored config, a default-constructed UpdatePlayerNameConfig supplies the prices.
    const Json& authored = call.title.Data(Constant::TitleUpdatePlayerNameConfig);
    const auto config = authored.is_null() ? UpdatePlayerNameConfig() : FromJsonTree<UpdatePlayerNameConfig>(authored);
    return config.PriceOfNextChange(renamesSoFar);
}

// Both bounds are inclusive and apply to the trimmed name, so surrounding spaces neither help a
// short name nor spoil a long one. The unit is UTF-16 code units: a character outside the basic
// plane, such as most emoji, counts as two.
constexpr int ShortestName = 3;
constexpr int LongestName = 16;

/// The name within the rename's own length; storing it masks the listed words, whatever the game sent.
std::string CleanName(const std::string& requested) {
    std::string name = Trim(requested);
    const int length = Utf16Length(name);
    Require(length >= ShortestName && length <= LongestName, "Player name Rules Message");
    return name;
}

/// Asking for the name that the player already has costs nothing, so a repeated request is charged once. The
/// tutorial's rename is the player's first, and so among the free ones.
UpdatePlayerNameResult UpdatePlayerName(FunctionCall& call, const UpdatePlayerNameRequest& request) {
    // Starts from the stored count, which goes back unchanged when the name turns out to be the
    // same.
    UpdatePlayerNameResult result{.numberOfTimeNameChanged =
                                      call.player.Read<int>(DataKind::Server, Constant::PlayerNameChangedCount)};
    // Has to be copied before SetDisplayName, or there would be no former name left to compare
    // with.
    const std::string formerName = call.player.Account().DisplayName;
    // The comparison below uses the name that SetDisplayName returns, not the requested one,
    // because masking may alter it. A request that ends up as the current name is therefore free
    // too.
    result.updatedDisplayName = call.player.SetDisplayName(CleanName(request.updatedDisplayName));
    const bool isNewName = result.updatedDisplayName != formerName;
    if (isNewName) {
        // The price depends on the count before this rename, so the increment must come after it.
        // With two earlier renames, the price is that of PriceOfNextChange(2), and 3 is then
        // stored.
        if (const int price = RenamePrice(call, result.numberOfTimeNameChanged); price > 0)
            call.player.Take(Constant::KeyItemId, price);
        ++result.numberOfTimeNameChanged;
        // The game reads the user data, but could also write it.
        for (const DataKind kind : {DataKind::Server, DataKind::User})
            call.player.Write(kind, Constant::PlayerNameChangedCount, result.numberOfTimeNameChanged);
    }
    // Read after the charge, so that the reply shows what is left.
    result.updatedCurrency = call.Balances();
    return result;
}

// Rebuilds the tag data from the last of the player's profile tags alone; earlier ones are
// ignored, and with none the defaults apply. The level always comes from the statistic, whatever
// the tag said.
FixPlayerTagDataResult FixPlayerTagData(FunctionCall& call, const FixPlayerTagDataRequest&) {
    const std::vector<std::string> profileTags = ProfileTagParts(call.player.Tags());
    PlayerTagData rebuilt = profileTags.empty() ? PlayerTagData() : PlayerTagData::ParseTagData({profileTags.back()});
    rebuilt.level = call.player.Statistic("Level");
    call.player.SetTagData(rebuilt);
    return {};
}

// Cosmetics. Level items are those that a level of "LevelData" rewards; engine items carry "minEngineLevel"; an
// item tagged "Exclusive" may be worn by every player.

constexpr const char* ExclusiveTag = "Exclusive";

// Gives nothing when the properties are no object or lack the key. An id that is not a string is
// turned into text, so that it can be compared with the strings in PlayerTagData. The key is
// case-sensitive and differs by kind: name tags and chat bubbles use "TagId", frames and
// backgrounds "tagId".
std::optional<std::string> TagIdOf(const CatalogItem& item, const char* key) {
    const Json& properties = item.DisplayProperties;
    if (!properties.is_object() || !properties.contains(key)) return std::nullopt;
    const Json& id = properties.at(key);
    return id.is_string() ? id.get<std::string>() : JsonText(id);
}

// An empty result tells the callers that this is no engine item. The level may be authored as an
// integer or as text; a fraction such as 2.5 or any other type counts as absent.
std::optional<int> MinEngineLevel(const CatalogItem& item) {
    const Json& properties = item.DisplayProperties;
    if (!properties.is_object() || !properties.contains("minEngineLevel")) return std::nullopt;
    const Json& level = properties.at("minEngineLevel");
    if (level.is_number_integer()) return level.get<int>();
    return level.is_string() ? ParseInt(level.get<std::string>()) : std::nullopt;
}

bool IsExclusive(const CatalogItem& item) {
    return std::ranges::find(item.Tags, ExclusiveTag) != item.Tags.end();
}

/// The first level that rewards the item.
std::optional<int> RewardLevel(const FunctionCall& call, const std::string& itemId) {
    // Without authored level data no item counts as a level item, so nothing is granted by level.
    const Json& authored = call.title.Data("LevelData");
    if (authored.is_null()) return std::nullopt;
    return LevelGranting(itemId, FromJsonTree<GameLevels>(authored));
}

/// Of the engines that the player's cars have now.
int HighestEngineLevel(const FunctionCall& call) {
    // A player without engines stays at 0 and so still reaches items whose "minEngineLevel" is 0.
    // An engine without an "engineLevel" also counts as 0.
    int highest = 0;
    for (const InventoryItem& held : call.player.Items()) {
        const CatalogItem* item = call.title.FindItem(held.Id);
        if (!item || item->ContentType != CarEngineContentType || !item->DisplayProperties.is_object()) continue;
        highest = std::max(highest, item->DisplayProperties.value("engineLevel", 0));
    }
    return highest;
}

// The pointers refer to the catalog's own entries, so they hold only as long as those do. Catalog
// order is kept, and the callers settle ties by it.
std::vector<const CatalogItem*> ItemsOf(const FunctionCall& call, const std::string& contentType) {
    std::vector<const CatalogItem*> items;
    for (const CatalogItem& item : call.title.Catalog()) {
        if (item.ContentType == contentType) items.push_back(&item);
    }
    return items;
}

/// Name tags and chat bubbles: what is the same for both.
struct ChatLook {
    const char* contentType;
    // Pointer to the PlayerTagData field that holds the worn tag id. Through it, one helper can
    // read and write either nameTag or chatBubble.
    std::string PlayerTagData::* worn;
};

constexpr ChatLook NameTagLook{"NameTag", &PlayerTagData::nameTag};
constexpr ChatLook ChatBubbleLook{"ChatBubble", &PlayerTagData::chatBubble};

/// Grants the asked-for level items that the player's own level has earned, and wears the best one unless the player
/// wears an item of another kind.
std::vector<InventoryItem> GrantLevelItems(FunctionCall& call, const ChatLook& look,
                                           const std::vector<std::string>& asked, PlayerTagData& tagData) {
    const int level = call.player.Statistic("Level");
    std::vector<InventoryItem> granted;
    for (const std::string& itemId : asked) {
        const CatalogItem* item = call.title.FindItem(itemId);
        // An unknown id or one of another kind fails the request, whereas an item not yet earned
        // or already owned is merely skipped below.
        Require(item && item->ContentType == look.contentType, "That is no item of this kind");
        const std::optional<int> earnedAt = RewardLevel(call, itemId);
        if (!earnedAt || *earnedAt > level || call.player.Owns(itemId)) continue;
        for (InventoryItem& stack : call.player.Grant(itemId)) granted.push_back(std::move(stack));
    }
    // A reference into the caller's tag data: assigning it changes what the caller stores
    // afterwards.
    std::string& worn = tagData.*look.worn;
    std::optional<std::pair<int, std::string>> best;
    // The default tag counts as a level item, so a player who never chose one moves on to the
    // first one earned.
    bool wearsLevelItem = worn == DefaultTagId;
    // Looks at the whole catalog and not just at the asked-for items, so items owned from earlier
    // count as well. At level 12, owning the rewards of levels 5 and 10 and wearing the first, the
    // player ends up wearing the second.
    for (const CatalogItem* item : ItemsOf(call, look.contentType)) {
        const auto tagId = TagIdOf(*item, "TagId");
        const std::optional<int> earnedAt = RewardLevel(call, item->Id);
        if (!tagId || !earnedAt) continue;
        // Set before the ownership test, since it only asks what kind of item is worn. The worn
        // item may come anywhere in the catalog, so the choice waits until the loop is over.
        wearsLevelItem |= *tagId == worn;
        // With equal levels the later catalog entry wins, because of >=.
        if (*earnedAt <= level && call.player.Owns(item->Id) && (!best || *earnedAt >= best->first))
            best = std::pair(*earnedAt, *tagId);
    }
    if (wearsLevelItem && best) worn = best->second;
    return granted;
}

/// Swaps the engine item that the player holds for the one that the best engine reaches now. The game's own count of
/// that level is not taken: the server reads the engines.
std::pair<std::optional<InventoryItem>, std::optional<InventoryItem>> SwapEngineItem(FunctionCall& call,
                                                                                     const ChatLook& look,
                                                                                     PlayerTagData& tagData) {
    const int level = HighestEngineLevel(call);
    const CatalogItem* held = nullptr;
    const CatalogItem* target = nullptr;
    for (const CatalogItem* item : ItemsOf(call, look.contentType)) {
        // Items without an engine level are left alone: they are neither removed nor granted here.
        const std::optional<int> needed = MinEngineLevel(*item);
        if (!needed) continue;
        if (call.player.Owns(item->Id)) held = item;
        // Picks the highest requirement within reach. With items needing 0, 3 and 6 and a best
        // engine of 4, the target is the one needing 3.
        if (*needed <= level && (!target || *needed >= *MinEngineLevel(*target))) target = item;
    }
    std::pair<std::optional<InventoryItem>, std::optional<InventoryItem>> swapped;
    // Both results stay empty when the right item is already held, and also when none is held and
    // none is reachable.
    if (held == target) return swapped;
    std::string& worn = tagData.*look.worn;
    // Must be settled before worn is overwritten. A held item without a tag id never equals the
    // worn one.
    const bool wasWorn = held && TagIdOf(*held, "TagId") == worn;
    if (held) {
        // Keeps the inventory entry in the result, so that the reply can still name it after its
        // removal.
        swapped.second = call.player.FindItem(held->Id);
        if (swapped.second) call.player.RemoveItem(*swapped.second);
    }
    // The target is empty when the engines no longer reach any item; the held one is then removed
    // without a replacement. front() relies on Grant returning at least one entry.
    if (target) swapped.first = call.player.Grant(target->Id).front();
    // The look follows the swap only if the removed item was worn, so another chosen item stays
    // on. The default tag steps in when there is no target or it has no tag id.
    if (wasWorn) worn = target ? TagIdOf(*target, "TagId").value_or(DefaultTagId) : DefaultTagId;
    return swapped;
}

/// The tag id of an item that the player may wear.
std::string WearableTagId(FunctionCall& call, const ChatLook& look, const std::string& itemId) {
    const CatalogItem* item = call.title.FindItem(itemId);
    // The item is dereferenced from here on, so this check has to come first.
    Require(item && item->ContentType == look.contentType, "That is no item of this kind");
    Require(IsExclusive(*item) || call.player.Owns(itemId), "The player does not own that item");
    const auto tagId = TagIdOf(*item, "TagId");
    Require(tagId.has_value(), "The item has no tag id");
    return *tagId;
}

UpdateNameTagResult UpdateNameTag(FunctionCall& call, const UpdateNameTagRequest& request) {
    UpdateNameTagResult result;
    PlayerTagData tagData = call.player.TagData();
    // When a request carries both changes, only the level one is carried out.
    if (request.updateLevelNameTag) {
        result.levelNameTagResponse = LevelNameTagResponse{
            GrantLevelItems(call, NameTagLook, request.updateLevelNameTag->listOfMissingTags, tagData)};
    } else {
        Require(request.updateUpgradeEngineNameTag.has_value(), "The request names no change");
        // The first of the pair is the item granted, the second the one removed; either may be
        // empty.
        const auto [active, last] = SwapEngineItem(call, NameTagLook, tagData);
        result.engineNameTagResponse = EngineNameTagResponse{active, last};
    }
    // The helpers changed only the local value, so without this call the new look would be lost.
    // The reply is filled after them for the same reason.
    call.player.SetTagData(tagData);
    result.playerTagData = tagData;
    return result;
}

EquipNameTagResult EquipNameTag(FunctionCall& call, const EquipNameTagRequest& request) {
    PlayerTagData tagData = call.player.TagData();
    // A refused item does not get as far as SetTagData, so the stored look stays as it was.
    tagData.nameTag = WearableTagId(call, NameTagLook, request.itemId);
    call.player.SetTagData(tagData);
    return {.playerTagData = tagData};
}

UpdateChatBubbleResult UpdateChatBubble(FunctionCall& call, const UpdateChatBubbleRequest& request) {
    UpdateChatBubbleResult result;
    PlayerTagData tagData = call.player.TagData();
    if (request.updateLevelChatBubble) {
        // GrantLevelItems may also change tagData.chatBubble, beyond the granted items that it
        // returns.
        result.levelChatBubbleResponse = LevelChatBubbleResponse{
            GrantLevelItems(call, ChatBubbleLook, request.updateLevelChatBubble->listOfMissingBubble, tagData)};
    } else {
        Require(request.updateUpgradeEngineChatBubble.has_value(), "The request names no change");
        const auto [active, last] = SwapEngineItem(call, ChatBubbleLook, tagData);
        result.engineChatBubbleResponse = EngineChatBubbleResponse{active, last};
    }
    call.player.SetTagData(tagData);
    result.playerTagData = tagData;
    return result;
}

EquipChatBubbleResult EquipChatBubble(FunctionCall& call, const EquipChatBubbleRequest& request) {
    PlayerTagData tagData = call.player.TagData();
    tagData.chatBubble = WearableTagId(call, ChatBubbleLook, request.itemId);
    call.player.SetTagData(tagData);
    return {.playerTagData = tagData};
}

/// Frames and backgrounds: an engine item needs the engines to reach it, any other one must be exclusive.
std::string ProfileLookTagId(FunctionCall& call, const char* contentType, const std::string& tagId, bool isEngine) {
    // The default look needs no catalog entry, but only on the engine path. On the other path it
    // is looked up like any other id.
    if (isEngine && tagId == DefaultTagId) return tagId;
    for (const CatalogItem* item : ItemsOf(call, contentType)) {
        // The request names a tag id and not a catalog id, hence the search. The first match
        // decides: if it is refused, later items with the same tag id are not tried.
        if (TagIdOf(*item, "tagId") != tagId) continue;
        const std::optional<int> needed = MinEngineLevel(*item);
        if (isEngine) {
            // An item without an engine level is refused here, so an exclusive look cannot be
            // obtained through the engine request.
            Require(needed && *needed <= HighestEngineLevel(call), "The engines do not reach that item");
        } else {
            // Owning the item is enough even if it lacks the exclusive tag.
            Require(IsExclusive(*item) || call.player.Owns(item->Id), "The player does not own that item");
        }
        return tagId;
    }
    Fail(NorvFunctionErrorCode::NotValidArgumentParameter, "There is no such item");
}

UpdateFrameResult UpdateProfileFrame(FunctionCall& call, const UpdateProfileFrameRequest& request) {
    PlayerTagData tagData = call.player.TagData();
    // The engine request takes precedence if both are present; the flag passed on selects which
    // rule ProfileLookTagId applies.
    if (request.engineUpgradeFrame) {
        tagData.playerFrameId = ProfileLookTagId(call, "ProfileFrame", request.engineUpgradeFrame->engineTagId, true);
    } else {
        Require(request.exclusiveFrame.has_value(), "The request names no frame");
        tagData.playerFrameId = ProfileLookTagId(call, "ProfileFrame", request.exclusiveFrame->exclusiveFrameId, false);
    }
    call.player.SetTagData(tagData);
    return {.playerTagData = tagData};
}

UpdateBackgroundResult UpdateProfileBackground(FunctionCall& call, const UpdateProfileBackgroundRequest& request) {
    PlayerTagData tagData = call.player.TagData();
    if (request.engineUpgradeBackground) {
        tagData.playerBackgroundId =
            ProfileLookTagId(call, "ProfileBackground", request.engineUpgradeBackground->backgroundTagId, true);
    } else {
        Require(request.exclusiveBackground.has_value(), "The request names no background");
        tagData.playerBackgroundId =
            ProfileLookTagId(call, "ProfileBackground", request.exclusiveBackground->backgroundTagId, false);
    }
    call.player.SetTagData(tagData);
    return {.playerTagData = tagData};
}

}  // namespace

// Takes the links as JSON text. One bad link rejects the whole value, while an empty list passes.
void RequireValidSocialMediaLinks(const FunctionCall& call, const std::string& value) {
    const auto links = TryFromJson<std::vector<SocialMediaSlot>>(value);
    Require(links.has_value(), "The social media links cannot be read");
    const Json& setting = call.title.GameSetting("allowedSocialMediaDomains");
    // If the setting is no array, the validator gets an empty list of domains.
    const auto allowed =
        setting.is_array() ? FromJsonTree<std::vector<std::string>>(setting) : std::vector<std::string>();
    std::string matchedDomain;
    for (const SocialMediaSlot& link : *links) {
        Require(SocialMediaLinkData::IsValidSocialMediaURL(link.url, allowed, matchedDomain),
                "Invalid Social Media URL");
    }
}

// Takes only the badge names from the given JSON and works out tier and place anew, so any claimed
// values for those have no effect. The result keeps the claimed order, and badges left out are not
// added.
std::string PlayerBadgesByServer(const FunctionCall& call, const std::string& value) {
    const auto claimed = TryFromJson<std::vector<PlayerBadge>>(value);
    Require(claimed.has_value(), "The badges cannot be read");
    const Json& authored = call.title.Data(Constant::TitleProfileBadgeData);
    const auto rules =
        authored.is_array() ? FromJsonTree<std::vector<BadgeConfig>>(authored) : std::vector<BadgeConfig>();
    // The division drops the remainder: a spending statistic of 1250 is measured as 12.
    constexpr int CentsPerUnit = 100;
    // In the order of their places on the profile.
    const std::pair<const char*, int> measures[] = {
        {Constant::PlayerSpenderBadge, call.player.Statistic(Constant::StatisticMoneySpent) / CentsPerUnit},
        {Constant::EngineMasterBadge, HighestEngineLevel(call)},
        {Constant::ProDrifterBadge, call.player.Statistic("Total Drift Points")},
    };
    std::vector<PlayerBadge> badges;
    for (const PlayerBadge& badge : *claimed) {
        const auto measure = std::ranges::find(measures, badge.badgeName, &std::pair<const char*, int>::first);
        Require(measure != std::end(measures), "That is no profile badge");
        // Searches the badges accepted so far, so the second mention of a name is what fails.
        Require(std::ranges::find(badges, badge.badgeName, &PlayerBadge::badgeName) == badges.end(),
                "A badge is listed twice");
        // A badge without an authored rule is still listed; TierReached then receives a null
        // pointer in place of the rule.
        const auto rule = std::ranges::find(rules, badge.badgeName, &BadgeConfig::badge);
        // The place is the index in measures, so reordering that array would move the badges.
        // EngineMasterBadge, the second entry, gets slot 1.
        badges.push_back({.badgeName = badge.badgeName,
                          .tierType = TierReached(rule == rules.end() ? nullptr : &*rule, measure->second),
                          .slotNo = static_cast<int>(measure - std::begin(measures))});
    }
    return ToJson(badges);
}

// The handlers have internal linkage, so this registration is how code elsewhere reaches them. A
// new handler must be added here, by the same call as those whose reply takes the same form.
void RegisterProfileFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionUpdatePlayerName, UpdatePlayerName);
    functions.AddWrapped(Constant::FunctionFixPlayerTagData, FixPlayerTagData);
    functions.AddPlain(Constant::FunctionUpdateNameTag, UpdateNameTag);
    functions.AddPlain(Constant::FunctionEquipNameTag, EquipNameTag);
    functions.AddPlain(Constant::FunctionUpdateChatBubble, UpdateChatBubble);
    functions.AddPlain(Constant::FunctionEquipChatBubble, EquipChatBubble);
    functions.AddPlain(Constant::FunctionUpdateProfileFrame, UpdateProfileFrame);
    functions.AddPlain(Constant::FunctionUpdateProfileBackground, UpdateProfileBackground);
}

}  // namespace NORV::LocalServices
