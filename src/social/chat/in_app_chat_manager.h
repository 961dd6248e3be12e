#pragma once

#include "backend/data/backend_player.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "social/data/chat_events.h"
#include "social/data/in_app_chat_service.h"

namespace NORV::Velkor {

struct PlayerProfileUpdatedArgs;

/// Connects the signed-in player to the chat, and stands between the chat service and the game's events. It shares
/// its object with the chat client.
class InAppChatManager final : public VelkorManager {
public:
    void ConnectUserToChat();
    void Disconnect() { m_ChatService->Disconnect(); }
    /// What other chat users learn of the player, as JSON.
    std::string GetExtraPayload() const;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Initialize() override { ConnectUserToChat(); }

private:
    void ListenToGame();
    void ListenToService();

    void OnBackendLogin(const LoginResult& login);
    void SendChannelMessage(const SendChannelMessageArgs& args);
    void SendRefreshData(const RefreshDataNotice& notice);
    void OnUpdatePlayerStatus(const FriendStatus& status);
    void OnGamePlayStateChange(GameState state);
    void OnPlayerProfileUpdate(const PlayerProfileUpdatedArgs& args);

    void ConnectedToChat();
    void OnChannelMessage(const std::string& channelName, const ChatMessagePtr& message);
    void OnPrivateMessage(const ChatMessagePtr& message);
    void OnFriendStatusUpdate(const FriendStatus& status);
    void PublishChannelMessages() { Asset(ChannelChatData)->SetValue(m_ChatService->ChannelMessages()); }

    std::unique_ptr<InAppChatService> m_ChatService;
    Asset<InAppChatServiceData> m_InAppChatServiceData;
    Asset<BackendPlayerScriptableData> m_BackendPlayerData;
    Asset<FriendsData> m_FriendsData;
};

}  // namespace NORV::Velkor
