/*
 * Brings the currency counts in line with the inventory and raises an update for each one. An
 * inventory change is first announced from its own entries, then InitializeCurrency reads the
 * stacks again and stores the counts. A count that falls on the way is reported as spending, so
 * the old count must survive until that comparison is made.
 */
#include "economy/currency_manager.h"

#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/missions/data/mission_actions.h"

namespace NORV::Velkor {

void CurrencyManager::AddListeners() {
    m_InventoryChanged->AddListener(this, &CurrencyManager::OnInventoryUpdate);
    Asset(Events::InitializeCurrencies)->AddListener(this, [this] { InitializeCurrency(true); });
}

void CurrencyManager::InitializeCurrency(bool isInitialPass) {
    const StacksByItemId* collection = m_PlayerInventory->GetInventoryItemsByCollection(DefaultCollection);
    if (!collection) return;

    // Gathered first, since a listener may change the inventory.
    std::vector<InventoryItem> balances;
    for (const auto& [itemId, stacks] : *collection) {
        for (const InventoryItem& stack : stacks) {
            // A stack without an amount is skipped, so it leaves its currency's count as it was.
            if (stack.Type == Constant::CurrencyItemType && stack.Amount) balances.push_back(stack);
        }
    }
    for (const InventoryItem& stack : balances) {
        Currency* currency = m_Currencies->GetCurrencyById(stack.Id);
        if (!currency) continue;
        // Must run before UpdatePriceAmount, while count is still the old balance. With a count of
        // 500 and a stack of 380, it reports 120 as spent.
        ExecuteCurrencySpend(currency->currencyType, *stack.Amount, currency->count);
        currency->UpdatePriceAmount(*stack.Amount, isInitialPass);
        m_CurrencyUpdate->Raise({.currencyType = currency->currencyType, .amount = currency->count});
    }
}

void CurrencyManager::OnInventoryUpdate(const GameInventoryChangedArgs& change) {
    if (!change.updatedGameInventory) return;

    const bool isOverWritten = change.updatedGameInventory->isOverWriteValue;
    bool hasSeenCurrency = false;
    for (const Inventory& entry : change.updatedGameInventory->updatedInventories) {
        const Currency* currency = m_Currencies->GetCurrencyById(entry.itemId);
        if (!currency) continue;
        hasSeenCurrency = true;
        // An overwriting entry carries the new balance, any other entry carries the change. With a
        // count of 100 and an entry of 30, the first gives a delta of -70 and a total of 30, the
        // second a delta of 30 and a total of 130.
        const int delta = isOverWritten ? entry.count - currency->count : entry.count;
        m_CurrencyUpdate->Raise({currency->currencyType, currency->count + delta, delta, isOverWritten});
    }
    // Runs after the loop, because the totals announced there are worked out from the old counts.
    // Changes without a currency skip the new pass.
    if (hasSeenCurrency) InitializeCurrency(false);
}

void CurrencyManager::ExecuteCurrencySpend(CurrencyType type, int newBalance, int oldBalance) {
    // Gains and unchanged balances are not spending, so spent is above zero from here on.
    if (newBalance >= oldBalance) return;

    const int spent = oldBalance - newBalance;
    Log::Info("Spending currency value for {0} -> {1}", type, spent);
    if (type != CurrencyType::Coin && type != CurrencyType::Key) {
        Log::Info("Didn't get currency");
        return;
    }
    Log::Info("Executing spending currency mission actions.");
    if (type == CurrencyType::Coin) {
        ReportMissionActions<SpendCoinXpRewardMissionAction, SpendCoinCareerMissionAction>(spent);
    } else {
        ReportMissionActions<SpendKeyXpRewardMissionAction, SpendKeyCareerMissionAction>(spent);
    }
}

}  // namespace NORV::Velkor
