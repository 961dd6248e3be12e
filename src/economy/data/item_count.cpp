/*
 * Turns an item and its amount into display text. Currencies and nitro go through localized count
 * keys, which supply the noun; other items show the number and the title passed in.
 */
#include "economy/data/item_count.h"

#include "platform/base/text_format.h"
#include "platform/localization/count.h"

namespace NORV::Velkor {
namespace {

/// The catalogue's id of the nitro that stores and rewards hand out.
constexpr char NitroItemId[] = "nitro";

const char* CountKeyOf(CurrencyType currency) {
    switch (currency) {
        case CurrencyType::Key:
            return "Count Key";
        case CurrencyType::Coin:
            return "Count Coin";
        case CurrencyType::DecalToken:
            return "Count Decal Token";
        case CurrencyType::EngineToken:
            return "Count Engine Token";
    }
    // Reached only by a value outside the enumerators, which is then worded as coins.
    return "Count Coin";
}

}  // namespace

std::string CurrencyCount(CurrencyType currency, int64_t count) {
    return LocalizedCount(count, CountKeyOf(currency));
}

std::string ItemCount(const std::string& itemId, int64_t count, const std::string& title) {
    // Currencies and nitro ignore the title, so it matters only for the last case.
    if (const std::optional<CurrencyType> currency = CurrencyTypeOf(itemId)) return CurrencyCount(*currency, count);
    if (itemId == NitroItemId) return LocalizedCount(count, "Count Nitro");
    return FormatText("{0} × {1}", count, title);
}

std::optional<std::string> SingleContentCount(const CatalogItem& bundle) {
    if (bundle.ItemReferences.size() != 1) return std::nullopt;
    const ItemReference& content = bundle.ItemReferences.front();
    // Other items would need a title, and none is passed below, so they must be turned away here.
    if (!CurrencyTypeOf(content.Id) && content.Id != NitroItemId) return std::nullopt;
    // A reference without an amount counts as one.
    return ItemCount(content.Id, content.Amount.value_or(1), {});
}

}  // namespace NORV::Velkor
