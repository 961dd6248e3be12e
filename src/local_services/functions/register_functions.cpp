#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {

void RegisterFunctions(CloudFunctions& functions) {
    RegisterAccountFunctions(functions);
    RegisterFriendScripts(functions);
    RegisterInventoryFunctions(functions);
    RegisterStatisticsFunctions(functions);
}

}  // namespace NORV::LocalServices
