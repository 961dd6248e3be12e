/*
 * Builds the microphone and speaker buttons and the strip of players who are talking, and keeps
 * them in step with the voice service. The toggles hold what the player chose, and OnChannelJoined
 * applies it to the service after a join. A voice ban overrides the microphone's toggle, and
 * opening the microphone waits for the answer of a rewarded ad. Reports of speech only set flags;
 * OnFrame then rebuilds the strip from the player data at a limited rate.
 */
#include "ui/screens/hud/multiplayer/game_play_voice_controls.h"

#include "core/data/user_ban_data.h"
#include "online/data/online_player_data.h"
#include "services/data/ad_events.h"
#include "social/data/voice_service.h"
#include "ui/framework/widgets/custom_toggle.h"
#include "ui/screens/hud/multiplayer/player_speaking_handler.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr std::string_view VoiceBanText = "You have been banned from using voice chat!";
constexpr std::string_view MicrophoneAdPlacement = "start_mic_gameplay";
/// The strip follows the talk at most this often, in seconds.
constexpr float SpeakingRefreshSeconds = 0.5f;

// Read anew at each use and may be null, so callers check it.
VoiceService* Voice() {
    return Asset<VoiceServiceData>()->Value().get();
}

/// A round button that shows one of two icons, and flips before it tells.
Ref<CustomToggle> AddIconToggle(Box parent, std::string name, IconName on, IconName off, Action<> onTap,
                                bool flipsItself) {
    const auto button = parent.IconButton(on).Named(std::move(name));
    const Ref<CustomToggle> toggle = button.Add<CustomToggle>();
    // The first icon is looked up before the second is added, so that there is only one to find.
    toggle->onObject = &button.Object().GetComponentInChildren<Icon>(Search::IncludeInactive)->Object();
    toggle->offObject = button.Icon(off, Size::Medium).Tinted(Palette::Muted).Hidden();
    // For a button whose handler decides whether to flip. The microphone needs this, since a
    // banned player's tap must not change the toggle.
    if (!flipsItself) {
        button->onClick.Add(std::move(onTap));
        return toggle;
    }
    // The flip comes first because the handler reads the new state from isOn.
    button->onClick.Add({&*toggle, [toggle = toggle.Get(), onTap] {
                             toggle->OnToggle();
                             onTap();
                         }});
    return toggle;
}

void BuildSpeakingRow(Box row) {
    const Ref<PlayerSpeakingItem> item = row.Add<PlayerSpeakingItem>();
    const auto pill = row.Pill().AsRow(Space::Tight).Pad(Space::Normal, Space::Tight);
    pill.Icon("graphic_eq").Tinted(Palette::Good);
    item->playerName = pill.PlayerName().Named("SpeakingPlayerName").MaxWidth(Measure::Narrow / 2);
}

}  // namespace

Ref<GamePlayVoiceControls> AddGamePlayVoiceControls(Box layer) {
    const Box column = layer.At(Anchor::Bottom).Named("Voice").Centred().Spacing(Space::Tight);
    const Box rows = column.Column(Space::Tight).Named("SpeakingPlayers").Centred();
    const Box group = column.Row(Space::Normal).Named("VoiceControls");
    const Ref<GamePlayVoiceControls> controls = group.Add<GamePlayVoiceControls>();
    GamePlayVoiceControls* self = controls.Get();
    // The microphone starts closed: every channel is joined that way, and only the player opens it.
    controls->micToggle =
        AddIconToggle(group, "GameplayMic", "mic", "mic_off", {self, &GamePlayVoiceControls::OnMicButton}, false);
    controls->micToggle->isOn = false;
    controls->micButton = &controls->micToggle->Object();
    // Hidden until a channel is joined; OnCreate and OnChannelJoined show it.
    controls->micButton->SetActive(false);
    controls->speakerToggle = AddIconToggle(group, "GameplaySpeaker", "volume_up", "volume_off",
                                            {self, &GamePlayVoiceControls::OnMuteAllPlayers}, true);
    controls->speakerToggle->isOn = true;

    const Ref<PlayerSpeakingHandler> handler = rows.Add<PlayerSpeakingHandler>();
    handler->itemTemplate = &rows.Template("PlayerSpeakingItem", BuildSpeakingRow).Object();
    controls->playerSpeakingHandler = handler;
    return controls;
}

