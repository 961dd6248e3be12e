/*
 * Builds entries from catalogue items or owned stacks, converts them back to back-end stacks, and
 * ties the four currencies to their item ids. CurrencyItemId is the one table of those ids;
 * CurrencyTypeOf searches it in reverse, and both AsCurrency and JSON loading rely on that search.
 * An entry's kind is a plain field, so code that makes or copies a Currency must set it itself.
 */
#include "economy/data/inventory.h"

#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

// The content type must equal an enumerator's name exactly. "SpinWheel" gives SpinWheel, while an
// unlisted type falls back to a plain entry.
InventoryKind KindOf(const std::string& contentType) {
    for (const InventoryKind kind : EnumValues<InventoryKind>()) {
        if (EnumName(kind) == contentType) return kind;
    }
    return InventoryKind::Inventory;
}

// The first tag that names a rarity wins: {"Sale", "Epic", "Rare"} gives Epic. Without such a tag
// the item is Common.
ItemRarity RarityOf(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        for (const ItemRarity rarity : EnumValues<ItemRarity>()) {
            if (EnumName(rarity) == tag) return rarity;
        }
    }
    return ItemRarity::Common;
}

template <class Entry>
std::vector<InventoryItem> AsStacks(const std::vector<Entry>& entries) {
    std::vector<InventoryItem> stacks;
    for (const Entry& entry : entries) stacks.push_back(entry.ToInventoryItem());
    return stacks;
}

// Runs after loading, so a known item id overrides the currencyType in the JSON; an unknown id
// leaves the loaded value.
void TakeTypeFromItemId(Currency& currency) {
    currency.currencyType = CurrencyTypeOf(currency.itemId).value_or(currency.currencyType);
}

}  // namespace

DEFINE_JSON(Inventory, (), (itemId, itemName, contentType, type, count, stackId, price, alternateIds, title, images));
DEFINE_JSON(Currency, (Inventory), (currencyType), .AfterLoad<&TakeTypeFromItemId>());

const char* CurrencyItemId(CurrencyType type) {
    switch (type) {
        case CurrencyType::Key:
            return Constant::KeyItemId;
        case CurrencyType::Coin:
            return Constant::CoinItemId;
        case CurrencyType::DecalToken:
            return Constant::DecalTokenId;
        case CurrencyType::EngineToken:
            return Constant::EngineTokenId;
    }
    return "";
}

std::optional<CurrencyType> CurrencyTypeOf(std::string_view itemId) {
    for (const CurrencyType type : EnumValues<CurrencyType>()) {
        if (itemId == CurrencyItemId(type)) return type;
    }
    return std::nullopt;
}

std::string CatalogTitle(const OrderedMap<std::string, std::string>& title, std::string_view languageCode) {
    // Every language code but "ar" reads the en-US title. If that entry is missing, NEUTRAL is
    // used, and then an empty string.
    return title.ValueOr(languageCode == "ar" ? "ar-SA" : "en-US", title.ValueOr("NEUTRAL", {}));
}

Inventory::Inventory(const CatalogItem& item, std::vector<Inventory> prices, const std::string& stack, int amount)
    : itemId(item.Id),
      itemName(item.Name()),
      contentType(item.ContentType),
      type(item.Type),
      count(amount == -1 ? 0 : amount),
      stackId(IsBlank(stack) ? std::string() : stack),
      price(std::move(prices)),
      alternateIds(item.AlternateIds),
      title(item.Title),
      images(item.Images),
      kind(KindOf(item.ContentType)) {
    // Other kinds stop here with empty display properties and Common rarity, whatever their tags
    // say.
    if (kind != InventoryKind::Inventory) return;
    displayProperty = item.DisplayProperties;
    itemRarity = RarityOf(item.Tags);
}

// A stack carries no content type, so even a currency's stack becomes a plain kind here;
// AsCurrency recognises it by its id.
Inventory::Inventory(const InventoryItem& ownedStack)
    : itemId(ownedStack.Id), type(ownedStack.Type), count(ownedStack.Amount.value_or(0)), stackId(ownedStack.StackId) {
    displayProperty = ownedStack.DisplayProperties;
}

void Inventory::UpdateInventory(const InventoryItem& ownedStack) {
    count = ownedStack.Amount.value_or(count);
    // An entry made without a stack id stays without one, and an update that lacks an id doesn't
    // erase a known one.
    if (!stackId.empty() && !ownedStack.StackId.empty()) stackId = ownedStack.StackId;
}

InventoryItem Inventory::ToInventoryItem() const {
    return {.Id = itemId, .StackId = stackId, .Type = type, .Amount = count};
}

std::optional<Currency> Inventory::AsCurrency() const {
    const std::optional<CurrencyType> currencyType = CurrencyTypeOf(itemId);
    if (!currencyType) return std::nullopt;
    Currency currency;
    // Copies the base part only, including its kind, so the kind must be set after this line.
    static_cast<Inventory&>(currency) = *this;
    currency.kind = Currency::Kind;
    currency.currencyType = *currencyType;
    return currency;
}

Currency::Currency(CurrencyType currency, std::string id, int amount) : currencyType(currency) {
    itemId = std::move(id);
    itemName = EnumName(currency);
    contentType = Constant::CurrencyContentType;
    type = Constant::CurrencyItemType;
    count = amount;
    kind = Kind;
}

void Currency::UpdatePriceAmount(int amount, bool isInitial) {
    // The change needs the old count, so it is taken first: 100 to 130 gives 30, or 0 if this is
    // the initial balance.
    LastDeltaAmount = isInitial ? 0 : amount - count;
    count = amount;
}

std::vector<InventoryItem> Cast(const std::vector<Inventory>& entries) {
    return AsStacks(entries);
}

std::vector<InventoryItem> Cast(const std::vector<Currency>& balances) {
    return AsStacks(balances);
}

}  // namespace NORV::Velkor
