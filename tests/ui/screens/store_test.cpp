/*
 * Follows purchases, free rewards and celebrations from the tap or event that starts them to the
 * popup that shows them. The fixture signs in and waits for the home screen; from there a test
 * taps through the store or raises an event directly. Many waits place a check between two steps
 * of an animation, so their lengths depend on its timing. Balances, views and events are shared,
 * which is why a popup is closed before the next step needs the screen. The helpers for pack
 * order, merged rewards and level-up titles are tested without the game.
 */
#include <gmock/gmock.h>
#include <span>

#include "core/data/variables.h"
#include "economy/data/ad_reward_data.h"
#include "economy/data/currency_data.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/data/career_data.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "support/progression_fixture.h"
#include "ui/data/garage_events.h"
#include "ui/data/ui_events.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/store/celebration_views.h"
#include "ui/screens/store/reward_view.h"
#include "ui/screens/store/shop_packs.h"
#include "ui/screens/store/shop_view.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/message_views.h"
#include "ui/shell/shell_views.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Starts a test signed in on the home screen, after the loader has gone, so that the first tap is
// not lost under it.
class StoreTest : public ProgressionTest {
protected:
    void SetUp() override {
        SignIn();
        Play("wait view HomeView\nwait gone SceneLoaderView");
    }

    // Dereferences what GetView returns, so the shop has to exist by the time of the call.
    static ShopView& Shop() { return *ViewManagerOf(ViewLayer::Main)->GetView<ShopView>(); }
    static int Tab() { return Shop().tabGroupHandler->SelectedIndex(); }
};

TEST(ShopPacksTest, PacksFillTwoRowsColumnByColumn) {
    const auto quantities = [](std::initializer_list<int> packs) {
        std::vector<CatalogItem> items;
        for (const int amount : packs) items.push_back({.ItemReferences = {{.Id = "Key", .Amount = amount}}});
        std::vector<int> order;
        for (const CatalogItem& item : InTwoRows(items)) order.push_back(PackQuantity(item));
        return order;
    };
    // The grid fills downwards first, so 10, 30, 20, 40 appears as 10 20 over 30 40. The middle
    // two of a group of four change places, and the fifth pack opens a third column without moving
    // the others.
    EXPECT_EQ(quantities({10, 20, 30, 40, 50}), (std::vector{10, 30, 20, 40, 50}));
    EXPECT_EQ(quantities({10, 20, 30, 40}), (std::vector{10, 30, 20, 40}));
    EXPECT_EQ(quantities({10}), (std::vector{10}));
}

TEST_F(StoreTest, EachCounterOpensItsTabAndBackLeadsHome) {
    Play("tap KeyCounter\nwait view ShopView");
    EXPECT_EQ(Tab(), ShopTab::Keys);
    Play("tap Back\nwait view HomeView\ntap EngineTokenCounter\nwait view ShopView");
    EXPECT_EQ(Tab(), ShopTab::EngineTokens);
    // The car tab hands over to the car list, and the way back leads to the store's last tab.
    Play("tap \"Store Cars\"\nwait view CarSelectionView\ntap Back\nwait view ShopView");
    EXPECT_EQ(Tab(), ShopTab::EngineTokens);
    Play("tap Back\nwait view HomeView\nexpect ui.blocked == false");
}

TEST_F(StoreTest, APackCostsKeysAndAShortBalanceOrAFailureBuysNothing) {
    Play(R"(tap EngineTokenCounter
            wait view ShopView
            tap engine-tokens-300
            wait text "Not Enough Keys In Store"
            expect keys == 60
            expect engine_tokens == 10
            tap Okay
            wait view ShopView)");
    EXPECT_EQ(Tab(), ShopTab::Keys) << "the popup leads to the keys";

    // The same pack is tried twice. With the server down the keys stay at 60 and the screen has to
    // be released again, or the second tap would go nowhere. Then 10 keys buy 5 tokens: 60 - 10 =
    // 50 and 10 + 5 = 15.
    Play(R"(tap "Store Engine Tokens"
            server down
            tap engine-tokens-5
            wait view ToastMessageView
            wait gone ProcessingView
            wait probe ui.blocked == false
            expect keys == 60
            server up
            tap engine-tokens-5
            wait view RewardView
            wait text "Purchased"
            expect keys == 50
            expect engine_tokens == 15)");
}

