// The voice service's question for the microphone, answered on the phone's own prompt.

#include "core/utility/permission_manager.h"
#include "social/data/voice_service.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

class SilentVoice final : public VoiceService {
public:
    bool IsChannelJoined() const override { return false; }
};

class VoicePermissionTest : public Testing::GameTest, public Owner {
protected:
    VoicePermissionTest() { Play("wait 0.1"); }

    /// Asks for the microphone, answers the prompt with `lines`, and says what the voice service was told.
    std::string Ask(const std::string& lines) {
        std::string heard = "nothing";
        voice.onMicPermissionDenied = {this, [&heard] { heard = "denied"; }};
        voice.CheckAndRequestToMicPermission({this, [&heard] { heard = "granted"; }});
        Play(lines);
        return heard;
    }

    SilentVoice voice;
};

TEST_F(VoicePermissionTest, ARefusalForGoodIsKeptAndOnlyTheSettingsPageTurnsItRound) {
    EXPECT_EQ(Ask("tap \"Phone Deny\""), "denied");
    EXPECT_EQ(VoiceService::MicPermissionTypeInPrefs(), PermissionCallbackType::Denied);
    EXPECT_EQ(Ask("tap \"Phone Never\""), "nothing");
    EXPECT_EQ(VoiceService::MicPermissionTypeInPrefs(), PermissionCallbackType::DeniedAndDontAskAgain);
    EXPECT_EQ(Ask("wait 0.1"), "nothing");

    PermissionManager::RedirectToSettingPermissions();
    Play("tap \"Phone Allow All\"");
    EXPECT_EQ(Ask("wait 0.1"), "granted");
}

}  // namespace
}  // namespace NORV::Velkor
