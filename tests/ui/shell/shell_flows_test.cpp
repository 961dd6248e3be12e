/*
 * Plays scenario text against the running game and raises its events directly, then checks the
 * screens, probes and log that follow. One fixture signs in and waits at the home screen before
 * each test, for flows that interrupt a signed-in player. The other begins at the login screen and
 * signs up by email, for the name that a new account lacks. Steps in one script run in order, so
 * each wait must come before the check or tap that relies on it.
 */
#include "backend/data/account_events.h"
#include "core/data/scene_flow.h"
#include "core/data/title_configs.h"
#include "economy/data/economy_events.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "support/game_fixture.h"
#include "ui/data/social_media_data.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/home/home_views.h"
#include "ui/shell/email_login_view.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/shell_views.h"
#include "ui/shell/social_media_utils.h"
#include "ui/shell/startup_views.h"

namespace NORV::Velkor {
namespace {

class ShellFlowsTest : public Testing::GameTest {
protected:
    // The loading screen must be gone as well: one left over from the sign-in would fail the test
    // that expects none, and would satisfy the next wait for one at once.
    void SetUp() override { Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView"); }

    Testing::LogCapture log;
};

// Both level-ups are raised before any step is played, so the second arrives while the first is
// still unseen.
TEST_F(ShellFlowsTest, LevelUpsThatComeTogetherAreEachSeenInTurn) {
    std::vector<std::string> seen;
    for (const char* level : {"3", "4"}) {
        // `level` is captured by value because each callback runs after its turn of the loop has
        // ended; `seen` is captured by reference and outlives the steps that fill it.
        Asset<LevelUpdateScriptableEvent>()->Raise(
            {.oldLevel = "2", .nextLevel = level, .OnLevelViewHide = {ApplicationOwner(), [&seen, level] {
                                                                          seen.emplace_back(level);
                                                                      }}});
    }
    Play("wait view LevelUpView\nwait text 3\ntap Continue\nwait 1");
    // Only the first screen has been dismissed here. Two callbacks at once, or the later level
    // replacing the earlier one, would give another list.
    EXPECT_EQ(seen, (std::vector<std::string>{"3"}));
    Play("wait view LevelUpView\nwait text 4\ntap Continue\nwait 1\nexpect ui.blocked == false");
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "4"}));
}

TEST_F(ShellFlowsTest, LinkingAnAccountBringsNoLoadingScreen) {
    Asset<LoginProfileRequestEvent>()->Raise({.profileType = ProfileType::None, .isLinkingAccount = true});
    // The second's wait gives a loading screen time to come up; checked at once, its absence would
    // prove little.
    Play("wait 1\nexpect ui.blocked == false");
    EXPECT_FALSE(ViewManagerOf(ViewLayer::Global)->IsShowing<SceneLoaderView>());
    EXPECT_TRUE(ViewManagerOf(ViewLayer::Main)->IsShowing<HomeView>());
}

TEST_F(ShellFlowsTest, ATagLineWithoutTheLanguageGivesWayToTheGamesOwn) {
    // The only line is English, so Arabic finds none of its own further down.
    Asset<LoadingTagLineData>()->Value() = {LanguageTexts{{"en", "Drive safely"}}};
    const auto showLoading = [this] {
        Asset(Events::SceneLoadingStart)->Raise();
        Play("wait view SceneLoaderView\nwait 1");
        // Read while the screen is still up, before the completion event takes it away.
        const std::string line = Scenes::FindFirst<SceneLoaderView>()->loadingTagLine->GetText();
        Asset(Events::SceneLoadingComplete)->Raise();
        Play("wait gone SceneLoaderView");
        return line;
    };
    EXPECT_EQ(showLoading(), "Drive safely");
    Localization::SetLanguage(Localization::Arabic);
    // The rebuilt screen picks a line once it has its own background, from its second showing on.
    showLoading();
    // `Localized` looks the key up in the language now set, so the expected text is the Arabic
    // one.
    EXPECT_EQ(showLoading(), Localized("Velkor is for enhance drifters skills"));
}

TEST_F(ShellFlowsTest, ASocialLinkWithoutItsAccountOpensNothing) {
    const Ref<SceneObject> holder =
        ViewManagerOf(ViewLayer::Main)->GetView(TypeId::Of<HomeView>())->Object().CreateChild("Links", false);
    AddSocialLinks(Kit::Box(*holder));
    const Ref<SocialMediaUtils> links = holder->GetComponentInChildren<SocialMediaUtils>(Search::IncludeInactive);
    // Only the YouTube name is given, which leaves Instagram without an account.
    Asset<SocialMediaData>()->Value() = {{SocialMediaPlatforms::youtubeUserName, "velkor"}};

    links->OpenInstagramApp();
    EXPECT_TRUE(log.Contains("names no instaGramUserName"));
    // This has to come before the YouTube link is opened, which logs the same words.
    EXPECT_FALSE(log.Contains("[Device] Opening"));
    links->OpenYoutubeApp();
    EXPECT_TRUE(log.Contains("velkor"));
    // One opening after two calls: none from Instagram and one from YouTube.
    EXPECT_EQ(log.Count("[Device] Opening"), 1);
}

