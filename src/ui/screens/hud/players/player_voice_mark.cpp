/*
 * Shows one player's voice state on a button and mutes or unmutes that player on a tap. The mark
 * stores only the user id and looks the player up in the shared network data each time, so a
 * player who has left is simply not found. Taps write the mute to that shared entry, and OnFrame
 * reads it back at intervals together with the talk.
 */
#include "ui/screens/hud/players/player_voice_mark.h"

#include "online/data/online_player_data.h"
#include "social/data/voice_service.h"

namespace NORV::Velkor {
namespace {

/// The list follows the talk at most this often, in seconds.
constexpr float SpeakingRefreshSeconds = 0.5f;

}  // namespace

Ref<PlayerVoiceMark> AddPlayerVoiceMark(Kit::Box row) {
    const auto button = row.IconButton("mic_none").Named("MutePlayer");
    const Ref<PlayerVoiceMark> mark = button.Add<PlayerVoiceMark>();
    button->onClick.Add({&*mark, &PlayerVoiceMark::OnMutePlayer});
    // Taken before the two other icons are added, so the search cannot return one of them.
    mark->playerUnMutedImage = &button.Object().GetComponentInChildren<Icon>(Search::IncludeInactive)->Object();
    mark->playerMutedImage = &button.Icon("volume_off", Kit::Size::Medium).Tinted(Kit::Palette::Bad).Hidden().Object();
    mark->playerSpeakingObj =
        &button.Icon("graphic_eq", Kit::Size::Medium).Tinted(Kit::Palette::Good).Hidden().Object();
    return mark;
}

OnlineUserModel* PlayerVoiceMark::Model() const {
    return Asset<GamePlayNetworkPlayerData>()->Value().Find(m_UserId);
}

void PlayerVoiceMark::SetPlayer(const std::string& userId) {
    m_UserId = userId;
    const OnlineUserModel* player = Model();
    SetPlayerAudioIcons(player && player->isPlayerMuted);
}

void PlayerVoiceMark::OnMutePlayer() {
    OnlineUserModel* player = Model();
    if (!player) return;
    player->isPlayerMuted = !player->isPlayerMuted;
    if (VoiceService* voice = Asset<VoiceServiceData>()->Value().get())
        voice->MutePlayer(m_UserId, player->isPlayerMuted);
    SetPlayerAudioIcons(player->isPlayerMuted);
}

// Exactly one of the three icons is active afterwards. Muted wins over speaking, so a muted player
// who talks still shows the muted icon.
void PlayerVoiceMark::SetPlayerAudioIcons(bool muted) {
    const OnlineUserModel* player = Model();
    const bool isSpeaking = !muted && player && player->isPlayerSpeaking;
    playerMutedImage->SetActive(muted);
    playerSpeakingObj->SetActive(isSpeaking);
    playerUnMutedImage->SetActive(!muted && !isSpeaking);
}

void PlayerVoiceMark::OnFrame() {
    m_SinceRefresh += Time::Delta();
    if (m_SinceRefresh < SpeakingRefreshSeconds) return;
    // The count restarts from zero, so with frames of 0.2 seconds the icons refresh on each third
    // frame, after 0.6 seconds.
    m_SinceRefresh = 0;
    const OnlineUserModel* player = Model();
    SetPlayerAudioIcons(player && player->isPlayerMuted);
}

}  // namespace NORV::Velkor
