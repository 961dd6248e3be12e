/*
 * Gives the server's add-ons their common base, which picks receivers from the channel's
 * subscribers, and the factory that makes them.
 */
#pragma once

#include "chat_service/server/chat_channel_manager.h"

namespace NORV::Chat::Server {

/// Throws for a type that does not exist.
std::shared_ptr<ChannelAddOn> CreateServerAddOn(ChannelAddOnType type, ServerChannel& channel);

class ServerAddOn : public ChannelAddOn {
public:
    ServerAddOn(ServerChannel& channel, ChannelAddOnType type)
        : ChannelAddOn(channel, type), m_ServerChannel(channel) {}

protected:
    // Only for an id that is subscribed at the time of the call: for another there is no entry to
    // refer to.
    const NetworkUser& Subscriber(const std::string& userId) const { return *m_ServerChannel.Subscribers().at(userId); }
    Receivers Everyone() const { return ClientsOf(m_ServerChannel.Subscribers()); }

    // Held by reference, so an add-on must not outlive its channel.
    ServerChannel& m_ServerChannel;
};

/// Tells the subscribers each other's names and payloads.
class ChatUserPayload final : public ServerAddOn {
public:
    static constexpr auto Type = ChannelAddOnType::ChatUserPayload;
    using ServerAddOn::ServerAddOn;

    void UpdateChatUserData(const ChatUser& user);

private:
    void OnAddOnMessage(ClientId sender, BufferReader& reader) override {}
    void OnUserSubscribedChannel(const std::string& userId) override;
};

}  // namespace NORV::Chat::Server
