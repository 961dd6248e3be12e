// The licence of a traffic stop, as the drifter shows it and as the officer reads it.

#include "ui/screens/hud/chase/license_views.h"

#include <gmock/gmock.h>

#include "car/data/drift_data.h"
#include "gameplay/career/abilities/drifter_fake_id_ability.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/application.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

// Shared ground for tests that drive the licence cards through the real game: a scenario script
// signs in and starts a career, the test shows a card on the Gameplay layer with ShowView, and
// further script lines tap its buttons. Answers come back through the callback given in the view
// data. The toast and the processing count live in GlobalUI, apart from the cards, so the two
// toast helpers look in both managers.
class LicenseViewsTest : public Testing::GameTest {
protected:
    // The loader is waited out twice, once after signing in and again after the career starts, and
    // the script ends only when GamePlayView is up, so a test can show a card straight after this
    // call.
    void PlayAs(const char* career) {
        Play(fmt::format(R"(include steps/sign_in.scenario
                            wait gone SceneLoaderView
                            play career {0}
                            play start
                            wait gone SceneLoaderView
                            wait view GamePlayView)",
                         career));
    }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
    static int Spinners() { return GlobalUI()->ProcessingCount(); }
    /// The named buttons of the view stand clear of the toast shown over it; the toast's box, in world units.
    template <class View>
    static Rect ExpectClearOfTheToast(std::initializer_list<const char*> buttons) {
        // The toast view is dereferenced without a check, so callers must have one up.
        const Rect toast =
            RectTransform::Of(GlobalUI()->GetView<ToastMessageView>()->messageBackground->Object()).WorldRect();
        for (const char* name : buttons) {
            // A missing button is reported by name and then skipped, so the remaining names are
            // still measured. ASSERT_TRUE can't be used here, since it needs a function that
            // returns void.
            const Ref<SceneObject> button = Gameplay()->GetView<View>()->Object().FindDescendant(name);
            EXPECT_TRUE(button) << name;
            if (button) EXPECT_FALSE(RectTransform::Of(*button).WorldRect().Overlaps(toast)) << name;
        }
        return toast;
    }
    /// Steps a second frame by frame and fails on any frame that draws the toast over the named buttons of the view,
    /// from the first frame that draws them.
    template <class View>
    static void ExpectNoFrameDrawsTheToastOver(std::initializer_list<const char*> buttons) {
        std::vector<PlacedGraphic> graphics;
        // Collects every hit instead of failing at the first, so one run lists them all, such as
        // "ShowRealId on frame 3". The set keeps one entry per button and frame, however many of
        // the button's graphics are covered.
        std::set<std::string> covered;
        int framesWithButtons = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            Testing::RunFrames();
            const Ref<View> view = Gameplay()->GetView<View>();
            const Ref<ToastMessageView> toast = GlobalUI()->GetView<ToastMessageView>();
            // A card just asked for may not exist in the first frames, and a toast that is gone
            // can cover nothing; such frames are passed over and don't count as frames with
            // buttons.
            if (!view || !toast) continue;
            CanvasWalk::Collect(graphics);
            // A graphic at zero alpha is in the walk but can't be seen, so neither a toast nor a
            // button counts until its alpha rises above zero.
            const auto drawn = [](const PlacedGraphic& placed) { return placed.state.alpha > 0; };
            const auto shownToast = std::ranges::find_if(graphics, [&](const PlacedGraphic& placed) {
                return placed.graphic == toast->messageBackground.Get() && drawn(placed);
            });
            bool buttonsDrawn = false;
            for (const char* name : buttons) {
                const Ref<SceneObject> button = view->Object().FindDescendant(name);
                // A failure here returns from this helper only; the calling test goes on.
                ASSERT_TRUE(button) << name;
                for (const PlacedGraphic& placed : graphics) {
                    // A button is made of several graphics, so each one beneath its object is
                    // compared on its own, and a single overlap is enough.
                    if (!drawn(placed) || !placed.graphic->Object().IsChildOf(button)) continue;
                    buttonsDrawn = true;
                    if (shownToast != graphics.end() && placed.ScreenRect().Overlaps(shownToast->ScreenRect()))
                        covered.insert(fmt::format("{} on frame {}", name, frame));
                }
            }
            framesWithButtons += buttonsDrawn;
        }
        // Without this count the check below would pass on an empty set even if the card had never
        // been drawn.
        EXPECT_GT(framesWithButtons, 0) << "the buttons were drawn";
        EXPECT_THAT(covered, testing::IsEmpty()) << "drawn under the toast";
    }
};

// Both flags are free of each other, so a test can build a real but risky licence or a fake one
// that looks normal; the other values are fixed, which lets a test expect "212" on the card.
LicenseIdData Licence(bool isReal, bool isRisky) {
    return {.playerName = "Rashid",
            .accountCreated = "01 March 2026",
            .numberOfTimesStopped = 4,
            .driftPoints = 1200,
            .highestSpeed = 212,
            .isPlayerRisky = isRisky,
            .isRealIdShown = isReal,
            .drifterBackendId = "drifter-1"};
}