TEST(CelebrationTest, ALevelsRewardsAreAddedUpAndItsCarsNamed) {
    const auto reward = [](std::string id, int count, std::string type = "Currency") {
        Inventory item;
        item.itemId = std::move(id);
        item.count = count;
        item.contentType = std::move(type);
        return item;
    };
    // Equal ids are joined at the place of the first: 100 + 50 coins make 150 in slot 0, and the
    // keys take slot 1. The sum stands in the pair's second value.
    const auto merged = MergeRewards({reward("coin", 100), reward("key", 2), reward("coin", 50)});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].first.itemId, "coin");
    EXPECT_EQ(merged[0].second, 150);
    EXPECT_EQ(merged[1].second, 2);

    // Of the three cars one gets no title; it is left out of the names rather than shown as a
    // blank or an id.
    Inventory named = reward("car-a", 1, "Car"), unnamed = reward("car-b", 1, "Car"), other = reward("car-c", 1, "Car");
    named.title.insert_or_assign("NEUTRAL", "Saham");
    other.title.insert_or_assign("NEUTRAL", "Rimal");
    EXPECT_THAT(LevelUpTitle({named, unnamed}).value_or(""), testing::EndsWith(" <color=yellow><b>Saham</b></color>"));
    // However many cars a level brings, their names share the sentence's line.
    EXPECT_EQ(LevelUpTitle({named, unnamed, other}).value_or(""),
              Localized("New cars are available in car gallery") + " <color=yellow><b>Saham" +
                  Localized("List Separator") + "Rimal</b></color>");
    // In the language of the cards, which name each car in it.
    named.title.insert_or_assign("ar-SA", "سهم");
    Localization::SetLanguage(Localization::Arabic);
    EXPECT_THAT(LevelUpTitle({named}).value_or(""), testing::EndsWith("<b>سهم</b></color>"));
    // The language outlives the test, so it is set back for the checks and tests that follow.
    Localization::SetLanguage(Localization::English);
    // No value and a title differ in meaning: cars without a single name give nullopt, while a
    // level without cars does get a title.
    EXPECT_EQ(LevelUpTitle({unnamed}), std::nullopt) << "the title keeps its text";
    EXPECT_TRUE(LevelUpTitle({reward("coin", 1)}).has_value());
}

TEST_F(StoreTest, BoughtTokensLandAsACardThatShakesAndCountsUp) {
    Heard<UiCameraCameraRigImpulseData> shakes(*Asset<UiCameraRigCameraImpulseEvent>());
    Play("tap EngineTokenCounter\nwait view ShopView\ntap engine-tokens-5\nwait view RewardView\nwait 0.95");
    EXPECT_EQ(shakes.size(), 1u);
    EXPECT_TRUE(ViewManagerOf(ViewLayer::Main)->IsShowing<RewardVFXView>()) << "the tokens fly to their counter";

    RewardView& popup = *ViewManagerOf(ViewLayer::Main)->GetView<RewardView>();
    // This reference is read again after the popup has gone, so the test relies on a hidden view
    // keeping its objects.
    const Text& counter = *popup.currencyBinders.at(CurrencyType::EngineToken)->currencyCount;
    Play("wait 1.4");
    // A value strictly between 10 and 15 shows that the number climbs in steps; a counter that
    // jumped would read one end or the other.
    const int halfway = std::stoi(counter.GetText());
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 15);
    Play("wait 1\ntap Continue\nwait gone RewardView\nwait gone RewardVFXView\nexpect ui.blocked == false");
    EXPECT_EQ(counter.GetText(), "15");
}

