// Every family of chat messages, into the server and into a client. An input is a list of steps, each a byte that
// says who hears it under which name, a length byte and that many bytes of message.
// links: chat_service platform_net platform_backend_client platform_web platform_scene platform_base
#include "chat_service/client/chat_client.h"
#include "chat_service/client/chat_party.h"
#include "chat_service/data/chat_line_rate.h"
#include "chat_service/server/chat_channel_manager.h"
#include "chat_service/server/line_pace.h"
#include "chat_service/server/party_manager.h"
#include "chat_service/server/private_message_manager.h"
#include "chat_service/server/server_message_manager.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"

using namespace NORV;
using namespace NORV::Chat;

namespace {

// The first byte of a frame. After Unnamed the message follows at once; after Named come a length
// in two bytes, low byte first, and the name itself.
constexpr char Unnamed = 3, Named = 4;
// Goes with the route % 4 below, which yields 0 to 3: a larger count would leave some users
// without a voice.
constexpr ClientId UserCount = 3;
const std::vector AddOns = {ChannelAddOnType::RoomSpeakerSeatService, ChannelAddOnType::ChatUserPayload,
                            ChannelAddOnType::ChannelSubscriberPayload, ChannelAddOnType::PartyAddOn};

/// Three users "1" to "3" in the channel "r"; the first two are in a party, whose id is returned.
std::string BuildServer(SceneObject& object) {
    using namespace Server;
    object.AddComponent<MessageNetwork>();
    object.AddComponent<UserStatusManager>();
    object.AddComponent<PrivateMessageManager>();
    object.AddComponent<ServerMessageManager>();
    object.AddComponent<LinePace>(LineRate);
    const auto users = object.AddComponent<NetworkUserManager>();
    const auto channels = object.AddComponent<ChatChannelManager>();
    const auto parties = object.AddComponent<PartyManager>();
    // Each user's id is its client number as text, which is why the invitation below can name the
    // second user as "2".
    for (ClientId id = 1; id <= UserCount; ++id) {
        users->AddOrUpdateUser(id, {.user = {std::to_string(id)}});
        channels->SubscribeChannel(*users->GetNetworkUserFromClientId(id),
                                   {ChannelType::Public, {"r"}, 0, true, AddOns});
    }
    const Ref<NetworkUser> leader = users->GetNetworkUserFromClientId(1);
    // The invitation comes first because the reply, like the return value, takes the party's name
    // from the leader, who must have a party by then.
    parties->InviteToParty(*leader, {4, "2"});
    parties->JoinPartyInvitationRespond(*users->GetNetworkUserFromClientId(2), {0, leader->teamParty->Name()});
    return leader->teamParty->Name();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    const Ref<SceneObject> server = SceneObject::Create("Server");
    const std::string partyId = BuildServer(*server);
    MessageNetwork& client = AddChatClient(*SceneObject::Create("Client"))->Network();
    // The client is told that it is in the same channel and party as the server's users, so that
    // messages under those names concern something it has joined.
    client.Dispatch(
        0, Unnamed +
               Encode(SubscribeChannelMessageResponse{ChannelType::Public, {"r"}, {SubscriptionSuccess}, true, AddOns},
                      100));
    client.Dispatch(0, Unnamed + Encode(JoinPartyResponse{JoinPartyResponseCode::Success, partyId}, 100));

    // The braces keep the zero byte, which a plain string literal would end at. The party's id
    // must stay under 256 characters, since the high byte of its length is fixed at 0.
    const std::string headers[] = {
        {Unnamed}, {Named, 1, 0, 'r'}, std::string{Named, static_cast<char>(partyId.size()), 0} + partyId};
    // A step needs its route and length bytes; a single byte left at the end is ignored.
    for (BufferReader input({reinterpret_cast<const char*>(data), size}); input.Rest().size() >= 2;) {
        const uint8_t route = input.Read<uint8_t>();
        const size_t length = input.Read<uint8_t>();
        // A length beyond the end is cut to what is left. Route 0x46, for example, is 70: 70 % 4
        // makes user 2 the sender, 70 / 4 % 3 = 2 picks the party's header, and bit 0x40 runs a
        // frame afterwards.
        const std::string frame =
            headers[route / 4 % 3] + std::string(input.ReadBytes(std::min(length, input.Rest().size())));
        const ClientId sender = route % 4;
        (sender == ServerClientId ? client : *server->GetComponent<MessageNetwork>()).Dispatch(sender, frame);
        if (route & 0x40) Application::RunFrame(0.3);
        // The loop does not add the user again, so later steps can speak for a client that has
        // already gone. Sender 0 tries the drop of a client that was not added.
        if (route & 0x80) server->GetComponent<Server::NetworkUserManager>()->OnClientDisconnect(sender);
    }
    // The scene and the stored preferences are cleared so that one input leaves nothing behind for
    // the next in the same process.
    Application::Shutdown();
    Preferences::DeleteAll();
    return 0;
}
