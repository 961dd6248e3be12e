/*
 * Builds the season's state from the login, the catalogue and the inventory, and passes the
 * player's claims and purchases to the back-end. The login must come first: it fills in tiers,
 * points and claims, to which the pre-initialize event adds the pass's price, its ownership and
 * whether the season is open. Requests then arrive through events of the shared asset and are
 * refused while the season is closed. The totals, claims and balances in an answer replace the
 * local ones rather than being worked out here, and the requester hears the result after they are
 * applied.
 */
#include "economy/season_pass/season_pass_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/login_payload.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "SeasonPassManager";
// This text and the three after it are given to the requester as the message when a request is
// refused or fails.
constexpr const char* NotStarted = "Season is not started";
constexpr const char* NothingToClaim = "No rewards to claim";
constexpr const char* CallFailed = "Something went wrong, please try again.";
constexpr const char* ResultFailed = "Something went wrong";
/// A boundary of the season nearer than this is watched while the game runs.
constexpr double WatchedHours = 6.0;

/// The locales of the game's two languages in the catalogue, with the neutral title.
constexpr const char* TitleLocales[] = {"en-US", "ar-SA", "NEUTRAL"};

/// Every claimable reward: unclaimed, of an unlocked tier, and free unless the pass is owned.
TierRewardIndices ClaimableRewards(const SeasonPassConfig& pass) {
    // A tier gets an entry only when a reward is added to it, so an empty result means that there
    // is nothing to claim. If unlocked tier 3 holds an unclaimed free reward 0 and an unclaimed
    // paid reward 1, the result is tier 3 with 0 alone, or with 0 and 1 once the pass is owned.
    TierRewardIndices claimable;
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        if (!tier.isTierUnlocked) continue;
        for (const SeasonPassTierReward& reward : tier.tierRewards) {
            if (!reward.isClaimed && (reward.isFreeReward || pass.isPassPurchased)) {
                claimable[tier.tierIndex].push_back(reward.rewardIndex);
            }
        }
    }
    return claimable;
}

// True means that the requester has been answered and the caller must stop; false leaves the one
// answer to the caller. The shortage of funds is tested first, so that its message isn't replaced
// by one of the general texts.
template <class Result>
bool Failed(const FunctionAnswer<Result>& answer, const char* logText, const SeasonPassData::Response& onAnswer) {
    // The back-end's own words name the currency that fell short, which the screens show.
    if (answer.IsShortOfFunds()) {
        // Has the balances read again, since the purchase was asked for on the strength of the
        // local ones.
        Asset(Events::RereadBalances)->Raise();
        onAnswer(false, answer.Message());
        return true;
    }
    if (answer.error) {
        onAnswer(false, CallFailed);
        return true;
    }
    if (answer.Succeeded()) return false;
    Log::Error("{}{}", logText, ToJson(answer.result));
    onAnswer(false, ResultFailed);
    return true;
}

}  // namespace

void SeasonPassManager::AddListeners() {
    m_Login->AddListener(this, &SeasonPassManager::OnBackendLogin);
    m_DataPreInitialize->AddListener(this, &SeasonPassManager::OnGameDataPreInitialize);
    m_Data->claimTierRewards.Add(this, &SeasonPassManager::ClaimTierRewards);
    m_Data->claimAllTierRewards.Add(this, &SeasonPassManager::ClaimAllTierRewards);
    m_Data->purchaseSeasonPass.Add(this, &SeasonPassManager::PurchaseSeasonPass);
    m_Data->purchaseSeasonPassTier.Add(this, &SeasonPassManager::PurchaseSeasonPassTier);
    m_Data->earnedSeasonPoints.Add(this, &SeasonPassManager::EarnedSeasonPoints);
}

// Mirrors AddListeners: a subscription added there needs its removal here, or its event would go
// on calling this manager after it has stopped listening.
void SeasonPassManager::RemoveListeners() {
    m_Login->RemoveListeners(this);
    m_DataPreInitialize->RemoveListeners(this);
    m_Data->claimTierRewards.RemoveAll(this);
    m_Data->claimAllTierRewards.RemoveAll(this);
    m_Data->purchaseSeasonPass.RemoveAll(this);
    m_Data->purchaseSeasonPassTier.RemoveAll(this);
    m_Data->earnedSeasonPoints.RemoveAll(this);
}