TEST_F(StoreTest, ARewardsCountersShowEachBalanceAfterTheRewardsAndNoOlderChange) {
    // A real purchase first leaves an older change behind, 10 keys less and 5 tokens more, which
    // the next popup must not play again.
    Play("tap EngineTokenCounter\nwait view ShopView\ntap engine-tokens-5\nwait view RewardView\nwait 3");
    Play("tap Continue\nwait gone RewardView\nwait gone RewardVFXView");
    const Asset<CurrencyScriptableData> balances;
    // The keys paid and the tokens bought before are no part of this popup: it shows them as they stand.
    Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = {Currency(CurrencyType::Coin, 250)}});
    Play("wait view RewardView");
    const RewardView& popup = *ViewManagerOf(ViewLayer::Main)->GetView<RewardView>();
    const auto shown = [&](CurrencyType type) { return popup.currencyBinders.at(type)->currencyCount->GetText(); };
    EXPECT_EQ(shown(CurrencyType::EngineToken), std::to_string(balances->Balance(CurrencyType::EngineToken)));
    EXPECT_EQ(shown(CurrencyType::Key), std::to_string(balances->Balance(CurrencyType::Key)));
    // The popup takes the balance to hold the 250 coins already and starts that much lower: with
    // 1000 in hand it would read 750 and climb to 1000. The check follows the view's appearance at
    // once, before the climb.
    EXPECT_EQ(shown(CurrencyType::Coin), std::to_string(balances->Balance(CurrencyType::Coin) - 250));
    Play("wait 3");
    EXPECT_EQ(shown(CurrencyType::Coin), std::to_string(balances->Balance(CurrencyType::Coin)));
    EXPECT_EQ(shown(CurrencyType::EngineToken), std::to_string(balances->Balance(CurrencyType::EngineToken)));
    Play("tap Continue\nwait gone RewardView\nwait gone RewardVFXView\nexpect ui.blocked == false");
}

TEST_F(StoreTest, FreeKeysFillTheRowThenWaitForTheWindowToEnd) {
    Play("tap KeyCounter\nwait view ShopView");
    // From 60 the watches bring 1, 1, 2, 2 and 4 keys. The popup is closed in each round, so that
    // the next tap reaches the button and the next wait meets a new popup.
    for (const int keys : {61, 62, 64, 66, 70}) {
        Play("tap FreeKeysButton\nwait probe keys == " + std::to_string(keys) +
             "\nwait view RewardView\ntap Continue\nwait gone RewardView");
    }
    ShopKeyView& tab = *Shop().GetComponentInChildren<ShopKeyView>();
    EXPECT_FALSE(tab.freeKeysButton->IsInteractable());
    EXPECT_TRUE(tab.cooldownPanel->IsActive());
    EXPECT_TRUE(tab.instantiatedItems.at(3)->claimedLook->IsActive());
    EXPECT_EQ(tab.instantiatedItems.size(), 5u) << "one slot more than the watches of a window";

    // Eight hours end the window; the extra second and a half lets the tab refresh before it is
    // read.
    Play("clock +8h\nwait 1.5");
    EXPECT_TRUE(tab.freeKeysButton->IsInteractable());
    EXPECT_FALSE(tab.cooldownPanel->IsActive());
    EXPECT_FALSE(tab.instantiatedItems.at(0)->claimedLook->IsActive());
}

class FreeRewardWaitTest : public StoreTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        // The look has to be set before the base SetUp, which starts the game with it.
        TakeLook(GetParam());
        StoreTest::SetUp();
    }

    /// Spends every watch of the placement's window, so that its next reward is `left` away.
    static void SpendWindow(const char* placement, TimeSpan left) {
        AdsRewardDataWrapper& ads = Asset<AdsRewardsData>()->Value();
        const AdReward& reward = *ads.adRewardsData.Find(placement);
        // The window ends resetTimeHours after it opened, so its start is moved back by that much
        // and forward by the time left. For 8 hours with 1:05:09 left, it opened 6:54:51 ago.
        const DateTime opened = Asset<DateTimeVariable>()->Value().AddHours(-reward.resetTimeHours) + left;
        // A counter at the limit means that no watch remains, so the shop must answer with the
        // wait and not with a reward.
        ads.userAdRewardsData[placement] = {.currentCounter = reward.watchLimit, .lastRewardTime = opened.Ticks()};
    }

    static std::string Toast() { return GlobalUI()->GetView<ToastMessageView>()->messageText->GetText(); }
};

