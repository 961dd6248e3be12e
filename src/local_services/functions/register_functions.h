#pragma once
/// One function for each file of this folder, in alphabetical order.

#include "local_services/backend/cloud_functions.h"

namespace NORV::LocalServices {

void RegisterAccountFunctions(CloudFunctions& functions);
void RegisterFriendScripts(CloudFunctions& functions);
void RegisterInventoryFunctions(CloudFunctions& functions);
void RegisterStatisticsFunctions(CloudFunctions& functions);

}  // namespace NORV::LocalServices
