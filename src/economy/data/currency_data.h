#pragma once

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

/// The player's balances, in catalogue order. Only `CurrencyManager` changes the counts.
class CurrencyScriptableData : public BaseScriptableData<OrderedMap<CurrencyType, Currency>> {
public:
    /// Every amount of every option that is in a known currency, grouped by currency. The caller picks one.
    std::vector<Currency> PriceOptionsToCurrency(const std::vector<CatalogPrice>& priceOptions) const;
    bool HasEnoughCurrency(CurrencyType type, int value) const;
    /// Null when the id is no currency's.
    Currency* GetCurrencyById(const std::string& itemId);
    /// 0 for a currency that the catalogue lacks.
    int Balance(CurrencyType type) const;
};

/// A change is announced twice: first with its delta, then with the exact balance and a delta of 0.
struct CurrencyUpdate {
    CurrencyType currencyType = CurrencyType::Key;
    int amount = 0;
    int deltaAmount = 0;
    bool isOverWritten = false;
};

class CurrencyUpdateEvent : public ScriptableEvent<CurrencyUpdate> {};

}  // namespace NORV::Velkor
