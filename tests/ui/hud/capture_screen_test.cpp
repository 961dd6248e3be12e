// The officer's capture screen: the window in which to claim the arrest of a frozen drifter.

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

class CaptureScreenTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play("include steps/police_solo_play.scenario");
        // The server alone decides whether this arrest is free or paid for.
        Asset<CareerData>()->Value().abilities.clear();
    }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
    static void BusyFrames(int count, double seconds) {
        for (int frame = 0; frame < count; ++frame) Application::RunFrame(seconds);
    }
};

// The server holds the frozen drifter for 15 real seconds; a busy phone's frames, each stepped by a third of a second
// of game time at most, must not leave the screen offering the arrest after it.
TEST_F(CaptureScreenTest, TheArrestWindowKeepsToRealTimeThroughLongFrames) {
    Gameplay()->ShowView<DrifterCapturedView>(DrifterCapturedViewData{.arrestWindowSeconds = 15, .wantedActorId = 2});
    Play("wait view DrifterCapturedView");
    DrifterCapturedView& view = *Gameplay()->GetView<DrifterCapturedView>();
    BusyFrames(10, 0.9);
    EXPECT_EQ(view.timerText->GetText(), LocalizedDynamic("Drifter Captured Time", 6));
    BusyFrames(10, 0.7);
    EXPECT_FALSE(Gameplay()->IsShowing<DrifterCapturedView>());
}

// The notice of the freeze comes half a round trip after it, and a tap reaches the server half a round trip after it
// is made: the screen offers the arrest only while a tap still comes within the server's window.
TEST_F(CaptureScreenTest, TheWindowLeavesTheLinksRoundTripForTheTapToReachTheServer) {
    Gameplay()->ShowView<DrifterCapturedView>(
        DrifterCapturedViewData{.arrestWindowSeconds = 15, .wantedActorId = 2, .roundTripSeconds = 1.6f});
    Play("wait view DrifterCapturedView");
    DrifterCapturedView& view = *Gameplay()->GetView<DrifterCapturedView>();
    EXPECT_EQ(view.timerText->GetText(), LocalizedDynamic("Drifter Captured Time", 14));
    BusyFrames(13, 1);
    EXPECT_TRUE(Gameplay()->IsShowing<DrifterCapturedView>());
    BusyFrames(1, 0.5);
    EXPECT_FALSE(Gameplay()->IsShowing<DrifterCapturedView>()) << "13.5 s of the 15 s window are gone";
}

/// The refusal of an arrest, in each language.
class CaptureRefusalTest : public Testing::GameTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        options.language = GetParam();
        Play("include steps/police_solo_play.scenario");
        Asset<CareerData>()->Value().abilities.clear();
    }
};

// The server's end of the chase says why an arrest was not made, and the officer is told that, not that another
// officer came first whatever happened.
TEST_P(CaptureRefusalTest, ARefusedArrestSaysWhyTheServerRefusedIt) {
    const bool isArabic = std::string_view(GetParam()) == "ar";
    const struct {
        BustAnswer answer;
        const char *english, *arabic;
    } cases[] = {
        {BustAnswer::TakenByAnother, "Another officer got there first.", "سبقك ضابط آخر."},
        {BustAnswer::TimeUp, "Time's up. The drifter is let go.", "انتهى الوقت. أُطلق سراح المفحّط."},
        {BustAnswer::DrifterLeft, "The drifter left the game.", "غادر المفحّط اللعبة."},
    };
    Owner listener;
    Action<BustAnswer> respond;
    Asset<WantedSystemEventCollection>()->OnAcceptBustDrifterByPolice.AddListener(
        &listener, [&](const AcceptBustDrifterByPoliceArgs& request) { respond = request.responseCallback; });
    for (const auto& [answer, english, arabic] : cases) {
        ViewManagerOf(ViewLayer::Gameplay)
            ->ShowView<DrifterCapturedView>(DrifterCapturedViewData{.arrestWindowSeconds = 15, .wantedActorId = 2});
        Play("wait view DrifterCapturedView");
        ViewManagerOf(ViewLayer::Gameplay)->GetView<DrifterCapturedView>()->OnAcceptBusted();
        ASSERT_TRUE(respond) << english;
        std::exchange(respond, {})(answer);
        Play("wait view ToastMessageView");
        EXPECT_EQ(GlobalUI()->GetView<ToastMessageView>()->messageText->GetText(), isArabic ? arabic : english);
        Play("wait gone ToastMessageView");
    }
    // A made arrest is told by the catch's summary, not by a toast.
    ViewManagerOf(ViewLayer::Gameplay)
        ->ShowView<DrifterCapturedView>(DrifterCapturedViewData{.arrestWindowSeconds = 15, .wantedActorId = 2});
    Play("wait view DrifterCapturedView");
    ViewManagerOf(ViewLayer::Gameplay)->GetView<DrifterCapturedView>()->OnAcceptBusted();
    std::exchange(respond, {})(BustAnswer::Made);
    Play("wait 0.5");
    EXPECT_FALSE(GlobalUI()->IsShowing<ToastMessageView>());
    Asset<WantedSystemEventCollection>()->OnAcceptBustDrifterByPolice.RemoveListeners(&listener);
}

