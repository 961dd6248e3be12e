#pragma once
/// The economy's two wire records: what the catalogue offers, and what a player holds. Member names are the JSON keys.

#include "platform/base/date_time.h"
#include "platform/base/json.h"
#include "platform/base/ordered_map.h"

#include <optional>
#include <string>
#include <vector>

namespace NORV {

/// The collection that holds everything which has no collection of its own.
inline constexpr const char* DefaultCollection = "default";
/// The stack that an item lands in unless its feature names another.
inline constexpr const char* DefaultStack = "default";
/// The most items that one catalogue look-up or one inventory page carries.
inline constexpr int MaxItemsPerCall = 50;

struct AlternateId {
    std::string Type;
    std::string Value;
};
DECLARE_JSON(AlternateId);

struct CatalogImage {
    std::string Id;
    std::string Tag;
    /// "Thumbnail" or "Screenshot".
    std::string Type;
    std::string Url;
};
DECLARE_JSON(CatalogImage);

struct PriceAmount {
    std::string ItemId;
    int Amount = 0;
};
DECLARE_JSON(PriceAmount);

/// One way to pay: every amount of it is charged together.
struct CatalogPrice {
    std::vector<PriceAmount> Amounts;
};
DECLARE_JSON(CatalogPrice);

/// One content of a bundle, or one good of a store.
struct ItemReference {
    std::string Id;
    std::optional<int> Amount;
};
DECLARE_JSON(ItemReference);

struct CatalogItem {
    std::string Id;
    /// The first one is the item's name.
    std::vector<AlternateId> AlternateIds;
    std::string ContentType;
    /// "currency", "bundle" or "catalogItem".
    std::string Type;
    /// By language key: "NEUTRAL", "en-US", "ar-SA".
    OrderedMap<std::string, std::string> Title;
    OrderedMap<std::string, std::string> Description;
    std::vector<CatalogImage> Images;
    Json DisplayProperties;
    std::vector<std::string> Tags;
    /// Alternatives, of which the buyer picks one.
    std::vector<CatalogPrice> PriceOptions;
    std::vector<ItemReference> ItemReferences;
    std::optional<DateTime> StartDate;
    std::optional<DateTime> EndDate;

    std::string Name() const { return AlternateIds.empty() ? std::string() : AlternateIds.front().Value; }
    bool IsBundle() const { return Type == "bundle"; }
};
DECLARE_JSON(CatalogItem);

/// One stack that a player holds.
struct InventoryItem {
    std::string Id;
    std::string StackId;
    std::string Type;
    std::optional<int> Amount;
    Json DisplayProperties;
    std::optional<DateTime> ExpirationDate;
};
DECLARE_JSON(InventoryItem);

}  // namespace NORV
