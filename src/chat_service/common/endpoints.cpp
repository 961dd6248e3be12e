/*
 * Ties a message handler to the lifetime of its endpoint, and routes channel messages to an add-on
 * or to the channel itself.
 */
#include "chat_service/common/endpoints.h"

namespace NORV::Chat {

NamedEndpoint::NamedEndpoint(MessageNetwork& network, std::string name) : m_Network(&network), m_Name(std::move(name)) {
    network.RegisterNamedMessageHandler(m_Name, {this, &NamedEndpoint::OnNamedMessage});
}

NamedEndpoint::~NamedEndpoint() {
    if (m_Network) m_Network->UnregisterNamedMessageHandler(m_Name);
}

void ChannelCommon::OnNamedMessage(ClientId sender, BufferReader& reader) {
    const auto type = Decode<ChannelMessageType>(reader);
    if (type != ChannelMessageType::AddOnMessage) return OnChannelMessage(sender, type, reader);
    // Held, because a listener of the add-on may leave the channel.
    const std::shared_ptr<ChannelAddOn> addOn = channelAddOns.ValueOr(Decode<ChannelAddOnType>(reader), nullptr);
    // Both type fields have been read, so the add-on starts at its body. A message for an add-on
    // that the channel lacks is dropped.
    if (addOn) addOn->OnAddOnMessage(sender, reader);
}

}  // namespace NORV::Chat
