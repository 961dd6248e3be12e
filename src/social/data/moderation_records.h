#pragma once

/// What the moderation functions of the back-end take and answer. Only holders of a moderator right may call them.

#include "backend/data/function_records.h"
#include "social/data/banned_users_data.h"

namespace NORV::Velkor {

struct BanUserModuleRequest : BackendCommonFunctionRequest {
    /// Of the player's ban record, or "null" for a player whom the moderator has not banned before.
    std::string DatabaseID;
    std::string BackendIDToBan;
    /// One entry: the feature, the reason and the end.
    std::vector<ModuleBanStatus> BanData;
    std::string FunctionName;
};
DECLARE_JSON(BanUserModuleRequest);

struct BanUserModuleResult : BackendCommonFunctionResult {
    bool IsPlayerBanned = false;
    std::string DatabaseID;
    std::string PlayerId;
    std::string BannedBy;
    std::vector<ModuleBanStatus> activeModuleBanStatusList;
    /// The moderator's bans today.
    int currentBansCount = 0;
};
DECLARE_JSON(BanUserModuleResult);

struct UnBanUserModuleRequest : BackendCommonFunctionRequest {
    std::optional<std::string> DatabaseID;
    std::string BackendIDToUnBan;
    /// The name of a `ModuleBanType`.
    std::string moduleBanType;
    std::string FunctionName;
};
DECLARE_JSON(UnBanUserModuleRequest);

struct UnBanUserModuleResult : BackendCommonFunctionResult {
    /// The bans left; absent once the player has none.
    std::optional<std::vector<ModuleBanStatus>> activeBanList;
};
DECLARE_JSON(UnBanUserModuleResult);

struct GetBannedListResult : BackendCommonFunctionResult {
    std::vector<BanData> banData;
};
DECLARE_JSON(GetBannedListResult);

namespace Constant {
inline constexpr char FunctionGetBannedList[] = "Get Banned List";
inline constexpr char FunctionBanUserModule[] = "Ban User Module";
inline constexpr char FunctionUnBanUserModule[] = "UnBan User Module";
/// Read-only: the player's own bans, which the chat and voice screens obey.
inline constexpr char ModuleBanStatusKey[] = "ModuleBanStatus";
/// Read-only: a moderator's bans today.
inline constexpr char CurrentAdminBansKey[] = "CurrentAdminBans";
/// The reason of a live-operations moderator's bans.
inline constexpr char LiveOpsBanReason[] = "LiveOps Banned This Player";
}  // namespace Constant

}  // namespace NORV::Velkor
