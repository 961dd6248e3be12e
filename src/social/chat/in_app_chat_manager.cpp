/*
 * Joins the game's events to the chat service in both directions. Requests from the game become
 * calls on the service, and what the service reports is written to the shared chat, friend and
 * badge data and raised again as game events. Sign-in hands the service its configuration, a
 * separate event connects the player, and the finished connection then sends the friend list.
 */
#include "social/chat/in_app_chat_manager.h"

#include "backend/data/backend_events.h"
#include "core/data/player_config.h"
#include "services/data/notification_badge_data.h"
#include "social/chat/norv_in_app_chat.h"
#include "social/data/profile_events.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

void InAppChatManager::OnManagerCreate() {
    m_ChatService = std::make_unique<NorvInAppChat>(GetComponent<Chat::ChatClient>());
    // The shared data gets a plain pointer while this manager keeps the ownership, so the pointer
    // is good only for as long as the manager lives.
    m_InAppChatServiceData->SetValue(m_ChatService.get());
    // Both calls need the service to exist: the handlers they connect use it without a null test.
    ListenToGame();
    ListenToService();
}

void InAppChatManager::OnManagerDestroy() {
    m_InAppChatServiceData->SaveMessageHistory();
}

void InAppChatManager::OnApplicationPause(bool paused) {
    // The phone may end a paused app without any further call, so the history cannot wait for
    // `OnManagerDestroy`.
    if (paused) m_InAppChatServiceData->SaveMessageHistory();
}

void InAppChatManager::ListenToGame() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &InAppChatManager::OnBackendLogin);
    Asset<SendChannelMessageScriptableEvent>()->AddListener(this, &InAppChatManager::SendChannelMessage);
    Asset<SendChannelMiniMessageEvent>()->AddListener(this, [this](const SendChannelMiniMessageArgs& args) {
        m_ChatService->SendMiniMessageInChannel(args.channelName, args.message);
    });
    Asset<SendPrivateMessageScriptableEvent>()->AddListener(this, [this](const SendPrivateMessageArgs& args) {
        m_ChatService->SendPrivateMessage(args.playerBackendId, args.chatMessage, true);
    });
    Asset<SendRefreshDataEvent>()->AddListener(this, &InAppChatManager::SendRefreshData);
    Asset(Events::AddFriendToChatServer)->AddListener(this, [this](const std::string& id) {
        m_ChatService->AddFriends({id});
    });
    Asset<UpdatePlayerStatusEvent>()->AddListener(this, &InAppChatManager::OnUpdatePlayerStatus);
    Asset<GameStateScriptableEvent>()->AddListener(this, &InAppChatManager::OnGamePlayStateChange);
    Asset(Events::ConnectUserToInAppChat)->AddListener(this, &InAppChatManager::ConnectUserToChat);
    Asset<PlayerProfileUpdatedEvent>()->AddListener(this, &InAppChatManager::OnPlayerProfileUpdate);
    Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, [this](const UpdatePlayerNameResponseArgs& answer) {
        // On success the answer's `message` holds the new name; after a failure the chat keeps the
        // old one.
        if (answer.isSuccess) m_ChatService->UpdateUserName(answer.message);
    });
}

void InAppChatManager::ListenToService() {
    m_ChatService->onConnectedToInAppChat.Add(this, &InAppChatManager::ConnectedToChat);
    m_ChatService->onDisConnectedToInAppChat.Add(this, [](const std::string& reason) {
        Log::Info("Disconnected From Chat Server : " + reason);
        // Other reasons are just logged. This one means that the player has gone on playing
        // elsewhere, which the game has to know.
        if (reason == Chat::ResumedElsewhereReason) Asset(Events::PlayResumedElsewhere)->Raise();
    });
    m_ChatService->onChannelMessage.Add(this, &InAppChatManager::OnChannelMessage);
    m_ChatService->onPrivateMessage.Add(this, &InAppChatManager::OnPrivateMessage);
    m_ChatService->onFriendStatusUpdate.Add(this, &InAppChatManager::OnFriendStatusUpdate);
    m_ChatService->onPrivateMessagesDropped.Add(
        this, [this](const std::string& receiverId, const std::vector<std::string>& messageIds) {
            m_InAppChatServiceData->MarkDropped(receiverId, messageIds);
        });
    m_ChatService->onChannelSubscribed.Add(this, &InAppChatManager::PublishChannelMessages);
}

void InAppChatManager::OnBackendLogin(const LoginResult& login) {
    const std::string* config = login.TitleData.Find(NorvInAppChat::TitleDataKey);
    // Without the key the service gets no configuration; the sign-in itself is not disturbed.
    if (!config) return Log::Info("NorvChatServerConfig key was not found in the title data.");
    m_ChatService->OnBackendLogin(*config);
}

void InAppChatManager::ConnectUserToChat() {
    // Ticket, id and name are read at the moment of connecting, so the player's data must be
    // filled by then.
    const BackendPlayer& player = m_BackendPlayerData->Value();
    m_ChatService->Connect(player.SessionTicket(), player.BackendId(), player.DisplayName(), GetExtraPayload());
}

std::string InAppChatManager::GetExtraPayload() const {
    // Avatar and tag data travel together as one JSON text, so a change to either means sending
    // both again.
    return ToJson(ExtraPayload{m_BackendPlayerData->Value().AvatarUrl(),
                               Asset<PlayerConfigScriptableData>()->Value().playerTagData});
}