void SeasonPassManager::OnBackendLogin(const LoginResult& login) {
    SeasonConfiguration& season = m_Data->Value();
    if (auto config = ReadTitleData<SeasonGameConfig>(login, Constant::TitleNewSeasonGameConfig)) {
        season.seasonGameConfig = std::move(*config);
    }
    // Cleared first, so that points and claims of an earlier login don't remain when this one
    // brings none.
    season.seasonPlayerConfig = {};
    if (auto claimed = ReadPlayerData<ClaimedSeasonTiers>(login.ReadOnlyData, Constant::UserDataSeasonProgress)) {
        season.seasonPlayerConfig.claimedTiers = std::move(*claimed);
    }
    for (const StatisticValue& statistic : login.Statistics) {
        if (statistic.Name == Constant::StatisticSeasonPoints)
            season.seasonPlayerConfig.currentSeasonPoints = statistic.Value;
    }

    SeasonGameConfig& game = season.seasonGameConfig;
    SeasonPassConfig& pass = game.seasonPassConfig;
    UnlockTiers(pass, season.seasonPlayerConfig.currentSeasonPoints);
    // Claims are kept by season, under the version written as text: version 7 is looked up as "7".
    // What was claimed in another season therefore marks nothing here.
    if (const TierRewardIndices* claimed =
            season.seasonPlayerConfig.claimedTiers.Find(std::to_string(game.seasonVersion))) {
        for (SeasonPassTierConfig& tier : pass.tierConfigs) {
            const std::vector<int>* rewards = claimed->Find(tier.tierIndex);
            if (!rewards) continue;
            for (SeasonPassTierReward& reward : tier.tierRewards) {
                // Compares the reward's own index, not its place in the list, so the order of the
                // rewards doesn't matter. Marks are added and never taken away.
                if (std::ranges::find(*rewards, reward.rewardIndex) != rewards->end()) reward.isClaimed = true;
            }
        }
    }
    game.maxSeasonPoints = MaxSeasonPoints(pass);
}

void SeasonPassManager::OnGameDataPreInitialize() {
    SeasonGameConfig& game = m_Data->Value().seasonGameConfig;
    SeasonPassConfig& pass = game.seasonPassConfig;
    if (const CatalogItem* item = m_Catalog->Value().Find(pass.seasonPassItemId)) {
        // An item missing from the catalogue leaves price, display properties and title as the
        // configuration gave them.
        if (!item->PriceOptions.empty()) pass.priceAmount = item->PriceOptions.front().Amounts;
        if (!item->DisplayProperties.is_null()) pass.displayProperty = item->DisplayProperties;
        for (const char* locale : TitleLocales) {
            // Replaces just the locales that the catalogue has; a title already held for another
            // one stays.
            if (const std::string* title = item->Title.Find(locale)) pass.titleName.insert_or_assign(locale, *title);
        }
    }
    if (const InventoryItem* owned = m_Inventory->GetInventoryItem(pass.seasonPassItemId)) {
        // An item without an amount counts as one and so as owned, while an amount of 0 means that
        // the pass isn't owned.
        pass.isPassPurchased = owned->Amount.value_or(1) > 0;
    }

    const DateTime now = m_Now->Value();
    const DateTime start(game.startDate), end(game.endDate);
    if (start <= now && now <= end) {
        game.isSeasonStarted = true;
    } else {
        // A pass held while the season is closed is given back, so that it doesn't open the paid
        // rewards of another season. The flag has to be read here, before it is cleared below.
        if (pass.isPassPurchased) ResetSeasonPassItem(pass.seasonPassItemId);
        game.isSeasonStarted = false;
        pass.isPassPurchased = false;
    }
    // A start 4 hours away is watched and one 10 hours away is not. Both routines can run
    // together, as when the season starts in 1 hour and ends in 5.
    if (now < start && (start - now).TotalHours() <= WatchedHours) StartRoutine(Countdown(start, true));
    if (now < end && (end - now).TotalHours() <= WatchedHours) StartRoutine(Countdown(end, false));
}

// Looks at the clock again after each wait rather than sleeping through the whole span, so the
// change can come up to one wait late. The target is taken by value because the routine outlives
// the call that starts it.
Routine SeasonPassManager::Countdown(DateTime target, bool isStart) {
    if (target < m_Now->Value()) {
        Log::Info("Manager :: Season Already {}.", isStart ? "Started" : "Ended");
        co_return;
    }
    while (target - m_Now->Value() > TimeSpan::Zero()) co_await Seconds(waitForSeconds);
    Log::Info("Season {} at game play run time.", isStart ? "started" : "ended");
    // The flag changes before the event is raised, so listeners that send a request at once are
    // judged by the new state. An end reached here closes the season but leaves the pass item
    // alone; that is handled in OnGameDataPreInitialize.
    m_Data->Value().seasonGameConfig.isSeasonStarted = isStart;
    if (isStart) {
        m_Data->seasonStarted();
    } else {
        m_Data->seasonEnded();
    }
}

