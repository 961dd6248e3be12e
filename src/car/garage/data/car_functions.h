#pragma once
/// The garage's cloud functions, and the few rules on which the game and the server must agree.

#include "backend/data/function_records.h"
#include "car/garage/data/car_engine.h"
#include "car/garage/data/car_rental.h"

namespace NORV::Velkor {

inline constexpr char CarContentType[] = "Car";
/// The stack id of an owned car until its character has been granted.
inline constexpr char CarWithoutCharacter[] = "Car";
inline constexpr char CharacterCollectionId[] = "character";
/// Properties of an owned car's stack, both tick counts.
inline constexpr char CarUnlockTimeProperty[] = "unlockTime";
inline constexpr char CarRentalEndProperty[] = "isRentalCar";

namespace Constant {
inline constexpr char FunctionPurchaseCarV2[] = "Purchase Car V2";
inline constexpr char FunctionGrantCarCharacter[] = "Grant Car Character";
inline constexpr char FunctionPurchaseInventoryItems[] = "Purchase Inventory Items";
inline constexpr char FunctionUpgradeCarEngine[] = "Upgrade Car Engine";
inline constexpr char FunctionGrantCarRentRewards[] = "Grant Car Rent Rewards";
inline constexpr char FunctionCompleteCarRentalAdStage[] = "Complete Car Rental Ad Stage";
inline constexpr char FunctionApplyLicensePlate[] = "Apply License Plate";
inline constexpr char TitleDataPlayerDefaultCar[] = "PlayerDefaultCar";
inline constexpr char TitleDataCarRentalConfig[] = "CarRentalConfig";
inline constexpr char TitleDataLicensePlates[] = "LicensePlates";
inline constexpr char TitleDataFailedStack[] = "FailedStackData";
inline constexpr char ReadOnlyCarRentalProgress[] = "PlayerCarRentalProgress";
}  // namespace Constant

/// When a car bought with coins arrives, and when a rented one goes back; nothing for any other stack.
std::optional<DateTime> UnlockTimeOf(const InventoryItem& carStack);
std::optional<DateTime> RentalEndOf(const InventoryItem& carStack);
/// The friendly id of the car that an owned plate is on; empty when it is on none.
std::string CarOfPlate(const InventoryItem& plateStack);
/// The car that a new player gets; empty when the title data names none.
std::string DefaultCarIdOf(const TextMap& titleData);
/// What is shown and charged for a price at a discount: rounded up to a whole amount.
int DiscountedPrice(int price, int discountPercent);
/// The item's prices that are currencies.
std::vector<Currency> CurrencyPrices(const Inventory& item);

struct PurchaseCarV2Request : BackendCommonFunctionRequest {
    std::string itemId;
    int discountPercentage = 0;
    CurrencyType purchaseCurrencyType = CurrencyType::Key;
};
DECLARE_JSON(PurchaseCarV2Request);

struct PurchaseCarFunctionResult : UpdatedCurrencyResult {
    InventoryItem inventoryItem;
};
DECLARE_JSON(PurchaseCarFunctionResult);

struct GrantCarCharacterRequest : BackendCommonFunctionRequest {
    std::string carName;
    std::string carInventoryId;
};
DECLARE_JSON(GrantCarCharacterRequest);

struct GrantCarCharacterResult : BackendCommonFunctionResult {
    /// Its stack id is the new character's id.
    InventoryItem carInventoryItem;
};
DECLARE_JSON(GrantCarCharacterResult);

struct PurchaseInventoryRequest : BackendCommonFunctionRequest {
    /// One of the item at its first price in that currency. Without such a price the server is left to refuse it.
    static PurchaseInventoryRequest For(std::string itemId, std::string collectionId,
                                        const std::vector<Currency>& prices, CurrencyType currency);
    /// The change that the purchase makes to the balance.
    InventoryItem Payment() const { return {.Id = currencyId, .Amount = -currencyAmount}; }

    std::string itemId;
    int itemsToGrant = 1;
    std::string collectionId;
    std::string currencyId;
    int currencyAmount = 0;
};
DECLARE_JSON(PurchaseInventoryRequest);

struct PurchaseInventoryItemResult : UpdatedCurrencyResult {
    std::optional<InventoryItem> purchasedInventoryItem;
};
DECLARE_JSON(PurchaseInventoryItemResult);

struct FailedStackRequest {
    int currentEngineLevel = 0;
    int failedStackCount = 0;
};

struct UpgradeCarEngineRequest : BackendCommonFunctionRequest {
    bool isInsurance = false;
    std::string previousEngineItemId;
    std::string currentEngineItemId;
    /// Present when the fail stacks are to be spent.
    std::optional<FailedStackRequest> failedStackRequest;
    /// The engine to reach.
    CarEngine carEngine;
    /// These two force the outcome, where the server allows it.
    bool isDebugging = false;
    bool isEngineFailure = false;
    int engineUpgradeProbability = 0;
};
DECLARE_JSON(UpgradeCarEngineRequest);

struct UpgradeCarEngineFunctionResult : UpdatedCurrencyResult {
    InventoryItem currentEngine;
    /// The engine that was taken away, if one was.
    std::optional<InventoryItem> previousEngine;
    /// The new total when the stacks were spent, otherwise the gain.
    int failedStackCount = 0;
    bool isUpgradeSuccess = false;
};
DECLARE_JSON(UpgradeCarEngineFunctionResult);

struct GrantCarRentRewardsRequest : BackendCommonFunctionRequest {
    /// Ignored: the server keeps the stage.
    PlayerCarRentalProgress playerCarRentalProgress;
    /// The date on the player's calendar, which decides the car. The server accepts what some time zone has now.
    DateTime localDate;
};
DECLARE_JSON(GrantCarRentRewardsRequest);

struct GrantCarRentRewardsResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> grantedRewards;
    std::optional<PlayerCarRentalProgress> playerCarRentalProgress;
};
DECLARE_JSON(GrantCarRentRewardsResult);

/// After the ad of a stage has been watched, moves on past it.
struct CompleteCarRentalAdStageRequest : BackendCommonFunctionRequest {
    /// The stage whose ad was watched, which must be the present one.
    int stage = 0;
};
DECLARE_JSON(CompleteCarRentalAdStageRequest);

struct CompleteCarRentalAdStageResult : BackendCommonFunctionResult {
    std::optional<PlayerCarRentalProgress> playerCarRentalProgress;
};
DECLARE_JSON(CompleteCarRentalAdStageResult);

struct ApplyLicensePlateRequest : BackendCommonFunctionRequest {
    std::string plateId;
    std::string carFriendlyId;
    CurrencyType currencyType = CurrencyType::Key;
    bool removePlate = false;
    /// The plates that must come off the car for it.
    std::optional<std::vector<std::string>> affectedPlates;
};
DECLARE_JSON(ApplyLicensePlateRequest);

struct ApplyLicensePlateResult : UpdatedCurrencyResult {
    std::optional<InventoryItem> plateItem;
    std::vector<InventoryItem> affectedPlateItems;
};
DECLARE_JSON(ApplyLicensePlateResult);

}  // namespace NORV::Velkor
