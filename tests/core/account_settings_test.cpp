/*
 * Plays scenarios through the whole game to see which settings, counters and deletion answers come
 * out after restarts and server replies. The cases sign in, change shared assets or raise events,
 * then let the game run before they restart or look. Those waits matter, since saving and the
 * services' answers need running time.
 */
#include "backend/data/backend_player.h"
#include "core/data/game_settings.h"
#include "gameplay/missions/data/challenge_data.h"
#include "platform/base/preferences.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/application.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

/// The settings, in the whole game and against the local services.
class AccountSettingsTest : public Testing::GameTest, public Owner {
protected:
    static GameSettingConfig& Settings() { return Asset<GameSettingScriptableData>()->Value(); }

    void SignIn() { Play("include steps/sign_in.scenario\nwait 1"); }
};

TEST_F(AccountSettingsTest, AnArabicDeviceStartsInArabicUntilThePlayerChoosesEnglish) {
    options.language = "ar";
    SignIn();
    EXPECT_TRUE(Canvas::IsRightToLeft());

    Settings().gamePlayConfig.languageCode = GameLanguageCode::EN;
    Asset<ChangeGameLanguageEvent>()->Raise(GameLanguageCode::EN);
    EXPECT_FALSE(Canvas::IsRightToLeft());
    Asset(Events::GamePlayChanges)->Raise();
    Play("wait 0.5");

    Restart();
    // The device still reports Arabic, so English must hold both straight after the restart and
    // once the game is initialized.
    Play("expect game.language == en\nwait probe game.initialized\nexpect game.language == en");
}

TEST_F(AccountSettingsTest, SettingsComeBackFromTheAccountAlone) {
    SignIn();
    Settings().soundConfig.music = 0.25f;
    Settings().graphicsConfig.activeGraphicPreset = {.resolution = 0.5f, .fpsQuality = GameFpsQuality::High};
    Asset(Events::GameGraphicsChanges)->Raise();
    Play("wait 0.5");

    // With its preferences gone the device knows nothing but how to reach the account.
    Preferences::DeleteAll();
    Restart();
    SignIn();
    EXPECT_EQ(Settings().soundConfig.music, 0.25f);
    EXPECT_EQ(Settings().graphicsConfig.activeGraphicPreset.resolution, 0.5f);
    // 45 is the frame rate that belongs to the High quality stored above.
    EXPECT_EQ(Application::TargetFrameRate(), 45);
}

TEST_F(AccountSettingsTest, OnlyTheFirstSignInOfANewDayResetsTheChallengeCounters) {
    Clock::Hold(DateTime(2030, 6, 1, 12));
    // With no offset the local date is the clock's own: 12:00 plus 1 h is 13:00 on the same day,
    // and 12 h more is 01:00 on the next.
    Clock::SetTimeZone(TimeSpan::Zero());
    SignIn();
    SendPlayerData("ChallengeCounters", R"({"StreetRace":3,"DriftPoint":1})", {});
    const auto countersAfter = [this](const std::string& absence) {
        Play("wait 0.5\nclock +" + absence);
        Restart();
        Play("wait probe game.initialized\nwait 1");
        return Asset<ChallengeCountersData>()->Value();
    };
    EXPECT_EQ(countersAfter("1h").ValueOr(ChallengeModeType::StreetRace, 0), 3);
    EXPECT_EQ(countersAfter("12h").Values(), std::vector(4, 0));
    Clock::Reset();
}

TEST_F(AccountSettingsTest, ADeletionIsReportedAsDoneOnlyWhenItWas) {
    SignIn();
    std::vector<bool> answers;
    // One listener serves the request and every deletion, so answers holds the replies in the
    // order they came.
    const Action<bool> note{this, [&](bool success) { answers.push_back(success); }};
    Asset<RequestToDeletePlayerAccountEvent>()->Raise({note});
    Play("wait 0.5");
    EXPECT_TRUE(Asset<BackendPlayerScriptableData>()->UserData().contains(Constant::PlayerRequestToDelete));
    // The server keeps the account through the waiting period, whatever the game asks.
    Asset<DeletePlayerAccountEvent>()->Raise(note);
    Play("wait 0.5\nclock +169h");

    for (const char* server : {"server down", "server up"}) {
        Play(server);
        Asset<DeletePlayerAccountEvent>()->Raise(note);
        Play("wait 0.5");
    }
    // In order: the request is accepted, the deletion is refused within the waiting period, it
    // fails with the server down, and it succeeds once the server is back after 169 hours.
    EXPECT_EQ(answers, (std::vector{true, false, false, true}));
}

}  // namespace
}  // namespace NORV::Velkor