// Goes by the flag, not by the clock, and answers the requester itself. A true result therefore
// means that the caller must return without a second answer.
bool SeasonPassManager::RefuseOutsideSeason(const SeasonPassData::Response& onAnswer) {
    if (m_Data->Value().seasonGameConfig.isSeasonStarted) return false;
    Log::Error(NotStarted);
    onAnswer(false, NotStarted);
    return true;
}

// Gathers the rewards before the season is checked; ClaimTierRewards then refuses a closed season
// first and an empty selection second.
void SeasonPassManager::ClaimAllTierRewards(const SeasonPassData::Response& onAnswer) {
    ClaimTierRewards(ClaimableRewards(m_Data->GetCurrentSeasonPassConfig()), onAnswer);
}

// Sends the selection as it was given, together with the season's version; whether the rewards can
// be claimed is left to the back-end.
void SeasonPassManager::ClaimTierRewards(const TierRewardIndices& tiers, const SeasonPassData::Response& onAnswer) {
    if (RefuseOutsideSeason(onAnswer)) return;
    if (tiers.empty()) return onAnswer(false, NothingToClaim);
    const ClaimSeasonPassTierRequest request{.tierIndexs = tiers,
                                             .seasonVersion = m_Data->Value().seasonGameConfig.seasonVersion};
    const auto answer = [this, onAnswer](const FunctionAnswer<ClaimSeasonPassTierResult>& result) {
        OnClaimAnswer(result, onAnswer);
    };
    CallWrapped<ClaimSeasonPassTierResult>(Constant::FunctionClaimTierRewards, request, {this, answer});
}

void SeasonPassManager::OnClaimAnswer(const FunctionAnswer<ClaimSeasonPassTierResult>& answer,
                                      const SeasonPassData::Response& onAnswer) {
    if (Failed(answer, "Error in ClaimSeasonPassTierResult: ", onAnswer)) return;
    SeasonConfiguration& season = m_Data->Value();
    // The answer holds the claims of the seasons by version, so it replaces the whole map. The
    // pointer taken next stays valid because the map isn't changed again in this method.
    season.seasonPlayerConfig.claimedTiers = answer.result.claimedData;
    const TierRewardIndices* claimed =
        season.seasonPlayerConfig.claimedTiers.Find(std::to_string(season.seasonGameConfig.seasonVersion));
    // Logged without stopping: the rewards in the answer are still handed out below, and only the
    // marks are missing.
    if (!claimed) Log::Error("Tier data not claimed correctly.");

    for (SeasonPassTierConfig& tier : season.seasonGameConfig.seasonPassConfig.tierConfigs) {
        const std::vector<int>* rewards = claimed ? claimed->Find(tier.tierIndex) : nullptr;
        if (!rewards) continue;
        // Claims on a tier that is locked here are logged and left unmarked, as the tier's local
        // state disagrees with the answer.
        if (!tier.isTierUnlocked) {
            Log::Error("Tier should be unlocked but not.");
            continue;
        }
        for (SeasonPassTierReward& reward : tier.tierRewards) {
            if (std::ranges::find(*rewards, reward.rewardIndex) != rewards->end()) reward.isClaimed = true;
        }
    }

    std::vector<std::string> cars;
    // Cars are gathered apart because they must be unlocked as well as added to the inventory.
    for (const InventoryItem& reward : answer.result.tierRewards) {
        if (reward.StackId == "Car") cars.push_back(reward.Id);
    }
    if (!cars.empty()) {
        Log::Info("Raising unlock car from season pass.");
        m_UnlockCars->Raise(cars);
        // A car needs its saved-data record before it can be driven.
        Asset(Events::GrantCarCharacterIfRequired)->Raise();
    }
    m_InventoryOperation->Add(answer.result.tierRewards, Location, {this, &SeasonPassManager::ShowRewards});
    // Comes after the marks are set, so a requester that looks at the tiers again finds them
    // claimed. The rewards are shown separately, when the inventory reports them.
    onAnswer(true, {});
}

// Sends the points earned and takes back the season's total. If 50 are sent and the answer says
// 1250, the local count becomes 1250 and the tiers are unlocked for it, whatever the count was
// before.
void SeasonPassManager::EarnedSeasonPoints(float points, const SeasonPassData::Response& onAnswer) {
    if (RefuseOutsideSeason(onAnswer)) return;
    const UpdateSeasonPassPointRequest request{.earnedPoints = points,
                                               .seasonVersion = m_Data->Value().seasonGameConfig.seasonVersion};
    const auto answer = [this, onAnswer](const FunctionAnswer<UpdateSeasonPassPointResult>& result) {
        Log::Info("result : {}", ToJson(result.result));
        if (Failed(result, "response UpdateSeasonPassPointResult :", onAnswer)) return;
        SeasonConfiguration& season = m_Data->Value();
        season.seasonPlayerConfig.currentSeasonPoints = result.result.totalSeasonPoints;
        UnlockTiers(season.seasonGameConfig.seasonPassConfig, result.result.totalSeasonPoints);
        // The requester hears first and the other listeners after, both with the tiers already
        // unlocked.
        onAnswer(true, {});
        m_Data->earnedSeasonPointResponse(result.result.totalSeasonPoints);
    };
    CallWrapped<UpdateSeasonPassPointResult>(Constant::FunctionUpdateSeasonPassPoint, request, {this, answer});
}

