#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/data/player_tag_data.h"
#include "platform/scene/component.h"
#include "ui/framework/kit/kit.h"

namespace NORV {
class CustomToggle;
}  // namespace NORV

namespace NORV::Velkor {

class PlayerSpeakingHandler;
class VoiceService;

/// The voice controls of online play: the player's own microphone, which shows only while a voice channel is joined,
/// a speaker that silences every other player, and the strip of those who talk now. The toggles keep what the player
/// chose for as long as play lasts, and every channel joined meanwhile starts from it.
class GamePlayVoiceControls final : public Component {
public:
    /// `isOn` is what the player asked for: talk, and hear the others.
    Ref<CustomToggle> speakerToggle, micToggle;
    Ref<SceneObject> micButton;
    Ref<PlayerSpeakingHandler> playerSpeakingHandler;

    /// The speaker's tap, after the toggle has flipped.
    void OnMuteAllPlayers();
    /// The microphone's tap: a banned player's tap flips nothing and only shows why.
    void OnMicButton();
    /// After the toggle has flipped.
    void OnMuteMicroPhone();
    static bool CheckForVoiceChatBan();
    /// The players that the strip shows now.
    const std::vector<OnlineUserModel>& SpeakingPlayers() const { return m_PlayerSpeakingItems; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void OnChannelJoined(const std::string& channel);
    void OnDisconnectedFromVoiceRoom(const std::string& channel);
    void OnOtherUserSpectrum(const std::vector<std::string>& speakers);
    void ExecuteToShowSpeakingItems();
    void ShowMicrophoneOff();

    std::weak_ptr<VoiceService> m_Voice;
    std::vector<OnlineUserModel> m_PlayerSpeakingItems;
    /// Seconds since the strip was last refreshed; below 0 until the first refresh.
    float m_TimeSpentForShowingItems = -1;
    bool m_IsExecuteShowingItems = false;
    /// The talk changed within the half second after a refresh: the strip follows it once that half second is over.
    bool m_IsRefreshOwed = false;
};

/// At the foot of the layer, between the driving controls: who talks now, above the player's own buttons.
Ref<GamePlayVoiceControls> AddGamePlayVoiceControls(Kit::Box layer);

}  // namespace NORV::Velkor