TEST_F(LicenseViewsTest, TheOfficerArrestsARiskyRealLicenceForNothingAndPaysForAnyOther) {
    PlayAs("Police");
    // Stays empty until a button answers, so a callback that never runs fails the comparison
    // instead of matching a default pair of false values.
    std::optional<std::pair<bool, bool>> answer;
    Owner caller;
    const Action<bool, bool> respond{&caller, [&](bool arrest, bool paid) { answer = {arrest, paid}; }};

    Gameplay()->ShowView<PoliceLicenseView>(
        PoliceLicenseViewData{.licenseIdData = Licence(true, true), .onCheckIDResponse = respond});
    Play("wait view PoliceLicenseView");
    PoliceLicenseView& view = *Gameplay()->GetView<PoliceLicenseView>();
    EXPECT_EQ(view.card.riskStatus->GetText(), Localized("RISKY"));
    EXPECT_EQ(view.card.riskStatus->GetColor(), view.card.riskyColor);
    // No price is shown for a licence that is both real and risky, which matches the unpaid arrest
    // expected below.
    EXPECT_FALSE(view.currencyRect->IsActiveSelf());
    EXPECT_EQ(view.card.maxSpeed->GetText(), "212");
    Play("tap ArrestDrifter\nwait gone PoliceLicenseView");
    EXPECT_EQ(answer, std::make_pair(true, false));

    Gameplay()->ShowView<PoliceLicenseView>(
        PoliceLicenseViewData{.licenseIdData = Licence(false, false), .onCheckIDResponse = respond});
    Play("wait view PoliceLicenseView");
    EXPECT_EQ(view.card.riskStatus->GetText(), Localized("NORMAL"));
    EXPECT_TRUE(view.IsPaymentRequiredForArrest());
    Play("tap DismissDrifter\nwait gone PoliceLicenseView");
    // The first showing left {true, false} here, so {false, false} proves that the second one
    // answered as well. Letting the drifter go costs nothing, even where an arrest would have to
    // be paid for.
    EXPECT_EQ(answer, std::make_pair(false, false));
}

TEST_F(LicenseViewsTest, ADrifterWithNothingToHideMayShowOnlyTheRealLicence) {
    PlayAs("Drifter");
    // Set before the card is shown: with 10 it reads NORMAL, while the tests that use 5000 get
    // RISKY and a fake licence that can be handed over.
    Asset<DriftDataVariable>()->Value().driftPointsForRisk = 10;
    std::optional<bool> shownReal;
    Owner caller;
    Gameplay()->ShowView<DrifterLicenseView>(
        DrifterLicenseViewData{.onShowIDResponse = {&caller, [&](bool isReal) { shownReal = isReal; }}});
    Play("wait view DrifterLicenseView");
    DrifterLicenseView& view = *Gameplay()->GetView<DrifterLicenseView>();
    EXPECT_EQ(view.card.riskStatus->GetText(), Localized("NORMAL"));
    EXPECT_FALSE(view.fakeButton->IsInteractable());
    EXPECT_FALSE(view.forceFakeButton->Object().IsActiveSelf());
    Play("tap ShowRealId\nwait gone DrifterLicenseView");
    EXPECT_EQ(shownReal, true);
}

TEST_F(LicenseViewsTest, TheLicencesCountdownKeepsToRealTimeThroughFramesLongerThanTheLoopSteps) {
    PlayAs("Drifter");
    Asset<CareerData>()->Value().gameCareerConfig.drifterCareer.showIdTimer = 20;
    Owner caller;
    Gameplay()->ShowView<DrifterLicenseView>(DrifterLicenseViewData{.onShowIDResponse = {&caller, [](bool) {}}});
    Play("wait view DrifterLicenseView");
    // A busy phone's frames, each of which the loop steps by a third of a second at most.
    for (int frame = 0; frame < 10; ++frame) Application::RunFrame(0.6);
    // Ten frames of 0.6 seconds are 6 seconds of real time, leaving at most 14 of the 20. Steps of
    // a third of a second would take off only about 3.3 and leave the text near 16.
    EXPECT_EQ(Gameplay()->GetView<DrifterLicenseView>()->card.timerText->GetText(), LocalizedDynamic("Seconds", 13));
    Play("tap ShowRealId\nwait gone DrifterLicenseView");
}

