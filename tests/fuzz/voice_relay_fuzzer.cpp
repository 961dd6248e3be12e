// The voice relay, with four clients that send anything at all: "a" and "b" in the channel of the room "r", "a"
// positional, "c" signed in and banned from voice, and one that has not signed in. A step is a byte for the client, a
// byte for what it does, a length u16 and that many bytes: a control message, an audio frame for a slot, raw bytes,
// a drop and return, a move of "c" into the room or out, or a step of the clock.
// links: local_services social platform_net platform_backend_client platform_web platform_scene platform_base
#include "fuzz/fuzz_steps.h"
#include "local_services/voice/voice_relay.h"
#include "local_services/voice/voice_whereabouts.h"
#include "platform/base/log.h"
#include "social/data/voice_service.h"
#include "social/data/voice_wire.h"

namespace {

using namespace NORV;
using namespace NORV::LocalServices;
namespace Wire = Velkor::VoiceWire;

enum Action : uint8_t { Control, Audio, Raw, Return, Move };

class Clients : public VoiceLink {
public:
    Clients() : relay(*this, Settings()) {
        const std::string channel = Velkor::VoiceService::GenerateAsciiToken("r");
        for (const char* player : {"a", "b"}) whereabouts.Enter(player, Whereabouts::Kind::Room, "r");
        for (const char* player : {"a", "b", "c"}) {
            const PeerId peer = Open();
            Say(peer, {{"op", "SignIn"}, {"ticket", player}});
        }
        Say(1, {{"op", "Join"}, {"channel", channel}, {"positional", true}, {"audibleDistance", 40}});
        Say(2, {{"op", "Join"}, {"channel", channel}});
        Open();
    }

    PeerId Open() {
        relay.OnConnected(++m_LastPeer);
        return m_LastPeer;
    }
    void Say(PeerId peer, const Json& message) { relay.OnMessage(peer, message.dump()); }

    Whereabouts whereabouts;
    VoiceRelay relay;
    PeerId m_LastPeer = 0;

private:
    VoiceRelaySettings Settings() {
        return {.checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
                .findPlayer = [](const std::string& id) { return std::optional(VoicePlayer{id, id == "c"}); },
                .isInPlaceOf = [this](const std::string& id,
                                      const std::string& channel) { return whereabouts.IsIn(id, channel); }};
    }

    /// Whatever one client does, what the others are sent must be readable.
    void Send(PeerId, std::string_view bytes, Delivery) override {
        if (static_cast<Wire::Kind>(bytes.at(0)) == Wire::Kind::AudioDown) {
            if (!Wire::DecodeAudioDown(bytes)) abort();
            return;
        }
        const Json message = Json::parse(bytes);
        if (!message.is_object() || !message.at("op").is_string()) abort();
    }
    void Close(PeerId, uint32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    Clients clients;
    double now = 0;
    bool isInRoom = false;
    Testing::PlayFuzzSteps(data, size, clients.m_LastPeer, [&](PeerId peer, uint8_t action, std::string_view body) {
        // The decoders on their own, on whatever comes.
        std::ignore = Wire::DecodeAudioUp(body);
        std::ignore = Wire::DecodeAudioDown(body);
        if (action == Control) {
            clients.relay.OnMessage(peer, std::string("{") += body);
        } else if (action == Audio && !body.empty()) {
            clients.relay.OnMessage(
                peer, Wire::Encode(Wire::AudioUp{.slot = static_cast<uint8_t>(body[0]), .opus = body.substr(1)}));
        } else if (action == Raw) {
            clients.relay.OnMessage(peer, body);
        } else if (action == Return) {
            clients.relay.OnDisconnected(peer);
            clients.relay.OnConnected(peer);
        } else if (action == Move) {
            isInRoom = !isInRoom;
            if (isInRoom) clients.whereabouts.Enter("c", Whereabouts::Kind::Room, "r");
            if (!isInRoom) clients.whereabouts.Leave("c", Whereabouts::Kind::Room, "r");
        } else {
            now += (action % 16) * 0.5;
            clients.relay.Update(now);
        }
    });
    return 0;
}
