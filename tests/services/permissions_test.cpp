/*
 * Checks how PermissionManager combines the phone's own permission state with the answers stored
 * in the preferences, and how the game handles the settings page and the tracking prompt. Ask
 * sends a request and plays scenario lines that answer the phone's prompt, while GrantOnThePhone
 * goes past PermissionManager. The API level is shared by the whole process, so the fixture puts
 * it back after each test.
 */
#include "platform/phone/permissions.h"
#include "core/data/player_config.h"
#include "core/utility/permission_manager.h"
#include "platform/base/preferences.h"
#include "services/data/consent_events.h"
#include "services/permissions/att_permission_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using enum PermissionCallbackType;

// The fixture is an Owner itself, so it can stand as the owner of the callbacks and tasks that the
// tests hand out.
class PermissionsTest : public GameTest, public Owner {
protected:
    PermissionsTest() { Play("wait 0.1"); }
    ~PermissionsTest() override {
        Permissions::SetApiLevel(34);
        PermissionManager::ForgetAndroidSdkLevel();
    }

    // PermissionManager must forget the level after the change, or it could go on answering for
    // the previous device.
    void OnDevice(int apiLevel) {
        Permissions::SetApiLevel(apiLevel);
        PermissionManager::ForgetAndroidSdkLevel();
    }
    /// The answers of one request; the lines answer the phone's prompt if it comes up.
    std::vector<PermissionCallbackType> Ask(void (*request)(PermissionManager::Callback), const std::string& lines) {
        std::vector<PermissionCallbackType> answers;
        // The callback writes into a local vector, so the lines played next must last until the
        // answer has come.
        request({this, [&](PermissionCallbackType answer) { answers.push_back(answer); }});
        Play(lines);
        return answers;
    }
    /// The player allows it on the phone's prompt, outside the game's own bookkeeping.
    void GrantOnThePhone(const std::string& permission) {
        Permissions::Request(permission, {});
        Play("tap \"Phone Allow\"");
    }
};

TEST_F(PermissionsTest, ARefusalForGoodIsNeverAskedAgainUntilThePhoneGrantsIt) {
    // Stored answers are 1 for a refusal, 2 for a grant and 3 for a refusal for good.
    Preferences::SetInt(PermissionManager::MicPreference, 3);
    // The lines tap nothing: the answer has to come from the stored 3 alone.
    EXPECT_EQ(Ask(&PermissionManager::RequestMicPermission, "wait 0.2\nexpect fits"),
              std::vector{DeniedAndDontAskAgain});
    Play("wait hidden PermissionSheet");

    // Granted in the system settings since: that holds, and the old refusal stays stored as it was.
    GrantOnThePhone("android.permission.RECORD_AUDIO");
    EXPECT_EQ(Ask(&PermissionManager::RequestMicPermission, "wait 0.1"), std::vector{Granted});
    EXPECT_EQ(Preferences::GetInt(PermissionManager::MicPreference), 3);
}

TEST_F(PermissionsTest, PicturesAndSoundFilesShareOneAnswerOnOlderPhones) {
    // Up to level 32 both kinds of file fall under one storage permission; from 33 on pictures
    // have their own.
    OnDevice(32);
    EXPECT_EQ(PermissionManager::ReadPhotosPermissionName(), "android.permission.READ_EXTERNAL_STORAGE");
    EXPECT_EQ(Ask(&PermissionManager::RequestReadPhotosPermission, "tap \"Phone Never\""),
              std::vector{DeniedAndDontAskAgain});
    EXPECT_EQ(Preferences::GetInt(PermissionManager::ReadExternalStoragePreference), 3);
    // Nobody taps here either, as the answer given for pictures already decides for sound.
    EXPECT_EQ(Ask(&PermissionManager::RequestReadMediaAudioPermission, "wait 0.1\nwait hidden PermissionSheet"),
              std::vector{DeniedAndDontAskAgain});

    OnDevice(33);
    EXPECT_EQ(PermissionManager::ReadPhotosPermissionName(), "android.permission.READ_MEDIA_IMAGES");
    EXPECT_EQ(Ask(&PermissionManager::RequestReadPhotosPermission, "tap \"Phone Deny\""), std::vector{Denied});
    // Stored under another preference than the 3 from level 32, which is why the phone could ask
    // again.
    EXPECT_EQ(Preferences::GetInt(PermissionManager::ReadPhotosPreference), 1);
    // A refusal that is not for good lets the next request ask again.
    EXPECT_EQ(Ask(&PermissionManager::RequestReadPhotosPermission, "tap \"Phone Allow\""), std::vector{Granted});
    EXPECT_EQ(Preferences::GetInt(PermissionManager::ReadPhotosPreference), 2);
    // On level 33 the grant for pictures does not extend to sound files.
    EXPECT_FALSE(PermissionManager::CheckReadMediaAudioPermission());
}

TEST_F(PermissionsTest, TheGameWaitsForTheSettingsPageToClose) {
    bool isBack = false;
    PermissionManager::RedirectToSettingPermissions();
    StartTask(this, PermissionManager::WaitForApplicationResume({this, [&] { isBack = true; }}));
    // A full second with the page still open must not count as a return.
    Play("wait 1");
    EXPECT_FALSE(isBack);
    Play("tap \"Phone Cancel\"\nwait 0.1");
    EXPECT_TRUE(isBack);
}

TEST_F(PermissionsTest, ATrackingPromptIsExplainedFirstAndItsAnswerSettlesTrackingConsent) {
    Play("include steps/sign_in.scenario");
    PlayerConfig& config = Asset<PlayerConfigScriptableData>()->Value();
    const Ref<ATTPermissionManager> tracking = GetManager<ATTPermissionManager>();
    ASSERT_TRUE(tracking);
    const Heard<bool> authorized(*Asset(Events::TrackingAuthorized));
    // Cleared by hand, so that a later true can only come from the tracking answer.
    config.isATTDone = false;

    tracking->AppRequestTrackingAuthStatus("true");
    Play("wait text \"ATT Title\"\nexpect fits");
    // The explanation alone does not count as the prompt; only "Okay" leads on to it.
    EXPECT_FALSE(ATTPermissionManager::IsTrackingPermissionShown());
    Play("tap \"Okay\"");
    EXPECT_TRUE(ATTPermissionManager::IsTrackingPermissionShown());
    EXPECT_FALSE(config.isATTDone);

    tracking->AppRequestTrackingCallback("false");
    // A refusal settles the matter just as a grant would; the event carries which of the two it
    // was.
    EXPECT_TRUE(config.isATTDone);
    EXPECT_EQ(authorized, std::vector{false});
}

}  // namespace
}  // namespace NORV::Testing
