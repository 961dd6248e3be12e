/*
 * Drives the settings screen by script and reads the results from the audio bus, the language, the
 * stored configuration and the views that appear. The fixture signs in at low quality and opens
 * the screen, so a test begins with it in view. Tests about what lasts go through a restart before
 * they look again. The account tests also switch the server off, move the clock or silence an
 * event.
 */
#include "core/data/audio_buses.h"
#include "core/data/game_settings.h"
#include "platform/audio/audio.h"
#include "platform/base/preferences.h"
#include "platform/localization/localization.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

class SettingsTest : public Testing::GameTest {
protected:
    void SetUp() override {
        options.quality = "low";
        Play("include steps/sign_in.scenario");
        Open();
    }
    void Open() { Play("wait view HomeView\nwait gone SceneLoaderView\ntap Settings\nwait view GameSettingsView"); }
    // Leaves the screen by its own button and gives it a second before restarting; opening it
    // again lets the next taps start from the same place as after SetUp.
    void CloseAndRestart() {
        Play("tap Back\nwait gone GameSettingsView\nwait 1");
        Restart();
        Open();
    }
    static GameSettingConfig& Settings() { return Asset<GameSettingScriptableData>()->Value(); }
};

TEST_F(SettingsTest, ChangesActAtOnceAndOutlastARestart) {
    Play("tap SoundTab\ntap MusicVolume");
    EXPECT_NEAR(Audio::GetBus(Buses::Music).Volume(), 0.5f, 0.05f);
    Play(
        "tap ControlsTab\ntap Steering0\ntap Transmission1\ntap GraphicsTab\ntap Quality1\ntap GameTab\ntap "
        "SpeedUnit1");
    Play("tap Language0\nwait 1\nwait view GameSettingsView");
    EXPECT_TRUE(Localization::IsRightToLeft());

    CloseAndRestart();
    EXPECT_TRUE(Localization::IsRightToLeft());
    EXPECT_NEAR(Settings().soundConfig.music, 0.5f, 0.05f);
    EXPECT_EQ(Settings().controlConfig.gameControlType, GameControlType::Steering);
    EXPECT_FALSE(Settings().controlConfig.isAutoTransmission);
    EXPECT_EQ(Settings().graphicsConfig.activeGraphicQuality, GraphicQuality::Med);
    EXPECT_EQ(Settings().gamePlayConfig.speedUnit, SpeedUnit::MPH);
}

TEST_F(SettingsTest, RefusesMoreThanTheLevelAllows) {
    // A copy, since a reference would follow the live settings and equal itself at the end.
    const GraphicPreset before = Settings().graphicsConfig.activeGraphicPreset;
    Play("tap GraphicsTab");
    // Any quality may be chosen (settings.scenario); what a quality allows is kept to.
    for (const std::string tab : {"Textures2", "Shadows4", "Bloom0"}) {
        // The toast has to go before the next tap, or it would satisfy the next wait in place of a
        // new one.
        Play("tap " + tab + "\nwait view ToastMessageView\nwait gone ToastMessageView");
    }
    EXPECT_EQ(Settings().graphicsConfig.activeGraphicQuality, GraphicQuality::Low);
    EXPECT_EQ(Settings().graphicsConfig.activeGraphicPreset, before);
}

TEST_F(SettingsTest, AnAccountIsDeletedOnlyAfterTheWaitingPeriod) {
    // The first request fails with the server down, so the wait is counted from the second. After
    // 167 hours, one short of seven days, deletion is still hidden; two more hours make 169 and
    // bring it out.
    Play(R"(tap AccountTab
            server down
            tap RequestDeletion
            tap "Yes"
            wait view ToastMessageView
            wait gone ProcessingView
            server up
            tap RequestDeletion
            tap "Yes"
            wait 1
            wait gone ProcessingView
            clock +167h)");
    CloseAndRestart();
    Play("tap AccountTab\nwait shown RequestDeletion\nwait hidden DeleteAccount\nclock +2h");
    CloseAndRestart();
    Play("tap AccountTab\ntap DeleteAccount\ntap \"Yes\"\nwait text \"Account Delet Message\"");
    Restart();
    Play("wait view LoginView");
}

TEST_F(SettingsTest, ADeletionRequestThatNobodyAnswersEndsInAMessage) {
    // With its listeners gone the request gets no answer, and the screen has to unblock itself and
    // offer the request again.
    Asset<RequestToDeletePlayerAccountEvent>()->RemoveListeners();
    Play(R"(tap AccountTab
            tap RequestDeletion
            tap "Yes"
            wait view ToastMessageView
            wait gone ProcessingView
            expect ui.blocked == false
            wait shown RequestDeletion)");
}

TEST_F(SettingsTest, HasNoAccountTabInPlay) {
    Play(R"(tap Back
            play start
            wait gone SceneLoaderView
            wait probe car.driven
            tap Pause
            tap "Settings"
            wait view GameSettingsView
            wait hidden AccountTab)");
}

}  // namespace
}  // namespace NORV::Velkor
