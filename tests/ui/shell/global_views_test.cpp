/*
 * Checks the views that lie over the whole game: spinner, messages, loading screen, toasts,
 * currency counter and information pages. The tests raise events or call the global UI directly,
 * then let scenario lines run the frames and read the outcome. Most start from the login screen;
 * the last suite signs in and repeats its checks for several displays. Much of it depends on
 * timing, so the waits are part of what is tested.
 */
#include "economy/data/currency_data.h"
#include "platform/localization/localization.h"
#include "platform/phone/permissions.h"
#include "platform/scene/scene.h"
#include "support/game_fixture.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/info_views.h"
#include "ui/shell/message_views.h"
#include "ui/shell/shell_views.h"
#include "ui/shell/startup_views.h"

namespace NORV::Velkor {
namespace {

class GlobalViewsTest : public Testing::GameTest {
protected:
    // The global UI is up by the time the login screen shows, so the tests can use it from their
    // first line.
    void SetUp() override { Play("wait view LoginView"); }
};

TEST_F(GlobalViewsTest, TheSpinnerStaysUntilEveryRequestIsReleased) {
    const auto processing = Asset(Events::Processing);
    // Released while it is still being made.
    processing->Raise(true);
    // Both raises come before a frame has run, so the release meets a spinner that has not
    // appeared yet.
    processing->Raise(false);
    Play("wait 1\nexpect ui.spinner == false");

    // Three requests and two releases leave one open, which is enough to keep the spinner.
    for (bool request : {true, true, true, false, false}) processing->Raise(request);
    Play("wait 1\nexpect ui.spinner\nexpect fits");
    // The count goes from 1 to 0 and back to 1 within one frame; the hiding begun at 0 must not
    // win over the new request.
    for (bool request : {false, true}) processing->Raise(request);
    Play("wait 1\nexpect ui.spinner");
    processing->Raise(false);
    Play("wait 1\nexpect ui.spinner == false\nexpect ui.blocked == false");
}

TEST_F(GlobalViewsTest, AMessageShownByAnAnswerStaysToBeRead) {
    // Shows the second message from within the answer to the first, so closing the first must not
    // take the second with it.
    const Action<> showNext{GlobalUI(),
                            [] { GlobalUI()->ShowMessageView(MessageType::Notification, "Done", "Second"); }};
    GlobalUI()->ShowMessageView(PromptType::CancellablePrompt, MessageType::Warning, "Sure?", "First", showNext);
    Play(R"(wait text "First"
            wait 0.5
            expect fits
            tap "Yes"
            wait 1
            wait text "Second"
            tap "Okay"
            wait gone MessageView)");
}

TEST_F(GlobalViewsTest, TheLoadingScreenTakesEveryTouchUntilItHasFadedAway) {
    Play("wait gone SceneLoaderView\nexpect ui.touchable contains Guest");
    GlobalUI()->ShowView<SceneLoaderView>();
    Play("wait view SceneLoaderView\nexpect ui.touchable == []");
    const Ref<SceneLoaderView> loader = GlobalUI()->GetView<SceneLoaderView>();
    loader->Hide(false, false);
    // Frame by frame through the fade, to its very last.
    int frames = 0;
    // Looks before each short wait, so that every step of the fade is checked. The limit of 60
    // ends the loop if the screen never goes.
    for (; frames < 60 && loader->Object().IsActive(); ++frames) Play("expect ui.touchable == []\nwait 0.01");
    // Proves that a fade was really watched; a screen that vanished at once would pass the loop
    // without testing anything.
    EXPECT_GT(frames, 5);
    Play("wait gone SceneLoaderView\nexpect ui.touchable contains Guest");
}

TEST_F(GlobalViewsTest, AToastGrowsSidewaysAndKeepsItsOwnTimeAndPlace) {
    GlobalUI()->ShowComingSoonToast(100);
    Play("wait text \"Coming Soon...\"");
    // The reference is kept for the second toast too, which is shown by the same view.
    RectTransform& toast = GlobalUI()->GetView<ToastMessageView>()->messageBackground->Rectangle();
    const float narrow = toast.Width(), raised = toast.AnchoredPosition().y;
    Play("wait 0.2");
    // The text is wider than the toast's first width, so the toast has to grow past both that and
    // 200, while its height stays at 80.
    EXPECT_GT(toast.Width(), std::max(narrow, 200.0f));
    EXPECT_EQ(toast.Height(), 80);

    Play("wait 1.3");
    // The first toast is 1.5 seconds old here. The second takes over without the raise of 100, so
    // it must sit 100 lower and not inherit the place.
    GlobalUI()->ShowComingSoonToast();
    EXPECT_EQ(toast.AnchoredPosition().y, raised - 100);
    // The time counts from the second toast: it still shows after 1.9 seconds, when the rest of
    // the first one's time has long passed, and is gone after 2.1.
    Play("wait 1.9");
    EXPECT_TRUE(GlobalUI()->IsShowing<ToastMessageView>());
    Play("wait 0.2");
    EXPECT_FALSE(GlobalUI()->IsShowing<ToastMessageView>());
}

// Two sentences that tell the player what became of his progress, shown as he drives, where every toast went after two
// seconds whatever it said.
TEST_F(GlobalViewsTest, AToastOfTwoSentencesStaysLongEnoughToBeRead) {
    const std::string words = Localized("Mission Progress Held Out Of Space");
    // Guards the test's own premise: with a short text a long stay would prove nothing.
    ASSERT_GT(words.size(), 100u);
    Asset<ShowToastMessageEvent>()->Raise(
        {.messageKey = "Mission Progress Held Out Of Space", .messageType = MessageType::Error});
    Play(fmt::format("wait text \"{}\"\nwait 6\nexpect ui.texts contains \"{}\"", words, words));
    Play("wait gone ToastMessageView");
}

// Two notices waiting at one start, in either order, and a toast that cuts one short: each is read whole, and only a
// notice that was read whole counts as seen.
TEST_F(GlobalViewsTest, NoticesWaitTheirTurnAndEachCountsAsSeenOnlyOnceItWasShownWhole) {
    const Asset<ShowToastMessageEvent> toasts;
    const auto shownText = [] { return GlobalUI()->GetView<ToastMessageView>()->messageText->GetText(); };
    for (const bool isRequestFirst : {true, false}) {
        std::vector<std::string> seen;
        const auto notice = [&](std::string text) {
            // The text is used as its own key and is shown as it stands, which lets the test
            // compare the shown words with it.
            return ToastRequest{
                .messageKey = text, .isNotice = true, .onShown = {GlobalUI(), [&seen, text] { seen.push_back(text); }}};
        };
        const std::string first = isRequestFirst ? "Request dropped" : "Reward arrived";
        const std::string second = isRequestFirst ? "Reward arrived" : "Request dropped";
        toasts->Raise(notice(first));
        toasts->Raise(notice(second));
        // The same notice again is told once.
        toasts->Raise(notice(second));
        Play("wait 1");
        EXPECT_EQ(shownText(), first);
        // A toast that answers a tap is said at once; the notice that it cut short comes again after it.
        toasts->Raise({.messageKey = "Not now"});
        Play("wait 0.1");
        EXPECT_EQ(shownText(), "Not now");
        // The first notice was up for about a second when it was cut short, so its callback must
        // not have run.
        EXPECT_TRUE(seen.empty());
        Play("wait 2.5");
        EXPECT_EQ(shownText(), first);
        Play("wait 2.5");
        EXPECT_EQ(shownText(), second);
        EXPECT_EQ(seen, std::vector{first});
        Play("wait 2.5");
        // The second notice was raised twice but is listed once, after the first.
        EXPECT_EQ(seen, (std::vector{first, second}));
        Play("wait 1");
        EXPECT_FALSE(GlobalUI()->IsShowing<ToastMessageView>());
    }
}

TEST_F(GlobalViewsTest, ACounterCountsThroughAChangeAndNeverKeepsItsFlash) {
    // The row stays inactive until the counter is added, so the counter wakes up complete.
    const Ref<SceneObject> row = GlobalUI()->Object().CreateChild("Row", false);
    const Ref<CurrencyBinder> counter = AddCurrencyCounter(Kit::Box(*row), CurrencyType::Coin);
    row->SetActive(true);
    const Ref<Text> amount = counter->currencyCount;
    const Color plain = amount->GetColor();
    const auto announce = [](int balance, int delta) {
        Asset<CurrencyUpdateEvent>()->Raise({CurrencyType::Coin, balance, delta});
    };

    // A balance of 400 after a change of -600 means a count down from 1000. After half a second it
    // stands near 700, halfway, so the whole way takes about a second.
    announce(400, -600);
    // The same balance without a change must neither restart the count nor jump to its end.
    announce(400, 0);
    Play("wait 0.5");
    EXPECT_NEAR(std::stoi(amount->GetText()), 700, 20);
    EXPECT_EQ(amount->GetColor(), Colors::Red);
    EXPECT_FLOAT_EQ(amount->Object().LocalScale().x, 1.4f);

    // A new balance arrives in the middle of the count; the counter must end on 50 and not on the
    // 400 it was heading for.
    announce(50, 0);
    Play("wait 1");
    EXPECT_EQ(amount->GetText(), "50");
    announce(60, 10);
    Play("wait 0.5");
    // Hidden in the middle of the flash for +10, the counter must get its plain colour and size
    // back at once, or it would show them wrong when it returns.
    row->SetActive(false);
    EXPECT_EQ(amount->GetColor(), plain);
    EXPECT_EQ(amount->Object().LocalScale().x, 1);
}

struct Display {
    const char* language;
    int width, height;
};

class InfoViewsTest : public Testing::GameTest, public testing::WithParamInterface<Display> {};

TEST_P(InfoViewsTest, TheBookTheNewsTheSpinnerTheFrameRateAndThePhonesPromptsFit) {
    // The options are set before the first Play, so the game comes up with this language and size.
    options.language = GetParam().language;
    options.width = GetParam().width;
    options.height = GetParam().height;
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView");

    ViewManagerOf(ViewLayer::Main)->ShowView<GameInfoView>();
    Play("wait view GameInfoView\nwait 1\nexpect fits");
    const Ref<GameInfoView> book = Scenes::FindFirst<GameInfoView>();
    EXPECT_TRUE(book->imageParent->GetComponentInChildren<Image>()->GetSprite());

    // Both languages are filled in because the suite runs in English and in Arabic.
    Asset<WhatsNewConfigData>()->Value().items = {{.descriptionText = {{"en", "New dunes"}, {"ar", "كثبان جديدة"}}}};
    GlobalUI()->ShowView<WhatsNewView>();
    Play("wait view WhatsNewView\nexpect fits\ntap \"Okay\"\nwait gone WhatsNewView");

    GlobalUI()->ShowView<GameAnalyticsView>(GameAnalyticsViewData{.isFps = true});
    // Shown together with the frame rate, so that one check covers the fit of both.
    Asset(Events::Processing)->Raise(true);
    Play("wait view ProcessingView\nwait text \"FPS : 60\"\nexpect fits");
    Asset(Events::Processing)->Raise(false);
    Play("wait gone ProcessingView");

    // The phone's own prompt for a permission, and its settings page.
    Permissions::Request("android.permission.RECORD_AUDIO", {});
    Play("wait shown PermissionSheet\nexpect fits\ntap \"Phone Deny\"\nwait hidden PermissionSheet");
    Permissions::OpenAppSettings();
    Play("wait shown AppSettingsSheet\nexpect fits\ntap \"Phone Cancel\"\nwait hidden AppSettingsSheet");
}

// Covers three shapes of screen: 4:3 in English, and 16:9 and the long 20:9 in Arabic.
INSTANTIATE_TEST_SUITE_P(Displays, InfoViewsTest,
                         testing::Values(Display{"en", 1024, 768}, Display{"ar", 1280, 720},
                                         Display{"ar", 2400, 1080}));

}  // namespace
}  // namespace NORV::Velkor
