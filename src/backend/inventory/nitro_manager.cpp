/*
 * Takes nitro uses off the published count at once, adds them to an unsettled total, and runs a
 * routine that charges the total to the back-end. What is published is the local stock less that
 * total, so a data refresh between two calls does not hand used nitro back. A successful answer
 * lowers the total and the local stock by the same amount.
 */
#include "backend/inventory/nitro_manager.h"

#include "backend/data/remote_settings.h"
#include "car/data/nitro_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"

namespace NORV::Velkor {

void NitroManager::AddListeners() {
    Asset(Events::ConsumeNitro)->AddListener(this, &NitroManager::OnConsumeNitro);
    m_Nitro->updateNitroData.Add(this, &NitroManager::OnNitroDataChange);
}

void NitroManager::SetData() {
    m_Nitro->Value().enableNitroSystem = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.enableNitroSystem;
    const Inventory* stock = m_GameInventory->GetPlayerInventory<SimpleNitro>();
    // A stock of 10 with 3 unsettled uses gives 7; the floor keeps the count from going negative
    // if the stock drops below the unsettled total.
    UpdateNitroData(stock ? std::max(stock->count - m_NitroCountToConsume, 0) : 0);
}

void NitroManager::UpdateNitroData(int availableNitroCount) {
    m_Nitro->Value().isOutOfNitro = availableNitroCount < 1;
    m_Nitro->Value().availableNitroCount = availableNitroCount;
    m_Nitro->onConsumedNitro(availableNitroCount);
}

void NitroManager::OnNitroDataChange() {
    Log::Info("Nitrooooo data updated. :::: 1");
    SetData();
}

void NitroManager::OnConsumeNitro(int count) {
    const int available = m_Nitro->Value().availableNitroCount;
    if (available < count) return;
    m_NitroCountToConsume += count;
    UpdateNitroData(available - count);
    // A routine that is still running picks up the new uses on a later pass.
    if (!m_Settling) m_Settling = StartTask(this, SettleWhileInUse());
}

Routine NitroManager::SettleWhileInUse() {
    constexpr double IntervalSeconds = 15;
    while (m_NitroCountToConsume > 0) {
        UpdateNitro();
        co_await Seconds(IntervalSeconds);
    }
}

void NitroManager::UpdateNitro() {
    const Inventory* stock = m_GameInventory->GetPlayerInventory<SimpleNitro>();
    // An unanswered call may still charge its amount, so that amount must not be sent again.
    if (!stock || m_ConsumingNitroCount > 0) return;
    m_ConsumingNitroCount = m_NitroCountToConsume;
    const ConsumeInventoryRequest request{.itemId = stock->itemId, .amount = m_ConsumingNitroCount};
    CallWrapped<ConsumeInventoryResult>(Constant::FunctionConsumeInventory, request,
                                        {this, &NitroManager::OnConsumeInventory});
}

void NitroManager::OnConsumeInventory(const FunctionAnswer<ConsumeInventoryResult>& answer) {
    // Cleared before the success check, so that a failed call's amount stays in the total and a
    // later pass can send it again.
    const int amount = std::exchange(m_ConsumingNitroCount, 0);
    if (!answer.Succeeded()) return;
    // Uses made during the call remain: with 3 sent and 5 now counted, 2 are left.
    m_NitroCountToConsume -= amount;
    if (const Inventory* stock = m_GameInventory->GetPlayerInventory<SimpleNitro>()) {
        InventoryItem settled = stock->ToInventoryItem();
        settled.Amount = stock->count - amount;
        Asset<ExecuteGameInventoryOperationEvent>()->Overwrite({settled}, GetType().Name());
    }
    SetData();
}

}  // namespace NORV::Velkor
