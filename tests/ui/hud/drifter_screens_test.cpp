// The drifter's wanted-level panel and the sentence screen of the jail.

#include "backend/data/backend_events.h"
#include "core/data/scriptable_timer.h"
#include "economy/data/inventory.h"
#include "gameplay/career/data/career_progression.h"
#include "local_services/backend/player.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "support/game_fixture.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/chase/drifter_chase_views.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/jail/jail_view.h"
#include "ui/screens/hud/jail/mini_game_view.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

class DrifterScreensTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(R"(include steps/sign_in.scenario
                wait gone SceneLoaderView
                play career Drifter
                play start
                wait gone SceneLoaderView
                wait view GamePlayView)");
    }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
    static void WantedLevel(int from, int to) {
        Asset<WantedSystemEventCollection>()->OnDrifterWantedLevelChanged.Raise(
            {.lastWantedStars = from, .currentWantedStars = to, .currentHitPoints = 30, .maxHitPoints = 60});
    }
};

// The chase's screen requests open it on a rise in online play; once open it follows the level by itself.
TEST_F(DrifterScreensTest, TheWantedPanelShowsTheRiseAndFollowsTheLevelTillItHides) {
    Gameplay()->ShowView<DrifterWantedRankUpView>(DrifterWantedRankUpViewData{
        .lastWantedStars = 2, .currentWantedStars = 3, .currentHitPoints = 30, .maxHitPoints = 60});
    Play("wait view DrifterWantedRankUpView");
    DrifterWantedRankUpView& view = *Gameplay()->GetView<DrifterWantedRankUpView>();
    EXPECT_TRUE(view.increasedWantedStarsText->Object().IsActiveSelf());
    EXPECT_EQ(view.increasedWantedStarsText->GetText(), "+1");
    EXPECT_FLOAT_EQ(view.progressBarFillImage->FillAmount(), 0.5f);
    EXPECT_EQ(view.currentHitPoints->GetText(), Localized("Wanted Current Points", 30));
    Play("expect fits");

    // A fall shows no rise, and each notice starts the time to hide again.
    Play("wait 3");
    WantedLevel(3, 2);
    EXPECT_FALSE(view.increasedWantedStarsText->Object().IsActiveSelf());
    Play("wait 3");
    EXPECT_TRUE(Gameplay()->IsShowing<DrifterWantedRankUpView>());
    Play("wait gone DrifterWantedRankUpView");
}

TEST_F(DrifterScreensTest, TheSentenceShowsItsCountdownOnlyWhileTheJailTimerRuns) {
    Gameplay()->ShowView<JailView>();
    Play("wait view JailView\nwait 1.5");
    JailView& view = *Gameplay()->GetView<JailView>();
    EXPECT_FALSE(view.timerText->Object().IsActiveSelf()) << "no sentence, no countdown";
    Play("tap Close\nwait gone JailView");

    const DateTime now = Clock::UtcNow();
    Asset<ScriptableTimerManager>()->StartTimer(JailView::JailTimerId, now, now.AddSeconds(3 * 60 + 30));
    Gameplay()->ShowView<JailView>();
    Play("wait view JailView\nwait shown JailCountdown");
    const std::string shown = view.timerText->GetText();
    EXPECT_NE(shown.find("00 <size=70%>H</size> : 03 <size=70%>M</size>"), std::string::npos) << shown;
    Play("wait 2");
    EXPECT_NE(view.timerText->GetText(), shown) << "it counts down each second";
    Asset<ScriptableTimerManager>()->DisposeTimer(JailView::JailTimerId);
}

using Testing::Look;

class BustedToastTest : public DrifterScreensTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        TakeLook(GetParam());
        DrifterScreensTest::SetUp();
    }
};

// The arrest's toast comes with the busted panel: it stands whole, over neither the panel's cards nor its button.
TEST_P(BustedToastTest, TheArrestsToastLeavesTheBustedPanelClear) {
    Gameplay()->ShowView<DrifterBustedView>(DrifterBustedViewData{});
    GlobalUI()->ShowToastMessageView("Arrested by police Message", MessageType::Error);
    Play("wait view DrifterBustedView");
    // The button comes once the player stands on the ground, as a jailed one does.
    Gameplay()->GetView<DrifterBustedView>()->tabToContinueTxt->SetActive(true);
    Play("wait 1");
    const Rect toast =
        RectTransform::Of(GlobalUI()->GetView<ToastMessageView>()->messageBackground->Object()).WorldRect();
    const SceneObject& panel = Gameplay()->GetView<DrifterBustedView>()->Object();
    for (const Ref<Graphic>& graphic : panel.GetComponentsInChildren<Graphic>()) {
        if (graphic->Object().Name() != "Scrim" && RectTransform::Of(graphic->Object()).WorldRect().Overlaps(toast))
            ADD_FAILURE() << "the toast lies over " << graphic->Object().Path();
    }
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    EXPECT_TRUE(toast.y >= 0 && toast.Max().y <= screen.y) << "the toast stays on the screen";
}