// Buying a tier comes back as a new total of points, so it unlocks tiers the same way as earned
// points do. The index is passed on as given, and no price is worked out here.
void SeasonPassManager::PurchaseSeasonPassTier(int lastSelectedIndex, const SeasonPassData::Response& onAnswer) {
    if (RefuseOutsideSeason(onAnswer)) return;
    const PurchaseSeasonPassTierRequest request{.lastSelectedIndex = lastSelectedIndex,
                                                .seasonVersion = m_Data->Value().seasonGameConfig.seasonVersion};
    const auto answer = [this, onAnswer](const FunctionAnswer<PurchaseSeasonPassTierResult>& result) {
        Log::Info("result : {}", ToJson(result.result));
        if (Failed(result, "response PurchaseSeasonPassTierResult:", onAnswer)) return;
        SeasonConfiguration& season = m_Data->Value();
        season.seasonPlayerConfig.currentSeasonPoints = result.result.totalSeasonPoints;
        UnlockTiers(season.seasonGameConfig.seasonPassConfig, result.result.totalSeasonPoints);
        // Applied before the answer, so the inventory operation for the new balances is raised by
        // the time the requester hears of success.
        ApplyBalances(result.result.updatedCurrency);
        onAnswer(true, {});
        m_Data->earnedSeasonPointResponse(result.result.totalSeasonPoints);
    };
    CallWrapped<PurchaseSeasonPassTierResult>(Constant::FunctionPurchaseSeasonPassTier, request, {this, answer});
}

void SeasonPassManager::PurchaseSeasonPass(const SeasonPassData::Response& onAnswer) {
    if (RefuseOutsideSeason(onAnswer)) return;
    const SeasonGameConfig& game = m_Data->Value().seasonGameConfig;
    const PurchaseSeasonPassRequest request{.seasonPassItemId = game.seasonPassConfig.seasonPassItemId,
                                            .seasonVersion = game.seasonVersion};
    const auto answer = [this, onAnswer](const FunctionAnswer<PurchaseSeasonPassResult>& result) {
        Log::Info("result : {}", ToJson(result.result));
        if (Failed(result, "response PurchaseSeasonPassResult:", onAnswer)) return;
        // From here on ClaimableRewards includes the paid rewards of the unlocked tiers, also
        // those unlocked before the purchase.
        m_Data->GetCurrentSeasonPassConfig().isPassPurchased = true;
        const auto shown = [this](const std::vector<Inventory>& rewards) {
            Log::Info("{}: Got Purchase Season Pass :", Location);
            ShowRewards(rewards);
        };
        m_InventoryOperation->Overwrite({result.result.seasonPassItem}, Location, {this, shown});
        ApplyBalances(result.result.updatedCurrency);
        onAnswer(true, {});
    };
    CallWrapped<PurchaseSeasonPassResult>(Constant::FunctionPurchaseSeasonPass, request, {this, answer});
}

// Nobody waits for this answer. If the call fails, the item stays in the inventory, and a later
// OnGameDataPreInitialize that finds it there with the season still closed asks again.
void SeasonPassManager::ResetSeasonPassItem(const std::string& itemId) {
    const auto answer = [this](const FunctionAnswer<ResetSeasonPassItemResult>& result) {
        Log::Info("result : {}", ToJson(result.result));
        if (!result.Succeeded()) return;
        // Deletes by the id that the back-end reports as deleted, not by the one that was asked
        // for.
        m_InventoryOperation->Raise({.deleteIds = {result.result.deletedItem.Id}, .location = Location});
    };
    CallWrapped<ResetSeasonPassItemResult>(Constant::FunctionResetSeasonPassItem,
                                           ResetSeasonPassItemRequest{.itemId = itemId}, {this, answer});
}

void SeasonPassManager::ApplyBalances(const std::vector<Currency>& balances) {
    // An answer without currencies leaves the balances as they are instead of raising an empty
    // operation.
    if (!balances.empty()) m_InventoryOperation->Overwrite(Cast(balances), Location);
}

void SeasonPassManager::ShowRewards(const std::vector<Inventory>& rewards) {
    m_RewardClaimed->Raise({.rewards = rewards, .isPurchased = false});
}

}  // namespace NORV::Velkor
