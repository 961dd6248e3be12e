#pragma once
/// The record that carries every price, reward, grant and owned stack of the economy. Entries are plain values; a list
/// of `Inventory` may hold any kind, and `kind` tells which.

#include "platform/backend_client/items.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NORV::Velkor {

enum class CurrencyType { Key = 0, Coin = 1, DecalToken = 2, EngineToken = 3 };
BOOST_DESCRIBE_ENUM(CurrencyType, Key, Coin, DecalToken, EngineToken)

enum class ItemRarity { None = -1, Common = 0, Rare = 1, Epic = 2, Legendary = 3, Mythic = 4 };
BOOST_DESCRIBE_ENUM(ItemRarity, None, Common, Rare, Epic, Legendary, Mythic)

enum class ImageType { Thumbnail = 0, Screenshot = 1 };
BOOST_DESCRIBE_ENUM(ImageType, Thumbnail, Screenshot)

/// Content marked `sandbox` reaches developer accounts only.
enum class GameEnvironment { sandbox = 0, production = 1 };
BOOST_DESCRIBE_ENUM(GameEnvironment, sandbox, production)

/// Apart from `Inventory`, these are the catalogue's content types that have a record class of their own.
enum class InventoryKind { Inventory, Currency, EngineFailedStack, SimpleNitro, SpinWheel };
BOOST_DESCRIBE_ENUM(InventoryKind, Inventory, Currency, EngineFailedStack, SimpleNitro, SpinWheel)

namespace Constant {
inline constexpr const char* KeyItemId = "444cb773-4c8b-44b4-af3a-78c579e66bb4";
inline constexpr const char* CoinItemId = "238e01f4-93ac-4250-9f95-9012047fad7b";
inline constexpr const char* DecalTokenId = "32cd8b06-1e48-462f-b149-7541df0b8973";
inline constexpr const char* EngineTokenId = "74c69223-20d8-4897-a03d-454a342e99ff";
inline constexpr const char* CurrencyContentType = "Currency";
/// The catalogue's item type of the four currencies.
inline constexpr const char* CurrencyItemType = "currency";
}  // namespace Constant

const char* CurrencyItemId(CurrencyType type);
std::optional<CurrencyType> CurrencyTypeOf(std::string_view itemId);

/// A catalogue title in a game language ("en", "ar"), or the neutral one.
std::string CatalogTitle(const OrderedMap<std::string, std::string>& title, std::string_view languageCode);

struct Currency;

struct Inventory {
    static constexpr InventoryKind Kind = InventoryKind::Inventory;

    Inventory() = default;
    /// A blank `stack` and an `amount` of -1 leave their fields unset. The entry is of the kind that its content type
    /// names; only plain entries keep display properties and rarity.
    Inventory(const CatalogItem& item, std::vector<Inventory> prices, const std::string& stack = {}, int amount = -1);
    explicit Inventory(const InventoryItem& ownedStack);

    void UpdateInventory(const InventoryItem& ownedStack);
    void SetUpdatedImageData(std::vector<CatalogImage> newImages) { images = std::move(newImages); }
    InventoryItem ToInventoryItem() const;
    /// Nothing unless the entry is one of the four currencies.
    std::optional<Currency> AsCurrency() const;

    std::string itemId;
    /// The item's first alternate id.
    std::string itemName;
    std::string contentType;
    std::string type;
    int count = 0;
    std::string stackId;
    std::vector<Inventory> price;
    std::vector<AlternateId> alternateIds;
    OrderedMap<std::string, std::string> title;
    std::vector<CatalogImage> images;

    // Not in JSON.
    Json displayProperty;
    ItemRarity itemRarity = ItemRarity::Common;
    InventoryKind kind = InventoryKind::Inventory;
};
DECLARE_JSON(Inventory);

struct Currency : Inventory {
    static constexpr InventoryKind Kind = InventoryKind::Currency;

    Currency() { kind = Kind; }
    Currency(CurrencyType currency, std::string id, int amount);
    Currency(CurrencyType currency, int amount) : Currency(currency, CurrencyItemId(currency), amount) {}

    void UpdatePriceAmount(int amount, bool isInitial);

    CurrencyType currencyType = CurrencyType::Key;
    /// The change at the last update of a balance. Not in JSON.
    int LastDeltaAmount = 0;
};
DECLARE_JSON(Currency);

/// Counts failed engine upgrades. Like the next two, it only names a kind to ask `GameInventoryData` for.
struct EngineFailedStack : Inventory {
    static constexpr InventoryKind Kind = InventoryKind::EngineFailedStack;
};

struct SimpleNitro : Inventory {
    static constexpr InventoryKind Kind = InventoryKind::SimpleNitro;
};

struct SpinWheel : Inventory {
    static constexpr InventoryKind Kind = InventoryKind::SpinWheel;
};

/// The entries as back-end stacks, in order.
std::vector<InventoryItem> Cast(const std::vector<Inventory>& entries);
std::vector<InventoryItem> Cast(const std::vector<Currency>& balances);

}  // namespace NORV::Velkor
