#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/store/shop_packs.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class StoreTest : public ProgressionTest {
protected:
    void SetUp() override {
        SignIn();
        Play("wait view HomeView\nwait gone SceneLoaderView");
    }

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
    EXPECT_EQ(quantities({10, 20, 30, 40, 50}), (std::vector{10, 30, 20, 40, 50}));
    EXPECT_EQ(quantities({10, 20, 30, 40}), (std::vector{10, 30, 20, 40}));
    EXPECT_EQ(quantities({10}), (std::vector{10}));
    EXPECT_EQ(FormatAdWait(TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9)), "1H:5M:9S ");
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
            wait text "Oops"
            expect keys == 60
            expect engine_tokens == 10
            tap Okay
            wait view ShopView)");
    EXPECT_EQ(Tab(), ShopTab::Keys) << "the popup leads to the keys";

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

}  // namespace
}  // namespace NORV::Testing
