#pragma once

#include <string>

#include "platform/scene/component.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

struct OnlineUserModel;

/// The voice of one player of a players list, on either network stack: muted, silent or talking, and a tap that mutes
/// or unmutes that player for this player alone. The mute is kept on the player's entry of the game, so that the
/// list finds it again when it is shown next.
class PlayerVoiceMark final : public Component {
public:
    Ref<SceneObject> playerMutedImage, playerUnMutedImage, playerSpeakingObj;

    void SetPlayer(const std::string& userId);
    void OnMutePlayer();
    void SetPlayerAudioIcons(bool muted);

private:
    void OnFrame() override;
    /// Empty once the player has left.
    OnlineUserModel* Model() const;

    std::string m_UserId;
    /// Seconds since the talk was last looked at.
    float m_SinceRefresh = 0;
};

/// A button with the three states, named "MutePlayer".
Ref<PlayerVoiceMark> AddPlayerVoiceMark(Kit::Box row);

}  // namespace NORV::Velkor
