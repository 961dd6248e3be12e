// Chat bans. Only moderators named by the title may ban, lift or list: the live-operations team without limit, the
// other moderators up to a daily number of bans. A banned player's own bans are read-only data that the game obeys.

#include "local_services/functions/moderation_functions.h"

#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"
#include "platform/base/crypto.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "social/data/moderation_records.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// Server data of a banned player: the ban record's id and who banned last.
constexpr const char* BanRecordKey = "ModuleBanRecord";
/// Server data of a moderator: the day and the count of bans on it. The read-only "CurrentAdminBans" is only the game's
/// copy, which the game may write itself.
constexpr const char* BansDayKey = "AdminBansDay";
// Decimal text that counts only for the day held beside it: BansToday sets it back to "0" once
// that day has passed.
constexpr const char* BansCountKey = "AdminBansCount";

// One record for each banned player, not for each ban: with a chat ban and a voice ban both
// active, BannedBy names whoever gave the later one.
struct BanRecord {
    std::string DatabaseID;
    std::string BannedBy;
};
DEFINE_JSON(BanRecord, (), (DatabaseID, BannedBy));

bool IsLiveOps(const FunctionCall& call) {
    return call.title.Lists("LiveOpsAdminBackendIDList", call.player.Id());
}

// Throws instead of returning a result, so each function here calls it first, before it reads or
// changes another player's data.
void RequireModerator(const FunctionCall& call) {
    if (IsLiveOps(call) || call.title.Lists("AdminBackendIDList", call.player.Id())) return;
    throw Refusal(BackendErrorCode::NotAuthorized, "Only a moderator may do this");
}

/// The bans that have not ended, one for each feature.
std::vector<ModuleBanStatus> ActiveBans(const Player& player, DateTime now) {
    auto bans = player.Read<std::vector<ModuleBanStatus>>(DataKind::ReadOnly, Constant::ModuleBanStatusKey);
    // WithoutEnd is tested first because it is a marker, not a time to compare. A ban that ends
    // exactly now has ended: with bannedUntil 1000 and the clock at 1000 ticks it is dropped. Only
    // the copy is filtered; ended bans stay stored until StoreBans next writes the list.
    std::erase_if(bans, [&](const ModuleBanStatus& ban) {
        return ban.bannedUntil != ModuleBanStatus::WithoutEnd && ban.bannedUntil <= now.Ticks();
    });
    return bans;
}

// Expects the full list, since it replaces what is stored. An empty list also removes the ban
// record, so a player banned again after that gets a new DatabaseID.
void StoreBans(Player& player, const std::vector<ModuleBanStatus>& bans) {
    if (bans.empty()) {
        player.RemoveData(DataKind::ReadOnly, Constant::ModuleBanStatusKey);
        player.RemoveData(DataKind::Server, BanRecordKey);
        return;
    }
    player.Write(DataKind::ReadOnly, Constant::ModuleBanStatusKey, bans, DataPermission::Private);
}

/// Today's count of a moderator's bans; a new day starts again from 0. A day counted on a clock ahead of time (the
/// services once started on a wrong clock) is today's.
int BansToday(Player& moderator, DateTime now) {
    const std::string today = std::to_string(now.Date().Ticks());
    const std::optional<int64_t> counted = ParseInt64(moderator.Data(DataKind::Server, BansDayKey).value_or(""));
    // Moving only the day keeps the count: a count of 3 stored under a day still to come is put
    // under today, the next check then matches, and 3 is returned instead of 0.
    if (counted && *counted > now.Date().Ticks()) moderator.SetData(DataKind::Server, BansDayKey, today);
    if (moderator.Data(DataKind::Server, BansDayKey).value_or("") != today) {
        moderator.SetData(DataKind::Server, BansDayKey, today);
        moderator.SetData(DataKind::Server, BansCountKey, "0");
        return 0;
    }
    return std::stoi(moderator.Data(DataKind::Server, BansCountKey).value_or("0"));
}

std::string NameOf(const Player& player) {
    const std::string name = player.Profile().DisplayName;
    return name.empty() ? player.Id() : name;
}

