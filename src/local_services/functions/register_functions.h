#pragma once
/// One function for each file of this folder, in alphabetical order.

#include "local_services/backend/cloud_functions.h"

namespace NORV::LocalServices {

void RegisterAccountFunctions(CloudFunctions& functions);
/// Refuses a list of profile links with one outside the title's allowed sites, or one that cannot be read.
void RequireValidSocialMediaLinks(const FunctionCall& call, const std::string& value);
/// The profile badges that a player sent, each at the tier that the server's own records give it: what the player
/// has paid in the store, the engines held and the drift points reported. Refuses a list that names another badge.
std::string PlayerBadgesByServer(const FunctionCall& call, const std::string& value);
void RegisterAdFunctions(CloudFunctions& functions);
void RegisterCarFunctions(CloudFunctions& functions);
void RegisterCareerFunctions(CloudFunctions& functions);
void RegisterChallengeFunctions(CloudFunctions& functions);
void RegisterDailyLoginFunctions(CloudFunctions& functions);
void RegisterDecalFunctions(CloudFunctions& functions);
void RegisterFriendScripts(CloudFunctions& functions);
/// Counts what the friends' lists keep against the address of each relation, as it was counted when it was written:
/// at the start, so that a restart gives no address its share of the disk again.
void HoldStoredRelations(Database& database, StoreBound& store);
void RegisterGiftFunctions(CloudFunctions& functions);
void RegisterInventoryFunctions(CloudFunctions& functions);
void RegisterJailFunctions(CloudFunctions& functions);
void RegisterMissionFunctions(CloudFunctions& functions);
void RegisterModerationFunctions(CloudFunctions& functions);
void RegisterOfferFunctions(CloudFunctions& functions);
void RegisterProfileFunctions(CloudFunctions& functions);
void RegisterRewardEventFunctions(CloudFunctions& functions);
void RegisterRoleFunctions(CloudFunctions& functions);
void RegisterSeasonPassFunctions(CloudFunctions& functions);
void RegisterSpinWheelFunctions(CloudFunctions& functions);
void RegisterStatisticsFunctions(CloudFunctions& functions);
void RegisterStoreFunctions(CloudFunctions& functions);
void RegisterTutorialFunctions(CloudFunctions& functions);
void RegisterWantedFunctions(CloudFunctions& functions);

}  // namespace NORV::LocalServices
