/*
 * Takes the player from a chosen challenge to a shared scene with an opponent. Choosing a card
 * hooks the room service's events and asks for a room; from then on OnMemberUpdate decides by the
 * number of members whether to wait or to load. While the player waits alone, MatchMaking counts
 * down, has one invite sent to the global chat and cancels the attempt at zero. `m_IsAttempting`
 * ties these parts together: handlers act only while it is set, and each way out of an attempt
 * clears it through Listen(false).
 */
#include "ui/screens/challenge/challenge_selection_views.h"

#include <cmath>

#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "online/room_service/relay_scene_service.h"
#include "platform/base/enum_names.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "social/data/chat_events.h"
#include "social/data/chat_messages.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/hud/challenge/challenge_result_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

// The key itself goes into the invite, not its translation.
std::string ChallengeInviteMessageKey(ChallengeModeType type) {
    switch (type) {
        case ChallengeModeType::StreetRace:
            return "Join Street Race Message";
        case ChallengeModeType::ClimbingChallenge:
            return "Join Climbing Race Message";
        case ChallengeModeType::DriftPoint:
            return "Join Drift Point Message";
        case ChallengeModeType::RandomPoint:
            return "Join Random Point Message";
    }
    return {};
}

// The wait

void MatchMaking::OnEnable() {
    // The component is reused for each wait, so the flag and any earlier countdown are cleared
    // before a new one starts.
    m_IsInviteSentToGlobal = false;
    m_TimerTween.Kill();
    countDownTimerText->SetText(std::to_string(WaitSeconds));
    // Runs from WaitSeconds to 0 in as many seconds, so the value is the time left; the linear
    // ease keeps the displayed seconds even. Rounding to the nearest turns 10.4 into 10 and 10.6
    // into 11.
    m_TimerTween = Tweens::Value(this, float(WaitSeconds), 0.0f, float(WaitSeconds),
                                 [this](float value) { OnCount(int(std::lround(value))); })
                       .SetEase(Ease::Linear)
                       .SetDelay(StartDelay)
                       .OnComplete(this, [this] {
                           // Nobody came in time, and the player is told so rather than left with a closed popup.
                           m_TimerTween.Kill();
                           if (challengeSelectionView) challengeSelectionView->CancelMatchMaking();
                           countDownTimerText->SetText(std::to_string(WaitSeconds));
                           GlobalUI()->ShowToastMessageView("No Opponent Found", MessageType::Information);
                       });
}

// Also ends the countdown when an opponent arrives, since OnMemberUpdate hides the panel;
// otherwise it could run on and cancel a match that has begun.
void MatchMaking::OnDisable() {
    m_TimerTween.Kill();
}

void MatchMaking::OnCount(int value) {
    // The tween reports many values within one second, all rounding to the same number; the flag
    // keeps the invite to one per wait.
    if (value == InviteAt && !m_IsInviteSentToGlobal) {
        Log::Info("1 minute left so send invite in global chat");
        if (challengeSelectionView) challengeSelectionView->SendInviteInGlobalChat();
        m_IsInviteSentToGlobal = true;
    }
    countDownTimerText->SetText(std::to_string(value));
}

void MatchMaking::CancelMatchMaking() {
    m_TimerTween.Kill();
    if (challengeSelectionView) challengeSelectionView->CancelMatchMaking();
    countDownTimerText->SetText(std::to_string(WaitSeconds));
}

// The list

void ChallengeSelectionView::OnViewShown() {
    SetRewardDetails();
}

void ChallengeSelectionView::SetRewardDetails() {
    for (const auto& [type, parent] : challengeRewardItemDictionary) {
        // Each showing lays the chips afresh.
        for (const Ref<SceneObject>& old : parent->Children()) {
            // The template must survive even if it sits in this row, as the new chips are copied
            // from it.
            if (old != challengeRewardItem) old->Destroy();
        }
        AddChallengeRewardTiles(type, *challengeRewardItem, parent);
    }
}

// Unhooks the room events during an attempt, because their handlers point to this view.
void ChallengeSelectionView::OnDestroy() {
    Listen(false);
    VelkorBaseView::OnDestroy();
}

// Starts or ends an attempt. The service is looked up on each call, so `m_RelayRoomService` is
// current afterwards, also when listening ends, and the chat messages can still read the room's
// name from it. A second call with false changes no handlers.
void ChallengeSelectionView::Listen(bool isListening) {
    const bool wasAttempting = std::exchange(m_IsAttempting, isListening);
    m_RelayRoomService = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
    if (!m_RelayRoomService) return;
    RelayRoomService& rooms = *m_RelayRoomService;
    if (!isListening) {
        // Only at the end of this screen's own attempt.
        if (!wasAttempting) return;
        rooms.onMemberUpdate = rooms.onRandomRoomJoinFail = rooms.onRoomCreateFail = rooms.onRoomJoinFail = {};
        // Cleared apart from the others because this event carries a bool and so has another type.
        rooms.onRoomJoined = {};
        return;
    }
    rooms.onMemberUpdate = {this, &ChallengeSelectionView::OnMemberUpdate};
    rooms.onRoomJoined = {this, &ChallengeSelectionView::OnRoomJoined};
    // A join that fails gives no member update: without these the spinner would stay.
    rooms.onRandomRoomJoinFail = {this, &ChallengeSelectionView::OnJoinFailed};
    rooms.onRoomCreateFail = {this, &ChallengeSelectionView::OnJoinFailed};
    rooms.onRoomJoinFail = {this, &ChallengeSelectionView::OnJoinFailed};
}

