// The voice relay, with four clients that send anything at all: "a" and "b" in the channel of the room "r", "a"
// positional, "c" signed in and banned from voice, and one that has not signed in. A step is a byte for the client, a
// byte for what it does, a length u16 and that many bytes: a control message, an audio frame for a slot, raw bytes,
// a drop and return, a move of "c" into the room or out, or a step of the clock.
// links: local_services social platform_net platform_backend_client platform_web platform_scene platform_base
#include "fuzz/fuzz_steps.h"
#include "local_services/voice/voice_relay.h"
#include "local_services/voice/voice_whereabouts.h"
#include "social/data/voice_service.h"
#include "social/data/voice_wire.h"

namespace {

using namespace NORV;
using namespace NORV::LocalServices;
namespace Wire = Velkor::VoiceWire;

enum Action : uint8_t { Control, Audio, Raw, Return, Move };

class Clients : public Testing::FuzzClients<VoiceLink, VoiceRelay> {
public:
    Clients() : FuzzClients(Settings(this)) {
        const std::string channel = Velkor::VoiceService::RoomChannel("eu", "r");
        for (const char* player : {"a", "b"}) whereabouts.EnterRoom(player, "eu", "r");
        for (const char* player : {"a", "b", "c"}) {
            const PeerId peer = Open();
            Say(peer, {{"op", "SignIn"}, {"ticket", player}});
        }
        Say(1, {{"op", "Join"}, {"channel", channel}, {"positional", true}, {"audibleDistance", 40}});
        Say(2, {{"op", "Join"}, {"channel", channel}});
        Open();
    }

    void Say(PeerId peer, const Json& message) { server.OnMessage(peer, message.dump()); }

    Whereabouts whereabouts;

private:
    /// The relay is made before the whereabouts, and asks them where a player is only once it joins a channel.
    static VoiceRelaySettings Settings(Clients* clients) {
        return {
            .checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
            .findPlayer = [](const std::string& id) { return std::optional(VoicePlayer{id, id == "c"}); },
            .isInPlaceOf = [clients](const std::string& id,
                                     const std::string& channel) { return clients->whereabouts.IsIn(id, channel); }};
    }

    /// Whatever one client does, what the others are sent must be readable.
    void Check(std::string_view bytes) override {
        if (static_cast<Wire::Kind>(bytes.at(0)) == Wire::Kind::AudioDown) {
            if (!Wire::DecodeAudioDown(bytes)) abort();
            return;
        }
        const Json message = Json::parse(bytes);
        if (!message.is_object() || !message.at("op").is_string()) abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double now = 0;
    bool isInRoom = false;
    return Testing::FuzzClientSteps<Clients>(
        data, size, [&](Clients& clients, PeerId peer, uint8_t action, std::string_view body) {
            // The decoders on their own, on whatever comes.
            std::ignore = Wire::DecodeAudioUp(body);
            std::ignore = Wire::DecodeAudioDown(body);
            if (action == Control) {
                clients.server.OnMessage(peer, std::string("{") += body);
            } else if (action == Audio && !body.empty()) {
                clients.server.OnMessage(
                    peer, Wire::Encode(Wire::AudioUp{.slot = static_cast<uint8_t>(body[0]), .opus = body.substr(1)}));
            } else if (action == Raw) {
                clients.server.OnMessage(peer, body);
            } else if (action == Return) {
                clients.server.OnDisconnected(peer);
                clients.server.OnConnected(peer);
            } else if (action == Move) {
                isInRoom = !isInRoom;
                if (isInRoom) clients.whereabouts.EnterRoom("c", "eu", "r");
                if (!isInRoom) clients.whereabouts.LeaveRoom("c", "eu", "r");
            } else {
                now += (action % 16) * 0.5;
                clients.server.Update(now);
            }
        });
}
