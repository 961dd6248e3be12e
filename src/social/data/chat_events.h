#pragma once

// How features send chat messages, and hear of those that arrive.

#include "core/data/scriptable_event.h"
#include "social/data/chat_messages.h"

namespace NORV::Velkor {

struct SendPrivateMessageArgs {
    std::string playerBackendId;
    ChatMessagePtr chatMessage;
};
class SendPrivateMessageScriptableEvent : public ScriptableEvent<SendPrivateMessageArgs> {};

struct SendChannelMessageArgs {
    std::string channelName;
    ChatMessagePtr chatMessage;
    /// For announcements, which come from players who are not reading the channel.
    bool sendWithoutSubscribe = false;
};
class SendChannelMessageScriptableEvent : public ScriptableEvent<SendChannelMessageArgs> {};

struct SendChannelMiniMessageArgs {
    std::string channelName;
    std::string message;
};
class SendChannelMiniMessageEvent : public ScriptableEvent<SendChannelMiniMessageArgs> {};

/// Publishes the player's own presence.
class UpdatePlayerStatusEvent : public ScriptableEvent<FriendStatus> {};

struct ChannelMessageArgs {
    std::string channelName;
    ChatMessagePtr chatMessage;
};
class ChannelMessageScriptableEvent : public ScriptableEvent<ChannelMessageArgs> {};

/// The player's own private messages come back this way too.
class PrivateMessageEvent : public ScriptableEvent<ChatMessagePtr> {};

class UpdatedFriendStatusEvent : public ScriptableEvent<FriendStatus> {};

namespace Events {
inline constexpr AssetKey<SimpleScriptableEvent> ConnectUserToInAppChat{"ConnectUserToInAppChat"};
}  // namespace Events

}  // namespace NORV::Velkor
