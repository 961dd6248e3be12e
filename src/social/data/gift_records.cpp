/*
 * Binds each gift record to JSON by naming its base and the fields it carries; an empty
 * donationItem is left out instead of being written as null.
 */
#include "social/data/gift_records.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ClaimDonationItemRequest, (), (FunctionName, claimItemId, claimStackId, existingCarList));
DEFINE_JSON(ClaimDonationItemResult, (BackendCommonFunctionResult), (donationItem, giftedInventoryItems),
            .OmitNull(&R::donationItem));
DEFINE_JSON(RemoveDonationItemRequest, (BackendCommonFunctionRequest), (itemIdToRemove));
DEFINE_JSON(RemoveDonationItemResult, (BackendCommonFunctionResult), ());

}  // namespace NORV::Velkor