// The request is checked before the target's data is touched, so a refused ban leaves the target
// as they were.
BanUserModuleResult BanUserModule(FunctionCall& call, const BanUserModuleRequest& request) {
    RequireModerator(call);
    Player target = Player::Get(call.realm, request.BackendIDToBan);
    Require(target.Id() != call.player.Id(), "A moderator cannot ban themselves");
    Require(request.BanData.size() == 1, "One ban at a time");
    ModuleBanStatus ban = request.BanData.front();
    // A name that does not parse gives an empty optional, which equals neither type, so it is
    // refused as well.
    const std::optional<ModuleBanType> type = ParseEnum<ModuleBanType>(ban.moduleBanType);
    Require(type == ModuleBanType::ChatBan || type == ModuleBanType::VoiceChatBan, "Unknown feature to ban from");
    Require(ban.bannedUntil == ModuleBanStatus::WithoutEnd || ban.bannedUntil > call.now.Ticks(),
            "A ban must end in the future");
    Require(!ban.reason.empty(), "A ban needs a reason");

    BanUserModuleResult result;
    // Read for live operations too: their bans are counted and reported, though no cap stops them.
    int bansToday = BansToday(call.player, call.now);
    if (!IsLiveOps(call)) {
        const int cap = call.title.GameSetting("maxAdminBansPerDay").get<int>();
        // The count is of bans already given: with a cap of 5, the fifth ban sees 4 and passes,
        // the sixth sees 5 and stops. This refusal is returned, not thrown, so that the answer can
        // carry the count.
        if (bansToday >= cap) {
            result.errorCode = NorvFunctionErrorCode::NotValidArgumentParameter;
            result.errorMessage = "Ban Limit Hit for Today";
            result.currentBansCount = bansToday;
            return result;
        }
        // Only the live-operations team bans for good.
        Require(ban.bannedUntil != ModuleBanStatus::WithoutEnd, "Only live operations ban without an end");
    }

    std::vector<ModuleBanStatus> bans = ActiveBans(target, call.now);
    // The new ban replaces a held one for the same feature, even a longer one: ten days followed
    // by one day leaves one day. Bans from the other feature stay.
    std::erase_if(bans, [&](const ModuleBanStatus& held) { return held.moduleBanType == ban.moduleBanType; });
    bans.push_back(ban);
    StoreBans(target, bans);
    auto record = target.Read<BanRecord>(DataKind::Server, BanRecordKey);
    // The id is made once and kept through later bans for as long as the record exists; only
    // BannedBy changes.
    if (record.DatabaseID.empty()) record.DatabaseID = Crypto::NewGuid();
    record.BannedBy = NameOf(call.player);
    target.Write(DataKind::Server, BanRecordKey, record);
    // Raised before it is stored, so the server's count, the game's copy and the result all show
    // the same number.
    call.player.SetData(DataKind::Server, BansCountKey, std::to_string(++bansToday));
    call.player.SetData(DataKind::ReadOnly, Constant::CurrentAdminBansKey, std::to_string(bansToday));

    result.errorMessage = "Player Banned Successfully";
    result.IsPlayerBanned = true;
    result.DatabaseID = record.DatabaseID;
    result.PlayerId = target.Id();
    result.BannedBy = record.BannedBy;
    result.activeModuleBanStatusList = bans;
    result.currentBansCount = bansToday;
    return result;
}

// Lifting a ban does not lower the daily count of the moderator who gave it.
UnBanUserModuleResult UnBanUserModule(FunctionCall& call, const UnBanUserModuleRequest& request) {
    RequireModerator(call);
    Player target = Player::Get(call.realm, request.BackendIDToUnBan);
    std::vector<ModuleBanStatus> bans = ActiveBans(target, call.now);
    const size_t before = bans.size();
    std::erase_if(bans, [&](const ModuleBanStatus& held) { return held.moduleBanType == request.moduleBanType; });
    // Ended bans were already filtered out, so lifting one of those, or naming an unknown feature,
    // removes nothing and is refused.
    Require(bans.size() < before, "The player has no such ban");
    StoreBans(target, bans);
    UnBanUserModuleResult result;
    result.errorMessage = "Player Unbanned Successfully";
    if (!bans.empty()) result.activeBanList = bans;
    return result;
}

GetBannedListResult GetBannedList(FunctionCall& call, const BackendCommonFunctionRequest&) {
    RequireModerator(call);
    std::vector<std::pair<std::string, BanRecord>> records;
    // The rows are copied out first, so the query is finished before the loop below looks up each
    // player.
    for (auto row = call.realm.database.Query("SELECT player, value FROM player_data WHERE kind = ? AND key = ?",
                                              static_cast<std::int64_t>(DataKind::Server), std::string(BanRecordKey));
         row.Next();) {
        records.emplace_back(row.Text(0), FromJson<BanRecord>(row.Text(1)));
    }
    GetBannedListResult result;
    for (const auto& [playerId, record] : records) {
        const std::optional<Player> player = Player::Find(call.realm, playerId);
        if (!player) continue;
        std::vector<ModuleBanStatus> bans = ActiveBans(*player, call.now);
        // A record outlives bans that simply ran out, because nothing removes it at that moment;
        // such players are left out here.
        if (bans.empty()) continue;
        result.banData.push_back({record.DatabaseID, playerId, record.BannedBy, std::move(bans)});
    }
    return result;
}

}  // namespace

// Worked out anew at each call, so a ban stops counting once its end is reached, without anyone
// lifting it.
std::vector<std::string> ActiveBanTypes(const Player& player, DateTime now) {
    std::vector<std::string> types;
    for (const ModuleBanStatus& ban : ActiveBans(player, now)) types.push_back(ban.moduleBanType);
    return types;
}

void RegisterModerationFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionBanUserModule, BanUserModule);
    functions.AddWrapped(Constant::FunctionUnBanUserModule, UnBanUserModule);
    functions.AddPlain(Constant::FunctionGetBannedList, GetBannedList);
}

}  // namespace NORV::LocalServices
