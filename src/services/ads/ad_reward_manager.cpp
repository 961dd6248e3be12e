/*
 * Pays out items for watched ads, with the back-end making the grant. Login fills the reward table
 * and the player's watch records; a request checks both, raises the event that asks for an ad, and
 * sends the grant once the ad ends as shown and rewarded. The new watch record travels with the
 * request from step to step and is stored only after the back-end's reply.
 */
#include "services/ads/ad_reward_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/login_payload.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "services/data/ad_events.h"

namespace NORV::Velkor {
namespace {

RewardAdResponse Failure() {
    return {.errorMessage = "Something went wrong"};
}

}  // namespace

void AdRewardManager::OnManagerCreate() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &AdRewardManager::OnBackendLogin);
    m_AdRewards->requestRewardAd.Add(this, &AdRewardManager::RewardAdRequest);
}

void AdRewardManager::OnBackendLogin(const LoginResult& login) {
    // When a read yields nothing, the data already held stays in place. The two reads are
    // independent, so one can update without the other.
    if (auto rewards = ReadTitleData<OrderedMap<std::string, AdReward>>(login, Constant::AdRewardsData)) {
        m_AdRewards->Value().adRewardsData = std::move(*rewards);
    }
    if (auto records = ReadPlayerData<AdWatchRecords>(login.ReadOnlyData, Constant::PlayerAdRewardData)) {
        m_AdRewards->Value().userAdRewardsData = std::move(*records);
    }
}

void AdRewardManager::RewardAdRequest(const std::string& placement, bool forceShowAd, const Answer& answer) {
    const AdReward* reward = m_AdRewards->Value().adRewardsData.Find(placement);
    if (!reward) {
        Log::Error("The placement {} has no ad reward.", placement);
        return answer(Failure());
    }
    const DateTime now = Asset<DateTimeVariable>()->Value();
    const UserAdRewardsData* stored = m_AdRewards->Value().userAdRewardsData.Find(placement);
    // Works out the record as it would stand after this watch, without storing it. An empty result
    // means the watch is refused for now.
    const std::optional<UserAdRewardsData> record = reward->AfterWatch(stored, now);
    if (!record) return answer({.errorMessage = "Wait Message", .dateTime = reward->WindowEnd(*stored) - now});
    // The amount depends on the counter after this watch, not before it. Checking it here means no
    // ad is requested when there is nothing to pay.
    const std::optional<int> amount = reward->AmountAt(record->currentCounter);
    if (!amount) return answer(Failure());

    // Copies the placement and the answer, because the ad ends after these references may be gone.
    const Watch watch{placement, *record, reward->itemId, *amount, answer};
    const auto onAdEnded = [this, watch](bool wasShown, bool isRewarded, const std::string&) {
        // Processing stays raised here, and OnGrantAnswered lowers it.
        if (wasShown && isRewarded) return RequestGrant(watch);
        m_Processing->Raise(false);
        // An ad left before its end earns nothing, which is no fault.
        watch.answer(wasShown ? RewardAdResponse{.errorMessage = "Ad Closed Early"} : Failure());
    };
    // Raised before the ad request, since an unforced one is answered inside GameAdsManager's
    // handler; raising it afterwards could leave it on.
    m_Processing->Raise(true);
    Asset<ShowRewardedAdsEvent>()->Raise(
        {.adResponse = {this, onAdEnded}, .placement = placement, .forceShowAd = forceShowAd});
}

void AdRewardManager::RequestGrant(const Watch& watch) {
    // Edits a copy, so a failed grant leaves the stored records alone. The whole table is sent:
    // with records for A and B, a watch of A sends both, with only A changed.
    AdWatchRecords records = m_AdRewards->Value().userAdRewardsData;
    records[watch.placement] = watch.record;
    const GrantAdRewardsRequest request{.itemIdToGrant = watch.itemId,
                                        .amountToGrant = watch.amount,
                                        .keyToUpdate = Constant::PlayerAdRewardData,
                                        .dataToUpdate = ToJson(records),
                                        .placementKey = watch.placement};
    const auto onAnswer = [this, watch](const FunctionAnswer<GrantAdRewardsResult>& grant) {
        OnGrantAnswered(watch, grant);
    };
    CallWrapped<GrantAdRewardsResult>(Constant::FunctionGrantAdRewards, request, {this, onAnswer});
}

void AdRewardManager::OnGrantAnswered(const Watch& watch, const FunctionAnswer<GrantAdRewardsResult>& grant) {
    m_Processing->Raise(false);
    // A duplicate was counted by the server, though its first answer may never have come.
    if (grant.Succeeded() || grant.Is(NorvFunctionErrorCode::DuplicateApiRequest)) {
        m_AdRewards->Value().userAdRewardsData[watch.placement] = watch.record;
    }
    // A duplicate that did not succeed also ends here: its watch is now counted, but the caller
    // gets a failure and no items are added.
    if (!grant.Succeeded()) {
        if (!grant.error) Log::Error("Error in Granting Ad Rewards {0}", grant.result.errorCode);
        Log::Error("Error in Granting Ad Rewards {}", grant.Message());
        return watch.answer(Failure());
    }

    watch.answer({.isSuccess = true, .errorMessage = "Reward Granted Successfully! :)"});
    // Runs when the inventory operation calls back, separately from the answer above.
    const auto show = [](const std::vector<Inventory>& rewards) {
        Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = rewards});
    };
    Asset<ExecuteGameInventoryOperationEvent>()->Add(grant.result.grantedItems, "AdRewardManager", {this, show});
}

}  // namespace NORV::Velkor