void ChallengeSelectionView::OnChallengeSelected(const std::string& mode) {
    // An unknown name ends here, before the spinner is raised or any state of the attempt changes.
    const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(mode);
    if (!type) return Log::Error("No challenge type is called {0}", mode);
    // Forgets the invite of an earlier attempt; otherwise cancelling this one could announce the
    // closing of a room nobody was invited to.
    m_IsInviteMessageSent = false;
    m_ChallengeModeType = *type;
    Log::Info("Selected Challenge Mode IS : {0}", mode);
    Asset(Events::Processing)->Raise(true);
    // The handlers must be in place before the join is requested, or an early answer would be
    // missed.
    Listen(true);
    Asset<RelayNetworkService>()->JoinChallengeRoom(*type);
}

// Joining alone starts nothing; OnMemberUpdate acts on the member count.
void ChallengeSelectionView::OnRoomJoined(bool isStarted) {
    Log::Info("OnRoomJoined : {0}", isStarted);
}

void ChallengeSelectionView::OnJoinFailed() {
    // The first failure ends the attempt, so a further one does not show a second message.
    if (!m_IsAttempting) return;
    Listen(false);
    matchMakingRect->SetActive(false);
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Room Creation Failed"));
}

// The master alone in the room (1 member) gets the waiting panel, which starts the countdown; with
// 2 members it loads the scene. A player who joined someone else's room does nothing until at
// least 2 members are listed, then loads the scene and announces the arrival in chat.
void ChallengeSelectionView::OnMemberUpdate() {
    if (!m_IsAttempting || !m_RelayRoomService) return;
    const size_t members = m_RelayRoomService->RoomMembers().size();
    if (Asset<RelayNetworkService>()->IsMasterPlayer()) {
        if (members > 1) {
            // Ending the attempt before loading keeps a later member update from loading the scene
            // again.
            Listen(false);
            matchMakingRect->SetActive(false);
            Log::Info("Can Start Loading Scene Now.");
            if (auto* scenes = Asset<RelayNetworkService>()->GetRelayService<RelaySceneService>())
                scenes->LoadMultiPlayerScene();
        } else {
            Asset(Events::Processing)->Raise(false);
            matchMakingRect->SetActive(true);
        }
        return;
    }
    if (members <= 1) return;
    Listen(false);
    Asset(Events::Processing)->Raise(false);
    if (auto* scenes = Asset<RelayNetworkService>()->GetRelayService<RelaySceneService>())
        scenes->LoadMultiPlayerScene();
    Log::Info("Sending challenge room joined message.");
    SendChallengeJoinedMessage();
    Log::Info("Can Start Loading Scene Now.");
}

// Serves both the cancel button and the end of the countdown. Listening stops first, so that
// events caused by leaving the room are not taken for part of the attempt.
void ChallengeSelectionView::CancelMatchMaking() {
    Listen(false);
    Asset(Events::Processing)->Raise(false);
    Asset<RelayNetworkService>()->LeaveRoom();
    matchMakingRect->SetActive(false);
    SendChallengeRoomClosedMessage();
}

// Shared by the invite, accepted and closed messages: it fills in the sender and the time, and
// `config` supplies what differs. Being a template through its `auto` parameter, it can be used
// only where this definition is visible.
void ChallengeSelectionView::Announce(const auto& config) const {
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    const auto announcement = std::make_shared<ChannelAnnouncementMessage>();
    announcement->senderId = player.playerBackendId;
    announcement->senderName = player.playerName;
    // UTC, so that the time means the same to players in different time zones.
    announcement->msgTime = Clock::UtcNow();
    announcement->playerTagData = ToJson(player.playerTagData);
    announcement->SetAnnouncementMessage(config);
    Asset<SendChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, announcement, true});
}

void ChallengeSelectionView::SendInviteInGlobalChat() {
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    Announce(ChallengeRoomInviteConfig{.roomName = m_RelayRoomService ? m_RelayRoomService->RoomName() : "",
                                       .inviteMsg = ChallengeInviteMessageKey(m_ChallengeModeType),
                                       .avatarUrl = player.profileAvatarUrl,
                                       .challengeModeType = EnumName(m_ChallengeModeType)});
    // Lets SendChallengeRoomClosedMessage know that there is an invite to withdraw.
    m_IsInviteMessageSent = true;
}

void ChallengeSelectionView::SendChallengeJoinedMessage() {
    Announce(ChallengeRoomAcceptedConfig{.roomName = m_RelayRoomService ? m_RelayRoomService->RoomName() : "",
                                         .avatarUrl = Asset<PlayerConfigScriptableData>()->Value().profileAvatarUrl});
}

void ChallengeSelectionView::SendChallengeRoomClosedMessage() {
    // A wait cancelled before the countdown reached InviteAt was never announced, so the chat has
    // nothing to be told.
    if (!m_IsInviteMessageSent) {
        return Log::Info("No need to send challenge room closed message as invite message was not sent.");
    }
    Log::Info("Sending challenge room closed message.");
    Announce(ChallengeRoomClosedConfig{.roomName = m_RelayRoomService ? m_RelayRoomService->RoomName() : ""});
}

void ChallengeSelectionView::OnBack() {
    Hide(false, true);
}

}  // namespace NORV::Velkor