// The chase can end while the screen still offers the arrest: another officer's arrest came first, or the window ran
// out. The screen closes with the chase, saying why, whether or not the officer tapped; another drifter's end leaves
// it.
TEST_P(CaptureRefusalTest, TheScreenClosesWithTheChaseAndSaysWhy) {
    const bool isArabic = std::string_view(GetParam()) == "ar";
    WantedSystemEventCollection& wanted = *Asset<WantedSystemEventCollection>();
    ViewManagerOf(ViewLayer::Gameplay)
        ->ShowView<DrifterCapturedView>(DrifterCapturedViewData{.arrestWindowSeconds = 15, .wantedActorId = 2});
    Play("wait view DrifterCapturedView");
    wanted.OnPoliceChaseEnded.Raise({.drifterActorId = 3, .answer = BustAnswer::TakenByAnother});
    EXPECT_TRUE(ViewManagerOf(ViewLayer::Gameplay)->IsShowing<DrifterCapturedView>());
    wanted.OnPoliceChaseEnded.Raise({.drifterActorId = 2, .answer = BustAnswer::TakenByAnother});
    EXPECT_FALSE(ViewManagerOf(ViewLayer::Gameplay)->IsShowing<DrifterCapturedView>());
    Play("wait view ToastMessageView");
    EXPECT_EQ(GlobalUI()->GetView<ToastMessageView>()->messageText->GetText(),
              isArabic ? "سبقك ضابط آخر." : "Another officer got there first.");
    Play("wait gone ToastMessageView");
}

// The summary of a chase that paid the officer says how it ended, in its title and its picture: a freeze whose
// window ran out, or that he let go, is no arrest.
TEST_P(CaptureRefusalTest, TheSummarySaysHowTheChaseEnded) {
    const bool isArabic = std::string_view(GetParam()) == "ar";
    const struct {
        BustAnswer end;
        const char *english, *arabic, *icon;
    } cases[] = {
        {BustAnswer::Made, "Drifter caught", "قُبض على المفحّط", "gavel"},
        {BustAnswer::TakenByAnother, "Drifter caught", "قُبض على المفحّط", "gavel"},
        {BustAnswer::TimeUp, "Drifter stopped, not arrested", "أُوقف المفحّط ولم يُعتقل", "front_hand"},
        {BustAnswer::DrifterLeft, "The drifter left", "غادر المفحّط", "logout"},
    };
    for (const auto& [end, english, arabic, icon] : cases) {
        ViewManagerOf(ViewLayer::Gameplay)
            ->ShowView<PoliceCaughtDrifterView>(PoliceCaughtDrifterViewData{
                .gainedRewards = {{.Id = Constant::CoinItemId, .Amount = 750}}, .updatedXp = 40, .end = end});
        Play("wait view PoliceCaughtDrifterView");
        const PoliceCaughtDrifterView& summary =
            *ViewManagerOf(ViewLayer::Gameplay)->GetView<PoliceCaughtDrifterView>();
        EXPECT_EQ(summary.title->GetText(), isArabic ? arabic : english);
        EXPECT_EQ(summary.outcomeIcon->Name(), icon);
        // Each reward reads "X" and its amount over its name, the experience's name in the player's language.
        std::vector<std::pair<std::string, std::string>> rows;
        for (const Ref<PoliceCaughtDrifterRewardItem>& row : Scenes::FindAll<PoliceCaughtDrifterRewardItem>())
            rows.emplace_back(row->rewardAmount->GetText(), row->rewardNameText->GetText());
        EXPECT_THAT(rows, testing::UnorderedElementsAre(testing::Pair("X 750", testing::Not(testing::IsEmpty())),
                                                        testing::Pair("X 40", Localized("Xp"))));
        Play("wait 0.5\nexpect fits");
        ViewManagerOf(ViewLayer::Gameplay)->GetView<PoliceCaughtDrifterView>()->OnBack();
        Play("wait gone PoliceCaughtDrifterView");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptureRefusalTest, testing::Values("en", "ar"));

}  // namespace
}  // namespace NORV::Velkor
