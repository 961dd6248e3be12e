// The room service, with four clients that send anything at all: "a" and "b" in the room "r" of the lobby "l", "c"
// in that lobby, and one that has not connected. A step is a byte for the client, a byte for what it does, a length
// u16 and that many bytes: a request's JSON, a view stream, raw bytes, a drop, a return or a step of the clock.
// links: local_services social platform_net platform_backend_client platform_web platform_scene platform_base
#include "fuzz/fuzz_steps.h"
#include "local_services/rooms/room_server.h"
#include "online/data/room_service_wire.h"

namespace {

using namespace NORV;
using namespace NORV::LocalServices;

enum Action : uint8_t { Request, Stream, Raw, Drop, Return };

class Clients : public Testing::FuzzClients<RoomLink, RoomServer> {
public:
    Clients() : FuzzClients(Settings()) {
        for (const char* nickname : {"a", "b", "c"}) {
            const PeerId peer = Open();
            Ask(peer, {{"op", "Connect"},
                       {"version", RoomWire::ProtocolVersion},
                       {"nickname", nickname},
                       {"ticket", nickname}});
            Ask(peer, {{"op", "JoinLobby"}, {"lobby", "l"}});
        }
        Ask(1, {{"op", "CreateRoom"}, {"name", "r"}, {"lobby", "l"}, {"options", {{"maxPlayers", 4}}}});
        Ask(2, {{"op", "JoinRoom"}, {"name", "r"}});
        Open();
    }

    void Ask(PeerId peer, const Json& request) {
        server.OnMessage(peer, RoomWire::Encode(RoomWire::Kind::Request, request));
    }

private:
    /// Tickets are the players' ids; nobody is banned and the back-end knows nobody.
    static RoomServiceSettings Settings() {
        return {.checkTicket = [](const std::string& ticket) { return std::optional(ticket); },
                .isChatBanned = [](const std::string&) { return false; }};
    }

    /// Whatever one client does, what the others are sent must be readable.
    void Check(std::string_view bytes) override {
        if (static_cast<RoomWire::Kind>(bytes.at(0)) != RoomWire::Kind::Stream)
            RoomWire::Decode(RoomWire::Kind::Event, bytes);
    }
    using FuzzClients::Send;
    /// What goes to many goes the same to each, so it is read once.
    void Send(std::span<const PeerId> peers, std::string_view bytes, Delivery) override {
        if (!peers.empty()) Check(bytes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double now = 0;
    return Testing::FuzzClientSteps<Clients>(
        data, size, [&](Clients& clients, PeerId peer, uint8_t action, std::string_view body) {
            if (action == Request) {
                clients.server.OnMessage(peer, std::string(1, static_cast<char>(RoomWire::Kind::Request)) += body);
            } else if (action == Stream) {
                clients.server.OnMessage(peer, std::string(1, static_cast<char>(RoomWire::Kind::Stream)) += body);
            } else if (action == Raw) {
                clients.server.OnMessage(peer, body);
            } else if (action == Drop) {
                clients.server.OnDisconnected(peer);
            } else if (action == Return) {
                clients.server.OnConnected(peer);
            } else {
                now += action % 32;
                clients.server.Update(now);
            }
        });
}
