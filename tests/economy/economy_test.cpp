/*
 * Plays purchases, balance changes, item pictures and login rewards through the ProgressionTest
 * fixture, then checks inventory entries in two plain tests that need no sign-in. The fixture's
 * tests begin with SignIn and create their Heard listeners after it, so that a listener holds the
 * events of the step under test. A claim or purchase is followed by Settle, or by a Play that
 * waits, before its result is read. The tests reach the game's state through Asset handles, so a
 * value changed by one call is seen by the next handle.
 */
#include "economy/data/currency_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/inventory_information.h"
#include "economy/data/item_count.h"
#include "economy/data/store_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using EconomyTest = ProgressionTest;

TEST_F(EconomyTest, AnOverwrittenBalanceIsAnnouncedAsItsDifferenceAndCountsAsSpending) {
    SignIn();
    ExpectInStepWithServer();
    // Listening starts after SignIn, so that front() is the update raised by the overwrite.
    // Nothing settles in between: the event, the balance and the mission total must all be up to
    // date when Overwrite returns.
    const Heard updates(*Asset<CurrencyUpdateEvent>());
    Asset<ExecuteGameInventoryOperationEvent>()->Overwrite({Currency(CurrencyType::Coin, 700).ToInventoryItem()},
                                                           "Test");

    EXPECT_EQ(updates.front().amount, 700);
    // The player holds 2000 coins after SignIn, so the overwrite gives 700 - 2000 = -1300. The
    // mission counts that drop as 1300 coins spent.
    EXPECT_EQ(updates.front().deltaAmount, -1300);
    EXPECT_EQ(Balance(CurrencyType::Coin), 700);
    EXPECT_EQ(Asset<MissionScriptableData>()->GetMissionAction<SpendCoinXpRewardMissionAction>()->Total(), 1300);
}

TEST_F(EconomyTest, APackTakesItsKeysAndARefusalChangesNothing) {
    SignIn(ParseJson(R"({"Stores": {"Lottery": "store-keys", "Key": "no-such-store"}})"));
    const Heard rewards(*Asset<RewardClaimedScriptableEvent>());
    const Heard bought(*Asset<InventoryPurchaseSuccessEvent>());
    const Heard refusals(*Asset(Events::InventoryPurchaseFailed));
    // The first two packs are affordable and the third is not. Settling after each request keeps
    // them in order, so rewards[0] belongs to the nitro pack.
    for (const char* pack : {"nitro-12", "engine-tokens-5", "engine-tokens-300"}) {
        Asset(Events::ProductPurchaseRequest)->Raise(pack);
        Settle();
    }

    // The 44 keys are what the two paid packs leave, and the refused third one takes nothing from
    // them.
    Play("expect keys == 44\nexpect engine_tokens == 15");
    // The 12 nitro of the pack are added to the 5 already held, giving 17.
    EXPECT_EQ(Asset<GameInventoryData>()->GetPlayerInventory<SimpleNitro>()->count, 17);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_TRUE(rewards[0].isPurchased);
    EXPECT_EQ(rewards[0].rewards.at(0).count, 12);
    EXPECT_EQ(bought.size(), 2u);
    // Two rewards, two successes and one refusal account for the three requests: a refused pack
    // must raise neither a reward nor a success.
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "Not enough Key");
    ExpectInStepWithServer();
}

TEST_F(EconomyTest, EveryGoodAndCurrencyDeliversItsPicture) {
    SignIn();
    // The map is keyed by item id, so an item sold in several stores is wanted once and
    // wanted.size() is the number of different items.
    OrderedMap<std::string, ImageType> wanted{{"nitro", ImageType::Thumbnail}};
    for (const CurrencyType currency : EnumValues<CurrencyType>())
        wanted[CurrencyItemId(currency)] = ImageType::Thumbnail;
    for (const auto& [type, goods] : Asset<StoreData>()->Value().store) {
        for (const std::string& id : goods.Keys()) wanted[id] = ImageType::Thumbnail;
    }
    // One handle is let go at once, and one is for an item that does not exist.
    Asset<GameInventoryData>()->GetInventoryInformation("nitro", ImageType::Screenshot);
    // This handle stays held through the wait below, so a lookup that finds nothing must not hold
    // up the other pictures.
    const auto unknown = Asset<GameInventoryData>()->GetInventoryInformation("no-such-item", ImageType::Thumbnail);

    size_t shown = 0;
    // The map keeps the handles alive until their callbacks have run. A null sprite is not
    // counted, so a single missing picture keeps shown below wanted.size() and the wait from
    // succeeding.
    const InventoryInformationMap handles = Asset<GameInventoryData>()->GetInventoriesInformation(wanted);
    for (const auto& [id, handle] : handles)
        handle->GetInventoryImage({handle.get(), [&](std::shared_ptr<Sprite> sprite) { shown += sprite != nullptr; }});
    WaitUntil([&] { return shown == wanted.size(); });
}