void GamePlayVoiceControls::OnCreate() {
    const std::shared_ptr<VoiceService>& voice = Asset<VoiceServiceData>()->Value();
    // Keeps a weak reference to the service that was subscribed to, so that OnDestroy leaves that
    // same one even if the asset holds another by then, and does nothing if it is gone.
    m_Voice = voice;
    if (voice) {
        voice->onUserSpeaking.Add(this, &GamePlayVoiceControls::OnOtherUserSpectrum);
        voice->onConnectedToVoice.Add(this, &GamePlayVoiceControls::OnChannelJoined);
        voice->onDisConnectedToVoice.Add(this, &GamePlayVoiceControls::OnDisconnectedFromVoiceRoom);
    }
    if (CheckForVoiceChatBan()) ShowMicrophoneOff();
    // A negative time means that the strip was never refreshed: the first report is shown without
    // a wait and the clock does not run before it.
    m_TimeSpentForShowingItems = -1;
    const bool joined = voice && voice->IsChannelJoined();
    micButton->SetActive(joined);
    // The channel may have been joined before this object existed. Its event is then past, so the
    // handler is called by hand.
    if (joined) OnChannelJoined({});
}

void GamePlayVoiceControls::OnDestroy() {
    if (const std::shared_ptr<VoiceService> voice = m_Voice.lock()) {
        voice->onUserSpeaking.RemoveAll(this);
        voice->onConnectedToVoice.RemoveAll(this);
        voice->onDisConnectedToVoice.RemoveAll(this);
    }
}

// Looks at the ban list on each call, so a ban that arrives during play counts from the next tap
// or join.
bool GamePlayVoiceControls::CheckForVoiceChatBan() {
    return std::ranges::any_of(Asset<UserBanScriptableData>()->Value().moduleBanStatusList,
                               [](const ModuleBanStatus& ban) { return ban.moduleBanType == "VoiceChatBan"; });
}

// Sets the toggle on and then flips it, so that it ends off whatever it was before and the flip
// brings the icons along.
void GamePlayVoiceControls::ShowMicrophoneOff() {
    micToggle->isOn = true;
    micToggle->OnToggle();
}

void GamePlayVoiceControls::OnChannelJoined(const std::string&) {
    VoiceService* voice = Voice();
    if (!voice) return;
    // A join closes the microphone and opens every voice; the toggles bring back what the player chose.
    voice->MuteMicrophone(!micToggle->isOn || CheckForVoiceChatBan());
    // Only muting has to be repeated, since a join leaves the voices open.
    if (!speakerToggle->isOn) voice->MuteAll(true);
    micButton->SetActive(true);
}

void GamePlayVoiceControls::OnDisconnectedFromVoiceRoom(const std::string&) {
    VoiceService* voice = Voice();
    // Asks the service instead of just hiding the button, as a channel may still be joined.
    micButton->SetActive(voice && voice->IsChannelJoined());
}

// The toggle is flipped first and OnMuteMicroPhone acts on its new state. When banned it is not
// flipped, and the call below mutes and shows the warning.
void GamePlayVoiceControls::OnMicButton() {
    if (!CheckForVoiceChatBan()) micToggle->OnToggle();
    OnMuteMicroPhone();
}

