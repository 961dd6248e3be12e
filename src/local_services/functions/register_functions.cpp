/*
 * Fills the caller's one CloudFunctions object by passing it by reference to each feature group in
 * turn, and the groups add their own handlers to it.
 */
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {

// A new group needs its declaration in the header and a call here, since declaring it alone adds
// none of its handlers.
void RegisterFunctions(CloudFunctions& functions) {
    RegisterAccountFunctions(functions);
    RegisterAdFunctions(functions);
    RegisterCarFunctions(functions);
    RegisterCareerFunctions(functions);
    RegisterChallengeFunctions(functions);
    RegisterDailyLoginFunctions(functions);
    RegisterDecalFunctions(functions);
    RegisterFriendScripts(functions);
    RegisterGiftFunctions(functions);
    RegisterInventoryFunctions(functions);
    RegisterJailFunctions(functions);
    RegisterMissionFunctions(functions);
    RegisterModerationFunctions(functions);
    RegisterOfferFunctions(functions);
    RegisterProfileFunctions(functions);
    // This group adds its two handlers with AddPlain, while the role and season pass groups below
    // use AddWrapped on the same object.
    RegisterRewardEventFunctions(functions);
    RegisterRoleFunctions(functions);
    RegisterSeasonPassFunctions(functions);
    RegisterSpinWheelFunctions(functions);
    RegisterStatisticsFunctions(functions);
    RegisterStoreFunctions(functions);
    RegisterTutorialFunctions(functions);
    RegisterWantedFunctions(functions);
}

}  // namespace NORV::LocalServices
