#pragma once

// What the client's and the server's components, channels and parties have in common.

#include "chat_service/common/records.h"
#include "platform/net/message_network.h"

namespace NORV::Chat {

/// Whom a message goes to: one client or a list of them.
class Receivers {
public:
    Receivers(ClientId one) : m_Ids{one} {}
    Receivers(std::vector<ClientId> many) : m_Ids(std::move(many)) {}
    operator std::span<const ClientId>() const { return m_Ids; }

private:
    std::vector<ClientId> m_Ids;
};

/// A component of the chat object, which also holds the MessageNetwork.
class ChatBase : public Component {
public:
    MessageNetwork& Network() const { return Sibling<MessageNetwork>(); }

    template <class T>
    T& Sibling() const {
        return *GetComponentInParent<T>();
    }

    template <class Record>
    void SendUnnamedMessage(const Receivers& receivers, Record record,
                            size_t capacity = NetworkUtility::RequestBufferSize) const {
        Network().SendUnnamedMessage(receivers, Encode(std::move(record), capacity));
    }
};

/// Receives the messages of one name for as long as it lives.
class NamedEndpoint : public Owner {
public:
    NamedEndpoint(MessageNetwork& network, std::string name);
    NamedEndpoint(const NamedEndpoint&) = delete;
    virtual ~NamedEndpoint();

    /// The channel's name, or the party's id.
    const std::string& Name() const { return m_Name; }

    template <class Record>
    void Send(const Receivers& receivers, Record record, size_t capacity = NetworkUtility::ChannelBufferSize) const {
        m_Network->SendNamedMessage(m_Name, receivers, Encode(std::move(record), capacity));
    }

protected:
    virtual void OnNamedMessage(ClientId sender, BufferReader& reader) = 0;

private:
    Ref<MessageNetwork> m_Network;
    std::string m_Name;
};

class ChannelCommon;

/// A feature that is plugged into one channel.
class ChannelAddOn : public Owner {
public:
    ChannelAddOn(ChannelCommon& channel, ChannelAddOnType type) : m_Channel(channel), m_Type(type) {}
    virtual ~ChannelAddOn() = default;

    /// The reader stands at the body.
    virtual void OnAddOnMessage(ClientId sender, BufferReader& reader) = 0;
    virtual void OnUserSubscribedChannel(const std::string& userId) {}
    virtual void OnUserUnSubscribedChannel(const std::string& userId) {}

protected:
    template <class Body>
    void SendAddOnMessage(const Receivers& receivers, Body body,
                          size_t capacity = NetworkUtility::ChannelBufferSize) const;

private:
    ChannelCommon& m_Channel;
    ChannelAddOnType m_Type;
};

class ChannelCommon : public NamedEndpoint {
public:
    ChannelCommon(MessageNetwork& network, std::string name, ChannelType type)
        : NamedEndpoint(network, std::move(name)), m_Type(type) {}

    ChannelType GetChannelType() const { return m_Type; }

    /// Empty when the channel does not have it.
    template <class T>
    Ref<T> AddOn() const {
        const auto* addOn = channelAddOns.Find(T::Type);
        return addOn ? static_cast<T*>(addOn->get()) : nullptr;
    }

    OrderedMap<ChannelAddOnType, std::shared_ptr<ChannelAddOn>> channelAddOns;

protected:
    /// For every type but add-on messages. The reader stands at the fields.
    virtual void OnChannelMessage(ClientId sender, ChannelMessageType type, BufferReader& reader) = 0;

private:
    void OnNamedMessage(ClientId sender, BufferReader& reader) final;

    ChannelType m_Type;
};

template <class Body>
void ChannelAddOn::SendAddOnMessage(const Receivers& receivers, Body body, size_t capacity) const {
    m_Channel.Send(receivers, AddOnMessage<Body>{m_Type, std::move(body)}, capacity);
}

}  // namespace NORV::Chat
