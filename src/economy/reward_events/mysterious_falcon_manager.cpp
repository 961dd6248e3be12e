/*
 * Carries the player's drift points from local preferences into his event record and turns a full
 * record into a granted reward. The login supplies the record, then the pre-initialize event
 * settles whether the event runs and whether a reached target is still in time; a return to the
 * garage can add points. A stored record that reached the target raises the item-obtained event
 * for the falcon, which this class listens to itself and answers with the grant call. Preferences
 * keep the points until a write of the record succeeds, so a failed write leaves them for a later
 * try.
 */
#include "economy/reward_events/mysterious_falcon_manager.h"

#include "backend/data/login_payload.h"
#include "car/data/drift_data.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "MysteriousFalconManager";
/// The statistic whose reported growth the back-end counts toward the target.
constexpr std::string_view TotalDriftPoints = "Total Drift Points";

DateTime Now() {
    return Asset<DateTimeVariable>()->Value();
}

}  // namespace

void MysteriousFalconManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &MysteriousFalconManager::OnBackendLogin);
    Asset(Events::GameDataPreInitialize)->AddListener(this, &MysteriousFalconManager::OnGameDataPreInitialize);
    Asset<GameStateScriptableEvent>()->AddListener(this, &MysteriousFalconManager::OnGameState);
    Asset(Events::InventoryItemObtained)->AddListener(this, &MysteriousFalconManager::OnItemObtained);
    Asset(Events::StatisticUpdated)->AddListener(this, &MysteriousFalconManager::OnStatisticUpdated);
}

void MysteriousFalconManager::OnBackendLogin(const LoginResult& login) {
    if (auto record =
            ReadPlayerData<PlayerMysteriousFalconData>(login.ReadOnlyData, Constant::KeyMysteriousFalconData)) {
        m_Data->Value().playerMysteriousFalconData = *record;
    }
}

// The event's state goes first: it may reset the record in memory at once, and the claim check
// must then see completedOn as 0 instead of a target reached in an earlier event.
void MysteriousFalconManager::OnGameDataPreInitialize() {
    CheckForEventStatus();
    CheckForRewardClaimStatus();
}

// Both ends of the period belong to the event, and lastReset tells whether a boundary was already
// handled. For an event from day 10 to day 17 and a lastReset on day 5, a check on day 11 resets
// and stores day 11, a check on day 12 does nothing, and one on day 20 resets again, because day
// 11 lies before the end.
void MysteriousFalconManager::CheckForEventStatus() {
    MysteriousFalcon& falcon = m_Data->Value();
    const DateTime start(falcon.mysteriousFalconConfig.startDate), end(falcon.mysteriousFalconConfig.endDate);
    const DateTime now = Now();
    falcon.isEventRunning = start <= now && now <= end;
    PlayerMysteriousFalconData& record = falcon.playerMysteriousFalconData;
    if (falcon.isEventRunning && record.lastReset < start) {
        // Set before the reset, since ResetPlayerData leaves this field alone and writes the
        // record with it.
        record.lastReset = now;
        Log::Info("reseting player mysterious falcon data as event started");
        ResetPlayerData();
    } else if (!falcon.isEventRunning && record.lastReset < end) {
        record.lastReset = now;
        Log::Info("reseting player mysterious falcon data as event ended");
        ResetPlayerData();
    }
}

void MysteriousFalconManager::CheckForRewardClaimStatus() {
    const MysteriousFalcon& falcon = m_Data->Value();
    const PlayerMysteriousFalconData& record = falcon.playerMysteriousFalconData;
    if (record.completedOn == 0) return;
    // With an interval of 24 hours, a target reached 23 hours ago can still be claimed and one
    // reached 25 hours ago is lost; exactly 24 hours still counts as in time.
    const DateTime deadline = DateTime(record.completedOn).AddHours(falcon.mysteriousFalconConfig.resetIntervalHours);
    if (Now() > deadline) {
        Log::Error("calling reset as time exceeded");
        return UpdatePlayerMysteriousFalconData(0, true);
    }
    Log::Info("{:.1f} hours left to claim the falcon rewards", (deadline - Now()).TotalHours());
    AnnounceFalconIfReached();
}