// Each field without its leading zero, and one blank after the seconds, in either language; the largest field holds
// the whole rest.
TEST_P(FreeRewardWaitTest, TheWaitForTheNextFreeCoinsAndKeysIsWrittenWithoutLeadingZeros) {
    // Hours, minutes and seconds are all below ten, where a padded format would show 01H:05M:09S.
    const TimeSpan left = TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9);
    const bool isArabic = std::string_view(GetParam().language) == "ar";
    const std::string expected =
        isArabic ? "مكافأتك التالية جاهزة بعد 1 س:5 د:9 ث " : "Your next reward is ready in 1H:5M:9S ";
    // Hours do not roll over into days, and an empty middle field is written as 0 and not dropped.
    EXPECT_EQ(FormatAdWait(TimeSpan::FromHours(36) + TimeSpan::FromSeconds(10)),
              isArabic ? "36 س:0 د:10 ث " : "36H:0M:10S ");

    // Each window is spent as the button is pressed, so that the game's clock has not moved on between them.
    Play("tap CoinCounter\nwait view ShopView");
    SpendWindow(Constant::FreeCoinInStore, left);
    Shop().OnFreeCoins();
    Play("wait view ToastMessageView\nexpect fits");
    EXPECT_EQ(Toast(), expected);
    // The toast for the keys has the same text, so a leftover from the coins would pass the second
    // check.
    Play("wait gone ToastMessageView");

    Play("tap KeyCounter\nwait view ShopView");
    SpendWindow(Constant::FreeKeyInStore, left);
    Shop().GetComponentInChildren<ShopKeyView>()->OnFreeKeys();
    Play("wait view ToastMessageView\nexpect fits");
    EXPECT_EQ(Toast(), expected);
}

INSTANTIATE_TEST_SUITE_P(Looks, FreeRewardWaitTest, testing::Values(Look{1280, 720, "en"}, Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             // A parameter's name has to be unique and made of letters, digits and
                             // underscores; this gives en_1280x720.
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

TEST_F(StoreTest, RewardCardsLandHalfASecondApart) {
    Heard<UiCameraCameraRigImpulseData> shakes(*Asset<UiCameraRigCameraImpulseEvent>());
    Inventory nitro;
    nitro.itemId = "nitro";
    nitro.count = 5;
    Asset<RewardClaimedScriptableEvent>()->Raise(
        {.rewards = {Currency(CurrencyType::Coin, 250), Currency(CurrencyType::Key, 3), nitro}});
    // The cards start once the popup has slid in; the first lands half a second later.
    Play("wait view RewardView\nwait 0.6");
    // Landings fall at about 0.5, 1.0 and 1.5 s. The checks at 0.6, 1.1 and 1.6 s sit a tenth
    // behind them, so a card that came later than that would be missing from its count.
    EXPECT_EQ(shakes.size(), 1u);
    Play("wait 0.5");
    EXPECT_EQ(shakes.size(), 2u);
    Play("wait 0.5");
    EXPECT_EQ(shakes.size(), 3u);
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<RewardView>()->title->GetText(), Localized("Game Reward"));
    Play("wait text \"X 250\"\nwait text \"X 5\"\ntap Continue\nwait gone RewardView\nexpect ui.blocked == false");
}

TEST_F(StoreTest, ALevelUpShowsItsRewardsUntilTappedAway) {
    bool isClosed = false;
    // The callback is bound to this owner and writes to isClosed through a reference, so both have
    // to live until the view has closed.
    const Owner owner;
    LevelUpdateArg update{.oldLevel = "1", .nextLevel = "2"};
    update.rewards = {Currency(CurrencyType::Coin, 500), Currency(CurrencyType::Key, 5)};
    update.OnLevelViewHide = {&owner, [&] { isClosed = true; }};
    Asset<LevelUpdateScriptableEvent>()->Raise(update);
    Play("wait view LevelUpView\nwait text \"X 500\"\nwait shown Continue");
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<LevelUpView>()->Items().size(), 2u);
    Play("tap Continue\nwait gone LevelUpView\nexpect ui.blocked == false");
    EXPECT_TRUE(isClosed);
}

