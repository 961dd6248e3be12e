/*
 * Turns the day's spins and the tickets held into the wheel's counters, and books each successful
 * spin once the back-end has answered it. Setup reads the segments and the stored count; later an
 * answer reaches the asker first and the local inventory after it, and a change of tickets works
 * the counters out again. The steps share the day's count in the wheel's data and the ticket copy
 * in m_Ticket, which decides what a spin uses up.
 */
#include "economy/spin_wheel/spin_wheel_manager.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "SpinWheelManager";

}  // namespace

// With prices 0, 50 and 100, a limit of 3 and no tickets: at 0 spins one is available and free; at
// 1 the next costs 50 and none is available; at 3 the limit is reached.
void SetSpinWheelCounters(SpinWheelDataConfig& wheel, int spinsToday, int tickets) {
    const std::vector<SpinPrice>& spins = wheel.spinWheelTitleData.spins;
    wheel.currentWheelSpinCount = spinsToday;
    const int price = spinsToday >= 0 && spinsToday < std::ssize(spins) ? spins[spinsToday].currencyValue : 0;
    const int freeSteps =
        spinsToday == 0
            ? static_cast<int>(std::ranges::count_if(spins, [](const SpinPrice& p) { return p.currencyValue < 1; }))
            : 0;
    wheel.availableSpinCount = freeSteps + tickets;
    wheel.isMaxSpinReached = spinsToday >= wheel.spinWheelTitleData.maxSpinPerDay && tickets == 0;
    // Past the end of the list the price reads 0, so without the limit check a used-up day would
    // show as free. A ticket makes the spin free even then.
    wheel.isFreeSpin = tickets > 0 || (price < 1 && !wheel.isMaxSpinReached);
}

void SpinWheelManager::AddListeners() {
    m_SpinRequest->AddListener(this, &SpinWheelManager::OnSpinRequest);
    m_InventoryChanged->AddListener(this, &SpinWheelManager::OnInventoryUpdate);
}

void SpinWheelManager::InitializeData() {
    SpinWheelDataConfig& wheel = m_Data->Value();
    wheel.inventoriesToDisplay.clear();
    for (const std::string& itemId : wheel.spinWheelTitleData.items) {
        // An unknown segment is skipped, so positions in the displayed list can differ from those
        // in the title data.
        if (const Inventory* entry = m_GameInventory->GetInventory(itemId, false)) {
            wheel.inventoriesToDisplay.push_back(*entry);
        } else {
            Log::Error("The wheel's segment {} is not in the catalogue.", itemId);
        }
    }

    wheel.currentWheelSpinCount = 0;
    const DataRecords& userData = Asset<BackendPlayerScriptableData>()->Login().UserData;
    if (const DataRecord* record = userData.Find(Constant::UserDataSpinWheel)) {
        // Parsing without exceptions turns malformed text into a value that is no object, which
        // leaves the count at 0.
        const Json tally = Json::parse(record->Value, nullptr, false);
        if (!tally.is_object() || !tally.contains("Spin")) {
            Log::Info("Spin Key not found on user data.");
        } else {
            const std::string date = tally.value("Date", std::string());
            const std::optional<DateTime> day = DateTime::ParseExact(date, Constant::SpinWheelDatePattern);
            const DateTime today = Asset<DateTimeVariable>()->Value().Date();
            // An unreadable date counts as an earlier day. A tally of 2 spins dated yesterday
            // gives 0, one dated today gives 2.
            const bool isLater = !day || today > day->Date();
            wheel.currentWheelSpinCount = isLater ? 0 : tally.value("Spin", 0);
        }
    }
    SetData();
}

void SpinWheelManager::SetData() {
    const Inventory* ticket = m_GameInventory->GetPlayerInventory<SpinWheel>();
    // An entry with a count of 0 is treated as no ticket, so a held m_Ticket has at least one to
    // spend.
    m_Ticket = ticket && ticket->count > 0 ? std::optional<Inventory>(*ticket) : std::nullopt;
    SetSpinWheelCounters(m_Data->Value(), m_Data->Value().currentWheelSpinCount, m_Ticket ? m_Ticket->count : 0);
}