class EmailSignUpTest : public Testing::GameTest {
protected:
    /// Up to the panel where a new account's name and password are given.
    void ComeToThePasswordPanel() {
        // Stops short of SavePassword, so that a test can still fill in or hide the name field
        // before the account is made.
        Play(R"(wait view LoginView
wait 0.5
tap Email
tap SignUp
tap RegisterEmail
type "sara@example.com"
tap SendCode
wait text "Otp Send Successfully"
tap Code
type code sara@example.com
tap Verify
tap NewPassword
type "Dunes2030"
tap RepeatPassword
type "Dunes2030")");
    }
    /// Another account holds "Sara Dunes" already, and the new one asks for it as it signs up.
    void SignUpUnderATakenName() {
        // The name must be taken before SavePassword sends it, or the sign-up would get it.
        GetDriver().Game().Services()->Backend().Arrange([](const LocalServices::Realm& realm) {
            LocalServices::Player::Create(realm).SetDisplayName("Sara Dunes");
        });
        ComeToThePasswordPanel();
        Play(R"(tap RegisterName
type "Sara Dunes"
tap SavePassword
wait text "Name not available")");
    }
};

TEST_F(EmailSignUpTest, ANameTakenAlreadyIsToldAndAskedForAgainAtHome) {
    SignUpUnderATakenName();
    // The refused name does not stop the sign-up, which still reaches home. The first toast must
    // be gone before the name is tried again, since its words would satisfy the second wait. The
    // field keeps what was typed: five backspaces turn "Sara Dunes" into "Sara ", and "Sands"
    // makes it "Sara Sands".
    Play(R"(wait view HomeView
wait probe home.name == "Guest driver"
wait shown AccountName
wait gone ToastMessageView
tap AccountName
type "Sara Dunes"
tap ConfirmName
wait text "Name not available"
expect player.name == "Enter Your Name"
tap AccountName
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type "Sands"
tap ConfirmName
wait gone ChooseNameView
wait probe home.name == "Sara Sands")");
}

// The welcome tutorial asks for a name; skipped at its welcome, it leaves the name to ask at home at once, and the next
// tutorial's panel waits out of sight beneath the question.
TEST_F(EmailSignUpTest, ANameTakenAlreadyAndTheWelcomeSkippedIsAskedForAtHomeAtOnce) {
    meetsTutorial = true;
    SignUpUnderATakenName();
    // The tutorial is already at its popup step while its buttons are hidden; they show only once
    // ChooseNameView has gone.
    Play(R"(include steps/skip_the_welcome.scenario
wait shown AccountName
wait probe tutorial.step == PopupMessageStep
wait hidden TutorialContinue
wait hidden SkipTutorial
expect home.name == "Guest driver"
wait gone ToastMessageView
tap AccountName
type "Sara Sands"
tap ConfirmName
wait gone ChooseNameView
wait probe home.name == "Sara Sands"
wait shown TutorialContinue
tap TutorialContinue
wait shown TutorialBlocker)");
}

// Before the sign-up asked for a name, an account was made with none; its player is asked once, at home, and the name
// stays the account's.
TEST_F(EmailSignUpTest, AnAccountMadeWithoutANameIsAskedForOneAtHomeOnce) {
    ComeToThePasswordPanel();
    // Done once the panel is up, as the view is fetched from the running game; with the field
    // hidden, SavePassword goes through without a name.
    GlobalUI()->GetView<EmailLoginView>()->registerName->Object().SetActive(false);
    // An empty name is refused and the button stays touchable for another try. After the restart,
    // the second's wait lets a repeated question appear before its absence is checked.
    Play(R"(tap SavePassword
wait view HomeView
wait shown AccountName
expect home.name == "Guest driver"
expect views lacks WhatsNewView
tap ConfirmName
wait text "Please ensure the player's name is not empty or only spaces."
expect ui.touchable contains ConfirmName
tap AccountName
type "Sara Dunes"
tap ConfirmName
wait gone ChooseNameView
wait probe home.name == "Sara Dunes"
expect player.name == "Sara Dunes"
restart
wait view HomeView
wait gone SceneLoaderView
wait 1
expect views lacks ChooseNameView
expect home.name == "Sara Dunes")");
}

}  // namespace
}  // namespace NORV::Velkor
