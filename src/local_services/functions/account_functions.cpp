// A new account's first possessions, the data that features keep for themselves, and the scripts about the profile.

#include <algorithm>

#include "backend/data/player_tag_data.h"
#include "core/data/game_settings.h"
#include "economy/data/reward_event_data.h"
#include "economy/data/smart_offer_data.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* BanStatusKey = "ModuleBanStatus";
/// When the server heard the player ask for his account to be deleted, in ticks.
constexpr const char* DeletionAskedKey = "AccountDeletionAskedAt";
constexpr int64_t BanWithoutEnd = -1;

/// The read-only keys that the game may write, and who may then read them.
const std::map<std::string, DataPermission> WritableKeys = {
    {"MysteriousFalconData", DataPermission::Public},  {"MysteryBoxData", DataPermission::Public},
    {"PlayerBadgeData", DataPermission::Public},       {"SocialMediaLinks", DataPermission::Public},
    {"CurrentAdminBans", DataPermission::Private},     {"SmartOfferTriggerCounter", DataPermission::Private},
    {"AvailableSmartOffers", DataPermission::Private}, {"CarTuningCounter", DataPermission::Private},
    {"EngineLevelCounters", DataPermission::Private},
};

std::string AsStoredText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : JsonText(value);
}

BackendCommonFunctionResult GrantDefaultInventories(FunctionCall& call) {
    Player& player = call.player;
    if (player.Data(DataKind::ReadOnly, Constant::UserDataDefaultInventoryGranted)) {
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The default inventory has been granted");
    }
    const NewPlayerContent& content = call.title.NewPlayer();
    for (const StartingItem& item : content.items) {
        player.Grant(item.Id, item.Amount, item.Collection);
        if (call.title.Item(item.Id).ContentType == "Car") player.GiveCarCharacter(item.Id);
    }
    for (const auto& [name, value] : content.statistics) player.SetStatistic(name, value);
    for (const auto& [key, value] : content.userData) player.SetData(DataKind::User, key, AsStoredText(value));
    for (const auto& [key, value] : content.readOnlyData) player.SetData(DataKind::ReadOnly, key, AsStoredText(value));
    player.SetTagData({.level = player.Statistic("Level"), .playerAvatarId = 1});
    player.SetData(DataKind::ReadOnly, Constant::UserDataDefaultInventoryGranted, "true");
    return {};
}

UpdateUserReadOnlyDataResult UpdateReadOnlyData(FunctionCall& call, const UpdateUserReadOnlyDataRequest& request) {
    const auto key = WritableKeys.find(request.key);
    Require(key != WritableKeys.end(), "The game does not write that key");
    if (request.key == "SocialMediaLinks") RequireValidSocialMediaLinks(call, request.value);
    // The game shows these records, but the server counts what is in them: the game's own count may be behind, or
    // made up; and the server makes the personal offers.
    std::string value = request.value;
    if (request.key == Constant::KeyMysteriousFalconData) value = ServerFalconRecord(call.realm, call.player, value);
    if (request.key == "PlayerBadgeData") value = PlayerBadgesByServer(call, value);
    if (request.key == Constant::UserDataAvailableSmartOffers ||
        request.key == Constant::UserDataSmartOfferTriggerCounter) {
        value = ServerSmartOfferData(call.realm, call.player, request.key, value);
    }
    // What the game has kept is its player's data as any save is, and counts against his address's share of the disk.
    const std::int64_t before = call.player.StoredBytes();
    call.player.SetData(DataKind::ReadOnly, request.key, value, key->second);
    call.CountGrowth(call.player.StoredBytes() - before);
    UpdateUserReadOnlyDataResult result;
    if (value != request.value) result.storedValue = value;
    return result;
}