// Raises level-ups with different counts of cars at one screen size and language, and compares
// where the button lands.
class LevelUpLayoutTest : public StoreTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        TakeLook(GetParam());
        StoreTest::SetUp();
    }

    /// Shows a level that brings coins and the first `cars` of a few cars, and answers where its tap has come to rest,
    /// after checking that the popup fits and that the tap stands clear of the home screen's buttons.
    Rect TapOfALevelWith(int cars) {
        static constexpr std::pair<const char*, const char*> Cars[] = {
            {"car-turath", "Sahara Turath"}, {"car-hammal", "Dahna Hammal"}, {"car-rimal", "Qamar Rimal"},
            {"car-saham", "Barq Saham GT"},  {"car-kathib", "Dahna Kathib"}, {"car-layl", "Qamar Layl"}};
        LevelUpdateArg update{.oldLevel = "4", .nextLevel = "5"};
        update.rewards = {Currency(CurrencyType::Coin, 500)};
        // first(cars) needs a count from 0 to 6, the length of the list; a larger one is
        // undefined.
        for (const auto& [id, name] : std::span(Cars).first(cars)) {
            Inventory car;
            car.itemId = id;
            car.count = 1;
            car.contentType = "Car";
            car.title.insert_or_assign("NEUTRAL", name);
            update.rewards.push_back(car);
        }
        Asset<LevelUpdateScriptableEvent>()->Raise(update);
        // The tap slides in after the last card.
        Play("wait view LevelUpView\nwait shown Continue\nwait " + std::to_string(cars + 3) + "\nexpect fits");
        const UIManager& views = *ViewManagerOf(ViewLayer::Main);
        // Read after the script's waits, which grow with the cars because their cards come in
        // before the button: 6 cars wait 9 seconds.
        const Rect tap = RectTransform::Of(views.GetView<LevelUpView>()->tapButton->Object()).WorldRect();
        // The home screen keeps its buttons along the foot, beneath the scrim.
        const Rect footer =
            RectTransform::Of(*views.GetView<HomeView>()->Object().FindDescendant("Footer")).WorldRect();
        // World y grows upwards here: the button's lower edge must be above the footer's upper
        // edge.
        EXPECT_GT(tap.y, footer.Max().y) << "with " << cars << " cars the tap lies over the home screen's buttons";
        // Closed here so that the next call waits for its own popup and not for this one.
        Play("tap Continue\nwait gone LevelUpView\nexpect ui.blocked == false");
        return tap;
    }
};

TEST_P(LevelUpLayoutTest, TheTapKeepsItsPlaceOnTheScreenForAnyCountOfNewCars) {
    const Rect alone = TapOfALevelWith(0);
    // The scale factor turns the canvas's size into the world units that the rectangles are
    // measured in.
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    EXPECT_TRUE(alone.y >= 0 && alone.Max().y <= screen.y) << "the tap stays on the screen";
    // Whole rectangles are compared, so a change of size fails as well as a shift.
    for (const int cars : {1, 3, 6}) EXPECT_EQ(TapOfALevelWith(cars), alone) << cars << " cars";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelUpLayoutTest,
                         testing::Values(Look{1920, 1080, "en"}, Look{1280, 720, "ar"}, Look{2400, 1080, "en"},
                                         Look{2400, 1080, "ar"}, Look{1440, 1080, "en"}, Look{1440, 1080, "ar"}));

TEST_F(StoreTest, ALevelUpsCountersLieOverTheBarBeneathEachOnItsOwnCurrency) {
    Asset<LevelUpdateScriptableEvent>()->Raise({.oldLevel = "1", .nextLevel = "2"});
    Play("wait view LevelUpView\nwait 1.5");
    const UIManager& views = *ViewManagerOf(ViewLayer::Main);
    const auto counters = [](const VelkorBaseView& view) {
        std::vector<std::pair<CurrencyType, Rect>> found;
        for (const Ref<CurrencyBinder>& binder : view.topBarView->CurrencyBinders())
            found.emplace_back(binder->currencyType, RectTransform::Of(binder->Object()).WorldRect());
        return found;
    };
    const auto beneath = counters(*views.GetView<HomeView>());
    const auto popup = counters(*views.GetView<LevelUpView>());
    // A counter beside the one for another currency beneath it would read as two of one and none of another.
    ASSERT_EQ(popup.size(), beneath.size());
    for (size_t i = 0; i < popup.size(); ++i) {
        EXPECT_EQ(popup[i].first, beneath[i].first) << "slot " << i;
        // Centres are compared, and only across the screen, with one unit of slack; the height of
        // a counter is left open.
        EXPECT_NEAR(popup[i].second.Center().x, beneath[i].second.Center().x, 1) << "slot " << i;
    }
    Play("tap Continue\nwait gone LevelUpView\nexpect ui.blocked == false");
}

