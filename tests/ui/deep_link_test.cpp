/*
 * Starts the game with a store link among its options and checks which tab of the store is
 * selected once the views have settled. The link is read at a start, so each test sets it before
 * Play or Restart. One test also sends a link while the game is running.
 */
#include "economy/data/season_pass_data.h"
#include "platform/phone/device.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Velkor {
namespace {

/// A start by a store link, in the whole game.
class DeepLinkTest : public Testing::GameTest {
protected:
    template <class T>
    static bool IsOpen() {
        // A view that the manager does not have counts as closed, so this can be asked before the
        // view was ever shown.
        const Ref<T> view = ViewManagerOf(ViewLayer::Main)->GetView<T>();
        return view && view->IsOpen();
    }
};

TEST_F(DeepLinkTest, AStoreLinkOpensItsTabInPlaceOfTheHomeViewOnce) {
    options.link = "velkor://open?ShopRemoteRedirectAction/2";
    Play("include steps/sign_in.scenario\nwait view ShopView\nwait gone SceneLoaderView\nwait 1");
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<ShopView>()->tabGroupHandler->SelectedIndex(), ShopTab::Nitro);
    EXPECT_FALSE(IsOpen<HomeView>());

    // A link that comes while the garage is shown waits for a manager of its own, so play and back open no store.
    Device::LinkActivated().Invoke("velkor://open?ShopRemoteRedirectAction/1");
    // Goes from the store through a whole solo run and back to the garage, where a link kept for
    // too long would show. The last second leaves time for a store that opens late.
    Play(R"(tap Back
            play career Drifter
            include steps/start_solo.scenario
            tap HighwayDefault
            wait view GamePlayView
            wait gone SceneLoaderView
            key Escape
            wait view PauseMenuView
            tap Quit
            wait view GamePlayResultView
            tap BackToGarage
            wait view HomeView
            wait gone SceneLoaderView
            wait 1)");
    EXPECT_FALSE(IsOpen<ShopView>());
}

TEST_F(DeepLinkTest, ATabThatTheStoreDoesNotHaveOpensItsFirstTab) {
    // Created before the first start and kept over the restart, so that it holds the messages of
    // both links.
    const Testing::LogCapture log;
    options.link = "velkor://open?ShopRemoteRedirectAction/99";
    Play("include steps/sign_in.scenario\nwait view ShopView");
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<ShopView>()->tabGroupHandler->SelectedIndex(), ShopTab::Keys);

    // The next start signs in by itself.
    options.link = "velkor://open?ShopRemoteRedirectAction/x";
    // The second link has a word where the first had a number out of range; both must end at the
    // same tab, each with its own message.
    Restart();
    Play("wait view ShopView");
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<ShopView>()->tabGroupHandler->SelectedIndex(), ShopTab::Keys);
    EXPECT_TRUE(log.Contains("The store has no tab \"99\""));
    EXPECT_TRUE(log.Contains("The store has no tab \"x\""));
}

TEST_F(DeepLinkTest, TheSeasonsPassAndTheWheelCanBeLinkedWhileTheStoreHasThem) {
    options.link = "velkor://open?ShopRemoteRedirectAction/3";
    Play("include steps/sign_in.scenario\nwait view ShopView\nwait gone SceneLoaderView");
    // The tab is expected only while a season runs, so without one the test stops here rather than
    // blame the link.
    ASSERT_TRUE(Asset<SeasonPassData>()->Value().seasonGameConfig.isSeasonStarted);
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<ShopView>()->tabGroupHandler->SelectedIndex(),
              ShopTab::SeasonPass);

    options.link = "velkor://open?ShopRemoteRedirectAction/4";
    Restart();
    Play("wait view ShopView\nwait gone SceneLoaderView");
    EXPECT_EQ(ViewManagerOf(ViewLayer::Main)->GetView<ShopView>()->tabGroupHandler->SelectedIndex(),
              ShopTab::SpinWheel);
}

}  // namespace
}  // namespace NORV::Velkor