void SpinWheelManager::OnSpinRequest(const Action<const SpinWheelAnswer&>& onAnswer) {
    // Emptied before the call, because the prizes are appended later and would otherwise join
    // those of the previous spin.
    m_Data->Value().rewardedInventories.clear();
    const auto answer = [this, onAnswer](const FunctionAnswer<SpinWheelResult>& result) {
        OnSpinWheelResult(result, onAnswer);
    };
    CallPlain<SpinWheelResult>(Constant::FunctionSpinWheel, BackendCommonFunctionRequest(), {this, answer});
}

void SpinWheelManager::OnSpinWheelResult(const FunctionAnswer<SpinWheelResult>& answer,
                                         const Action<const SpinWheelAnswer&>& onAnswer) {
    if (answer.IsShortOfFunds()) {
        Log::Error("Spin Wheel Function Error :: {}", answer.Message());
        TellShortOfFunds(answer.Message());
        return onAnswer({.error = answer.error, .isShortOfFunds = true});
    }
    if (answer.error) {
        Log::Error("Spin Wheel Function Error :: {}", answer.error->Message);
        return onAnswer({.error = answer.error});
    }
    if (!answer.Succeeded()) {
        Log::Error("Spin Wheel Function Error :: {}", answer.result.errorMessage);
        // A refusal by the function itself carries neither an error nor a result, so the asker
        // gets an empty answer.
        return onAnswer({});
    }
    // The screen only aims the wheel; the prize is shown after the inventory has taken it.
    onAnswer({.result = answer.result});
    UpdatePlayerInventory(answer.result);
}

void SpinWheelManager::UpdatePlayerInventory(const SpinWheelResult& result) {
    SpinWheelDataConfig& wheel = m_Data->Value();
    // Of 3 tickets one is subtracted; the last one has its entry deleted. Only a spin without a
    // ticket advances the day's count, so tickets don't use up the daily limit.
    if (m_Ticket && m_Ticket->count > 1) {
        m_InventoryOperation->Add({{.Id = m_Ticket->itemId, .Amount = -1}}, Location);
    } else if (m_Ticket) {
        m_InventoryOperation->Raise({.deleteIds = {m_Ticket->itemId}, .location = Location});
    } else {
        ++wheel.currentWheelSpinCount;
    }

    // What the bundle added now, as the back-end granted it: of a free spin's prize, its bounds may hold some back
    // for later, which this inventory must not show yet.
    const CatalogItem& drawn = m_Catalog->GetCatalogItemById(result.RewardItemId);
    if (drawn.IsBundle() && !result.grantedItems.empty()) {
        const auto collect = [this](const std::vector<Inventory>& granted) {
            std::ranges::copy(granted, std::back_inserter(m_Data->Value().rewardedInventories));
        };
        m_InventoryOperation->Add(result.grantedItems, Location, {this, collect});
    }
    // The balances are whole ones, after the prize, so they are written last: a currency inside the prize would
    // otherwise be counted twice, and one that paid for the spin would never be charged.
    if (!result.updatedCurrency.empty()) m_InventoryOperation->Overwrite(Cast(result.updatedCurrency), Location);
    // A spin without a ticket changes the count but no ticket entry, so the counters are refreshed
    // here and not left to the inventory listener.
    SetData();
}

void SpinWheelManager::OnInventoryUpdate(const GameInventoryChangedArgs& change) {
    const auto isTicket = [](const Inventory& entry) { return entry.kind == InventoryKind::SpinWheel; };
    // Either part of the change may be absent, and the counters depend on no other kind of entry.
    const bool touchesTickets =
        (change.updatedGameInventory &&
         std::ranges::any_of(change.updatedGameInventory->updatedInventories, isTicket)) ||
        (change.deletedGameInventory && std::ranges::any_of(change.deletedGameInventory->deletedInventories, isTicket));
    if (touchesTickets) SetData();
}

}  // namespace NORV::Velkor
