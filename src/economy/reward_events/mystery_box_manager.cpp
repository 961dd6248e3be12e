/*
 * Settles at login whether an account gets the box, and later shows, expires or opens it. A login
 * without a stored record leads to the age check, whose write is followed by CheckProgress; the
 * pre-initialize event runs CheckProgress as well. Claiming and expiry arrive through two events
 * of the shared asset. After a write, the record in memory changes only once the back-end has
 * stored it, and the inventory receives the items that the back-end's answer lists.
 */
#include "economy/reward_events/mystery_box_manager.h"

#include "backend/data/backend_player.h"
#include "backend/data/login_payload.h"
#include "core/data/scene_flow.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "platform/base/log.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "MysteryBoxManager";

bool HasFirstLogin(const LoginResult& login) {
    // A default DateTime counts as no first login; without this test, the age and the deadline
    // would be reckoned from that default.
    return login.Account.FirstLogin != DateTime();
}

}  // namespace

void MysteryBoxManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &MysteryBoxManager::OnBackendLoginEvent);
    Asset(Events::GameDataPreInitialize)->AddListener(this, &MysteryBoxManager::OnGameDataPreInitialize);
    m_Data->onClaimBtnClick.Add(this, &MysteryBoxManager::GrantRewards);
    m_Data->mysteryBoxExpired.Add(this, &MysteryBoxManager::MysteryBoxExpired);
}

void MysteryBoxManager::OnBackendLoginEvent(const LoginResult& login) {
    MysteryBox& box = m_Data->Value();
    // Read before the record, because CheckProgress needs its hours. When it is missing, the asset
    // keeps the configuration that it had.
    if (auto config = ReadTitleData<MysteryBoxConfig>(login, Constant::KeyMysteryBoxData)) {
        box.mysteryBoxConfig = std::move(*config);
    } else {
        Log::Error("Unable to find mystery box data in Game title data.");
    }
    if (auto record = ReadPlayerData<PlayerMysteryBoxData>(login.ReadOnlyData, Constant::KeyMysteryBoxData)) {
        box.playerMysteryBoxData = *record;
        return;
    }
    CheckForNewAccountCreated(login);
}

void MysteryBoxManager::OnGameDataPreInitialize() {
    CheckProgress(Asset<BackendPlayerScriptableData>()->Login());
}

void MysteryBoxManager::CheckForNewAccountCreated(const LoginResult& login) {
    // The record is written once, already decided: a first record that said "no box" and a failed second write would
    // lose a new account its box for good.
    const DateTime now = Asset<DateTimeVariable>()->Value();
    // The cast cuts off the fraction: 23 hours are 0.96 days and give 0, a new account, while 25
    // hours give 1. An account without a first login also passes as new, but CheckProgress doesn't
    // show it the box.
    if (HasFirstLogin(login) && static_cast<int>((now - login.Account.FirstLogin).TotalDays()) != 0) {
        Log::Error("Account age is not 0 days.");
        // Claimed stands here for having no box to claim: CheckProgress stops at this flag, so it
        // neither shows the box nor records a lost chance.
        return UpdateUserReadOnlyData({.isRewardClaimed = true, .lostChance = false});
    }
    Log::Info("Updating Mystery Box Data as account age is 0 days.");
    // The login is copied into the callback, which runs when the back-end has answered.
    UpdateUserReadOnlyData({.isRewardClaimed = false, .lostChance = false},
                           {this, [this, login] { CheckProgress(login); }});
}

void MysteryBoxManager::CheckProgress(const LoginResult& login) {
    MysteryBox& box = m_Data->Value();
    if (box.playerMysteryBoxData.isRewardClaimed || !HasFirstLogin(login)) return;
    const MysteryBoxConfig& config = box.mysteryBoxConfig;
    // The two spans add up: 24 hours available and 48 until expiry end the offer 72 hours after
    // the first login. At exactly that moment the chance is already lost.
    const DateTime end = login.Account.FirstLogin.AddHours(config.availableTimeInHour + config.expiryTimeInHour);
    if (Asset<DateTimeVariable>()->Value() < end) {
        box.showMysteryBox = true;
        return;
    }
    // The loss is already on record, so it isn't written at each later check.
    if (box.playerMysteryBoxData.lostChance) return;
    Log::Error("Player lost the chance to claim mystery box rewards.");
    UpdateUserReadOnlyData({.isRewardClaimed = false, .lostChance = true});
}

void MysteryBoxManager::MysteryBoxExpired() {
    // Hidden at once, whether or not the write below succeeds.
    m_Data->Value().showMysteryBox = false;
    UpdateUserReadOnlyData({.isRewardClaimed = false, .lostChance = true});
}

void MysteryBoxManager::GrantRewards() {
    CallPlain<GrantEventRewardsResult>(Constant::FunctionGrantMysteryBoxRewards, BackendCommonFunctionRequest(),
                                       {this, &MysteryBoxManager::OnRewardsGranted});
}

void MysteryBoxManager::OnRewardsGranted(const FunctionAnswer<GrantEventRewardsResult>& answer) {
    if (!answer.Succeeded()) {
        Log::Error("Error in granting mystery box rewards {} : {}", answer.error ? -1 : int(answer.result.errorCode),
                   answer.Message());
        // True tells that the grant itself failed, with the record left as it was; the false below
        // tells that the box was opened but empty.
        return m_Data->mysteryBoxGrantFailed(true);
    }
    Asset<AnalyticsLogEvent>()->Log("mystery_box_opened");
    // Sent before the items are looked at, so an empty box counts as claimed too.
    UpdatePlayerDataAfterRewardGranted();
    const std::vector<InventoryItem> items = answer.result.InventoryItems.value_or(std::vector<InventoryItem>());
    if (items.empty()) {
        Log::Error("The mystery box was opened, but held nothing.");
        return m_Data->mysteryBoxGrantFailed(false);
    }
    std::vector<std::string> cars;
    for (const InventoryItem& item : items) {
        if (item.StackId == "Car") cars.push_back(item.Id);
    }
    Asset<ExecuteGameInventoryOperationEvent>()->Add(items, Location,
                                                     {this, [this](const std::vector<Inventory>& granted) {
                                                          // The box stays shown until the inventory reports
                                                          // the items as granted.
                                                          m_Data->Value().showMysteryBox = false;
                                                          m_Data->mysteryBoxRewardsGranted(granted);
                                                      }});
    if (cars.empty()) return;
    Asset<UnlockCarsScriptableEvent>()->Raise(cars);
    Asset(Events::GrantCarCharacterIfRequired)->Raise();
}

void MysteryBoxManager::UpdatePlayerDataAfterRewardGranted() {
    UpdateUserReadOnlyData({.isRewardClaimed = true, .lostChance = false});
}

void MysteryBoxManager::UpdateUserReadOnlyData(const PlayerMysteryBoxData& record, Action<> onStored) {
    const auto onAnswer = [this, record, onStored](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        if (!answer.Succeeded()) return Log::Error("Error in updating user mystery box data : {}", answer.Message());
        Log::Info("Updated Mystery Box Data.");
        m_Data->Value().playerMysteryBoxData = record;
        if (onStored) onStored();
    };
    // The qualifier is needed: the member function of the same name would otherwise hide the
    // namespace's.
    Velkor::UpdateUserReadOnlyData(Constant::KeyMysteryBoxData, ToJson(record), DataPermission::Public,
                                   {this, onAnswer});
}

}  // namespace NORV::Velkor
