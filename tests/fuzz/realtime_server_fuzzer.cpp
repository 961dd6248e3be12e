// The master and game servers, with five clients that send anything at all: the owner "a" of a game and the officer
// "b" in it, "c" and "d" in the lobby, and a stranger. A step is a byte for the client, a byte for what it does, and a
// sized run. The text "@" in a record stands for the game's id.
// links: local_services realtime platform_net platform_backend_client platform_web platform_scene platform_base
#include "local_services/realtime/realtime_server.h"
#include "platform/base/text.h"

namespace {

using namespace NORV;
using namespace NORV::LocalServices;
using namespace NORV::RealtimeMultiplayer;
using namespace std::string_view_literals;

// The bytes from 1 to the number of record types are record ids. The entry point tests for those
// first, so the three high values must stay above that number to be reached.
constexpr uint8_t Command = 0, RawBytes = 200, Disconnect = 201, Approval = 202;

class Clients : public Link {
public:
    // The owner and the officer connect twice: first with the common key, to create and join the
    // game, then with the game's id as key. Only the second connections go into the list that the
    // input can choose from.
    Clients() : server(*this, Settings()) {
        const PeerId owner = Connect("a", "Drifter", "key"), officer = Connect("b", "Police", "key");
        // The answer has to reach Send during this call, because it fills the game id that the
        // officer's request on the next line uses.
        server.OnMessage(owner, FrameOf(CreateGameRpc{.environment = "HighwayLite"}));
        server.OnMessage(officer, FrameOf(JoinGameRpc{gameId}));
        peers = {Connect("a", "Drifter", gameId), Connect("b", "Police", gameId), Connect("c", "None", "key"),
                 Connect("d", "None", "key"), Open()};
    }

    // Connects without asking for approval, which is how the stranger is left.
    PeerId Open() {
        server.OnConnected(++m_LastPeer, "here");
        return m_LastPeer;
    }

    // Sends at most the first 1000 bytes of the request, shuffled with the given key, so that the
    // fuzzer's bytes pass through the same unshuffling as a proper request.
    void Ask(PeerId peer, std::string_view request, std::string_view key) {
        ConnectionApprovalRpc approval;
        approval.approvalData.Append(ConnectionRequest::ShuffleBytes(request.substr(0, 1000), key));
        server.OnMessage(peer, FrameOf(approval));
    }

    std::string gameId;
    RealtimeServer server;
    std::vector<PeerId> peers;

private:
    static RealtimeSettings Settings() {
        // Loaded once for the whole process, not for each input. The settings take a copy, so the
        // thresholds set below leave it unchanged.
        static const auto rules = LoadTuning<RealtimeRules>("tuning/game_server.json");
        RealtimeSettings settings{rules,
                                  "key",
                                  {},
                                  [](const std::string& ticket) { return ticket; },
                                  [](const std::string& id) { return PlayerRecord{.playerId = id}; }};
        settings.rules.wanted.starThresholds = {10, 20, 30};
        return settings;
    }

    // The player's id doubles as the ticket, which the settings above hand back unchanged. The key
    // goes into the request and also shuffles it.
    PeerId Connect(const std::string& playerId, const std::string& career, const std::string& key) {
        ConnectionRequest request{.secretKey = key, .serverVersion = ServerVersion, .sessionTicket = playerId};
        request.user.playerId = playerId;
        request.user.customProperties = {{"careerType", career}};
        const PeerId peer = Open();
        Ask(peer, request.SerializeToBytes(), key);
        return peer;
    }

    /// Whatever one client does, what the others are sent must be readable.
    void Send(PeerId, std::string_view bytes, Delivery) override {
        // An unreadable frame makes value() throw, which ends the run as a failure; the same holds
        // for the record's rewrite below.
        const Frame frame = Frame::Parse(bytes).value();
        if (frame.kind != FrameKind::Record) return;
        AllRecordTypes()[frame.recordId - 1].rewrite(frame.body).value();
        if (frame.recordId != TypeOfRecord<CreateOrJoinGameResponseRpc>().id) return;
        // A later answer replaces the id, so "@" stands for the game most recently announced to
        // any client.
        gameId = Decode<CreateOrJoinGameResponseRpc>(frame.body)->gameId.View();
    }
    void Close(PeerId, DisconnectReason) override {}

    PeerId m_LastPeer = 0;
};

// Looks for "@" as a sized text, length 1 in two bytes and then the sign, and puts in the id with
// its own length, so the record stays well formed. Any other "@" is left alone. The sv suffix
// keeps the zero byte in the pattern.
std::string WithGameId(std::string_view body, const std::string& gameId) {
    DataStreamWriter text(100);
    text.WriteSized(gameId);
    return ReplaceAll(body, "\1\0@"sv, text.Bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    // Time stands still except where a step moves it, so the same input plays the same way again.
    Clock::Hold(DateTime::FromUnixSeconds(1'700'000'000));
    Clients clients;
    RealtimeServer& server = clients.server;
    for (DataStreamReader input({reinterpret_cast<const char*>(data), size});
         !input.Rest().empty() && !input.HasFailedReads();) {
        // A reference into the list, because an approval step below replaces the connection in
        // that place.
        PeerId& peer = clients.peers[input.Read<uint8_t>() % clients.peers.size()];
        const auto action = input.Read<uint8_t>();
        const std::string_view body = input.ReadSized();
        if (action == Command) {
            server.OnMessage(peer, Frame{.kind = FrameKind::Stream, .body = body}.ToBytes());
        } else if (action <= AllRecordTypes().size()) {
            server.OnMessage(peer, Frame{FrameKind::Record, 0, action, WithGameId(body, clients.gameId)}.ToBytes());
        } else if (action == RawBytes) {
            server.OnMessage(peer, body);
        } else if (action == Disconnect) {
            // The place keeps its old peer number, so later steps can still send from a connection
            // that has been dropped.
            server.OnDisconnected(peer);
        } else if (action == Approval) {
            // Opens a new connection, puts it in the chosen place and asks for approval with the
            // input's bytes as the request. The old connection is not closed, but the input can no
            // longer speak for it.
            clients.Ask(peer = clients.Open(), body, "key");
        } else {
            // Moves the clock by 0 to 31 seconds: action 203 gives 11, and 224 gives 0, an update
            // in which no time has passed.
            Clock::Advance(TimeSpan::FromSeconds(action % 32));
            server.Update();
        }
    }
    // Shuts down while the clients still exist, so anything sent on the way out is checked as
    // well.
    server.ShutDown();
    return 0;
}
