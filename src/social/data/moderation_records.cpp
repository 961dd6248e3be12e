/*
 * Binds the requests and results of banning, unbanning and listing bans to JSON, each with its
 * base's fields and its own.
 */
#include "social/data/moderation_records.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(BanUserModuleRequest, (BackendCommonFunctionRequest), (DatabaseID, BackendIDToBan, BanData, FunctionName));
DEFINE_JSON(BanUserModuleResult, (BackendCommonFunctionResult),
            (IsPlayerBanned, DatabaseID, PlayerId, BannedBy, activeModuleBanStatusList, currentBansCount));
// An unset DatabaseID is left out here, while BanUserModuleRequest holds a plain string and has no
// such omission.
DEFINE_JSON(UnBanUserModuleRequest, (BackendCommonFunctionRequest),
            (DatabaseID, BackendIDToUnBan, moduleBanType, FunctionName), .OmitNull(&R::DatabaseID));
DEFINE_JSON(UnBanUserModuleResult, (BackendCommonFunctionResult), (activeBanList), .OmitNull(&R::activeBanList));
DEFINE_JSON(GetBannedListResult, (BackendCommonFunctionResult), (banData));

}  // namespace NORV::Velkor
