// The drifter's wanted-level panel and the sentence screen of the jail.

#include "core/data/scriptable_timer.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/chase/drifter_chase_views.h"
#include "ui/screens/hud/jail/jail_view.h"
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

INSTANTIATE_TEST_SUITE_P(Sizes, BustedToastTest,
                         testing::Values(Look{1280, 720, "en"}, Look{1280, 720, "ar"}, Look{2400, 1080, "en"},
                                         Look{2400, 1080, "ar"}, Look{1440, 1080, "en"}, Look{1440, 1080, "ar"}));

}  // namespace
}  // namespace NORV::Velkor
