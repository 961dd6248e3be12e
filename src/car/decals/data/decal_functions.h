#pragma once
/// Buying a design: the whole design of one car, body and windows, goes to the back-end, which charges what its own
/// stored design of that car does not hold yet and stores the new one.

#include "backend/data/cloud_function.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr char FunctionPurchaseDecal[] = "Purchase Decal";
inline constexpr char TitleDataCarDecalData[] = "CarDecalData";
}  // namespace Constant

/// Text keys of the answer.
namespace DecalPurchaseMessages {
inline constexpr char Purchased[] = "Decals Purchased";
inline constexpr char NotEnoughCurrency[] = "Not enough decal Currency";
inline constexpr char Refused[] = "Decal Design Refused";
}  // namespace DecalPurchaseMessages

/// A stored design is at most this long, and holds at most this many layers on one surface.
inline constexpr size_t MaxDecalDesignBytes = 64 * 1024;
inline constexpr int MaxDecalLayersPerSurface = 120;

struct PurchaseDecalRequest : BackendCommonFunctionRequest {
    std::string characterId;
    /// The two designs as JSON text, defaults left out: a layer without "iApp" is still to be paid.
    std::string decalLayers;
    std::string windowDecalLayers;
};
DECLARE_JSON(PurchaseDecalRequest);

struct PurchaseDecalResult : UpdatedCurrencyResult {};
DECLARE_JSON(PurchaseDecalResult);

}  // namespace NORV::Velkor