// Points found before the tutorial is completed stay in preferences for a later visit, while those
// found with no event running are dropped, so that they can't count toward a later event.
void MysteriousFalconManager::OnGameState(GameState state) {
    if (state != GameState::Garage || !Preferences::HasKey(DriftData::DriftPointsKey)) return;
    if (!Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) {
        return Log::Error("Ignoring Update in Falcon as Tutorial is not completed");
    }
    if (!m_Data->Value().isEventRunning) return Preferences::DeleteKey(DriftData::DriftPointsKey);
    UpdatePlayerMysteriousFalconData(Preferences::GetInt(DriftData::DriftPointsKey), false);
}

// Changes the asset's record before the back-end answers, unlike UpdatePlayerMysteriousFalconData,
// which leaves that to Write.
void MysteriousFalconManager::ResetPlayerData() {
    PlayerMysteriousFalconData& record = m_Data->Value().playerMysteriousFalconData;
    record.currentPoints = 0;
    record.completedOn = 0;
    record.canClaimReward = record.isRewardClaimed = record.lostProgess = false;
    Write(record);
}

// Builds a new record rather than changing the current one, so that a refused or failed update
// leaves the asset as it was. With a target of 1000, 900 points held and 200 added, the new record
// holds 1100, the time of completion and the right to claim; 50 added would give 950 and neither.
// A reset ignores `points` and records the loss instead.
void MysteriousFalconManager::UpdatePlayerMysteriousFalconData(int points, bool reset) {
    const MysteriousFalcon& falcon = m_Data->Value();
    const PlayerMysteriousFalconData& current = falcon.playerMysteriousFalconData;
    PlayerMysteriousFalconData next{.lastReset = current.lastReset};
    if (reset) {
        // A claimed event is never taken back.
        if (current.isRewardClaimed) return;
        next.lostProgess = true;
    } else {
        // Nor does it take more points, which would make it claimable again.
        if (current.isRewardClaimed)
            return Log::Error("ignore update in player mysterious falcon as reward is claimed");
        next.currentPoints = current.currentPoints + points;
        if (next.currentPoints >= falcon.mysteriousFalconConfig.targetPoints) {
            next.completedOn = Now().Ticks();
            next.canClaimReward = true;
        }
    }
    // Lost progress blocks further points and a second reset alike, until ResetPlayerData clears
    // the flag.
    if (current.lostProgess) return Log::Error("ignore update in player mysterious falcon as lost progress");
    if (!reset && m_Data->CheckForPointsExceeded()) {
        return Log::Error("ignore update in player mysterious falcon as points exceed target");
    }
    // An update of zero points ends here, without a call to the back-end.
    if (next.currentPoints == current.currentPoints) {
        return Log::Error("ignore update in player mysterious falcon as points are same");
    }
    // The claim check has to wait for the answer, because it reads the asset's record, which Write
    // replaces just before. It is this step that announces the falcon in the session in which the
    // target is reached.
    Write(next, {this, [this] {
                     m_Data->mysteriousFalconPointsUpdated();
                     CheckForRewardClaimStatus();
                 }});
}

void MysteriousFalconManager::Write(const PlayerMysteriousFalconData& record, Action<> onStored) {
    // The record is copied into the callback: callers pass a local or the asset's own record, and
    // neither can be relied on to be unchanged when the answer comes.
    const auto onAnswer = [this, record, onStored](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        if (!answer.Succeeded()) return Log::Error("Error in updating user falcon data : {}", answer.Message());
        m_Data->Value().playerMysteriousFalconData = record;
        Preferences::DeleteKey(DriftData::DriftPointsKey);
        if (onStored) onStored();
    };
    UpdateUserReadOnlyData(Constant::KeyMysteriousFalconData, ToJson(record), DataPermission::Public, {this, onAnswer});
}

