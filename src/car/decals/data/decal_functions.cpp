/*
 * Defines the JSON form of the purchase request and its result, which adds no fields to its base.
 */
#include "car/decals/data/decal_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(PurchaseDecalRequest, (BackendCommonFunctionRequest), (characterId, decalLayers, windowDecalLayers));
DEFINE_JSON(PurchaseDecalResult, (UpdatedCurrencyResult), ());

}  // namespace NORV::Velkor