/// Drops the feature bans that have ended. With none left, the answer has no list.
Json CheckForBan(FunctionCall& call) {
    Json active = Json::array();
    for (const Json& ban : call.player.Read<Json>(DataKind::ReadOnly, BanStatusKey)) {
        const int64_t end = ban.value("bannedUntil", BanWithoutEnd);
        if (end == BanWithoutEnd || end > call.now.Ticks()) active.push_back(ban);
    }
    Json result = ToJsonTree(BackendCommonFunctionResult());
    if (active.empty()) {
        call.player.RemoveData(DataKind::ReadOnly, BanStatusKey);
    } else {
        call.player.Write(DataKind::ReadOnly, BanStatusKey, active);
        result["activeBanList"] = active;
    }
    return result;
}

/// Every copy of the game can read the "authCode" that comes with this, so it counts for nothing. An account goes
/// only once the waiting period since the player asked for it has passed.
Json DeletePlayer(FunctionCall& call, const Json&) {
    const std::optional<std::string> asked = call.player.Data(DataKind::User, Constant::PlayerRequestToDelete);
    const auto request = asked ? TryFromJson<AccountDeletionRequestData>(*asked) : std::nullopt;
    Require(request.has_value(), "The player has not asked for the account to be deleted");
    const Json& setting = call.title.GameSetting("daysToDeleteAccount");
    const double waitingDays = setting.is_number() ? setting.get<double>() : 0;
    // The game's record holds its own clock, which may be wrong or made up; a request kept from before the server
    // noted its own time has only that.
    const auto heard = call.player.Data(DataKind::Server, DeletionAskedKey);
    const DateTime askedAt = heard ? DateTime(call.player.Read<int64_t>(DataKind::Server, DeletionAskedKey))
                                   : DateTime(request->requestTime);
    Require(askedAt.AddDays(waitingDays) <= call.now, "The waiting period has not passed");
    call.player.Delete();
    return {{"deleted", true}};
}

Json GetPlayerData(FunctionCall& call, const Json& argument) {
    return {{"displayName", Player::Get(call.realm, argument.at("backendId")).Account().DisplayName}};
}

bool MayShowBubble(FunctionCall& call, const std::string& tagId) {
    if (tagId == PlayerTagData().chatBubble) return true;
    return std::ranges::any_of(call.title.Catalog(), [&](const CatalogItem& item) {
        const Json& id = item.DisplayProperties.value("TagId", item.DisplayProperties.value("tagId", Json()));
        return item.ContentType == "ChatBubble" && AsStoredText(id) == tagId && call.player.Owns(item.Id);
    });
}

Json UpdateChatBubble(FunctionCall& call, const Json& argument) {
    PlayerTagData tagData = call.player.TagData();
    tagData.chatBubble = argument.at("chatBubble");
    Require(MayShowBubble(call, tagData.chatBubble), "The player does not own that chat bubble");
    call.player.SetTagData(tagData);
    return ToJsonTree(tagData);
}

/// -1 stands for an uploaded picture.
Json UpdateProfileAvatarId(FunctionCall& call, const Json& argument) {
    PlayerTagData tagData = call.player.TagData();
    tagData.playerAvatarId = FromJsonTree<int>(argument.at("profileAvatarId"));
    Require(tagData.playerAvatarId >= -1, "That is no avatar id");
    call.player.SetTagData(tagData);
    return ToJsonTree(tagData);
}

}  // namespace

void NoteDeletionRequest(const Realm& realm, Player& player, bool isAsked) {
    if (!isAsked) return player.RemoveData(DataKind::Server, DeletionAskedKey);
    // The first time that the server heard it: the game writes its request again as it saves.
    if (!player.Data(DataKind::Server, DeletionAskedKey))
        player.Write(DataKind::Server, DeletionAskedKey, realm.now.Ticks());
}

void RegisterAccountFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionGrantDefaultInventories, GrantDefaultInventories);
    functions.AddWrapped(Constant::FunctionUpdateUserReadOnlyData, UpdateReadOnlyData);
    functions.AddPlain("Check For Ban", CheckForBan);
    functions.AddScript("deletePlayer", DeletePlayer);
    functions.AddScript("GetPlayerData", GetPlayerData);
    functions.AddScript("UpdateChatBubble", UpdateChatBubble);
    functions.AddScript("UpdateProfileAvatarId", UpdateProfileAvatarId);
}

}  // namespace NORV::LocalServices