void MysteriousFalconManager::AnnounceFalconIfReached() {
    const MysteriousFalcon& falcon = m_Data->Value();
    const PlayerMysteriousFalconData& record = falcon.playerMysteriousFalconData;
    if (!falcon.isEventRunning || !record.canClaimReward || record.isRewardClaimed || record.lostProgess) return;
    // Leads back to OnItemObtained, which starts the grant.
    Asset(Events::InventoryItemObtained)->Raise(falcon.mysteriousFalconConfig.falconItemId);
}

void MysteriousFalconManager::OnItemObtained(const std::string& itemId) {
    const std::string& falconItemId = m_Data->Value().mysteriousFalconConfig.falconItemId;
    // An empty configured id matches nothing, so an item reported with an empty id can't start a
    // grant.
    if (falconItemId.empty() || itemId != falconItemId) return;
    GrantRewards();
}

void MysteriousFalconManager::GrantRewards() {
    // Lets one grant call run at a time; OnRewardsGranted releases the flag on success and failure
    // alike.
    if (std::exchange(m_IsGranting, true)) return;
    CallPlain<GrantEventRewardsResult>(Constant::FunctionGrantMysteriousFalconRewards, BackendCommonFunctionRequest(),
                                       {this, &MysteriousFalconManager::OnRewardsGranted});
}

void MysteriousFalconManager::OnRewardsGranted(const FunctionAnswer<GrantEventRewardsResult>& answer) {
    m_IsGranting = false;
    if (!answer.Succeeded()) {
        // A refusal that the back-end answered waits for the next drift report; a failed call or a
        // duplicate request doesn't.
        m_IsGrantWaitingForDrift = !answer.error && !answer.Is(NorvFunctionErrorCode::DuplicateApiRequest);
        return Log::Error("Error in granting falcon rewards {} : {}", answer.error ? -1 : int(answer.result.errorCode),
                          answer.Message());
    }
    // Comes before the look at the items, so a grant that holds nothing also counts as claimed.
    UpdatePlayerDataAfterRewardGranted();
    const std::vector<InventoryItem> items = answer.result.InventoryItems.value_or(std::vector<InventoryItem>());
    if (items.empty()) return Log::Error("The falcon's rewards hold nothing.");
    std::vector<std::string> cars;
    for (const InventoryItem& item : items) {
        if (item.StackId == "Car") cars.push_back(item.Id);
    }
    const auto onGranted = [this](const std::vector<Inventory>& granted) {
        m_Data->mysteriousFalconRewardGranted(granted);
        Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = granted, .isPurchased = false});
    };
    Asset<ExecuteGameInventoryOperationEvent>()->Add(items, Location, {this, onGranted});
    if (cars.empty()) return;
    Asset<UnlockCarsScriptableEvent>()->Raise(cars);
    Asset(Events::GrantCarCharacterIfRequired)->Raise();
}

void MysteriousFalconManager::OnStatisticUpdated(const std::string& statistic) {
    // The name is tested first, so that a report of another statistic doesn't use up the waiting
    // retry. The exchange then allows one retry for each refusal.
    if (statistic != TotalDriftPoints || !std::exchange(m_IsGrantWaitingForDrift, false)) return;
    AnnounceFalconIfReached();
}

void MysteriousFalconManager::UpdatePlayerDataAfterRewardGranted() {
    PlayerMysteriousFalconData record = m_Data->Value().playerMysteriousFalconData;
    record.canClaimReward = false;
    record.isRewardClaimed = true;
    record.lostProgess = false;
    // Set without waiting for the write: even if that fails, AnnounceFalconIfReached stays silent
    // and a late reset is refused, until a login reads the record again.
    m_Data->Value().playerMysteriousFalconData = record;
    Write(record);
}

}  // namespace NORV::Velkor