void InAppChatManager::SendChannelMessage(const SendChannelMessageArgs& args) {
    // Both calls take the same channel and message; the sender of the event chooses whether a
    // subscription is part of it.
    args.sendWithoutSubscribe ? m_ChatService->SendChannelMessageWithoutSubscribe(args.channelName, args.chatMessage)
                              : m_ChatService->SendChannelMessage(args.channelName, args.chatMessage);
}

void InAppChatManager::SendRefreshData(const RefreshDataNotice& notice) {
    const auto message = std::make_shared<RefreshDataPrivateMessage>();
    message->refreshDataType = notice.type;
    m_ChatService->SendPrivateMessage(notice.playerId, message, false);
}

void InAppChatManager::OnUpdatePlayerStatus(const FriendStatus& status) {
    m_ChatService->UpdatePlayerStatus(status.statusCode, ToJson(status.friendStatusMessage));
}

void InAppChatManager::OnGamePlayStateChange(GameState state) {
    // A state change while disconnected is dropped, not kept for later.
    if (!m_ChatService->IsConnected()) return;
    // Every state other than `Gameplay` counts as online and carries the garage text.
    const bool isPlaying = state == GameState::Gameplay;
    const FriendStatus status{.statusCode = isPlaying ? PlayerStatus::InGame : PlayerStatus::Online,
                              .friendStatusMessage = {{isPlaying ? "Entered To GamePlay." : "Entered To Garage."}}};
    Log::Info("Updating player status ::: {0}", status.statusCode);
    // Raised as an event instead of calling the service here: `OnUpdatePlayerStatus` listens to it
    // and sends it on, and other listeners learn of the change too.
    Asset<UpdatePlayerStatusEvent>()->Raise(status);
}

void InAppChatManager::OnPlayerProfileUpdate(const PlayerProfileUpdatedArgs& args) {
    // Failed updates and the profiles of other players do not touch this player's payload.
    if (!args.isSuccess || args.contentProfileId != m_BackendPlayerData->BackendId()) return;
    Log::Info("Updating player extra pay load. " + GetExtraPayload());
    // The payload is built from the stored player data, not from the event, so that data must be
    // up to date before the event is raised.
    m_ChatService->UpdateUserExtraPayload(GetExtraPayload());
}

void InAppChatManager::ConnectedToChat() {
    Log::Info("Connected To Chat Server");
    std::vector<std::string> friendIds;
    // Only entries of type `Friend` are sent; other kinds in the friends data stay out. The list
    // is built anew at each connection, and an empty one is not sent.
    for (const FriendProfile& profile : m_FriendsData->GetFriendsByFriendType(FriendType::Friend)) {
        friendIds.push_back(profile.friendBackendId);
    }
    if (!friendIds.empty()) m_ChatService->AddFriends(friendIds);
}

void InAppChatManager::OnChannelMessage(const std::string& channelName, const ChatMessagePtr& message) {
    // Set on the shared message object before it is published, so that the listeners can already
    // tell the player's own messages from others.
    message->isMineMessage = message->senderId == m_BackendPlayerData->BackendId();
    PublishChannelMessages();
    Asset<ChannelMessageScriptableEvent>()->Raise({channelName, message});
}

void InAppChatManager::OnPrivateMessage(const ChatMessagePtr& message) {
    message->isMineMessage = message->senderId == m_BackendPlayerData->BackendId();
    // Null for every other kind of private message. Only texts enter the history, while the steps
    // up to the event below run for all kinds.
    const auto* text = dynamic_cast<const PrivateTextMessage*>(message.get());
    if (text) m_InAppChatServiceData->AddPrivateMessage(*text);
    Asset(PrivateChatData)->SetValue(m_ChatService->PrivateMessages());
    Asset<PrivateMessageEvent>()->Raise(message);

    // The player's own messages stop here: they call for neither a badge nor a refresh.
    if (message->isMineMessage) return;
    if (text) {
        // The sender's id makes a key for each friend, and counts under one key add up. Three
        // texts from one friend and one from another give entries of 3 and 1; a badge on the
        // shared part of the key then shows 2, the number of friends.
        Asset<NotificationBadgeData>()->setNotificationData.Invoke(
            Constant::FriendPrivateMsgNotification + message->senderId, {.showCount = true, .notificationCount = 1});
    } else if (const auto* refresh = dynamic_cast<const RefreshDataPrivateMessage*>(message.get())) {
        Asset<RefreshDataReceivedEvent>()->Raise({message->senderId, refresh->refreshDataType, message->senderName});
    }
}

void InAppChatManager::OnFriendStatusUpdate(const FriendStatus& status) {
    FriendProfile* profile = m_FriendsData->GetFriendProfileByBackendId(status.friendId);
    // A status for someone who is not in the friends data is ignored, and no event is raised.
    if (!profile) return;
    // Written into the stored profile before the two events, so that listeners who read the
    // friends data see the new status.
    profile->friendPresenceType = status.statusCode;
    Asset<UpdatedFriendStatusEvent>()->Raise(status);
    m_FriendsData->friendDataUpdated.Invoke();
}

}  // namespace NORV::Velkor
