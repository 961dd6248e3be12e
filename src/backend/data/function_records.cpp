/*
 * Defines the JSON form of the records that cloud functions share. A definition names the record's
 * base, if any, and then only the members it adds, so errorCode and errorMessage are listed once
 * and reach the derived results through their base.
 */
#include "backend/data/function_records.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(BackendCommonFunctionRequest, (), ());
DEFINE_JSON(EncryptedFunctionArgument, (BackendCommonFunctionRequest), (argKey, argData));
DEFINE_JSON(BackendCommonFunctionResult, (), (errorCode, errorMessage));
DEFINE_JSON(UpdatedCurrencyResult, (BackendCommonFunctionResult), (updatedCurrency));
DEFINE_JSON(ConsumeInventoryRequest, (BackendCommonFunctionRequest), (itemId, amount));
DEFINE_JSON(ConsumeInventoryResult, (BackendCommonFunctionResult), ());
DEFINE_JSON(UpdateStatisticsRequest, (BackendCommonFunctionRequest), (Statistics));
DEFINE_JSON(UpdateUserReadOnlyDataRequest, (BackendCommonFunctionRequest), (key, value, userDataPermission));
// An empty storedValue is left out of the JSON.
DEFINE_JSON(UpdateUserReadOnlyDataResult, (BackendCommonFunctionResult), (storedValue), .OmitDefault(&R::storedValue));

}  // namespace NORV::Velkor