void GamePlayVoiceControls::OnMuteMicroPhone() {
    if (CheckForVoiceChatBan()) {
        if (micToggle->isOn) ShowMicrophoneOff();
        if (VoiceService* voice = Voice()) voice->MuteMicrophone(true);
        return GlobalUI()->ShowToastMessageView(VoiceBanText, MessageType::Warning);
    }
    // Closing takes effect at once and needs no ad.
    if (!micToggle->isOn) {
        if (VoiceService* voice = Voice()) voice->MuteMicrophone(true);
        return;
    }
    // Talking in play is a reward.
    const AdResponse onAnswer = {this, [this](bool, bool rewarded, const std::string&) {
                                     VoiceService* voice = Voice();
                                     // The toggle follows the microphone: without the reward both stay closed.
                                     if (!rewarded) ShowMicrophoneOff();
                                     // Reads the toggle when the answer comes and not when the
                                     // button was tapped: a player who closed it in the meantime
                                     // stays muted, even with the reward.
                                     if (voice) voice->MuteMicrophone(!micToggle->isOn);
                                 }};
    Asset<ShowRewardedAdsEvent>()->Raise({.adServiceType = AdServiceType::AdNetwork,
                                          .adResponse = onAnswer,
                                          .placement = std::string(MicrophoneAdPlacement)});
}

// The toggle has already flipped here. Muting empties the strip at once, and the remembered list
// with it, so that talkers count as a change when the voices are opened again.
void GamePlayVoiceControls::OnMuteAllPlayers() {
    if (VoiceService* voice = Voice()) voice->MuteAll(!speakerToggle->isOn);
    if (!speakerToggle->isOn) {
        m_PlayerSpeakingItems.clear();
        playerSpeakingHandler->ShowSpeakingItems({});
    }
}

// The ids are not used, since ExecuteToShowSpeakingItems reads the marks on the players. A report
// 0.2 seconds after a refresh is owed, and OnFrame pays it once more than 0.5 seconds have passed.
void GamePlayVoiceControls::OnOtherUserSpectrum(const std::vector<std::string>&) {
    // The voice chat manager marks the players from the same list in this frame: read them in the next.
    if (m_TimeSpentForShowingItems < 0 || m_TimeSpentForShowingItems > SpeakingRefreshSeconds) {
        m_IsExecuteShowingItems = true;
    } else {
        // Not lost: the last change of a talk, such as its end, would otherwise stay unshown until the next.
        m_IsRefreshOwed = true;
    }
}

void GamePlayVoiceControls::OnFrame() {
    if (m_TimeSpentForShowingItems >= 0) m_TimeSpentForShowingItems += Time::Delta();
    if (m_IsRefreshOwed && m_TimeSpentForShowingItems > SpeakingRefreshSeconds) {
        m_IsRefreshOwed = false;
        m_IsExecuteShowingItems = true;
    }
    if (!m_IsExecuteShowingItems) return;
    // Cleared before the work, so that one request leads to one refresh.
    m_IsExecuteShowingItems = false;
    ExecuteToShowSpeakingItems();
}

void GamePlayVoiceControls::ExecuteToShowSpeakingItems() {
    std::vector<OnlineUserModel> speaking;
    for (const auto& [id, player] : Asset<GamePlayNetworkPlayerData>()->Value()) {
        if (player.isPlayerSpeaking) speaking.push_back(player);
    }
    // Equal sizes and each shown player found among the speaking ones mean the same set, as a
    // player is listed once. The order does not matter.
    const bool same = speaking.size() == m_PlayerSpeakingItems.size() &&
                      std::ranges::all_of(m_PlayerSpeakingItems, [&speaking](const OnlineUserModel& shown) {
                          return std::ranges::any_of(speaking, [&shown](const OnlineUserModel& player) {
                              return player.userId == shown.userId;
                          });
                      });
    // The clock restarts even if nothing changed, so the comparison itself is also held to the
    // limit.
    m_TimeSpentForShowingItems = 0;
    if (same) return;
    // While muted the strip stays empty, and the empty list is what is remembered. The first
    // refresh with the voices open then differs from it and shows whoever talks.
    if (!speakerToggle->isOn) speaking.clear();
    playerSpeakingHandler->ShowSpeakingItems(speaking);
    m_PlayerSpeakingItems = std::move(speaking);
}

}  // namespace NORV::Velkor
