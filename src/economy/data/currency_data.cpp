/*
 * Reads the balances held by currency type and matches catalogue prices to them by item id.
 * Nothing here changes a count, though GetCurrencyById hands out a pointer through which a caller
 * can.
 */
#include "economy/data/currency_data.h"

namespace NORV::Velkor {

std::vector<Currency> CurrencyScriptableData::PriceOptionsToCurrency(
    const std::vector<CatalogPrice>& priceOptions) const {
    std::vector<Currency> prices;
    for (const auto& [type, currency] : Value()) {
        for (const CatalogPrice& option : priceOptions) {
            for (const PriceAmount& amount : option.Amounts) {
                // Options of 5 and 8 in one currency give two entries, not 13.
                if (amount.ItemId == currency.itemId) prices.emplace_back(type, currency.itemId, amount.Amount);
            }
        }
    }
    return prices;
}

bool CurrencyScriptableData::HasEnoughCurrency(CurrencyType type, int value) const {
    // Without the first test an unlisted currency would pass for a value of 0, because its balance
    // reads as 0.
    return Value().contains(type) && Balance(type) >= value;
}

Currency* CurrencyScriptableData::GetCurrencyById(const std::string& itemId) {
    for (auto& [type, currency] : Value()) {
        if (currency.itemId == itemId) return &currency;
    }
    return nullptr;
}

int CurrencyScriptableData::Balance(CurrencyType type) const {
    const Currency* currency = Value().Find(type);
    return currency ? currency->count : 0;
}

}  // namespace NORV::Velkor