TEST_F(EconomyTest, LoginDaysOpenTheirRewardsAndMissedOnesStayShut) {
    SignIn();
    EXPECT_TRUE(HasBadge("MIS_DAILYCALENDARDAY_1"));
    Asset<DailyLoginRewardScriptableData>()->claimDailyRewardCalendarDay(1);
    Asset<DailyLoginRewardScriptableData>()->claimOnBoardingDay(1);
    // Three separate claims for day 1: the calendar, the welcome days and the daily reward.
    // Together they raise the 2000 coins of a new player to 3800.
    Asset(Events::ClaimDailyReward)->Raise(1);
    Settle();
    Play("expect coins == 3800");
    EXPECT_FALSE(HasBadge("MIS_DAILYCALENDARDAY_1"));
    EXPECT_FALSE(Asset<DailyLoginRewardScriptableData>()->IsAnyRewardAvailable());

    Play("clock +48h");
    // The clock has moved past the second day without a claim, and reopening the game makes it
    // load the login state for the new date.
    Reopen();
    {
        const Asset<DailyLoginRewardScriptableData> rewards;
        const OnBoardingConfig& onBoarding = rewards->Value().onBoardingConfig;
        // Days are counted from 1 but the items from 0: after 48 hours, index 1 is the missed
        // second day and index 2 is the third day, open today.
        EXPECT_TRUE(onBoarding.onBoardingItems[1].isInCompleted);
        EXPECT_TRUE(onBoarding.onBoardingItems[2].IsClaimable());
        EXPECT_EQ(onBoarding.onBoardingExpireTime, DateTime(2030, 3, 17, 23, 59, 59));
        EXPECT_TRUE(rewards->IsLastDay(2));
        EXPECT_EQ(rewards->Value().calendarWeek.weekExpireTime, DateTime(2030, 3, 16, 23, 59, 59));
        EXPECT_TRUE(rewards->Value().oldLoginRewards.at(3).rewardDayInfo.IsClaimable());

        std::vector<bool> answers;
        rewards->claimOnBoardingDayResponse.Add(
            rewards.Get(), [&](bool isSuccess, const std::string&) { answers.push_back(isSuccess); });
        // None of these can be claimed: day 1 is already taken, day 2 was missed, day 4 has not
        // opened and -1 is no day. Each must still be answered, hence four false answers.
        for (const int day : {1, 2, 4, -1}) rewards->claimOnBoardingDay(day);
        Settle();
        EXPECT_EQ(answers, std::vector<bool>(4, false));
        ExpectInStepWithServer();
    }

    // Together with the first 48 hours this makes 168, a full week. The welcome days are over, and
    // the calendar is in its second week with its day 1 open again.
    Play("clock +120h");
    Reopen();
    const DailyLoginConfig& config = Asset<DailyLoginRewardScriptableData>()->Value();
    EXPECT_FALSE(config.onBoardingConfig.isOnBoardingStarting);
    EXPECT_EQ(config.calendarWeek.currentActiveWeek, 2);
    EXPECT_TRUE(HasBadge("MIS_DAILYCALENDARDAY_1"));
    EXPECT_FALSE(HasBadge("MIS_DAILYCALENDARDAY_2"));
}

TEST_F(EconomyTest, AWelcomeDayShowsEachOfItsRewardsAndTheClaimShowsACardForEach) {
    SignIn();
    Play("clock +48h");
    Reopen();
    // The third day gives nitro and coins, the fifth decal tokens and coins.
    Play("wait view HomeView\nwait gone SceneLoaderView\ntap DailyLogin\nwait view NewDailyLoginView\nwait 1");
    for (const int coins : {1000, 1500})
        Play(fmt::format("expect ui.texts contains \"+ {}\"", CurrencyCount(CurrencyType::Coin, coins)));
    // The listener is created just before the claim, so the size of 1 below counts that claim
    // alone.
    const Heard shown(*Asset<RewardClaimedScriptableEvent>());
    Asset<DailyLoginRewardScriptableData>()->claimOnBoardingDay(3);
    Play("wait view RewardView\nwait 1\nexpect rewards.cards == \"Nitro X 10 | Coins X 1000 | \"");
    // Both rewards of the day arrive in one event, from which the view makes two cards.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rewards.size(), 2u);
}

TEST(Inventory, TheCatalogueDecidesAnEntrysKindAndRarity) {
    CatalogItem item{.Id = "a", .ContentType = "Car", .Tags = {"epic", "Limited", "Epic", "Rare"}};
    item.DisplayProperties = {{"doors", 2}};
    // A blank stack id is stored as empty and a negative count as 0. The rarity is Epic even
    // though a Rare tag follows.
    const Inventory car(item, {}, "   ", -1);
    EXPECT_EQ(car.itemRarity, ItemRarity::Epic);
    EXPECT_EQ(car.displayProperty["doors"], 2);
    EXPECT_TRUE(car.stackId.empty() && car.count == 0);

    item.ContentType = "SimpleNitro";
    EXPECT_EQ(Inventory(item, {}).kind, InventoryKind::SimpleNitro);
    EXPECT_EQ(
        FromJson<Currency>(R"({"itemId": "238e01f4-93ac-4250-9f95-9012047fad7b", "currencyType": 0})").currencyType,
        CurrencyType::Coin);
}

TEST(Inventory, ReplacingAnEntryTakesTheLaterOfTwoAndMovesItToTheEnd) {
    const Asset<GameInventoryData> inventory;
    const auto entry = [](const char* id, int count) { return Inventory(InventoryItem{.Id = id, .Amount = count}); };
    for (const Inventory& held : {entry("a", 1), entry("a", 2), entry("b", 3)}) inventory->AddInventory(held, true);
    // Replacing works on the last match: counts 1, 2, 3 become 1, 3, 4, with the first "a" left
    // alone.
    inventory->ReplaceUserInventoryByItemId(entry("a", 4));
    // No "c" is held, so this adds nothing and the count 5 does not appear below.
    inventory->ReplaceUserInventoryByItemId(entry("c", 5));

    std::vector<int> counts;
    for (const Inventory& held : inventory->GetPlayerInventories(InventoryKind::Inventory))
        counts.push_back(held.count);
    EXPECT_EQ(counts, (std::vector{1, 3, 4}));
}

}  // namespace
}  // namespace NORV::Testing
