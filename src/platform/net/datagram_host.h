#pragma once

// Connections over UDP, for a client or a server. One thread at a time may use a host; it needs no frame loop.
//
//     DatagramHost server({.address = "127.0.0.1", .port = 7777, .maxPeers = 64});
//     while (const auto event = server.Poll()) { ... server.Send(event->peer, answer); }
//     server.Flush();

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace NORV {

/// Names a connection of one host, from 1 upwards. It is never reused.
using PeerId = uint64_t;

enum class Delivery {
    /// Once and in order, whatever the size.
    Reliable,
    /// May be lost, but never follows a later one of its kind.
    Latest,
};

struct DatagramSettings {
    /// Where to listen. A host without an address only makes connections.
    std::string address;
    /// 0 takes a free one.
    uint16_t port = 0;
    /// Places for connections, handshakes included: at most 4095.
    size_t maxPeers = 1;
    /// Connections signed in at once (see SetSignedIn), all of the places by default. A server keeps the places beyond
    /// them for handshakes and connections that have not signed in yet, so that a newcomer always reaches it however
    /// many have signed in, and can take a place from one of them (see SetSignedIn).
    size_t maxSignedIn = std::numeric_limits<size_t>::max();
    size_t maxMessageBytes = 1 << 16;
    /// Beyond this much unacknowledged data, each message counted once, the peer that holds the most of it in bytes is
    /// dropped, and what it alone held is freed.
    size_t maxQueuedBytes = 64 << 20;
    /// How long a peer may stay silent, or fail to answer a connection attempt.
    double timeoutSeconds = 10;
    /// Connections from one IP address that have not signed in (see SetSignedIn), their handshakes included, once the
    /// places are nearly full (an eighth of them or fewer free): one more is not answered, and its client asks again
    /// by itself. While there is room, nobody waits for his address, since many players may share one. On a host
    /// whose places are all taken, a new handshake takes the place of one that has not signed in, of an address
    /// that holds more of those than its own: a handshake left half done first, then a connection that has not signed
    /// in, each of the address that holds the most of them, the oldest first.
    size_t maxUnprovenPerAddress = 32;
    /// A handshake that a client leaves half done is given up this long after it began, rather than at the library's
    /// own limit of up to half a minute. The library's fifth try comes 7.5 s after the first, so that a burst of loss
    /// of 3 s can end no handshake that goes on; a client that goes on asking starts another.
    double handshakeSeconds = 8;
    /// What a signed-in connection hears when it gives its place to a newcomer (see SetSignedIn), or one that has not
    /// signed in when a handshake takes its place: this message first, unless it is empty or the connection has not
    /// signed in, and then the close with this code.
    std::string displacedFarewell;
    uint32_t displacedCloseCode = 1;
};

struct DatagramEvent {
    enum class Kind { Connected, Message, Disconnected };

    Kind kind = Kind::Message;
    PeerId peer = 0;
    std::string bytes;
    Delivery delivery = Delivery::Reliable;
    /// What the other side gave to Close; 0 when it fell silent or was never reached.
    uint32_t closeCode = 0;
    /// Of a message: the earliest that its datagram may have come, which is when this host last found nothing more to
    /// read before it read it. One held back in order behind an earlier message that was lost keeps the time of its
    /// own datagram, so that a receiver can tell what the link bunched up from what its sender sent together.
    std::chrono::steady_clock::time_point waitingSince;
};

class DatagramHost {
public:
    /// Throws std::runtime_error when the address cannot be used.
    explicit DatagramHost(const DatagramSettings& settings);
    /// Tells the peers, after a moment at most for what is still on its way.
    ~DatagramHost();

    uint16_t Port() const;

    /// Ends in a Connected or a Disconnected event. Nothing when the name cannot be resolved or the host is full.
    std::optional<PeerId> Connect(const std::string& address, uint16_t port);
    /// Peers that are gone, or closing, are skipped.
    void Send(PeerId peer, std::string_view bytes, Delivery delivery = Delivery::Reliable);
    void Send(std::span<const PeerId> peers, std::string_view bytes, Delivery delivery = Delivery::Reliable);
    /// Delivers what was sent first. No more messages come from the peer, and its Disconnected event follows.
    void Close(PeerId peer, uint32_t code = 1);

    /// Sends and receives, and returns the next event if one comes within that time.
    std::optional<DatagramEvent> Poll(int waitMilliseconds = 0);
    /// How long this peer may stay silent from now on, in place of the setting. Nothing for a peer that is gone.
    void SetTimeout(PeerId peer, double seconds);
    /// Sends now what would otherwise wait for the next Poll.
    void Flush();

    /// How long what Poll hands out now may have waited on this side, in its socket or its queues: the seconds since
    /// Poll last found nothing more to read or hand out. A message held back behind a lost one may have waited longer:
    /// see its `waitingSince`.
    double BacklogSeconds() const;

    /// Says that the peer has proven who it is, so that it no longer counts against its address's connections that have
    /// not. A server calls it at each sign-in that it takes, and refuses the sign-in when it is false: the peer is
    /// gone, or the signed-in places are nearly full (an eighth of them or fewer free) and its address holds its share
    /// of them already (the places over the addresses that hold some, its own counted), or they are all taken and no
    /// address holds two more than its own. On a full host, one of an address below its share takes the place of the
    /// signed-in connection of the address that holds the most, the one silent longest, which hears the displaced
    /// farewell and close. While there is room, a sign-in is never refused for its address. Connections that are
    /// closing are not counted, nor those in `replacing`, which the server closes once this sign-in is taken (an
    /// older one of the same account): so it asks before it closes them, and a refused sign-in leaves them as they
    /// were.
    bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing = {});

    /// 0 for a peer that is gone.
    int RoundTripMilliseconds(PeerId peer) const;
    /// Seconds since the peer was last heard from, by a message or an acknowledgement, to within a tenth of a second;
    /// a stall of this host's own does not count. While a link is dark the round trip stays what it last measured,
    /// and this goes on growing. 0 for a peer that is gone.
    double SilentSeconds(PeerId peer) const;
    /// Without the port; empty for a peer that is gone.
    std::string AddressOf(PeerId peer) const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

/// In a development build, the connections that this process makes from now on to that port go to the relay's port of
/// the same address instead, where a test stands a relay between a game and one of its servers, as a phone's network
/// stands between it and the servers. A relay's port of 0 ends the route. A players' build routes nothing, and throws.
void RouteDatagrams(uint16_t serverPort, uint16_t relayPort);

}  // namespace NORV