/// A drifter whom the back-end holds in jail, in a game of the highway, where the game server has put him in a cell.
class JailedDrifterTest : public Testing::ProgressionTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        TakeLook(GetParam());
        SignIn();
        ASSERT_TRUE(ChooseCareer(CareerType::Drifter).isSuccess);
        // Sentenced as an officer's arrest would have it, four minutes from now.
        OnServer([](LocalServices::Player& player) {
            InventoryItem career = player.FindItem("career-drifter").value();
            const auto drifter = std::dynamic_pointer_cast<DrifterCareerProgression>(
                ReadCareerProgression(CareerType::Drifter, career.DisplayProperties));
            drifter->arrestRecord = {.policeBackendId = "officer",
                                     .releaseAtTicks = Clock::UtcNow().AddSeconds(240).Ticks()};
            career.DisplayProperties = WriteCareerProgression(drifter);
            player.PutItem(career);
        });
        Reopen();
        // He joins on foot, in the jail.
        Play(R"(wait view HomeView
                tap Start
                tap Start
                wait view GameServerModeSelectionView
                tap "Quick Multiplayer"
                wait view GameServerMapSelectionView
                tap HighwayDefault
                wait probe online.state == ConnectedToGameServer
                wait gone SceneLoaderView
                wait probe prison.in_jail == true
                wait probe prison.cell >= 0)");
    }
};

// The server takes the price of a try at the lock; the coins that this phone counted went on another, and the
// refusal says so in the player's words.
TEST_P(JailedDrifterTest, ALockGameTryThatTheServerCannotChargeSaysWhyAndTheCounterShowsWhatItHolds) {
    OnServer([](LocalServices::Player& player) {
        player.Take(Constant::CoinItemId, player.Amount(Constant::CoinItemId) - 40);
    });
    Play("expect coins == 2000\ntap OpenJailView\nwait view JailView\nwait text \"100\"\ntap JailPlayMiniGame");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Not enough Coin")));
    Play("wait probe coins == 40\nwait probe ui.spinner == false\nexpect prison.in_jail == true");
    EXPECT_FALSE(GlobalUI()->IsShowing<MiniGameView>());

    // With the coins on the server, the same try is charged and played.
    OnServer([](LocalServices::Player& player) { player.Grant(Constant::CoinItemId, 1000); });
    Asset(Events::RereadBalances)->Raise();
    Play(
        "wait probe coins == 1040\nwait gone ToastMessageView\ntap OpenJailView\nwait view JailView\n"
        "tap JailPlayMiniGame\nwait view MiniGameView\nwait probe coins == 940");
}

// The sentence opens from the jail clock at the top of the HUD and stands whole beneath it.
TEST_P(JailedDrifterTest, TheSentenceStandsClearOfTheJailClockThatOpensIt) {
    Play("tap OpenJailView\nwait view JailView\nwait shown JailCountdown\nwait 0.5\nexpect fits\nexpect clear");
    const Ref<UIManager> play = ViewManagerOf(ViewLayer::Gameplay);
    const Rect clock =
        RectTransform::Of(*play->GetView<GamePlayView>()->gamePlayCareerGroup->jailTimerParent).WorldRect();
    const Rect sentence = RectTransform::Of(*play->GetView<JailView>()->timerText->Object().Parent()).WorldRect();
    EXPECT_FALSE(sentence.Overlaps(clock))
        << "the clock's lower edge stands at " << clock.y << ", the sentence's upper one at " << sentence.Max().y;
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    EXPECT_TRUE(sentence.y >= 0 && sentence.Max().y <= screen.y) << "the sentence stays on the screen";
}

INSTANTIATE_TEST_SUITE_P(Looks, JailedDrifterTest, testing::Values(Look{1280, 720, "en"}, Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, BustedToastTest,
                         testing::Values(Look{1280, 720, "en"}, Look{1280, 720, "ar"}, Look{2400, 1080, "en"},
                                         Look{2400, 1080, "ar"}, Look{1440, 1080, "en"}, Look{1440, 1080, "ar"}));

}  // namespace
}  // namespace NORV::Velkor
