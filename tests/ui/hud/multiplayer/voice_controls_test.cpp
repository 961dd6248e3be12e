// The player's own voice buttons in online play.

#include "core/data/user_ban_data.h"
#include "driver/interface_inspector.h"
#include "online/data/online_player_data.h"
#include "platform/canvas/rect_transform.h"
#include "services/data/ad_events.h"
#include "social/data/voice_service.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/custom_toggle.h"
#include "ui/screens/hud/multiplayer/game_play_voice_controls.h"
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"

namespace NORV::Velkor {
namespace {

/// Writes down what the buttons ask of voice: "mic open", "mic closed", "all muted", "all heard".
class ListeningVoice final : public VoiceService {
public:
    bool IsChannelJoined() const override { return isJoined; }
    void MuteMicrophone(bool mute) override { asked.push_back(mute ? "mic closed" : "mic open"); }
    void MuteAll(bool mute) override { asked.push_back(mute ? "all muted" : "all heard"); }

    // The flag is set before the event goes out, so that a listener that asks IsChannelJoined
    // while handling it already hears yes.
    void Join() {
        isJoined = true;
        onConnectedToVoice.Invoke("channel");
    }

    bool isJoined = false;
    std::vector<std::string> asked;
};

// Runs the real buttons against a voice service that just keeps notes. Tests join a channel by
// hand, tap, and read the notes in the order in which they were made.
class VoiceControlsTest : public Testing::GameTest {
protected:
    void StartOnline() {
        Play("include steps/play.scenario\nwait view GamePlayView");
        // Has to be in place before the view is shown, so that the controls find this service when
        // they start.
        Asset<VoiceServiceData>()->Value() = voice;
        ViewManagerOf(ViewLayer::Gameplay)->ShowView<MultiplayerGamePlayView>();
        Play("wait view MultiplayerGamePlayView");
        // Inactive objects are searched too, as the buttons stay hidden until a channel is joined.
        controls = ViewManagerOf(ViewLayer::Gameplay)
                       ->GetView<MultiplayerGamePlayView>()
                       ->Object()
                       .GetComponentInChildren<GamePlayVoiceControls>(Search::IncludeInactive);
        ASSERT_TRUE(controls);
    }
    // Hands over the notes and leaves the list empty, so each expectation covers just what was
    // asked since the last call.
    std::vector<std::string> Asked() { return std::exchange(voice->asked, {}); }

    // Shared with the asset; the test keeps its own hold to send events and read the notes.
    std::shared_ptr<ListeningVoice> voice = std::make_shared<ListeningVoice>();
    Ref<GamePlayVoiceControls> controls;
};

TEST_F(VoiceControlsTest, EveryJoinStartsClosedAndThenFollowsWhatThePlayerChose) {
    StartOnline();
    EXPECT_FALSE(controls->micButton->IsActive());
    voice->Join();
    // The first join closes the microphone and asks nothing about the other players' sound.
    EXPECT_EQ(Asked(), std::vector<std::string>{"mic closed"});
    Play("wait shown GameplayMic\ntap GameplayMic\ntap GameplaySpeaker");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"mic open", "all muted"}));

    // The next channel, a game's after the party's, opens the microphone and keeps the others silent.
    voice->Join();
    EXPECT_EQ(Asked(), (std::vector<std::string>{"mic open", "all muted"}));
    Play("tap GameplayMic\ntap GameplaySpeaker");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"mic closed", "all heard"}));
}

TEST_F(VoiceControlsTest, WithoutTheAdsRewardOrWithABanTheMicrophoneStaysClosedAndSaysSo) {
    StartOnline();
    voice->Join();
    // Drops the note of the join, a "mic closed" that could pass for the answer to the tap.
    Asked();
    // An ad that is closed early: the button shows the microphone closed, as it is.
    const Owner refuser;
    Asset<ShowRewardedAdsEvent>()->AddListener(
        &refuser, [](const ShowRewardedAdsArgs& request) { request.adResponse(true, false, "closed"); });
    Play("tap GameplayMic");
    EXPECT_FALSE(controls->micToggle->isOn);
    // Just the last request counts here: whatever was asked on the way, the microphone must end up
    // closed.
    EXPECT_EQ(voice->asked.back(), "mic closed");
    // The listener must go before its owner does, and the ban below is to be tested without it.
    Asset<ShowRewardedAdsEvent>()->RemoveListeners(&refuser);

    // The ban is added while the channel is joined, so it has to be looked up at the tap and not
    // just at the join.
    Asset<UserBanScriptableData>()->Value().moduleBanStatusList.push_back({.moduleBanType = "VoiceChatBan"});
    Asked();
    Play("tap GameplayMic\nwait text \"You have been banned from using voice chat!\"");
    EXPECT_FALSE(controls->micToggle->isOn);
    EXPECT_EQ(Asked(), std::vector<std::string>{"mic closed"});
}

TEST_F(VoiceControlsTest, TheStripNamesWhoSpeaksAndShowsTheEndOfATalkThatEndsSoonAfter) {
    StartOnline();
    voice->Join();
    // A reference into the shared asset: changes here are what the strip reads, and the test
    // empties it at its end so that no player is left for the next one.
    OnlineUsers& players = Asset<GamePlayNetworkPlayerData>()->Value();
    // The voice event carries just the id "p2"; the name on the strip comes from this entry.
    players["p2"] = {.userId = "p2", .playerName = "Sahar"};
    const auto speaks = [&](bool isSpeaking) {
        // As the voice chat manager marks the players before the strip hears of it.
        players["p2"].isPlayerSpeaking = isSpeaking;
        voice->onUserSpeaking.Invoke(isSpeaking ? std::vector<std::string>{"p2"} : std::vector<std::string>{});
    };
    speaks(true);
    Play("wait shown PlayerSpeakingItem\nwait text \"Sahar\"");
    // A word so short that it ends within the strip's half second.
    speaks(false);
    Play("wait hidden PlayerSpeakingItem");
    EXPECT_TRUE(controls->SpeakingPlayers().empty());
    players.clear();
}

// Joins through the sign-in and quick-join steps and not through StartOnline, so that the drone's
// view and the voice buttons are laid out together as in a real online game.
TEST_F(VoiceControlsTest, TheDronesZoomStandsClearOfTheButtonsOnline) {
    Play(R"(include steps/sign_in.scenario
            wait gone SceneLoaderView
            play career Drifter
            include steps/quick_join.scenario
            tap Drone
            wait view DroneControlView
            wait 0.5)");
    const auto rectOf = [](const char* name) {
        // World rectangles, since the two belong to different views and their local positions
        // couldn't be compared.
        return RectTransform::Of(*Testing::Interface::Find({name}).front()).WorldRect();
    };
    EXPECT_FALSE(rectOf("DroneControlView/Zoom").Overlaps(rectOf("VoiceControls")));
}

}  // namespace
}  // namespace NORV::Velkor