TEST_F(LicenseViewsTest, AFakeLicenceThatNobodyHandsOverIsRefusedAndTheSpinnerGoes) {
    PlayAs("Drifter");
    Asset<DriftDataVariable>()->Value().driftPointsForRisk = 5000;
    auto* drifter = Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>();
    ASSERT_TRUE(drifter);
    // Drops every listener, so the request for a fake licence goes out with nobody to grant it.
    drifter->onFakeIdAbilityUsed.Clear();
    Gameplay()->ShowView<DrifterLicenseView>(DrifterLicenseViewData{});
    Play("wait view DrifterLicenseView");
    DrifterLicenseView& view = *Gameplay()->GetView<DrifterLicenseView>();
    EXPECT_EQ(view.card.riskStatus->GetText(), Localized("RISKY"));
    ASSERT_TRUE(view.fakeButton->Object().IsActive() && view.fakeButton->IsInteractable())
        << "a new drifter starts with fake licences";
    Play("tap ShowFakeId\nwait gone DrifterLicenseView");
    // Checked once the card has gone: a refusal must also end the processing it began, or the
    // spinner would stay over the game.
    EXPECT_EQ(Spinners(), 0);
    Play("wait text \"That didn't work. Your real licence was shown.\"");
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

using Testing::Look;

class LicenseLookTest : public Testing::GameTest, public testing::WithParamInterface<Look> {};

TEST_P(LicenseLookTest, BothLicencesFitTheScreen) {
    // The look is taken before signing in, so every later screen is laid out at that size and in
    // that language.
    TakeLook(GetParam());
    Play(R"(include steps/sign_in.scenario
            wait gone SceneLoaderView
            play career Drifter
            play start
            wait gone SceneLoaderView
            wait view GamePlayView)");
    Asset<DriftDataVariable>()->Value().driftPointsForRisk = 5000;
    const Ref<UIManager> play = ViewManagerOf(ViewLayer::Gameplay);
    play->ShowView<DrifterLicenseView>(DrifterLicenseViewData{});
    Play("wait view DrifterLicenseView\nexpect fits");
    // The drifter's card goes first, so the second check measures the officer's card without the
    // other still up.
    play->HideView<DrifterLicenseView>();
    play->ShowView<PoliceLicenseView>(PoliceLicenseViewData{.licenseIdData = Licence(false, true)});
    Play("wait view PoliceLicenseView\nexpect fits");
}

// Joins the helpers of LicenseViewsTest with a Look parameter. SetUp takes the look before the
// test body runs, and so before PlayAs signs in.
class LicenceToastTest : public LicenseViewsTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override { TakeLook(GetParam()); }
};

// As a stop begins, the toast comes and then the licence in the same moment: Real and Fake are never drawn under it.
TEST_P(LicenceToastTest, TheStopsToastLeavesRealAndFakeClearFromTheirFirstFrame) {
    PlayAs("Drifter");
    Owner caller;
    // No frame is run between the toast and the card, so the helper below sees the card from its
    // very first frame.
    GlobalUI()->ShowToastMessageView("Stopped by police Message", MessageType::Error);
    Gameplay()->ShowView<DrifterLicenseView>(DrifterLicenseViewData{.onShowIDResponse = {&caller, [](bool) {}}});
    ExpectNoFrameDrawsTheToastOver<DrifterLicenseView>({"ShowRealId", "ShowFakeId"});
    // Runs after the frame-by-frame check, when a second has passed, and compares the whole boxes
    // where they have come to rest.
    ExpectClearOfTheToast<DrifterLicenseView>({"ShowRealId", "ShowFakeId"});
    Play("tap ShowRealId\nwait gone DrifterLicenseView");
}

// The officer asked for the licence a moment before it came: the toast that says so is never drawn over Let go and
// Arrest, and stays on the screen.
TEST_P(LicenceToastTest, TheWaitForTheLicenceLeavesLetGoAndArrestClear) {
    PlayAs("Police");
    GlobalUI()->ShowToastMessageView("Wait Drifter Response Message", MessageType::Information);
    Play("wait view ToastMessageView\nwait 0.3");
    Gameplay()->ShowView<PoliceLicenseView>(PoliceLicenseViewData{.licenseIdData = Licence(false, false)});
    ExpectNoFrameDrawsTheToastOver<PoliceLicenseView>({"DismissDrifter", "ArrestDrifter"});
    // If the toast had already timed out, the buttons would be clear for the wrong reason, and the
    // helper on the next line would have no view to measure.
    ASSERT_TRUE(GlobalUI()->IsShowing<ToastMessageView>()) << "the toast still stands";
    const Rect toast = ExpectClearOfTheToast<PoliceLicenseView>({"DismissDrifter", "ArrestDrifter"});
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    // Pushing the toast off the screen would also clear the buttons, so its top and bottom edges
    // must both stay within the screen's height.
    EXPECT_TRUE(toast.y >= 0 && toast.Max().y <= screen.y) << "the toast stays on the screen";
    Play("tap DismissDrifter\nwait gone PoliceLicenseView");
}

// Three shapes, 16:9, 20:9 and 4:3, each in English and in right-to-left Arabic; with two tests in
// the suite that makes twelve runs.
INSTANTIATE_TEST_SUITE_P(Sizes, LicenceToastTest,
                         testing::Values(Look{1280, 720, "en"}, Look{1280, 720, "ar"}, Look{2400, 1080, "en"},
                                         Look{2400, 1080, "ar"}, Look{1440, 1080, "en"}, Look{1440, 1080, "ar"}));

INSTANTIATE_TEST_SUITE_P(Sizes, LicenseLookTest,
                         testing::Values(Look{1920, 1080, "en"}, Look{1920, 1080, "ar"}, Look{2400, 1080, "en"},
                                         Look{2400, 1080, "ar"}, Look{1440, 1080, "en"}, Look{1440, 1080, "ar"}));

}  // namespace
}  // namespace NORV::Velkor
