/*
 * Routes each unnamed message of a client to the manager responsible. OnCreate hooks the handler
 * to the network; the handler then finds the connection's user, reads one byte for the type,
 * decodes the rest as that type and calls a sibling manager. It keeps no state of its own.
 */
#include "chat_service/server/server_message_manager.h"

#include "chat_service/server/chat_channel_manager.h"
#include "chat_service/server/party_manager.h"
#include "chat_service/server/private_message_manager.h"

namespace NORV::Chat::Server {

void ServerMessageManager::OnCreate() {
    Network().onUnnamedMessage = {this, &ServerMessageManager::OnUnnamedMessage};
}

void ServerMessageManager::OnUnnamedMessage(ClientId client, BufferReader& reader) {
    NetworkUserManager& users = Sibling<NetworkUserManager>();
    // The sender is found from the connection, not from anything in the message, so the managers
    // get a user that the client did not name himself. A connection without a user is logged and
    // its message left unread.
    const Ref<NetworkUser> sender = users.GetNetworkUserFromClientId(client);
    if (!sender) return Log::Error("Invalid Request of client {}, which has no user", client);

    // The type byte must be read before Decode, which carries on from where the reader stands. A
    // byte without a case falls out of the switch, and the message is dropped without a log line.
    switch (reader.Read<uint8_t>()) {
        case SubscribeChannelMessage::Type:
            return Sibling<ChatChannelManager>().SubscribeChannel(*sender, Decode<SubscribeChannelMessage>(reader));
        case UnSubscribeChannelMessage::Type:
            return Sibling<ChatChannelManager>().UnSubscribePublicChannel(*sender,
                                                                          Decode<UnSubscribeChannelMessage>(reader));
        case AddUserFriendsMessage::Type:
            return Sibling<UserStatusManager>().AddUserFriends(*sender, Decode<AddUserFriendsMessage>(reader));
        case UpdateUserStatusMessage::Type: {
            const auto status = Decode<UpdateUserStatusMessage>(reader);
            return users.UpdateUserStatus(*sender, {status.statusCode, status.statusMessage});
        }
        case SendPrivateMessageRequest::Type:
            return Sibling<PrivateMessageManager>().SendPrivateMessage(*sender,
                                                                       Decode<SendPrivateMessageRequest>(reader));
        case UpdateUserDataRequest::Type:
            return users.UpdateUserData(*sender, Decode<UpdateUserDataRequest>(reader));
        case ChannelSubscribersCountRequest::Type:
            // Passes the connection instead of the user, unlike the other cases.
            return Sibling<ChatChannelManager>().SendChannelSubscribersCount(
                client, Decode<ChannelSubscribersCountRequest>(reader).channelName);
        case InviteToPartyFromClientRequest::Type:
            return Sibling<PartyManager>().InviteToParty(*sender, Decode<InviteToPartyFromClientRequest>(reader));
        case JoinParty::Type:
            return Sibling<PartyManager>().JoinPartyInvitationRespond(*sender, Decode<JoinParty>(reader));
        case RequestToJoinParty::Type:
            return Sibling<PartyManager>().RequestToJoinInParty(*sender, Decode<RequestToJoinParty>(reader));
    }
}

}  // namespace NORV::Chat::Server