TEST_F(StoreTest, TheReviewQuestionWaitsForALevelUpThatComesJustAfterIt) {
    const Owner owner;
    // Empty until answered, so the last check tells a No from a question that was never answered.
    std::optional<bool> answer;
    Asset<ShowRateUsReviewEvent>()->Raise({.rateUsReviewResponse = {&owner, [&](bool agreed) { answer = agreed; }}});
    // The gap lets the question be taken up before the level-up arrives; with both raised at once
    // that order would not be tried.
    Play("wait 0.6");
    Asset<LevelUpdateScriptableEvent>()->Raise({.oldLevel = "1", .nextLevel = "2"});
    Play("wait view LevelUpView\nwait 4");
    EXPECT_FALSE(ViewManagerOf(ViewLayer::Global)->IsShowing<MessageView>()) << "not over the level-up";
    Play("tap Continue\nwait gone LevelUpView\nwait text \"Rate Us\"\nwait 0.5\ntap No\nwait gone MessageView");
    EXPECT_EQ(answer, false);
}

TEST_F(StoreTest, AGiftPopupClosesByItselfOnceItsRewardsHaveDropped) {
    Asset(Events::GiftSentReward)->Raise({.rewards = {Currency(CurrencyType::Coin, 100)}});
    // One reward: it drops at 1.5 s, the lid closes at 3.5 s less a second, and the box flies off at 3.5 s.
    Play("wait view GiftFeedbackView\nwait 2.6\nexpect views contains GiftFeedbackView\nwait text \"X 100\"");
    // 2.6 s and 1 s make 3.6 s, just past the flight at 3.5 s. No tap is sent, so the popup has to
    // leave by itself.
    Play("wait 1\nwait gone GiftFeedbackView\nexpect ui.blocked == false");
}

TEST_F(StoreTest, ARankUpShowsTheBadgesAroundTheNewRank) {
    Play("include steps/choose_drifter.scenario");
    Asset<CareerData>()->Progression().currentRank = 1;
    GlobalUI()->ShowView<RankUpView>();
    Play("wait view RankUpView\nwait shown Continue");
    const RankUpView& view = *GlobalUI()->GetView<RankUpView>();
    EXPECT_EQ(view.oldRankText->GetText(), "0");
    EXPECT_EQ(view.newRankText->GetText(), "1");
    // The badges around the new rank run from two below it to one above. For rank 1 these are -1,
    // 0 and 2, and as there is no rank -1 its badge is hidden.
    EXPECT_FALSE(view.priorPreviousRankImage->Object().IsActive());
    EXPECT_TRUE(view.previousRankImage->Object().IsActive());
    EXPECT_TRUE(view.nextRankImage->Object().IsActive());
    Play("tap Continue\nwait gone RankUpView");
}

// Over the career's rank cards, every word of the popup stands on its own panel, not on the dimmed names beneath.
TEST_F(StoreTest, ARankUpsWordsStandOnItsOwnPanelOverTheRankCards) {
    Play(
        "include steps/choose_drifter.scenario\ntap Career\nwait view CareerProgressView\ntap \"Career Ranks\"\nwait "
        "1");
    GlobalUI()->ShowView<RankUpView>();
    Play("wait view RankUpView\nwait shown Continue\nwait 2");
    RankUpView& view = *GlobalUI()->GetView<RankUpView>();
    const Ref<SceneObject> panel = view.Object().FindDescendant("RankUpPanel");
    ASSERT_TRUE(panel);
    const Rect surface = RectTransform::Of(*panel).WorldRect();
    int words = 0;
    for (const Ref<Text>& text : view.Object().GetComponentsInChildren<Text>()) {
        // An empty text shows nothing, so its place does not matter and it is not counted.
        if (text->GetText().empty()) continue;
        ++words;
        const Rect place = RectTransform::Of(text->Object()).WorldRect();
        EXPECT_TRUE(place.x >= surface.x && place.y >= surface.y && place.Max().x <= surface.Max().x &&
                    place.Max().y <= surface.Max().y)
            << text->Object().Path() << " \"" << text->GetText() << "\" lies off the popup's panel";
    }
    // Keeps the loop from passing on a popup that has no words to check.
    EXPECT_GE(words, 4);
    Play("tap Continue\nwait gone RankUpView");
}

}  // namespace
}  // namespace NORV::Testing
