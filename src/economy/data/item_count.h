#pragma once

/// How many of an item a screen shows, with the item's noun as the language says it for that count.

#include <cstdint>
#include <optional>
#include <string>

#include "economy/data/inventory.h"

namespace NORV::Velkor {

/// "5 keys", "500 coins"; "5 مفاتيح", "500 عملة".
std::string CurrencyCount(CurrencyType currency, int64_t count);
/// The same for a currency or nitro by its catalogue id; any other item as "3 × its title".
std::string ItemCount(const std::string& itemId, int64_t count, const std::string& title);
/// What a bundle of a single currency or nitro holds, as such a count ("40 coins"); nothing for any other item.
std::optional<std::string> SingleContentCount(const CatalogItem& bundle);

}  // namespace NORV::Velkor
